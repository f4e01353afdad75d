/*
 * Draws the scene and then the ads into the current context and reads the pixels back in the same
 * call, before the browser can present them.
 */
#include "platform/web/web_screen_capture.h"

#include "engine/engine.h"
#include "platform/sdl/gl_renderer.h"
#include "platform/sdl/simulated_ad_network.h"
#include "platform/web/web_canvas.h"

namespace web {

bool WebScreenCapture::capture(eng::RgbaImage& out) {
  if (canvas_.lost() || !eng::Engine::exists()) return false;
  const eng::IVec2 size = canvas_.drawableSize();
  renderer_.render(eng::Engine::current(), size);
  renderer_.drawPicture(ads_.picture(), size);
  return renderer_.readPixels(size, out);
}

}  // namespace web
