/*
 * Turns a button's node name into the screen point to press, first scrolling the scroll views
 * around it so that the button is in view.
 */
#include "engine/ui/ui_lookup.h"

#include <vector>

#include "engine/engine.h"
#include "engine/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/scroll_rect.h"

namespace eng {

Button* findButton(std::string_view nodeName) {
  // A button on an inactive node is passed over, so a later namesake that is active can still be
  // found.
  for (Component* c : Engine::current().scene().components())
    if (auto* b = dynamic_cast<Button*>(c);
        b && b->node().name == nodeName && b->node().activeInHierarchy())
      return b;
  return nullptr;
}

std::optional<Vec2> buttonPressPoint(std::string_view nodeName, std::string* why) {
  auto fail = [&](std::string reason) -> std::optional<Vec2> {
    if (why) *why = std::move(reason);
    return std::nullopt;
  };
  const std::string quoted = "\"" + std::string(nodeName) + "\"";
  Button* button = findButton(nodeName);
  if (!button) return fail("no active button named " + quoted);
  const RectTransform* rt = button->node().getComponent<RectTransform>();
  if (!rt) return fail("the button " + quoted + " has no RectTransform");
  if (!Canvas::rootOf(button->node())) return fail("the button " + quoted + " is not on a canvas");
  // Works outward from the innermost scroll view. Each step may move the button, so its centre is
  // read only after the loop.
  for (const Node* n = button->node().parent(); n; n = n->parent())
    if (auto* scroll = n->getComponent<ScrollRect>(); scroll && scroll->isActiveAndEnabled())
      scroll->scrollIntoView(*rt);
  return screenRect(*rt).center();
}

}  // namespace eng
