#include "platform/sdl/gl_ui.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/node.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/sdl/gl_flat_batch.h"
#include "platform/sdl/gl_font.h"
#include "platform/sdl/gl_textures.h"

namespace sdl::gl {
namespace {

/// Maps points of an element's rectangle to world vertices.
struct Placer {
  const eng::Mat4& toWorld;
  eng::Rect rect;
  eng::Color color;

  /// The vertex at `f` (fractions of the rectangle, 0..1 from the lower left).
  FlatVertex at(eng::Vec2 f) const {
    const eng::Vec2 local = rect.min + rect.size * f;
    return {eng::Vec3(toWorld * eng::Vec4(local, 0, 1)), f, color};
  }
};

/// Where a sweep `degrees` clockwise from the top meets the rectangle, in fractions.
eng::Vec2 onEdge(float degrees) {
  const float a = glm::radians(degrees);
  const eng::Vec2 d{std::sin(a), std::cos(a)};
  return eng::Vec2(0.5f) + d * (0.5f / std::max(std::abs(d.x), std::abs(d.y)));
}

void drawImage(const eng::Image& image, const Placer& place, FlatBatch& batch,
               TextureCache& textures) {
  batch.use(textures.get(image.sprite));
  const float fill = image.imageType == eng::ImageType::Filled ? image.fillAmount() : 1.0f;
  if (fill <= 0) return;
  if (image.imageType != eng::ImageType::Filled || image.fillMethod != eng::FillMethod::Radial360) {
    eng::Vec2 hi{1, 1};
    if (image.imageType == eng::ImageType::Filled)
      (image.fillMethod == eng::FillMethod::Horizontal ? hi.x : hi.y) = fill;
    batch.quad(place.at({0, 0}), place.at({0, hi.y}), place.at(hi), place.at({hi.x, 0}));
    return;
  }
  // A fan from the centre; the rectangle's corners (at 45, 135, 225 and 315 degrees from the
  // top) are fan points of their own, so the swept area follows the edges exactly.
  const float end = fill * 360;
  const FlatVertex centre = place.at({0.5f, 0.5f});
  FlatVertex previous = place.at(onEdge(0));
  for (float corner = 45; corner < end + 90; corner += 90) {
    const FlatVertex next = place.at(onEdge(std::min(corner, end)));
    batch.triangle(centre, previous, next);
    previous = next;
  }
}

void drawText(const eng::Text& text, const Placer& place, FlatBatch& batch, const Font& font) {
  addText(text.text, static_cast<float>(text.fontSize), text.alignment, place.rect, place.toWorld,
          place.color, batch, font);
}

/// Draws `node` and its subtree; `rect` is the node's rectangle (what it offers its children).
void drawTree(const eng::Node& node, const eng::Rect& rect, float alpha, FlatBatch& batch,
              TextureCache& textures, const Font& font) {
  if (!node.activeSelf()) return;
  for (auto& c : node.components())
    if (auto* group = dynamic_cast<const eng::CanvasGroup*>(c.get()); group && group->enabled())
      alpha *= group->alpha;
  if (alpha <= 0) return;  // the whole subtree is invisible
  if (node.getComponent<eng::RectTransform>()) {
    for (auto& c : node.components()) {
      const auto* graphic = dynamic_cast<const eng::Graphic*>(c.get());
      if (!graphic || !graphic->enabled()) continue;
      eng::Color color = graphic->color;
      color.w *= alpha;
      if (color.w <= 0) continue;
      const Placer place{node.localToWorld(), rect, color};
      if (const auto* image = dynamic_cast<const eng::Image*>(graphic))
        drawImage(*image, place, batch, textures);
      else if (const auto* text = dynamic_cast<const eng::Text*>(graphic))
        drawText(*text, place, batch, font);
    }
  }
  // The same rectangles as RectTransform::rect(), passed down instead of climbing up each time.
  for (auto& child : node.children()) {
    const auto* rt = child->getComponent<eng::RectTransform>();
    drawTree(*child, rt ? rt->rectIn(rect) : eng::Rect{}, alpha, batch, textures, font);
  }
}

}  // namespace

void addText(std::string_view text, float size, eng::TextAlignment alignment, const eng::Rect& rect,
             const eng::Mat4& toWorld, eng::Color color, FlatBatch& batch, const Font& font) {
  if (!font.loaded() || text.empty()) return;
  static thread_local std::vector<GlyphQuad> quads;
  quads.clear();
  font.layout(text, size, alignment, rect, quads);
  if (quads.empty()) return;
  batch.use(font.texture());
  const auto vertex = [&](eng::Vec2 p, eng::Vec2 uv) {
    return FlatVertex{eng::Vec3(toWorld * eng::Vec4(p, 0, 1)), uv, color};
  };
  for (const GlyphQuad& q : quads)
    batch.quad(vertex(q.min, q.uvMin), vertex({q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}),
               vertex(q.max, q.uvMax), vertex({q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}));
}

std::vector<eng::Canvas*> canvasesToDraw(const eng::Scene& scene, bool cameraKind) {
  std::vector<eng::Canvas*> out;
  for (eng::Component* c : scene.components())
    if (auto* canvas = dynamic_cast<eng::Canvas*>(c); canvas && canvas->isActiveAndEnabled() &&
                                                      canvas->isRootCanvas() &&
                                                      (canvas->camera() != nullptr) == cameraKind)
      out.push_back(canvas);
  std::stable_sort(out.begin(), out.end(), [](const eng::Canvas* a, const eng::Canvas* b) {
    return a->sortOrder < b->sortOrder;
  });
  return out;
}

void drawCanvas(const eng::Canvas& canvas, FlatBatch& batch, TextureCache& textures,
                const Font& font) {
  // Groups above the canvas node fade it too.
  const eng::Node& root = canvas.node();
  const float above = root.parent() ? eng::CanvasGroup::inherited(*root.parent()).alpha : 1.0f;
  drawTree(root, canvas.rect(), above, batch, textures, font);
}

}  // namespace sdl::gl
