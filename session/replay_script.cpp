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
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

bool number(std::string_view s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool wholeNumber(std::string_view s, long& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

/// "X,Y" or "@target"; false with a reason.
bool point(const std::string& word, Point& out, std::string& why) {
  if (!word.empty() && word[0] == '@') {
    if (!Targets::knows(word, &why)) return false;
    out.target = word;
    return true;
  }
  const size_t comma = word.find(',');
  double x, y;
  if (comma == std::string::npos || !number(std::string_view(word).substr(0, comma), x) ||
      !number(std::string_view(word).substr(comma + 1), y)) {
    why = "\"" + word + "\" is not a point (X,Y in pixels, or a target such as @closet)";
    return false;
  }
  out.pixels = {static_cast<float>(x), static_cast<float>(y)};
  return true;
}

}  // namespace

std::optional<std::vector<Command>> parse(std::string_view text, std::string_view fileName,
                                          std::string* error) {
  std::vector<Command> commands;
  int lineNo = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
      line = line.substr(0, hash);
    const std::vector<std::string> w = words(line);
    if (w.empty()) continue;

    Command c{};
    c.line = lineNo;
    std::string why;
    const std::string& cmd = w[0];
    const size_t args = w.size() - 1;
    auto expect = [&](size_t lo, size_t hi, const char* usage) {
      if (args >= lo && args <= hi) return true;
      why = std::string("usage: ") + usage;
      return false;
    };
    bool ok = false;
    if (cmd == "wait") {
      c.kind = Command::Wait;
      ok = expect(1, 1, "wait SECONDS") && number(w[1], c.seconds) && c.seconds >= 0;
      if (!ok && why.empty()) why = "\"" + w[1] + "\" is not a number of seconds";
    } else if (cmd == "frames") {
      c.kind = Command::Frames;
      ok = expect(1, 1, "frames N") && wholeNumber(w[1], c.frames) && c.frames >= 0;
      if (!ok && why.empty()) why = "\"" + w[1] + "\" is not a whole number of frames";
    } else if (cmd == "down" || cmd == "move" || cmd == "tap") {
      c.kind = cmd == "down" ? Command::Down : cmd == "move" ? Command::Move : Command::Tap;
      ok = expect(1, 1, (cmd + " POINT").c_str()) && point(w[1], c.from, why);
    } else if (cmd == "up") {
      c.kind = Command::Up;
      ok = expect(0, 0, "up");
    } else if (cmd == "swipe") {
      c.kind = Command::Swipe;
      c.seconds = 0.3;
      ok = expect(2, 3, "swipe FROM TO [SECONDS]") && point(w[1], c.from, why) &&
           point(w[2], c.to, why);
      if (ok && args == 3 && !(number(w[3], c.seconds) && c.seconds >= 0)) {
        ok = false;
        why = "\"" + w[3] + "\" is not a number of seconds";
      }
    } else if (cmd == "focus") {
      c.kind = Command::Focus;
      ok = expect(1, 1, "focus lost|gained") && (w[1] == "lost" || w[1] == "gained");
      if (!ok && why.empty()) why = "focus takes \"lost\" or \"gained\", not \"" + w[1] + "\"";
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
      if (!ok && why.empty()) why = "ad takes \"reward\" or \"decline\", not \"" + w[1] + "\"";
      c.rewarded = ok && w[1] == "reward";
    } else {
      why = "unknown command \"" + cmd + "\"";
    }
    if (!ok) {
      if (error) *error = std::string(fileName) + ":" + std::to_string(lineNo) + ": " + why;
      return std::nullopt;
    }
    commands.push_back(std::move(c));
  }
  return commands;
}

long framesFor(double seconds) { return std::lround(seconds * 60.0); }

}  // namespace replay
