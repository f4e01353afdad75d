#include "engine/media_loaders.h"

#include <memory>

#include "engine/audio/wav_file.h"
#include "engine/media/image_file.h"
#include "engine/resources.h"
#include "engine/ui/sprite.h"

namespace {

/// The file readers name the file themselves, and so does Resources: keep only what is wrong.
void dropFileName(const std::filesystem::path& file, std::string* error) {
  const std::string prefix = file.string() + ": ";
  if (error && error->starts_with(prefix)) error->erase(0, prefix.size());
}

}  // namespace

void registerMediaLoaders() {
  eng::Resources::registerLoader(
      eng::AssetKind::AudioClip, {".wav"},
      [](const std::filesystem::path& file, std::string* error) -> std::shared_ptr<eng::Asset> {
        auto clip = eng::loadWav(file, error);
        dropFileName(file, error);
        // Resources stamps the resource path on it; it is only shared const from then on.
        return std::const_pointer_cast<eng::AudioClip>(clip);
      });
  eng::Resources::registerLoader(
      eng::AssetKind::Texture, {".png"},
      [](const std::filesystem::path& file, std::string* error) -> std::shared_ptr<eng::Asset> {
        auto sprite = std::make_shared<eng::Sprite>();
        if (eng::readImage(file, sprite->image, error)) return sprite;
        dropFileName(file, error);
        return nullptr;
      });
}
