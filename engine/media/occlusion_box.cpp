/*
 * Registers the box's content fields and finds, by walking up the parents, the box that applies to
 * a node.
 */
#include "engine/media/occlusion_box.h"

#include "engine/node.h"

namespace eng {

const TypeInfo& OcclusionBox::Type() {
  static const TypeInfo type = describe<OcclusionBox>("OcclusionBox")
                                   .field("size", &OcclusionBox::size)
                                   .field("centre", &OcclusionBox::centre)
                                   .field("openTop", &OcclusionBox::openTop)
                                   .field("openFront", &OcclusionBox::openFront);
  return type;
}

// A disabled or inactive box does not stop the walk; one further up can still be found.
const OcclusionBox* OcclusionBox::around(const Node& node) {
  for (const Node* n = &node; n; n = n->parent())
    if (const auto* box = n->getComponent<OcclusionBox>(); box && box->isActiveAndEnabled())
      return box;
  return nullptr;
}

}  // namespace eng
