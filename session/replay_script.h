#pragma once
// The replay script: one command a line, `#` starts a comment. See README.md for the commands.
// Parsing checks commands, numbers and the shape of targets; targets are resolved to screen
// points when their line runs, because where a storage is depends on the game's state then.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace replay {

/// A screen point: pixels, or a named target such as "@storage:2" resolved when its line runs.
struct Point {
  eng::Vec2 pixels{0};
  std::string target;  ///< empty for pixels
};

struct Command {
  enum Kind { Wait, Frames, Down, Move, Up, Tap, Swipe, Focus, Dump, Screenshot, Press, Ad } kind;
  int line = 0;
  double seconds = 0;     ///< Wait, and Swipe's duration
  long frames = 0;        ///< Frames
  Point from, to;         ///< Down, Move, Tap use `from`; Swipe both
  bool gained = false;    ///< Focus
  bool rewarded = false;  ///< Ad: the next rewarded ad shown ends with the reward earned
  std::string file;       ///< Dump, Screenshot
  std::string name;       ///< Press: the button's node name
};

/// The longest wait or swipe (a day) and the most frames one command steps (a day's worth): a
/// script that asks for more is wrong, not patient.
inline constexpr double kMaxSeconds = 86400;
inline constexpr long kMaxFrames = 86400 * 60;
/// Points lie within this many pixels of the screen's origin either way.
inline constexpr double kMaxPixels = 1e6;
/// No word of a script (a command, number, target, name or file) is longer than this.
inline constexpr size_t kMaxWordLength = 4096;

/// Whole frames that `seconds` take at the script's 60 frames a second (rounded to the nearest).
long framesFor(double seconds);

/// The commands of a script, or nothing with `error` naming the line and what is wrong.
std::optional<std::vector<Command>> parse(std::string_view text, std::string_view fileName,
                                          std::string* error);

/// `word` in double quotes for a message, cut to its first 40 characters ("..." marks the cut)
/// so that a stray megabyte of script is not echoed back.
std::string quotedWord(std::string_view word);

}  // namespace replay
