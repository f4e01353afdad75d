#pragma once
// A picture a UI image shows, loaded by Resources from a PNG under content/. The UI only holds
// and compares sprites; the texture loader and the renderer give them pixels.

#include "engine/asset.h"

namespace eng {

class Sprite : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::Texture;
  AssetKind kind() const override { return kAssetKind; }
};

}  // namespace eng
