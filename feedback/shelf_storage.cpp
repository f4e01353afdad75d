/*
 * Fades the node above a shelf out on focus and back in on leaving. Both directions go through
 * AdjustTransparency, whose single tween drives the show, update and hide steps through the shared
 * currentTop and topColor. The show and hide steps run in both directions and tell them apart by
 * the current alpha.
 */
#include "feedback/shelf_storage.h"

#include "engine/log.h"
#include "engine/media/mesh_renderer.h"
#include "engine/node.h"
#include "engine/tweener.h"

namespace {

/// The faded-out alpha; the item switches compare with it exactly, as the fade ends on it.
constexpr float kFadedAlpha = 0.15f;

}  // namespace

const eng::TypeInfo& ShelfStorage::Type() {
  static const eng::TypeInfo type =
      eng::describe<ShelfStorage>("ShelfStorage", &Storage::Type())
          .field("transparentTop", &ShelfStorage::transparentTop)
          .field("topColor", &ShelfStorage::topColor)
          .op("updateTransparency", &ShelfStorage::updateTransparency);
  return type;
}

void ShelfStorage::moveOutAnimation() {
  if (fadesItsTop() && transparentTop[0]) AdjustTransparency(*transparentTop[0], kFadedAlpha);
  showGrid();
}

void ShelfStorage::moveInAnimation() {
  if (fadesItsTop() && transparentTop[0]) AdjustTransparency(*transparentTop[0], 1);
  hideGrid();
}

void ShelfStorage::AdjustTransparency(eng::Node& top, float value) {
  auto* renderer = top.getComponent<eng::MeshRenderer>();
  const eng::Material* material = renderer ? renderer->materialFor(0) : nullptr;
  if (!material) {
    eng::Log::error("shelf \"" + node().name + "\": its top \"" + top.name +
                    "\" has no mesh renderer with a material; it is not faded");
    return;
  }
  // Must be set before the tween starts, since its callbacks read both fields; topColor supplies
  // the red, green and blue that each update writes back.
  currentTop = renderer;
  topColor = material->color;
  // The callbacks hold a handle, not the reference, because the node may be destroyed during the
  // fade.
  const eng::Handle<eng::Node> faded = &top;
  eng::Tweener::value(node(), material->color.w, value, 1)
      .onStart(*this,
               [this, faded] {
                 if (faded) makeStoreageItemsVisible(*faded);
               })
      .onUpdate(*this, [this](float alpha) { updateTransparency(alpha); })
      .onComplete(*this, [this, faded] {
        if (faded) makeStoreageItemsHide(*faded);
      });
}

void ShelfStorage::updateTransparency(float value) {
  if (!currentTop) return;
  if (eng::Material* material = currentTop->materialFor(0))
    material->color = {topColor.x, topColor.y, topColor.z, value};
}

// Returns -1 when there is no material, which can never equal the faded alpha, so the item
// switches then do nothing.
float ShelfStorage::currentAlpha() const {
  const eng::Material* material = currentTop ? currentTop->materialFor(0) : nullptr;
  return material ? material->color.w : -1;
}

void ShelfStorage::makeStoreageItemsHide(eng::Node& top) {
  // A fade back in ends at alpha 1, fails this test and leaves the items shown.
  if (top.childCount() > 0 && currentAlpha() == kFadedAlpha)
    for (int i = 1; i < top.childCount(); ++i) top.child(i)->setActive(false);
  currentTop = nullptr;
}

void ShelfStorage::makeStoreageItemsVisible(eng::Node& top) {
  // Relies on running before the first update, while alpha is still exactly 0.15; a fade out
  // starting at 1 changes nothing here.
  if (top.childCount() >= 2 && currentAlpha() == kFadedAlpha)
    for (const auto& child : top.children()) child->setActive(true);
}
