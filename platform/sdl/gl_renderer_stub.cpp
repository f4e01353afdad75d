// Stand-in until the scene renderer lands: clears to the main camera's background colour.

#include <GLES3/gl3.h>

#include <algorithm>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/media/image_file.h"
#include "platform/sdl/gl_renderer.h"

namespace sdl {

struct GlRenderer::Impl {
  eng::Color clear{0, 0, 0, 1};
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() = default;

bool GlRenderer::init(std::string*) { return true; }

void GlRenderer::render(eng::Engine& engine, eng::IVec2 drawableSize) {
  const eng::Camera* camera = engine.mainCamera();
  impl_->clear = camera ? camera->background : eng::Color(0, 0, 0, 1);
  glViewport(0, 0, drawableSize.x, drawableSize.y);
  glClearColor(impl_->clear.x, impl_->clear.y, impl_->clear.z, impl_->clear.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

bool GlRenderer::readPixels(eng::IVec2 drawableSize, eng::RgbaImage& out) {
  if (drawableSize.x <= 0 || drawableSize.y <= 0) return false;
  // The back buffer is undefined after a swap; the frame is one colour, so draw it again.
  glClearColor(impl_->clear.x, impl_->clear.y, impl_->clear.z, impl_->clear.w);
  glClear(GL_COLOR_BUFFER_BIT);
  out.width = drawableSize.x;
  out.height = drawableSize.y;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, out.pixels.data());
  const size_t row = static_cast<size_t>(out.width) * 4;
  for (int y = 0; y < out.height / 2; ++y)
    std::swap_ranges(out.pixels.begin() + y * row, out.pixels.begin() + (y + 1) * row,
                     out.pixels.end() - (y + 1) * row);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace sdl
