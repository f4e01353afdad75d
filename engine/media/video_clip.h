#pragma once
// A video as a folder of PNG frames, shown in file-name order ("0000.png", "0001.png", ...) at a
// fixed frame rate. The rate is the number in the folder's "fps.txt" (30 when there is none).
// Loading checks that every frame is a picture of the same size but keeps only the file list:
// a player decodes the one frame it shows, so a long video costs no memory.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"

namespace eng {

class VideoClip : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::Video;
  AssetKind kind() const override { return kAssetKind; }

  std::vector<std::filesystem::path> frames;
  double frameRate = 30;
  int width = 0;
  int height = 0;

  long frameCount() const { return static_cast<long>(frames.size()); }
  double lengthSeconds() const { return frameCount() / frameRate; }
};

/// The video in `folder`, or null with `error` naming the folder (or frame) and what is wrong.
/// Its `path` is `resourcePath`, or the folder's path when that is empty.
std::shared_ptr<const VideoClip> loadVideoClip(const std::filesystem::path& folder,
                                               std::string* error, std::string resourcePath = {});

}  // namespace eng
