#include "app/options.h"

#include <charconv>
#include <cstring>

const char* const kUsage =
    "usage: closet [--headless] [--data DIR] [--content DIR] [--closet N] [--ads POLICY] [--replay "
    "FILE] [--dump FILE] [--stay] [--report]";

std::optional<Options> parseOptions(int argc, char** argv, std::string* error) {
  Options o;
  auto fail = [&](std::string why) -> std::optional<Options> {
    if (error) *error = why + "\n" + kUsage;
    return std::nullopt;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto nextValue = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--stay") {
      o.stay = true;
    } else if (arg == "--report") {
      o.report = true;
    } else if (arg == "--data" || arg == "--content" || arg == "--replay" || arg == "--dump" ||
               arg == "--closet" || arg == "--ads") {
      const char* v = nextValue();
      if (!v || !*v) return fail(arg + " needs a value");
      if (arg == "--data") o.dataFolder = v;
      if (arg == "--content") o.contentFolder = v;
      if (arg == "--replay") o.replay = v;
      if (arg == "--dump") o.dump = v;
      if (arg == "--ads") {
        std::string why;
        auto policy = headless::AdPolicy::parse(v, &why);
        if (!policy) return fail(why);
        o.ads = *policy;
      }
      if (arg == "--closet") {
        int n = -1;
        auto [end, ec] = std::from_chars(v, v + std::strlen(v), n);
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
