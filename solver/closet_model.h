#pragma once
// Where a closet's model is: "_Fridges/" + its number, except the tutorial's closet 0, which is
// part of the tutorial scene ("scenes/1") as the one scene root that carries a
// ClosetInformation.

#include <string>

#include "engine/asset.h"

namespace eng {
class Node;
class Prefab;
}  // namespace eng

struct ClosetModel {
  std::string resource;               ///< "_Fridges/3", "scenes/1"
  eng::AssetRef<eng::Prefab> prefab;  ///< the file, which keeps `root` alive
  const eng::Node* root = nullptr;    ///< the closet's root in it; null when not found
};

/// Closet `number` from the current content root; without a root, `error` says why (the file
/// and what is wrong).
ClosetModel loadClosetModel(int number, std::string* error);
