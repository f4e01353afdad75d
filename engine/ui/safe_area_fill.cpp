/*
 * Writes the safe rectangle, as fractions of the screen, into the element's anchors, on enabling
 * and on each applyAll().
 */
#include "engine/ui/safe_area_fill.h"

#include "engine/enabled_components.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/rect_transform.h"

namespace eng {

const TypeInfo& SafeAreaFill::Type() {
  static const TypeInfo type = describe<SafeAreaFill>("SafeAreaFill");
  return type;
}

void SafeAreaFill::apply() {
  RectTransform* rt = node().getComponent<RectTransform>();
  const Engine& engine = Engine::current();
  const Vec2 screen = engine.screenSize();
  // The divisions below need a positive screen size; without one the anchors keep their last
  // values.
  if (!rt || !(screen.x > 0 && screen.y > 0)) return;
  const Rect safe = engine.safeRect();
  rt->anchorMin = safe.min / screen;
  // On a screen 2000 pixels high, a safe area ending at 1900 gives 0.95.
  rt->anchorMax = safe.max() / screen;
}

void SafeAreaFill::applyAll() {
  EnabledComponents<SafeAreaFill>::forEach([](SafeAreaFill* fill) { fill->apply(); });
}

void SafeAreaFill::onEnable() {
  EnabledComponents<SafeAreaFill>::add(this);
  apply();
}

void SafeAreaFill::onDisable() { EnabledComponents<SafeAreaFill>::remove(this); }

}  // namespace eng
