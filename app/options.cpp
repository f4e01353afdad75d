/*
 * Walks the arguments once from left to right, filling an Options that starts from its defaults,
 * and stops at the first bad one with a reason and the usage text. Options that take a value share
 * one branch, which fetches the next argument before each option checks its own format. Paths are
 * stored as given, without looking at the disk.
 */
#include "app/options.h"

#include <charconv>
#include <cstring>
#include <string_view>

const char* const kUsage =
    "usage: closet [--headless] [--data DIR] [--content DIR] [--closet N] [--ads POLICY] [--size "
    "WxH] [--safe-area T,R,B,L] "
    "[--replay FILE [--dump FILE] [--record-frame FILE]] [--stay] [--report]";

namespace {

/// The biggest window --size takes, in points.
constexpr int kMaxWindowSide = 16384;

/// "WxH" with whole numbers from 1 to kMaxWindowSide; nothing for anything else.
std::optional<eng::IVec2> parseSize(std::string_view text) {
  eng::IVec2 size{0};
  const char* end = text.data() + text.size();
  auto [x, ex] = std::from_chars(text.data(), end, size.x);
  // For "1080x1920" the first number stops at the 'x' and the second starts after it. The test for
  // the end comes first, since a view has no terminator to read there.
  if (ex != std::errc() || x == end || *x != 'x') return std::nullopt;
  auto [y, ey] = std::from_chars(x + 1, end, size.y);
  if (ey != std::errc() || y != end) return std::nullopt;
  // from_chars takes a minus sign, so "-5x10" gets as far as this range check.
  if (size.x < 1 || size.y < 1 || size.x > kMaxWindowSide || size.y > kMaxWindowSide)
    return std::nullopt;
  return size;
}

/// "T,R,B,L": four insets, each a number from 0 to kMaxWindowSide; nothing for anything else.
std::optional<eng::SafeArea> parseSafeArea(std::string_view text) {
  float inset[4] = {};
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      if (at == end || *at != ',') return std::nullopt;
      ++at;
    }
    auto [next, ec] = std::from_chars(at, end, inset[i]);
    // Written as a negated range because from_chars also reads "nan", which fails every comparison
    // and would slip past a plain "below 0 or too big" test.
    if (ec != std::errc() || !(inset[i] >= 0 && inset[i] <= kMaxWindowSide)) return std::nullopt;
    at = next;
  }
  // A fifth number or a trailing comma is left over here and refuses the whole text.
  if (at != end) return std::nullopt;
  return eng::SafeArea{inset[0], inset[1], inset[2], inset[3]};
}

}  // namespace

std::optional<Options> parseOptions(int argc, char** argv, std::string* error) {
  Options o;
  auto fail = [&](std::string why) -> std::optional<Options> {
    if (error) *error = why + "\n" + kUsage;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Moves i on, so the value is not read again as an option; in "--dump --stay" the file is
    // named "--stay".
    auto nextValue = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--stay") {
      o.stay = true;
    } else if (arg == "--report") {
      o.report = true;
    } else if (arg == "--data" || arg == "--content" || arg == "--replay" || arg == "--dump" ||
               arg == "--record-frame" || arg == "--closet" || arg == "--ads" || arg == "--size" ||
               arg == "--safe-area") {
      const char* v = nextValue();
      // An empty value is refused too: in Options an empty path means the option was not given.
      if (!v || !*v) return fail(arg + " needs a value");
      if (arg == "--data") o.dataFolder = v;
      if (arg == "--content") o.contentFolder = v;
      if (arg == "--replay") o.replay = v;
      if (arg == "--dump") o.dump = v;
      if (arg == "--record-frame") o.recordFrame = v;
      if (arg == "--ads") {
        std::string why;
        auto policy = headless::AdPolicy::parse(v, &why);
        if (!policy) return fail(why);
        o.ads = *policy;
      }
      if (arg == "--size") {
        o.size = parseSize(v);
        if (!o.size)
          return fail(std::string("--size takes the window's width and height in points, such as "
                                  "1080x1920, not \"") +
                      v + "\"");
      }
      if (arg == "--safe-area") {
        const auto insets = parseSafeArea(v);
        if (!insets)
          return fail(
              std::string("--safe-area takes the insets from the top, right, bottom and "
                          "left edges, four numbers from 0 up, such as 120,0,60,0, not \"") +
              v + "\"");
        o.safeArea = *insets;
      }
      if (arg == "--closet") {
        int n = -1;
        auto [end, ec] = std::from_chars(v, v + std::strlen(v), n);
        // v ends in a zero byte, so *end can be read even when every character was used. "12a"
        // stops at the 'a' and is refused, as are 75 and a number too big for an int.
        if (ec != std::errc() || *end != '\0' || n < 0 || n > 74)
          return fail(std::string("--closet takes a closet number from 0 to 74, not \"") + v +
                      "\"");
        o.closet = n;
      }
    } else {
      return fail("unknown option \"" + arg + "\"");
    }
  }
  return o;
}
