#include "engine/screen_capture.h"

#include <utility>

namespace eng {
namespace {
ScreenCapture* g_capture = nullptr;
}

ScreenCapture* installScreenCapture(ScreenCapture* capture) {
  return std::exchange(g_capture, capture);
}

ScreenCapture* screenCapture() { return g_capture; }

bool captureScreenToPng(const std::filesystem::path& file, std::string* error) {
  RgbaImage image;
  if (!g_capture || !g_capture->capture(image)) {
    if (error) *error = file.string() + ": the screen could not be captured";
    return false;
  }
  return writePng(file, image.width, image.height, image.pixels.data(), error);
}

}  // namespace eng
