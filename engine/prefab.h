#pragma once
// A prefab: a free-standing node tree loaded from content (a closet, a basket, a unit cell). It
// is never in a scene and never runs; `Engine::instantiate(prefab.root())` makes the live copy,
// with every reference inside the tree pointing at the copy.
//
// The file is JSON. A node:
//   {"name": "Door", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [x, y, z], "rotation": [ex, ey, ez] (Euler degrees), "scale": [x, y, z],
//    "components": [{"type": "Camera", "enabled": true, "fieldOfView": 40, ...}],
//    "children": [node, ...]}
// Every key is optional but a component's "type"; the other keys of a component are the fields
// its type declares. Field values are numbers, true/false, texts, lists ([x, y, z] for vectors),
// null (none), and references:
//   {"node": "1/0/2"}                      a node of this prefab by child indices from the root
//                                          ("" is the root);
//   {"node": "1/0", "component": "Storage"} a component on that node ("component" may be left
//                                          out when the field's type says which);
//   {"asset": "unitColliderBox"}           another asset, loaded through Resources as the
//                                          field's declared kind.
//
// A scene file is the same format with its roots listed: {"roots": [node, ...]}. It loads as a
// prefab whose root is an unnamed holder of the roots, so references count from the holder
// ({"node": "1/0"} is child 0 of root 1); `Engine::instantiateRoots` makes the roots live.

#include <memory>

#include "engine/asset.h"
#include "engine/node.h"

namespace eng {

class Prefab final : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::Prefab;

  explicit Prefab(std::unique_ptr<Node> root) : root_(std::move(root)) {}
  AssetKind kind() const override { return kAssetKind; }

  const Node& root() const { return *root_; }

 private:
  std::unique_ptr<Node> root_;  ///< never null
};

}  // namespace eng
