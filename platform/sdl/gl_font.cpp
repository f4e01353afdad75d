#include "platform/sdl/gl_font.h"

#include <fstream>
#include <iterator>
#include <span>
#include <system_error>
#include <utility>

#include "platform/sdl/gl_textures.h"

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace sdl::gl {
namespace {

constexpr float kBakeSize = 64;  ///< pixels per line in the atlas; larger text is magnified
constexpr int kLastCodePoint = 255;
struct CodeRange {
  int first, count;
};
/// Basic Latin, then Latin-1; at kBakeSize DejaVu Sans's two fill most of 1024 x 512.
constexpr CodeRange kRanges[] = {{32, 95}, {160, 96}};

std::span<const CodeRange> rangesOf(const FontAtlas& atlas) {
  return {kRanges, atlas.latin1 ? 2u : 1u};
}

/// The first file of that name under the system's font folders; empty when none is.
std::filesystem::path findSystemFont(const std::filesystem::path& usual, std::string_view name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!usual.empty() && fs::is_regular_file(usual, ec)) return usual;
  for (const fs::path root : {"/usr/share/fonts", "/usr/local/share/fonts"}) {
    for (fs::recursive_directory_iterator
             it(root, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec))
      if (it->path().filename() == name) return it->path();
  }
  return {};
}

/// The next code point of UTF-8 `text` at `i` (advancing it); U+FFFD for a broken sequence.
char32_t nextCodePoint(std::string_view text, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i++);
  if (lead < 0x80) return lead;
  const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (extra < 0) return U'\uFFFD';
  // Keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07 for one, two or three bytes to follow.
  // The bytes C3 A9 give 3, then 3 * 64 + 41 = 233.
  char32_t cp = lead & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    // The offending byte is not consumed, so it starts the next code point and one cut sequence
    // does not swallow the character after it.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return U'\uFFFD';
    cp = (cp << 6) | (byte(i++) & 0x3F);
  }
  return cp;
}

}  // namespace

struct Font::Baked {
  stbtt_packedchar glyph{};
  bool present = false;
};

// Defaulted here rather than in the header because destroying the vector of Baked needs the
// complete type.
Font::Font() = default;
Font::~Font() = default;
Font::Font(Font&& other) noexcept { *this = std::move(other); }

Font& Font::operator=(Font&& other) noexcept {
  atlas_ = std::move(other.atlas_);
  atlasLevels_ = std::move(other.atlasLevels_);
  texture_ = std::exchange(other.texture_, 0);
  glyphs_ = std::move(other.glyphs_);
  size_ = other.size_;
  ascent_ = other.ascent_;
  lineHeight_ = other.lineHeight_;
  return *this;
}

std::filesystem::path findUiFont() {
  return findSystemFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "DejaVuSans.ttf");
}

std::filesystem::path findRoundedFont() {
  const std::filesystem::path built = CLOSET_ROUNDED_FONT;
  return findSystemFont(built, built.filename().string());
}

bool Font::load(const std::filesystem::path& file, std::string* error, const FontAtlas& atlas) {
  if (!bake(file, error, atlas)) return false;
  upload();
  return true;
}

