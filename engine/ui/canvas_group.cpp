/*
 * Combines the canvas groups that affect a node by walking from it up to the root, afresh on each
 * call, so a changed flag or alpha counts at the next query.
 */
#include "engine/ui/canvas_group.h"

#include "engine/node.h"

namespace eng {

const TypeInfo& CanvasGroup::Type() {
  static const TypeInfo type = describe<CanvasGroup>("CanvasGroup")
                                   .field("alpha", &CanvasGroup::alpha)
                                   .field("interactable", &CanvasGroup::interactable)
                                   .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
  return type;
}

CanvasGroup::State CanvasGroup::inherited(const Node& node) {
  State s;
  for (const Node* n = &node; n; n = n->parent())
    for (auto& c : n->components())
      if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) {
        // Two nested groups of alpha 0.5 give 0.25; with no enabled group the state stays opaque
        // with both flags set.
        s.alpha *= g->alpha;
        s.interactable = s.interactable && g->interactable;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
      }
  return s;
}

}  // namespace eng
