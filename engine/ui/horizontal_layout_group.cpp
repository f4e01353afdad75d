/*
 * Places the active children of each group in a row and sets the group's own width from the
 * result. It writes only layout fields of the RectTransforms; the canvas layout that follows turns
 * them into node positions. Enabled groups register themselves, and arrangeAll sorts them by depth
 * before arranging each one.
 */
#include "engine/ui/horizontal_layout_group.h"

#include <algorithm>
#include <vector>

#include "engine/enabled_components.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/rect_transform.h"

namespace eng {

const TypeInfo& HorizontalLayoutGroup::Type() {
  static const TypeInfo type = describe<HorizontalLayoutGroup>("HorizontalLayoutGroup")
                                   .field("spacing", &HorizontalLayoutGroup::spacing)
                                   .field("paddingLeft", &HorizontalLayoutGroup::paddingLeft)
                                   .field("paddingRight", &HorizontalLayoutGroup::paddingRight);
  return type;
}

void HorizontalLayoutGroup::arrange() {
  float x = paddingLeft;
  bool first = true;
  for (const auto& child : node().children()) {
    auto* rect = child->activeSelf() ? child->getComponent<RectTransform>() : nullptr;
    if (!rect) continue;
    if (!first) x += spacing;
    first = false;
    // With both anchors on the left edge the width is sizeDelta.x alone, whatever the group's own
    // width; the vertical anchors are left as they are.
    rect->anchorMin.x = rect->anchorMax.x = 0;
    // With left padding 10, spacing 5, pivots 0.5 and widths 100 and 60, the children land at x 60
    // and 145; right padding 10 then makes the group 185 wide.
    rect->anchoredPosition.x = x + rect->pivot.x * rect->sizeDelta.x;
    x += rect->sizeDelta.x;
  }
  if (auto* own = node().getComponent<RectTransform>()) own->sizeDelta.x = x + paddingRight;
}

void HorizontalLayoutGroup::onEnable() { EnabledComponents<HorizontalLayoutGroup>::add(this); }
void HorizontalLayoutGroup::onDisable() { EnabledComponents<HorizontalLayoutGroup>::remove(this); }

void HorizontalLayoutGroup::arrangeAll() {
  // Kept from call to call, so laying out every frame allocates nothing.
  struct Group {
    int depth;
    size_t order;  ///< in the list of enabled groups, for groups as deep as each other
    HorizontalLayoutGroup* group;
  };
  static thread_local std::vector<Group> groups;
  groups.clear();
  EnabledComponents<HorizontalLayoutGroup>::forEach([](HorizontalLayoutGroup* g) {
    int depth = 0;
    for (const Node* n = &g->node(); n->parent(); n = n->parent()) ++depth;
    groups.push_back({depth, groups.size(), g});
  });
  // A nested group sizes itself before its parent group places it.
  std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    // std::sort is not stable, so the order breaks ties and keeps groups of equal depth in the
    // same sequence every frame.
    return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
  });
  for (const Group& g : groups) g.group->arrange();
}

}  // namespace eng
