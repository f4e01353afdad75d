/*
 * Asks the installed ScreenCapture for the last frame and passes its pixels to writePng, which
 * gets the same `error` for its own failures.
 */
#include "engine/screen_capture.h"

#include <utility>

namespace eng {
bool captureScreenToPng(const std::filesystem::path& file, std::string* error) {
  RgbaImage image;
  ScreenCapture* capture = screenCapture();
  if (!capture || !capture->capture(image)) {
    if (error) *error = file.string() + ": the screen could not be captured";
    return false;
  }
  return writePng(file, image.width, image.height, image.pixels.data(), error);
}

}  // namespace eng
