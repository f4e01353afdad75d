#pragma once
// A picture for meshes and UI images, decoded from a PNG under content/ and shared by every
// material that shows it. A picture made at run time whose pixels change (a video's frames) is
// owned by its maker, which bumps `revision` after each change so the renderer uploads it again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/asset.h"
#include "engine/media/image_file.h"

namespace eng {

class Texture : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::Texture;
  AssetKind kind() const override { return kAssetKind; }
  RgbaImage image;
  std::uint64_t revision = 0;
};

/// The picture in `file`, or null with `error` naming the file. Its `path` is `resourcePath`, or
/// the file's path when that is empty.
std::shared_ptr<const Texture> loadTexture(const std::filesystem::path& file, std::string* error,
                                           std::string resourcePath = {});

}  // namespace eng
