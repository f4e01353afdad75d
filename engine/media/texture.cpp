/*
 * Serves a picture's pixels from memory or by decoding its stored PNG on request, and loads such
 * files while keeping their bytes encoded.
 */
#include "engine/media/texture.h"

#include <fstream>
#include <iterator>

namespace eng {

namespace {

// Four bytes per pixel, so 2 x 2 needs 16; the cast comes first so the product is not computed in
// int.
bool whole(const RgbaImage& image) {
  return image.width > 0 && image.height > 0 &&
         image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4;
}

}  // namespace

// The result points into this texture or into `scratch`, so it lasts only as long as the one used.
const RgbaImage* Texture::pixels(RgbaImage& scratch, std::string* error) const {
  if (whole(image)) return &image;
  if (encoded.empty()) {
    if (error) *error = path + ": no picture";
    return nullptr;
  }
  return decodePng(encoded, path, scratch, error) && whole(scratch) ? &scratch : nullptr;
}

std::shared_ptr<const Texture> loadTexture(const std::filesystem::path& file, std::string* error,
                                           std::string resourcePath) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = file.string() + ": cannot be opened";
    return nullptr;
  }
  auto texture = std::make_shared<Texture>();
  texture->encoded.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // The file is checked now, so one that is no picture is reported when the content loads.
  if (!isPng(texture->encoded, file.string(), error)) return nullptr;
  texture->path = resourcePath.empty() ? file.string() : std::move(resourcePath);
  return texture;
}

}  // namespace eng
