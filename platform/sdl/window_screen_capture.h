#pragma once
// Screenshots of the window: the renderer's last frame at the window's drawable size.

#include "engine/screen_capture.h"

namespace sdl {

class GlRenderer;
class Window;

class WindowScreenCapture : public eng::ScreenCapture {
 public:
  /// Both outlive the capture.
  WindowScreenCapture(const Window& window, GlRenderer& renderer)
      : window_(window), renderer_(renderer) {}
  bool capture(eng::RgbaImage& out) override;

 private:
  const Window& window_;
  GlRenderer& renderer_;
};

}  // namespace sdl
