#pragma once
// GPU copies of the game's pictures. A Texture asset is uploaded the first time it is drawn (and
// again after its revision changed) and kept while the asset lives; the cache holds it weakly, so a
// freed asset's slot is dropped (and never mistaken for a new asset at the same address). Rows are
// stored bottom row first, so texture coordinate (0, 0) is the picture's lower-left corner for
// meshes and UI alike. All GL objects belong to the context current when the cache was used; call
// clear() with it current before the context goes.

#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/media/texture.h"
#include "platform/sdl/gl_api.h"
#include "platform/sdl/gl_mip_levels.h"

namespace sdl::gl {

/// Fills the bound texture with `texels` (`width` x `height`, rows packed) and its mip `levels`
/// (gl_mip_levels.h), filtered linearly between texels and levels.
void uploadLevels(GLenum internalFormat, GLenum format, int width, int height,
                  std::span<const std::uint8_t> texels, const std::vector<MipLevel>& levels);
/// The same, making the levels of `texels` (`channels` bytes per texel) first.
void uploadWithMipLevels(GLenum internalFormat, GLenum format, int channels, int width, int height,
                         std::span<const std::uint8_t> texels);

/// A new texture object holding `image` (linear filtering with mipmaps, clamped edges).
GLuint uploadImage(const eng::RgbaImage& image);

class TextureCache {
 public:
  /// Makes the built-in textures; call once with the context current.
  void init();
  /// The GPU texture of `texture` (decoded and uploaded the first time), or the plain white one
  /// for none, an empty picture or one that cannot be decoded (reported once).
  GLuint get(const eng::AssetRef<eng::Texture>& texture) { return picture(texture).id; }
  /// A texture and whether every one of its texels is fully opaque (then it can be drawn
  /// without blending: the same pixels for less work).
  struct Picture {
    GLuint id;
    bool opaque;
  };
  /// The same as get(), with the texture's opacity.
  Picture picture(const eng::AssetRef<eng::Texture>& texture);
  GLuint white() const { return white_; }
  /// A soft round spot for particles.
  GLuint spot() const { return spot_; }
  /// Drops the uploads of assets that are gone.
  void sweep();
  void clear();

 private:
  struct Entry {
    std::weak_ptr<const eng::Texture> asset;
    GLuint id = 0;
    std::uint64_t revision = 0;  ///< of the pixels uploaded
    bool opaque = false;         ///< every texel's alpha is 255
  };
  std::unordered_map<const eng::Texture*, Entry> entries_;
  GLuint white_ = 0;
  GLuint spot_ = 0;
};

}  // namespace sdl::gl
