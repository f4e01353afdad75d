#pragma once
// Reading back what the screen shows, for screenshots the player shares. The front end
// implements ScreenCapture (the window reads its last rendered frame; headless makes a plain
// picture of the screen's size) and installs it for the run. Main thread only.

#include <filesystem>
#include <string>

#include "engine/media/image_file.h"

namespace eng {

class ScreenCapture {
 public:
  virtual ~ScreenCapture() = default;
  /// The last rendered frame, screen-sized, top row first; false when there is none to read.
  virtual bool capture(RgbaImage& out) = 0;
};

/// The current engine's capture (platform_services.h), or null.
ScreenCapture* screenCapture();

/// Captures the screen into a PNG file; false with `error` when there is no capture installed,
/// nothing to capture or the file cannot be written.
bool captureScreenToPng(const std::filesystem::path& file, std::string* error);

}  // namespace eng
