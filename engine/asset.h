#pragma once
// Base of everything `Resources` loads from content/: prefabs, sounds, images, video frames.
// Assets are loaded once, cached for the run and shared; components hold them as AssetRef.

#include <memory>
#include <string>

namespace eng {

enum class AssetKind { Prefab, AudioClip, Texture, Mesh, Material, Video, Palette };

class Asset {
 public:
  virtual ~Asset() = default;
  virtual AssetKind kind() const = 0;
  /// The resource path it was loaded from, relative to content/ ("_Fridges/3").
  std::string path;
};

template <class A>
using AssetRef = std::shared_ptr<const A>;

}  // namespace eng
