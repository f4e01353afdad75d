#pragma once
// Draws the scene of the running engine into the current GL ES 3.0 context.
#include <memory>
#include <string>

#include "engine/math.h"
namespace eng {
class Engine;
struct RgbaImage;
}  // namespace eng
namespace sdl {
struct ScreenPicture;
class GlRenderer {
 public:
  GlRenderer();
  /// Frees its GL objects: destroy it while its context is still current.
  ~GlRenderer();
  /// Compiles shaders and loads the UI font (DejaVu Sans, found at run time); false with a
  /// message when the context cannot draw. Call with the context current.
  bool init(std::string* error);
  /// One frame: 3D scene through the engine's main camera, then the camera-canvas UI, then
  /// the overlay UI. `drawableSize` is in pixels (may differ from the window size on high DPI).
  void render(eng::Engine& engine, eng::IVec2 drawableSize);
  /// Draws `picture` over the frame rendered last (before the buffers are swapped).
  void drawPicture(const ScreenPicture& picture, eng::IVec2 drawableSize);
  /// The last rendered frame, top row first, RGBA8 (for screenshots). Read it before the buffers
  /// are swapped: after a swap the back buffer's content is undefined.
  bool readPixels(eng::IVec2 drawableSize, eng::RgbaImage& out);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
}  // namespace sdl
