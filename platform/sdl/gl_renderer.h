#pragma once
// Draws the scene of the running engine into the current GL ES 3.0 context.
#include <future>
#include <memory>
#include <string>

#include "engine/math.h"
#include "platform/sdl/gl_flat_batch.h"
#include "platform/sdl/gl_font.h"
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
  /// The UI's faces (gl_font.h, found at run time) baked into their glyph atlases: no GL, any
  /// thread, so the window can bake them while it opens. A face with nothing baked (after a
  /// warning) when it is not installed.
  static gl::Fonts bakeUiFonts();
  /// Compiles shaders and makes the faces' textures: of `fonts` (bakeUiFonts's, from another
  /// thread), else baked here. False with a message when the context cannot draw. Call with the
  /// context current.
  bool init(std::string* error, std::future<gl::Fonts> fonts = {});
  /// The context was lost: its GL objects went with it. Forgets them without deleting them
  /// (deleting an object of a lost context is an error of its own); draws nothing until init()
  /// has made them all again in the context given back.
  void forgetContext();
  /// One frame: 3D scene through the engine's main camera, then the camera-canvas UI, then
  /// the overlay UI. `drawableSize` is in pixels (may differ from the window size on high DPI).
  void render(eng::Engine& engine, eng::IVec2 drawableSize);
  /// Draws `picture` over the frame rendered last (before the buffers are swapped).
  void drawPicture(const ScreenPicture& picture, eng::IVec2 drawableSize);
  /// The last rendered frame, top row first, RGBA8 (for screenshots). Read it before the buffers
  /// are swapped: after a swap the back buffer's content is undefined.
  bool readPixels(eng::IVec2 drawableSize, eng::RgbaImage& out);
  /// The flat draws (particles and UI) of the last render(), and how many of them blended.
  gl::FlatBatch::Counts flatDraws() const;
  /// Tells `log` (none: nobody) of every draw call from now on.
  void setDrawLog(gl::DrawLog* log);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
}  // namespace sdl
