#pragma once
// The command line of `closet`.

#include <filesystem>
#include <optional>
#include <string>

#include "engine/math.h"
#include "engine/safe_area.h"
#include "platform/headless/ad_policy.h"

struct Options {
  bool headless = false;
  std::filesystem::path dataFolder;     ///< empty: the default data folder
  std::filesystem::path contentFolder;  ///< empty: the content folder of this build
  std::optional<int> closet;
  headless::AdPolicy ads;  ///< --ads: which ads the ad service has, and when
  std::filesystem::path replay;
  std::filesystem::path dump;
  /// --record-frame FILE: in the window, the frame the script ends on, as its draw calls
  /// (platform/sdl/recorded_frame.h), for the bench's plain program.
  std::filesystem::path recordFrame;
  /// --size WxH: the window's size in points; none: 540 x 960, or the whole of a phone's screen.
  std::optional<eng::IVec2> size;
  /// --safe-area T,R,B,L: insets from the top, right, bottom and left edges that a notch, a
  /// status bar or a home indicator covers; in the window's points, headless in pixels (the
  /// headless screen's points are its pixels, as for --size).
  eng::SafeArea safeArea;
  bool stay = false;    ///< --stay: in the window, keep playing after the script has ended
  bool report = false;  ///< --report: print start-up time, memory and CPU use (window only)
};

/// The options, or nothing with `error` saying what is wrong (the usage is appended).
std::optional<Options> parseOptions(int argc, char** argv, std::string* error);

extern const char* const kUsage;
