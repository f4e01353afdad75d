#pragma once
// The UI's two faces: the plain one, DejaVu Sans, for running text, and a rounded one,
// Quicksand Bold, for titles and numbers (a Text that asks for it, engine/ui/text.h). Each is
// looked up at run time among the system's fonts and baked once into a glyph atlas by
// stb_truetype: the plain face's Basic Latin and Latin-1 into 1024 x 512, the rounded face's
// Basic Latin alone into 1024 x 256 (titles and numbers need no more). Text is laid out in the
// element's own units, so the canvas transform scales it like any other UI geometry: a font size of
// 40 on a canvas scaled by 0.5 covers 20 screen pixels. Lines break at '\n' and, between words,
// where a line would leave the rectangle; characters the atlas lacks are skipped. Baking needs no
// GL and may run on any thread (the window bakes beside opening itself); the atlas texture belongs
// to the context current at upload(); destroy() with it current.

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
/// Where the rounded face is installed (where the build found it, else anywhere under the
/// system's fonts); empty when it is not.
std::filesystem::path findRoundedFont();

/// What a face is baked with: the atlas's size and whether Latin-1 joins Basic Latin.
struct FontAtlas {
  int width = 1024, height = 512;
  bool latin1 = true;
};
inline constexpr FontAtlas kPlainAtlas{}, kRoundedAtlas{1024, 256, false};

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
  bool bake(const std::filesystem::path& file, std::string* error,
            const FontAtlas& atlas = kPlainAtlas);
  /// Makes the baked atlas a texture of the current context, and lets the memory go.
  void upload();
  /// bake(), then upload().
  bool load(const std::filesystem::path& file, std::string* error,
            const FontAtlas& atlas = kPlainAtlas);
  bool loaded() const { return texture_ != 0; }
  /// Bytes of the baked atlas and its levels still held in memory: none once uploaded.
  size_t bakedBytes() const;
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
  FontAtlas size_;
  std::vector<Baked> glyphs_;          ///< indexed by code point, holes for the missing ones
  float ascent_ = 0, lineHeight_ = 0;  ///< at the baked size
};

/// Both faces; a text drawn in the rounded face falls back to the plain one while that is
/// missing.
struct Fonts {
  Font plain, rounded;
  const Font& of(const eng::Text& text) const {
    return text.rounded && rounded.loaded() ? rounded : plain;
  }
  void upload() {
    plain.upload();
    rounded.upload();
  }
  void destroy() {
    plain.destroy();
    rounded.destroy();
  }
};

}  // namespace sdl::gl
