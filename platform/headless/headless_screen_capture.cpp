/*
 * Fills an RGBA image with one colour, and fails when no engine exists or the screen has no area.
 */
#include "platform/headless/headless_screen_capture.h"

#include <algorithm>
#include <cmath>

#include "engine/camera.h"
#include "engine/engine.h"

namespace headless {

bool HeadlessScreenCapture::capture(eng::RgbaImage& out) {
  if (!eng::Engine::exists()) return false;
  eng::Engine& engine = eng::Engine::current();
  const eng::Vec2 size = engine.screenSize();
  out.width = static_cast<int>(size.x);
  out.height = static_cast<int>(size.y);
  // On this failure `out` already has the new size, while its pixels are untouched.
  if (out.width <= 0 || out.height <= 0) return false;
  const eng::Camera* camera = engine.mainCamera();
  const eng::Color colour = camera ? camera->background : eng::Color(0, 0, 0, 1);
  std::uint8_t px[4];
  // Clamped before scaling so the byte cannot wrap; 0.5 becomes 127.5 and rounds to 128.
  for (int i = 0; i < 4; ++i)
    px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[i], 0.0f, 1.0f) * 255));
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
  for (size_t i = 0; i < out.pixels.size(); i += 4) std::copy(px, px + 4, out.pixels.begin() + i);
  return true;
}

}  // namespace headless
