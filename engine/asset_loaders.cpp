#include "engine/asset_loaders.h"

#include "engine/audio/ogg_file.h"
#include "engine/audio/wav_file.h"
#include "engine/media/texture.h"
#include "engine/media/video_clip.h"
#include "engine/resources.h"

namespace {

/// Resources hands loaders a file, names the file in their errors and stamps the resource path
/// on the asset afterwards; the file readers name the file themselves, so that part goes.
template <class A>
std::shared_ptr<eng::Asset> owned(std::shared_ptr<const A> asset, const std::filesystem::path& file,
                                  std::string* error) {
  const std::string prefix = file.string() + ": ";
  if (!asset && error && error->starts_with(prefix)) error->erase(0, prefix.size());
  return std::const_pointer_cast<A>(std::move(asset));
}

}  // namespace

void registerEngineLoaders() {
  using eng::AssetKind;
  using eng::Resources;
  Resources::registerLoader(
      AssetKind::AudioClip, {".ogg", ".wav"}, [](const auto& file, std::string* error) {
        return owned(
            file.extension() == ".ogg" ? eng::loadOgg(file, error) : eng::loadWav(file, error),
            file, error);
      });
  Resources::registerLoader(AssetKind::Texture, {".png"}, [](const auto& file, std::string* error) {
    return owned(eng::loadTexture(file, error), file, error);
  });
  // A clip is a folder; its fps.txt is the file that names it.
  Resources::registerLoader(
      AssetKind::Video, {"/fps.txt"}, [](const auto& file, std::string* error) {
        return owned(eng::loadVideoClip(file.parent_path(), error), file.parent_path(), error);
      });
}
