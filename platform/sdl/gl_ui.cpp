#include "platform/sdl/gl_ui.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/matrix.hpp>
#include <glm/trigonometric.hpp>
#include <limits>
#include <optional>

#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "platform/sdl/gl_flat_batch.h"
#include "platform/sdl/gl_font.h"
#include "platform/sdl/gl_textures.h"

namespace sdl::gl {
namespace {

/// A scroll view's viewport that clips what is drawn under it.
struct Clip {
  const eng::Node* viewport;
  eng::Rect rect;  ///< the viewport's rectangle, in its own space
};

/// Where the clips leave room on `node`'s plane, in its own units: the clips' rectangles taken
/// into the node's space (UI is not rotated inside a scroll view, so their bounds are exact).
/// Empty `clips`: no limit.
std::optional<eng::Rect> clipIn(const eng::Node& node, const std::vector<Clip>& clips) {
  if (clips.empty()) return std::nullopt;
  const eng::Mat4& toWorld = node.localToWorld();
  if (std::abs(glm::determinant(toWorld)) < 1e-12f) return eng::Rect{};  // scaled to nothing
  const eng::Mat4 toLocal = glm::inverse(toWorld);
  eng::Vec2 lo{-std::numeric_limits<float>::infinity()}, hi{-lo};
  for (const Clip& c : clips) {
    const eng::Mat4 m = toLocal * c.viewport->localToWorld();
    eng::Vec2 cLo{std::numeric_limits<float>::infinity()}, cHi{-cLo};
    for (eng::Vec2 corner : {c.rect.min, c.rect.max(), eng::Vec2(c.rect.min.x, c.rect.max().y),
                             eng::Vec2(c.rect.max().x, c.rect.min.y)}) {
      const eng::Vec2 p(m * eng::Vec4(corner, 0, 1));
      cLo = glm::min(cLo, p);
      cHi = glm::max(cHi, p);
    }
    lo = glm::max(lo, cLo);
    hi = glm::min(hi, cHi);
  }
  return eng::Rect{lo, glm::max(hi - lo, eng::Vec2(0))};
}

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

void drawImage(const eng::Image& image, const Placer& place, const std::optional<eng::Rect>& clip,
               FlatBatch& batch, TextureCache& textures) {
  const float fill = image.imageType == eng::ImageType::Filled ? image.fillAmount() : 1.0f;
  if (fill <= 0) return;
  // The clip as fractions of the rectangle.
  eng::Vec2 lo{0}, hi{1};
  if (clip && place.rect.size.x > 0 && place.rect.size.y > 0) {
    lo = glm::max(lo, (clip->min - place.rect.min) / place.rect.size);
    hi = glm::min(hi, (clip->max() - place.rect.min) / place.rect.size);
    if (lo.x >= hi.x || lo.y >= hi.y) return;  // wholly outside its scroll view
  }
  // An opaque picture in a fully opaque colour covers what is below it: no blending needed.
  const TextureCache::Picture picture = textures.picture(image.sprite);
  batch.use(picture.id, !(picture.opaque && place.color.w >= 1));
  if (image.imageType != eng::ImageType::Filled || image.fillMethod != eng::FillMethod::Radial360) {
    if (image.imageType == eng::ImageType::Filled) {
      float& edge = image.fillMethod == eng::FillMethod::Horizontal ? hi.x : hi.y;
      edge = std::min(edge, fill);
      if (lo.x >= hi.x || lo.y >= hi.y) return;
    }
    batch.quad(place.at(lo), place.at({lo.x, hi.y}), place.at(hi), place.at({hi.x, lo.y}));
    return;
  }
  // A fan from the centre; the rectangle's corners (at 45, 135, 225 and 315 degrees from the
  // top) are fan points of their own, so the swept area follows the edges exactly. (A sweep cut
  // by a scroll view's edge is drawn whole.)
  const float end = fill * 360;
  const FlatVertex centre = place.at({0.5f, 0.5f});
  FlatVertex previous = place.at(onEdge(0));
  for (float corner = 45; corner < end + 90; corner += 90) {
    const FlatVertex next = place.at(onEdge(std::min(corner, end)));
    batch.triangle(centre, previous, next);
    previous = next;
  }
}

void drawText(const eng::Text& text, const Placer& place, const std::optional<eng::Rect>& clip,
              FlatBatch& batch, const Fonts& fonts) {
  addText(text.text, static_cast<float>(text.fontSize), text.alignment, place.rect, place.toWorld,
          place.color, batch, fonts.of(text), clip ? &*clip : nullptr);
}

/// Draws `node` and its subtree; `rect` is the node's rectangle (what it offers its children);
/// `tint` multiplies every colour: the canvas groups' alpha and a dimmed button's tint.
void drawTree(const eng::Node& node, const eng::Rect& rect, eng::Color tint,
              std::vector<Clip>& clips, FlatBatch& batch, TextureCache& textures,
              const Fonts& fonts) {
  if (!node.activeSelf()) return;
  for (auto& c : node.components())
    if (auto* group = eng::exactly<eng::CanvasGroup>(c.get()); group && group->enabled())
      tint.w *= group->alpha;
    else if (auto* button = eng::exactly<eng::Button>(c.get()))
      tint *= button->tint();
  if (tint.w <= 0) return;  // the whole subtree is invisible
  if (node.getComponent<eng::RectTransform>()) {
    const std::optional<eng::Rect> clip = clipIn(node, clips);
    // Only images and texts draw; both types are final, so a compare of types finds them.
    for (auto& c : node.components()) {
      const auto* image = eng::exactly<eng::Image>(c.get());
      const auto* text = image ? nullptr : eng::exactly<eng::Text>(c.get());
      const eng::Graphic* graphic = image ? static_cast<const eng::Graphic*>(image) : text;
      if (!graphic || !graphic->enabled()) continue;
      const eng::Color color = graphic->color * tint;
      if (color.w <= 0) continue;
      const Placer place{node.localToWorld(), rect, color};
      if (image)
        drawImage(*image, place, clip, batch, textures);
      else
        drawText(*text, place, clip, batch, fonts);
    }
  }
  const bool clipsChildren = eng::ScrollRect::isViewport(node);
  if (clipsChildren) clips.push_back({&node, rect});
  // The same rectangles as RectTransform::rect(), passed down instead of climbing up each time.
  for (auto& child : node.children()) {
    const auto* rt = child->getComponent<eng::RectTransform>();
    drawTree(*child, rt ? rt->rectIn(rect) : eng::Rect{}, tint, clips, batch, textures, fonts);
  }
  if (clipsChildren) clips.pop_back();
}

}  // namespace

void addText(std::string_view text, float size, eng::TextAlignment alignment, const eng::Rect& rect,
             const eng::Mat4& toWorld, eng::Color color, FlatBatch& batch, const Font& font,
             const eng::Rect* clip) {
  if (!font.loaded() || text.empty()) return;
  static thread_local std::vector<GlyphQuad> quads;
  quads.clear();
  font.layout(text, size, alignment, rect, quads);
  if (quads.empty()) return;
  batch.use(font.texture());
  const auto vertex = [&](eng::Vec2 p, eng::Vec2 uv) {
    return FlatVertex{eng::Vec3(toWorld * eng::Vec4(p, 0, 1)), uv, color};
  };
  for (GlyphQuad q : quads) {
    if (clip) {
      // Cut the glyph to the clip, its atlas corners in step.
      const eng::Vec2 lo = glm::max(q.min, clip->min), hi = glm::min(q.max, clip->max());
      if (lo.x >= hi.x || lo.y >= hi.y) continue;
      const eng::Vec2 span = q.max - q.min, uvSpan = q.uvMax - q.uvMin;
      q.uvMin += uvSpan * (lo - q.min) / span;
      q.uvMax -= uvSpan * (q.max - hi) / span;
      q.min = lo;
      q.max = hi;
    }
    batch.quad(vertex(q.min, q.uvMin), vertex({q.min.x, q.max.y}, {q.uvMin.x, q.uvMax.y}),
               vertex(q.max, q.uvMax), vertex({q.max.x, q.min.y}, {q.uvMax.x, q.uvMin.y}));
  }
}

void canvasesToDraw(const eng::Scene& scene, bool cameraKind, std::vector<eng::Canvas*>& out) {
  out.clear();
  eng::Canvas::forEachEnabled([&](eng::Canvas* canvas) {
    if (canvas->node().scene() == &scene && canvas->isRootCanvas() &&
        (canvas->camera() != nullptr) == cameraKind)
      out.push_back(canvas);
  });
  // By sort order, keeping the scene's order among equals: an insertion sort, as there are
  // few canvases and it needs no buffer.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortOrder < out[j - 1]->sortOrder; --j)
      std::swap(out[j], out[j - 1]);
}

void drawCanvas(const eng::Canvas& canvas, FlatBatch& batch, TextureCache& textures,
                const Fonts& fonts) {
  // Groups above the canvas node fade it too.
  const eng::Node& root = canvas.node();
  const float above = root.parent() ? eng::CanvasGroup::inherited(*root.parent()).alpha : 1.0f;
  static thread_local std::vector<Clip> clips;  // kept from frame to frame: no allocation
  clips.clear();
  drawTree(root, canvas.rect(), eng::Color(1, 1, 1, above), clips, batch, textures, fonts);
}

}  // namespace sdl::gl
