#pragma once
// The UI font: DejaVu Sans, looked up at run time among the system's fonts, baked once into a
// glyph atlas (Basic Latin and Latin-1) by stb_truetype. Text is laid out in the element's own
// units, so the canvas transform scales it like any other UI geometry: a font size of 40 on a
// canvas scaled by 0.5 covers 20 screen pixels. Lines break at '\n' and, between words, where a
// line would leave the rectangle; characters the atlas lacks are skipped.
// Baking needs no GL and may run on any thread (the window bakes beside opening itself); the
// atlas texture belongs to the context current at upload(); destroy() with it current.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/sdl/gl_api.h"
#include "platform/sdl/gl_mip_levels.h"

namespace sdl::gl {

/// Where DejaVu Sans is installed; empty when it is not.
std::filesystem::path findUiFont();

struct GlyphQuad {
  eng::Vec2 min, max;      ///< in the text's units, y up
  eng::Vec2 uvMin, uvMax;  ///< atlas coordinates of the lower-left and upper-right corners
};

class Font {
 public:
  Font();
  ~Font();
  /// Fonts are moved from where they were baked, before upload(): a texture moves with its font,
  /// but one that a font moved onto had is not freed.
  Font(Font&& other) noexcept;
  Font& operator=(Font&& other) noexcept;

  /// Reads `file` and bakes the atlas and its mip levels in memory; false with `error` naming
  /// the file and the fault. No GL: any thread.
  bool bake(const std::filesystem::path& file, std::string* error);
  /// Makes the baked atlas a texture of the current context, and lets the memory go.
  void upload();
  /// bake(), then upload().
  bool load(const std::filesystem::path& file, std::string* error);
  bool loaded() const { return texture_ != 0; }
  /// The atlas: coverage in the alpha channel, white colour.
  GLuint texture() const { return texture_; }

  /// The glyph quads of `text` at `size` units per line, aligned in `rect`; once baked (no GL).
  void layout(std::string_view text, float size, eng::TextAlignment alignment,
              const eng::Rect& rect, std::vector<GlyphQuad>& out) const;
  void destroy();

 private:
  struct Baked;
  std::vector<unsigned char> atlas_;  ///< baked, until uploaded
  std::vector<MipLevel> atlasLevels_;
  GLuint texture_ = 0;
  std::vector<Baked> glyphs_;          ///< indexed by code point, holes for the missing ones
  float ascent_ = 0, lineHeight_ = 0;  ///< at the baked size
};

}  // namespace sdl::gl
