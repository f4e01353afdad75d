#include "engine/media/texture.h"

namespace eng {

std::shared_ptr<const Texture> loadTexture(const std::filesystem::path& file, std::string* error,
                                           std::string resourcePath) {
  auto texture = std::make_shared<Texture>();
  if (!readImage(file, texture->image, error)) return nullptr;
  texture->path = resourcePath.empty() ? file.string() : std::move(resourcePath);
  return texture;
}

}  // namespace eng
