#pragma once
// Turns the UI trees into flat triangles. Root canvases draw in the order the UI toolkit stacks
// them (by sortOrder, ties to the one that joined the scene later, above); inside a canvas,
// parents before children and earlier siblings first, so later elements cover earlier ones.
// Images and texts are placed from their rectangles through their node's world transform, which
// for an overlay canvas is already in screen pixels and for a camera canvas is the world, so
// one path serves both kinds. Canvas groups fade everything under them; an element that ends
// up fully transparent is not drawn at all. A scroll view's viewport clips what lies under it.

#include <string_view>
#include <vector>

#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

namespace sdl::gl {

class FlatBatch;
class TextureCache;
class Font;
struct Fonts;

/// The active root canvases of one kind in drawing order, into `out`. A camera canvas without a
/// camera acts as an overlay, so it is listed with the overlays.
void canvasesToDraw(const eng::Scene& scene, bool cameraKind, std::vector<eng::Canvas*>& out);

/// The glyphs of `text` laid out in `rect` (the text's own units), placed by `toWorld`; with
/// `clip` (in the same units) only what lies inside it.
void addText(std::string_view text, float size, eng::TextAlignment alignment, const eng::Rect& rect,
             const eng::Mat4& toWorld, eng::Color color, FlatBatch& batch, const Font& font,
             const eng::Rect* clip = nullptr);

/// Gathers the canvas' images and texts into `batch` (flushing on texture changes).
void drawCanvas(const eng::Canvas& canvas, FlatBatch& batch, TextureCache& textures,
                const Fonts& fonts);

}  // namespace sdl::gl
