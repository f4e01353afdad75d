#include "platform/sdl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>
#include <optional>
#include <variant>
#include <vector>

#include "engine/camera.h"
#include "engine/enabled_components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/media/image_file.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "platform/sdl/gl_flat_batch.h"
#include "platform/sdl/gl_font.h"
#include "platform/sdl/gl_mesh_cache.h"
#include "platform/sdl/gl_mesh_pass.h"
#include "platform/sdl/gl_shaders.h"
#include "platform/sdl/gl_textures.h"
#include "platform/sdl/gl_ui.h"
#include "platform/sdl/screen_picture.h"

namespace sdl {
namespace {

/// Frames between sweeps of the GPU caches for assets and renderers that are gone.
constexpr long kSweepEvery = 120;

/// Points of the corner arcs of a rounded box, per corner.
constexpr int kCornerSteps = 8;

/// `box` as a fan from its centre: its outline runs round the four corner arcs.
void addBox(const ScreenPicture::Box& box, gl::FlatBatch& batch) {
  const float r = std::clamp(box.radius, 0.0f, std::min(box.rect.size.x, box.rect.size.y) * 0.5f);
  const eng::Vec2 lo = box.rect.min + r, hi = box.rect.max() - r;
  const auto vertex = [&](eng::Vec2 p) { return gl::FlatVertex{{p, 0}, {0.5f, 0.5f}, box.color}; };
  if (r <= 0) {
    batch.quad(vertex(box.rect.min), vertex({box.rect.min.x, box.rect.max().y}),
               vertex(box.rect.max()), vertex({box.rect.max().x, box.rect.min.y}));
    return;
  }
  const eng::Vec2 centres[4] = {{hi.x, hi.y}, {lo.x, hi.y}, {lo.x, lo.y}, {hi.x, lo.y}};
  static thread_local std::vector<eng::Vec2> outline;  // kept for its memory
  outline.clear();
  for (int corner = 0; corner < 4; ++corner)
    for (int i = 0; i <= kCornerSteps; ++i) {
      const float a =
          glm::radians(90.0f * (static_cast<float>(corner) + static_cast<float>(i) / kCornerSteps));
      outline.push_back(centres[corner] + eng::Vec2(std::cos(a), std::sin(a)) * r);
    }
  const gl::FlatVertex centre = vertex(box.rect.center());
  for (size_t i = 0; i < outline.size(); ++i)
    batch.triangle(centre, vertex(outline[i]), vertex(outline[(i + 1) % outline.size()]));
}

}  // namespace

struct GlRenderer::Impl {
  bool ready = false;
  gl::LitProgram lit;              ///< materials without a texture
  gl::LitProgram litTextured;      ///< materials with one
  bool meshProgramFailed = false;  ///< told once; the meshes then stay undrawn
  gl::FlatProgram flat;
  gl::TextureCache textures;
  gl::MeshCache meshes;
  gl::MeshPass meshPass;
  gl::FlatBatch batch;
  gl::Fonts fonts;
  long frame = 0;
  std::vector<eng::Canvas*> canvases;  ///< kept from frame to frame for its memory

  void release() {
    if (!ready) return;
    lit.destroy();
    litTextured.destroy();
    flat.destroy();
    meshProgramFailed = false;
    textures.clear();
    meshes.clear();
    meshPass.destroy();
    batch.destroy();
    fonts.destroy();
    ready = false;
  }

