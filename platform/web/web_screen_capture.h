#pragma once
// Screenshots of the page. A WebGL canvas keeps what was drawn only until the browser shows it,
// and the page draws only the frames whose picture changed, so the last frame shown cannot be
// read back when the game asks. The capture draws the frame being played (the game and the ads
// over it, as the page is about to show it) and reads it at once, at the drawing surface's size.

#include "engine/screen_capture.h"

namespace sdl {
class GlRenderer;
class SimulatedAdNetwork;
}  // namespace sdl

namespace web {

class WebCanvas;

class WebScreenCapture : public eng::ScreenCapture {
 public:
  /// All three outlive the capture.
  WebScreenCapture(const WebCanvas& canvas, sdl::GlRenderer& renderer, sdl::SimulatedAdNetwork& ads)
      : canvas_(canvas), renderer_(renderer), ads_(ads) {}
  /// False while the drawing context is lost.
  bool capture(eng::RgbaImage& out) override;

 private:
  const WebCanvas& canvas_;
  sdl::GlRenderer& renderer_;
  sdl::SimulatedAdNetwork& ads_;
};

}  // namespace web
