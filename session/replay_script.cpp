/*
 * Turns script text into a list of Commands, at most one per line, or an error of the form
 * file:line: reason. parse cuts each line into words, checks their count through expect, then has
 * seconds, wholeNumber or point check the values. The first bad line ends the parse with no list
 * at all, so a partial script never gets out. framesFor converts seconds to frames at 60 Hz, for
 * waits and swipes alike.
 */
#include "session/replay_script.h"

#include <charconv>
#include <cmath>
#include <sstream>

#include "session/replay_targets.h"

namespace replay {
namespace {

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  std::istringstream in{std::string(line)};
  // Splits at any whitespace, so a carriage return at the line end is dropped, and a file name
  // cannot contain a space.
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

/// A number within ±`limit`.
bool number(std::string_view s, double& out, double limit) {
  // The whole word must be used up: "1.5x" stops at the x and fails. NaN fails too, as NaN <=
  // limit is false. out may be set even on failure, so callers must test the result first.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::abs(out) <= limit;
}

/// Seconds from 0 to kMaxSeconds.
bool seconds(std::string_view s, double& out) { return number(s, out, kMaxSeconds) && out >= 0; }

bool wholeNumber(std::string_view s, long& out) {
  // Rejects "2.0", where parsing stops at the dot, and values too big for a long; the range is
  // left to the caller.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

const std::string kSecondsRange =
    " is not a number of seconds from 0 to " + std::to_string(static_cast<long>(kMaxSeconds));

/// "X,Y" or "@target"; false with a reason.
bool point(const std::string& word, Point& out, std::string& why) {
  if (!word.empty() && word[0] == '@') {
    // Only the name is checked here, so an unknown target fails at parse time; its position is
    // found when the command runs.
    if (!Targets::knows(word, &why)) return false;
    out.target = word;
    return true;
  }
  // Split at the first comma: "120,45" gives 120 and 45, while "1,2,3" leaves "2,3" for y and
  // fails.
  const size_t comma = word.find(',');
  double x, y;
  if (comma == std::string::npos ||
      !number(std::string_view(word).substr(0, comma), x, kMaxPixels) ||
      !number(std::string_view(word).substr(comma + 1), y, kMaxPixels)) {
    why = quotedWord(word) +
          " is not a point (X,Y in pixels, within a million either way, or a target such as "
          "@closet)";
    return false;
  }
  out.pixels = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

}  // namespace

std::string quotedWord(std::string_view word) {
  // A word of 50 characters shows its first 40, then its full length.
  constexpr size_t kShown = 40;
  if (word.size() <= kShown) return "\"" + std::string(word) + "\"";
  return "\"" + std::string(word.substr(0, kShown)) + "...\" (" + std::to_string(word.size()) +
         " characters)";
}

std::optional<std::vector<Command>> parse(std::string_view text, std::string_view fileName,
                                          std::string* error) {
  std::vector<Command> commands;
  int lineNo = 0;
  size_t start = 0;
  // The <= lets an empty last line through harmlessly, and start = end + 1 still ends the loop:
  // for the text "up", end is 2 and start becomes 3.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    // A # starts a comment anywhere in the line, so no name or file can contain one.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;

    Command c{};
    c.line = lineNo;
    std::string why;
    auto fail = [&](const std::string& what) {
      if (error) *error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + what;
      return std::nullopt;
    };
    for (const std::string& word : w)
      if (word.size() > kMaxWordLength)
        return fail("the word " + quotedWord(word) + " is longer than any command, number, " +
                    "target, name or file can be (" + std::to_string(kMaxWordLength) +
                    " characters)");
    const std::string& cmd = w[0];
    const size_t args = w.size() - 1;
    // Sets why only when the count is wrong. The && after each call keeps w[1] from being read
    // when it is absent, and a why still empty afterwards means the count was right but the value
    // was not.
    auto expect = [&](size_t lo, size_t hi, const char* usage) {
      if (args >= lo && args <= hi) return true;
      why = std::string("usage: ") + usage;
      return false;
    };
    bool ok = false;
    if (cmd == "wait") {
      c.kind = Command::Wait;
      ok = expect(1, 1, "wait SECONDS") && seconds(w[1], c.seconds);
      if (!ok && why.empty()) why = quotedWord(w[1]) + kSecondsRange;
    } else if (cmd == "frames") {
      c.kind = Command::Frames;
      ok = expect(1, 1, "frames N") && wholeNumber(w[1], c.frames) && c.frames >= 0 &&
           c.frames <= kMaxFrames;
      if (!ok && why.empty())
        why = quotedWord(w[1]) + " is not a whole number of frames from 0 to " +
              std::to_string(kMaxFrames);
    } else if (cmd == "down" || cmd == "move" || cmd == "tap") {
      c.kind = cmd == "down" ? Command::Down : cmd == "move" ? Command::Move : Command::Tap;
      ok = expect(1, 1, (cmd + " POINT").c_str()) && point(w[1], c.from, why);
    } else if (cmd == "up") {
      c.kind = Command::Up;
      ok = expect(0, 0, "up");
    } else if (cmd == "swipe") {
      c.kind = Command::Swipe;
      // Stays in force when the third argument is left out: 18 frames.
      c.seconds = 0.3;
      ok = expect(2, 3, "swipe FROM TO [SECONDS]") && point(w[1], c.from, why) &&
           point(w[2], c.to, why);
      if (ok && args == 3 && !seconds(w[3], c.seconds)) {
        ok = false;
        why = quotedWord(w[3]) + kSecondsRange;
      }
    } else if (cmd == "focus") {
      c.kind = Command::Focus;
      ok = expect(1, 1, "focus lost|gained") && (w[1] == "lost" || w[1] == "gained");
      if (!ok && why.empty()) why = "focus takes \"lost\" or \"gained\", not " + quotedWord(w[1]);
      c.gained = ok && w[1] == "gained";
    } else if (cmd == "dump" || cmd == "screenshot") {
      c.kind = cmd == "dump" ? Command::Dump : Command::Screenshot;
      ok = expect(1, 1, (cmd + " FILE").c_str());
      if (ok) c.file = w[1];
    } else if (cmd == "press") {
      c.kind = Command::Press;
      ok = expect(1, 1, "press NAME");
      if (ok) c.name = w[1];
    } else if (cmd == "ad") {
      c.kind = Command::Ad;
      ok = expect(1, 1, "ad reward|decline") && (w[1] == "reward" || w[1] == "decline");
      if (!ok && why.empty()) why = "ad takes \"reward\" or \"decline\", not " + quotedWord(w[1]);
      c.rewarded = ok && w[1] == "reward";
    } else {
      why = "unknown command " + quotedWord(cmd);
    }
    if (!ok) return fail(why);
    commands.push_back(std::move(c));
  }
  return commands;
}

// Rounds to the nearest frame: 0.3 s is 18, 0.01 s (0.6) is 1, and 0.005 s (0.3) is 0, so a very
// short wait steps nothing.
long framesFor(double seconds) { return std::lround(seconds * 60.0); }

}  // namespace replay
