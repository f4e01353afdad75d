/*
 * Reads the renderer's pixels at the drawable size the window has at that moment.
 */
#include "platform/sdl/window_screen_capture.h"

#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/window.h"

namespace sdl {

bool WindowScreenCapture::capture(eng::RgbaImage& out) {
  return renderer_.readPixels(window_.drawableSize(), out);
}

}  // namespace sdl
