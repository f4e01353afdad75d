/*
 * Fills the basket bar from the closet's list and turns a tap on a basket into a change of
 * `currentBasket`. A tap ends in one of three ways: the selected basket is let go, an empty one is
 * refused, or another becomes the selection. All three then leave undo mode, hide the arrow hints
 * and ask for the selection sound.
 */
#include "game/basket_selection.h"

#include <string>

#include "closet/basket.h"
#include "closet/closet_information.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "feedback/animations.h"
#include "game/level_sound.h"
#include "values/global_values.h"

void BasketSelection::SpawnBaskets() {
  const ClosetInformation* info = closetInfo.get();
  eng::Node* panel = contentPanel.get();
  const eng::Prefab* cellTemplate = itemCellPrefab.get();
  if (!info || !panel || !cellTemplate) return;
  eng::Engine& engine = eng::Engine::current();
  for (int n : info->basketsToSpawn) {
    // The cell is made before the model is loaded, so a model that fails to load leaves an empty
    // cell and the later baskets keep their places.
    eng::Node* cell = engine.instantiate(cellTemplate->root(), panel);
    auto model = eng::Resources::Load<eng::Prefab>(basketModelPath(n));
    if (!model) continue;  // reported as a content error by Resources
    eng::Node* basketNode = engine.instantiate(model->root(), cell);
    // The model's own root becomes the cell's child 0 as the bar expects.
    basketNode->setSiblingIndex(0);
    // Adds to the total without resetting it: baskets of 3 and 4 items raise it by 7, and a second
    // call would count them again.
    if (const Basket* basket = basketNode->getComponent<Basket>()) totalItems += basket->itemCount;
    basketNode->setLocalScale(eng::Vec3(2400));
    basketNode->setLocalEulerAngles({-40, 0, 0});
    basketNode->setLocalPosition(eng::Vec3(0));
  }
}

void BasketSelection::selectBasketDeeds(Basket* selected) {
  if (GlobalValues::IsPanelActive || !selected || isLevelOver) return;
  Animations* a = animations.get();
  if (selected == currentBasket.get() || selected->itemCount == 0) {
    // Asked before emptiness matters, so a selected basket that has run out is deselected, not
    // bounced.
    if (selected == currentBasket.get()) {
      if (a) a->DeselectBasket(&selected->node());
      currentBasket = nullptr;
    } else if (a) {
      a->AnimateEmptyBasket(&selected->node());
      a->RefusalCue();  // the selection sound is dropped while it plays
    }
    if (isUndoActive) OnClickUndoButton();
    if (a) a->HideArrowHints(contentPanel.get());
    // Has to follow RefusalCue, which must already be playing for this sound to be dropped.
    playSound(SoundType::basketSelection);
    return;
  }
  // Runs while `currentBasket` still names the old basket; after the assignment below it could no
  // longer be found here.
  if (Basket* other = currentBasket.get(); other && a) a->DeselectBasket(&other->node());
  currentBasket = selected;
  if (a) a->SelectBasket(&selected->node());
  refreshItemDistance();
  if (isUndoActive) OnClickUndoButton();
  if (a) a->HideArrowHints(contentPanel.get());
  playSound(SoundType::basketSelection);
}
