#include "engine/asset_loaders.h"

#include "engine/audio/wav_file.h"
#include "engine/media/texture.h"
#include "engine/media/video_clip.h"
#include "engine/resources.h"

namespace {

/// Resources hands loaders a file and sets the asset's resource path itself afterwards.
template <class A>
std::shared_ptr<eng::Asset> owned(std::shared_ptr<const A> asset) {
  return std::const_pointer_cast<A>(std::move(asset));
}

}  // namespace

void registerEngineLoaders() {
  using eng::AssetKind;
  using eng::Resources;
  Resources::registerLoader(AssetKind::AudioClip, {".wav"}, [](const auto& file, std::string* error) {
    return owned(eng::loadWav(file, error));
  });
  Resources::registerLoader(AssetKind::Texture, {".png"}, [](const auto& file, std::string* error) {
    return owned(eng::loadTexture(file, error));
  });
  // A clip is a folder; its fps.txt is the file that names it.
  Resources::registerLoader(AssetKind::Video, {"/fps.txt"}, [](const auto& file, std::string* error) {
    return owned(eng::loadVideoClip(file.parent_path(), error));
  });
}