  void drawParticles(eng::Engine& engine, const eng::Camera& camera);
  /// `screen`: the overlay's size in pixels; none for camera canvases, which lie in the world.
  void drawCanvases(const eng::Scene& scene, const eng::Mat4& viewProjection,
                    std::optional<eng::Vec2> screen);
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}
GlRenderer::~GlRenderer() { impl_->release(); }

void GlRenderer::forgetContext() { *impl_ = Impl{}; }

gl::Fonts GlRenderer::bakeUiFonts() {
  gl::Fonts fonts;
  if (const std::filesystem::path file = gl::findUiFont(); file.empty()) {
    eng::Log::warn(
        "No UI font: DejaVuSans.ttf is not under /usr/share/fonts (install fonts-dejavu-core); "
        "texts will not be drawn");
  } else if (std::string why; !fonts.plain.bake(file, &why)) {
    eng::Log::warn(why + "; texts will not be drawn");
  }
  if (const std::filesystem::path file = gl::findRoundedFont(); file.empty()) {
    eng::Log::warn("No rounded UI font: " + std::filesystem::path(CLOSET_ROUNDED_FONT).string() +
                   " is missing (install fonts-quicksand); titles take the plain face");
  } else if (std::string why; !fonts.rounded.bake(file, &why, gl::kRoundedAtlas)) {
    eng::Log::warn(why + "; titles take the plain face");
  }
  return fonts;
}

bool GlRenderer::init(std::string* error, std::future<gl::Fonts> fonts) {
  Impl& r = *impl_;
  r.release();
  const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  GLint major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  if (!version || major < 3) {
    if (error)
      *error = std::string("the renderer needs OpenGL ES 3.0; the context offers ") +
               (version ? version : "no GL at all (is a context current?)");
    return false;
  }
  // The mesh programs are built when a mesh first needs one (render).
  if (!r.flat.build(error)) return false;
  r.textures.init();
  r.meshPass.init();
  r.batch.init();
  r.ready = true;
  r.fonts = fonts.valid() ? fonts.get() : bakeUiFonts();
  r.fonts.upload();
  return true;
}

void GlRenderer::Impl::drawParticles(eng::Engine& engine, const eng::Camera& camera) {
  // Camera-facing squares: spanned by the camera's own right and up.
  const eng::Vec3 right = camera.node().right(), up = camera.node().up();
  batch.use(textures.spot());
  eng::EnabledComponents<eng::ParticleSystem>::forEach(engine, [&](eng::ParticleSystem* system) {
    const eng::Vec3 dx = right * (system->size * 0.5f), dy = up * (system->size * 0.5f);
    const eng::Color color = system->color;
    for (const eng::Particle& p : system->particles()) {
      batch.quad({p.position - dx - dy, {0, 0}, color}, {p.position - dx + dy, {0, 1}, color},
                 {p.position + dx + dy, {1, 1}, color}, {p.position + dx - dy, {1, 0}, color});
    }
  });
  batch.flush();
}

void GlRenderer::Impl::drawCanvases(const eng::Scene& scene, const eng::Mat4& viewProjection,
                                    std::optional<eng::Vec2> screen) {
  gl::canvasesToDraw(scene, !screen, canvases);
  if (canvases.empty()) return;
  glUseProgram(flat.id);
  glUniformMatrix4fv(flat.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  for (const eng::Canvas* canvas : canvases) gl::drawCanvas(*canvas, batch, textures, fonts);
  if (screen)
    batch.flushOnScreen(*screen);
  else
    batch.flush();
}

void GlRenderer::render(eng::Engine& engine, eng::IVec2 drawableSize) {
  Impl& r = *impl_;
  if (!r.ready) return;
  eng::Canvas::layoutAll();  // this frame's tweens have moved the UI since the events pass
  r.batch.resetCounts();
  const eng::Camera* camera = engine.mainCamera();

  glViewport(0, 0, drawableSize.x, drawableSize.y);
  glDisable(GL_CULL_FACE);  // the mesh pass culls; UI and particles come either way round
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  const eng::Color bg = camera ? camera->background : eng::Color(0, 0, 0, 1);
  glClearColor(bg.x, bg.y, bg.z, bg.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

  if (camera) {
    const eng::Mat4 viewProjection = camera->projectionMatrix() * camera->viewMatrix();
    r.meshPass.gather(engine, viewProjection, camera->node().position(), r.meshes);
    // Each mesh program is built when a mesh first needs it: the loading scene draws none.
    for (gl::LitProgram* program : {&r.lit, &r.litTextured})
      if (!program->id && !r.meshProgramFailed && r.meshPass.any(program == &r.litTextured)) {
        std::string why;
        r.meshProgramFailed = !program->build(program == &r.litTextured, &why);
        if (r.meshProgramFailed) eng::Log::error(why);
      }
    r.meshPass.draw(false, viewProjection, r.lit, r.litTextured, r.textures);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    r.meshPass.draw(true, viewProjection, r.lit, r.litTextured, r.textures);

    glUseProgram(r.flat.id);
    glUniformMatrix4fv(r.flat.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    r.drawParticles(engine, *camera);
    // Camera-canvas UI lies on its plane in the world: tested against the scene's depth, so 3D
    // models in front of the plane (the baskets) cover their backdrops, but not written, so the
    // elements on the plane stack in hierarchy order like overlay UI does.
    r.drawCanvases(engine.scene(), viewProjection, std::nullopt);
  }

  glEnable(GL_BLEND);
  glDisable(GL_DEPTH_TEST);
  // Overlay UI: world x, y are screen pixels; z only orders nothing, so any range will do.
  const eng::Vec2 screen = engine.screenSize();
  r.drawCanvases(engine.scene(), glm::ortho(0.0f, screen.x, 0.0f, screen.y, -1e6f, 1e6f), screen);
  glDepthMask(GL_TRUE);

  if (++r.frame % kSweepEvery == 0) {
    r.meshes.sweep();
    r.textures.sweep();
  }
}

gl::FlatBatch::Counts GlRenderer::flatDraws() const { return impl_->batch.counts(); }

void GlRenderer::setDrawLog(gl::DrawLog* log) {
  impl_->meshPass.setLog(log);
  impl_->batch.setLog(log);
}

void GlRenderer::drawPicture(const ScreenPicture& picture, eng::IVec2 drawableSize) {
  Impl& r = *impl_;
  if (!r.ready || picture.empty()) return;
  glViewport(0, 0, drawableSize.x, drawableSize.y);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glUseProgram(r.flat.id);
  const eng::Mat4 pixels = glm::ortho(0.0f, static_cast<float>(drawableSize.x), 0.0f,
                                      static_cast<float>(drawableSize.y), -1.0f, 1.0f);
  glUniformMatrix4fv(r.flat.viewProjection, 1, GL_FALSE, glm::value_ptr(pixels));
  const eng::Mat4 none(1);
  for (const auto& item : picture.items) {
    if (const auto* box = std::get_if<ScreenPicture::Box>(&item)) {
      // An opaque box hides what it covers: drawn without blending, the same pixels.
      r.batch.use(r.textures.white(), box->color.w < 1);
      addBox(*box, r.batch);
    } else {
      const auto& label = std::get<ScreenPicture::Label>(item);
      gl::addText(label.text, label.size, label.alignment, label.rect, none, label.color, r.batch,
                  r.fonts.plain);
    }
  }
  r.batch.flushOnScreen(eng::Vec2(drawableSize));
  glEnable(GL_DEPTH_TEST);
}

bool GlRenderer::readPixels(eng::IVec2 drawableSize, eng::RgbaImage& out) {
  if (!impl_->ready || drawableSize.x <= 0 || drawableSize.y <= 0) return false;
  const size_t row = static_cast<size_t>(drawableSize.x) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(drawableSize.y));
  while (glGetError() != GL_NO_ERROR) continue;  // only the read's own error counts
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, drawableSize.x, drawableSize.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  if (glGetError() != GL_NO_ERROR) return false;
  out.width = drawableSize.x;
  out.height = drawableSize.y;
  out.pixels.resize(bottomUp.size());
  for (int y = 0; y < drawableSize.y; ++y)
    std::memcpy(&out.pixels[row * static_cast<size_t>(y)],
                &bottomUp[row * static_cast<size_t>(drawableSize.y - 1 - y)], row);
  return true;
}

}  // namespace sdl
