#pragma once
// An OcclusionBox marks a room that darkens what stands close to its walls: the inside of a
// drawer, a shelf's compartment under the board above it, the cabinet around the storages. The
// renderer lights every mesh under the box's node (down to the next box) with a soft contact
// shadow in the creases along the walls, floor and ceiling, so corners and the space under a
// shelf read as depth without a shadow pass.
//
// In content, on the node whose local frame the room is centred on:
//   {"type": "OcclusionBox", "size": [6, 1.5, 4], "centre": [0, 0.2, 0],
//    "openTop": true, "openFront": false}
// `size` and `centre` are in the node's local units; the front is the side towards -z. An open
// side casts nothing. A box with any side of size 0 darkens nothing.

#include "engine/component.h"
#include "engine/math.h"

namespace eng {

class OcclusionBox : public ComponentOf<OcclusionBox> {
 public:
  static const TypeInfo& Type();

  Vec3 size{0};
  Vec3 centre{0};
  bool openTop = false;
  bool openFront = true;

  /// The nearest box on `node` or above it; null when none is.
  static const OcclusionBox* around(const Node& node);
};

}  // namespace eng
