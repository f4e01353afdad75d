#pragma once
// The engine's log. Two kinds of line:
//  - development lines (`Log::dev`), which the game switches off at start-up;
//  - reports (`Log::warn`, `Log::error`) about something outside the code that went wrong: a
//    broken content file, a store that could not be opened. These are always written, because
//    the player or the developer must learn what happened to their data.
// Lines go to stderr unless a sink is installed (tests capture them that way).

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Dev, Warn, Error };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void dev(std::string_view line);
  static void warn(std::string_view line);
  static void error(std::string_view line);

  /// Development lines on or off (reports are never switched off).
  static void setDevEnabled(bool on);
  static bool devEnabled();

  /// Replaces the output; an empty sink restores stderr. Returns the previous sink.
  static Sink setSink(Sink sink);

  /// The most of a value from outside (a stored value, a line of a file) that a report shows.
  static constexpr size_t kExcerptChars = 80;
  /// `text` in double quotes, cut after kExcerptChars bytes (never inside a UTF-8 character)
  /// and then ending in "...": enough to recognise it, never a flood of it in the log.
  static std::string quoted(std::string_view text);
};

}  // namespace eng
