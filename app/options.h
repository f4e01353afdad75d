#pragma once
// The command line of `closet`.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/headless/ad_policy.h"

struct Options {
  bool headless = false;
  std::filesystem::path dataFolder;     ///< empty: the default data folder
  std::filesystem::path contentFolder;  ///< empty: the content folder of this build
  std::optional<int> closet;
  headless::AdPolicy ads;  ///< --ads: which ads the ad service has, and when
  std::filesystem::path replay;
  std::filesystem::path dump;
  bool stay = false;    ///< --stay: in the window, keep playing after the script has ended
  bool report = false;  ///< --report: print start-up time, memory and CPU use (window only)
};

/// The options, or nothing with `error` saying what is wrong (the usage is appended).
std::optional<Options> parseOptions(int argc, char** argv, std::string* error);

extern const char* const kUsage;
