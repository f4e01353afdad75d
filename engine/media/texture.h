#pragma once
// A picture for meshes and UI images, shared by every material and image that shows it. One read
// from a PNG under content/ stays encoded (`encoded`) until something needs its pixels: the
// renderer decodes it once, when it first draws it, and keeps only its own copy, so a game
// without a window never decodes a picture and no window keeps two copies of one. A picture
// made in code has its pixels in `image`; one whose pixels change (a video's frames) is owned by
// its maker, which bumps `revision` after each change so the renderer uploads it again.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"
#include "engine/media/image_file.h"

namespace eng {

class Texture : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::Texture;
  AssetKind kind() const override { return kAssetKind; }
  RgbaImage image;                    ///< the pixels of a picture made in code
  std::vector<std::uint8_t> encoded;  ///< the file of a picture read from one
  std::uint64_t revision = 0;

  /// The pixels: `image` when it has any, else `encoded` decoded into `scratch`; null (with
  /// `error` naming the picture) when neither gives a picture.
  const RgbaImage* pixels(RgbaImage& scratch, std::string* error) const;
};

/// The picture in `file`, or null with `error` naming the file. Its `path` is `resourcePath`, or
/// the file's path when that is empty.
std::shared_ptr<const Texture> loadTexture(const std::filesystem::path& file, std::string* error,
                                           std::string resourcePath = {});

}  // namespace eng
