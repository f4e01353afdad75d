/*
 * Turns pictures into mipmapped GL textures and caches them by asset address. A lookup compares
 * the cached asset and revision with the caller's, re-uploads on a mismatch, and falls back to the
 * white texture when there is nothing to show. The upload helpers write to whatever texture is
 * bound, so uploadImage binds its new one first and leaves it bound.
 */
#include "platform/sdl/gl_textures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/log.h"

namespace sdl::gl {

void uploadWithMipLevels(GLenum internalFormat, GLenum format, int channels, int width, int height,
                         std::span<const std::uint8_t> texels) {
  uploadLevels(internalFormat, format, width, height, texels,
               mipLevels(width, height, channels, texels));
}

void uploadLevels(GLenum internalFormat, GLenum format, int width, int height,
                  std::span<const std::uint8_t> texels, const std::vector<MipLevel>& levels) {
  // Rows are packed, while GL by default expects each to start on a 4-byte boundary: a one-channel
  // row 3 texels wide would be read as 4 bytes, skewing the picture.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), width, height, 0, format,
               GL_UNSIGNED_BYTE, texels.data());
  GLint level = 0;
  for (const MipLevel& m : levels)
    glTexImage2D(GL_TEXTURE_2D, ++level, static_cast<GLint>(internalFormat), m.width, m.height, 0,
                 format, GL_UNSIGNED_BYTE, m.texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

GLuint uploadImage(const eng::RgbaImage& image) {
  const size_t row = static_cast<size_t>(image.width) * 4;
  std::vector<std::uint8_t> flipped(image.pixels.size());
  // GL takes the bottom row first: with height 4, output row 0 is copied from input row 3.
  for (int y = 0; y < image.height; ++y)
    std::memcpy(&flipped[row * y], &image.pixels[row * (image.height - 1 - y)], row);
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  uploadWithMipLevels(GL_RGBA8, GL_RGBA, 4, image.width, image.height, flipped);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return id;
}

namespace {

eng::RgbaImage spotImage() {
  constexpr int kSize = 32;
  eng::RgbaImage image{kSize, kSize, std::vector<std::uint8_t>(kSize * kSize * 4, 255)};
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      // Alpha stays full up to distance 0.75 from the centre and falls to 0 at 1: at 0.9 it is
      // about 0.4. The corners, beyond 1, clamp to 0.
      const float edge = std::clamp((1 - std::sqrt(dx * dx + dy * dy)) * 4, 0.0f, 1.0f);
      image.pixels[(y * kSize + x) * 4 + 3] = static_cast<std::uint8_t>(edge * 255);
    }
  return image;
}

}  // namespace

void TextureCache::init() {
  white_ = uploadImage({1, 1, {255, 255, 255, 255}});
  spot_ = uploadImage(spotImage());
}

TextureCache::Picture TextureCache::picture(const eng::AssetRef<eng::Texture>& texture) {
  if (!texture || (texture->image.pixels.empty() && texture->encoded.empty()))
    return {white_, true};
  Entry& entry = entries_[texture.get()];
  // New, a new asset where a freed one was, or new pixels (a video frame now and then).
  if (entry.asset.lock() != texture || entry.revision != texture->revision) {
    if (entry.id) glDeleteTextures(1, &entry.id);
    // The id stays 0 if decoding fails, yet asset and revision are recorded, so later calls return
    // white without another attempt or warning until the revision changes.
    entry = {texture, 0, texture->revision};
    // Decoded here, once; the pixels go when the GPU has its copy.
    eng::RgbaImage decoded;
    std::string why;
    if (const eng::RgbaImage* pixels = texture->pixels(decoded, &why)) {
      entry.id = uploadImage(*pixels);
      entry.opaque = true;
      // Checks alpha bytes 3, 7, 11 and so on, stopping at the first below 255.
      for (size_t i = 3; i < pixels->pixels.size() && entry.opaque; i += 4)
        entry.opaque = pixels->pixels[i] == 255;
    } else {
      eng::Log::warn("Picture not drawn: " + why);
    }
  }
  if (!entry.id) return {white_, true};
  return {entry.id, entry.opaque};
}

void TextureCache::sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (!it->second.asset.expired()) {
      ++it;
      continue;
    }
    // Entries whose decoding failed hold id 0, which glDeleteTextures ignores.
    glDeleteTextures(1, &it->second.id);
    it = entries_.erase(it);
  }
}

void TextureCache::clear() {
  for (auto& [key, entry] : entries_) glDeleteTextures(1, &entry.id);
  entries_.clear();
  const GLuint own[] = {white_, spot_};
  glDeleteTextures(2, own);
  white_ = spot_ = 0;
}

}  // namespace sdl::gl