bool Font::bake(const std::filesystem::path& file, std::string* error, const FontAtlas& size) {
  const auto fail = [&](const std::string& why) {
    if (error) *error = "UI font " + file.string() + ": " + why;
    return false;
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return fail("cannot be opened");
  const std::vector<unsigned char> font{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  stbtt_fontinfo info;
  if (font.empty() || stbtt_GetFontOffsetForIndex(font.data(), 0) < 0 ||
      !stbtt_InitFont(&info, font.data(), stbtt_GetFontOffsetForIndex(font.data(), 0)))
    return fail("is not a TrueType font");

  std::vector<unsigned char> atlas(static_cast<size_t>(size.width) * size.height);
  std::vector<stbtt_packedchar> packed(kLastCodePoint + 1);
  std::vector<stbtt_pack_range> ranges;
  for (const CodeRange& r : rangesOf(size))
    ranges.push_back(
        {kBakeSize, r.first, nullptr, r.count, &packed[static_cast<size_t>(r.first)], 0, 0});
  stbtt_pack_context pack;
  if (!stbtt_PackBegin(&pack, atlas.data(), size.width, size.height, 0, 1, nullptr))
    return fail("atlas cannot be set up");
  const bool fits = stbtt_PackFontRanges(&pack, font.data(), 0, ranges.data(),
                                         static_cast<int>(ranges.size())) != 0;
  stbtt_PackEnd(&pack);
  if (!fits) return fail("glyphs do not fit the atlas");

  size_ = size;
  glyphs_.assign(kLastCodePoint + 1, {});
  for (const CodeRange& r : rangesOf(size))
    for (int c = r.first; c < r.first + r.count; ++c)
      glyphs_[static_cast<size_t>(c)] = {packed[static_cast<size_t>(c)], true};
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
  ascent_ = ascent * scale;
  lineHeight_ = (ascent - descent + gap) * scale;
  // Coverage reads as alpha over white, so the flat shader tints glyphs like any sprite: white
  // luminance beside each coverage byte (WebGL has no texture swizzle to make that of one byte).
  atlas_.assign(atlas.size() * 2, 255);
  for (size_t i = 0; i < atlas.size(); ++i) atlas_[i * 2 + 1] = atlas[i];
  atlasLevels_ = mipLevels(size.width, size.height, 2, atlas_);
  return true;
}

void Font::upload() {
  if (atlas_.empty()) return;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  uploadLevels(GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, size_.width, size_.height, atlas_,
               atlasLevels_);
  // Swapped out rather than cleared: a cleared vector keeps its capacity, and so its memory.
  std::vector<unsigned char>().swap(atlas_);
  std::vector<MipLevel>().swap(atlasLevels_);
}

size_t Font::bakedBytes() const {
  size_t bytes = atlas_.capacity();
  for (const MipLevel& m : atlasLevels_) bytes += m.texels.capacity();
  return bytes;
}

void Font::destroy() {
  if (texture_) glDeleteTextures(1, &texture_);
  texture_ = 0;
}

void Font::layout(std::string_view text, float size, eng::TextAlignment alignment,
                  const eng::Rect& rect, std::vector<GlyphQuad>& out) const {
  if (glyphs_.empty() || size <= 0) return;  // the baked metrics are all it needs
  const float s = size / kBakeSize;
  const auto glyph = [&](char32_t cp) -> const stbtt_packedchar* {
    return cp < glyphs_.size() && glyphs_[cp].present ? &glyphs_[cp].glyph : nullptr;
  };
  const auto advance = [&](char32_t cp) {
    const stbtt_packedchar* g = glyph(cp);
    return g ? g->xadvance * s : 0.0f;
  };

  // Break into lines of code points: at '\n', and before a word that would overflow. The
  // buffers are kept from call to call, so laying text out every frame allocates nothing.
  struct Line {
    size_t begin, end;  ///< in `kept`
    float width;
  };
  static thread_local std::u32string kept, word;
  static thread_local std::vector<Line> lines;
  kept.clear();
  word.clear();
  lines.assign(1, {0, 0, 0.0f});
  float wordWidth = 0;
  const auto newLine = [&] { lines.push_back({kept.size(), kept.size(), 0.0f}); };
  const auto endWord = [&] {
    if (lines.back().width > 0 && lines.back().width + wordWidth > rect.size.x) {
      Line& full = lines.back();
      while (full.end > full.begin && kept[full.end - 1] == U' ') {  // no trailing space
        full.width -= advance(U' ');
        kept.pop_back();
        --full.end;
      }
      newLine();
    }
    kept += word;
    lines.back().end = kept.size();
    lines.back().width += wordWidth;
    word.clear();
    wordWidth = 0;
  };
  for (size_t i = 0; i < text.size();) {
    const char32_t cp = nextCodePoint(text, i);
    if (cp == U'\n') {
      endWord();
      newLine();
      continue;
    }
    word += cp;
    wordWidth += advance(cp);
    if (cp == U' ') endWord();
  }
  endWord();

  const int column = static_cast<int>(alignment) % 3;  // left, centre, right
  const int row = static_cast<int>(alignment) / 3;     // upper, middle, lower
  const float lineHeight = lineHeight_ * s;
  const float blockHeight = lineHeight * static_cast<float>(lines.size());
  const float top = row == 0   ? rect.max().y
                    : row == 1 ? rect.center().y + blockHeight * 0.5f
                               : rect.min.y + blockHeight;
  for (size_t l = 0; l < lines.size(); ++l) {
    const float width = lines[l].width;
    float x = column == 0   ? rect.min.x
              : column == 1 ? rect.center().x - width * 0.5f
                            : rect.max().x - width;
    const float baseline = top - ascent_ * s - lineHeight * static_cast<float>(l);
    for (size_t k = lines[l].begin; k < lines[l].end; ++k) {
      const char32_t cp = kept[k];
      const stbtt_packedchar* g = glyph(cp);
      if (!g) continue;
      if (g->x1 > g->x0) {
        // The atlas is uploaded top row first, so its v runs downwards like the baked offsets.
        out.push_back({{x + g->xoff * s, baseline - g->yoff2 * s},
                       {x + g->xoff2 * s, baseline - g->yoff * s},
                       {g->x0 / float(size_.width), g->y1 / float(size_.height)},
                       {g->x1 / float(size_.width), g->y0 / float(size_.height)}});
      }
      x += g->xadvance * s;
    }
  }
}

}  // namespace sdl::gl
