/*
 * Turns the pointer into level play each frame: a tap in the closet view opens the closet or picks
 * a storage, and a held swipe over the focused storage places items or, in undo mode, takes them
 * back. isClosetDetectable lets taps in and detectingPlacement lets swipes in; both are off during
 * a camera move until its callback sets the right one. press_ holds refusal feedback to once a
 * press, while lastScreenPoint and the swipe distances space out the steps. On a release that no
 * swipe step has claimed, update settles the cells pending in listA.
 */
#include "game/touch_input.h"

#include <cmath>
#include <limits>

#include "closet/basket.h"
#include "closet/cell_state.h"
#include "closet/closet_information.h"
#include "closet/item_footprint.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/ui/event_system.h"
#include "feedback/animations.h"
#include "feedback/camera_blend_controller.h"
#include "feedback/hanger_storage.h"
#include "feedback/hud_children.h"
#include "game/level_sound.h"
#include "menus/main_menu.h"
#include "values/global_values.h"

namespace {

constexpr float kStorageBlendSeconds = 1.2f;
constexpr float kBackBlendSeconds = 1.0f;
constexpr float kRayLength = 100;

bool inside(eng::Vec2 p, eng::Vec2 lo, eng::Vec2 hi) {
  return p.x >= lo.x && p.y >= lo.y && p.x <= hi.x && p.y <= hi.y;
}

eng::Vec2 screenXY(const eng::Camera& cam, const eng::Node* marker) {
  if (!marker) return eng::Vec2(0);
  const eng::Vec3 s = cam.worldToScreenPoint(marker->position());
  return {s.x, s.y};
}

}  // namespace

void TouchInput::update() {
  if (eng::EventSystem* events = eng::EventSystem::current(); events && events->currentSelected())
    return;
  if (GlobalValues::IsPanelActive) return;
  const eng::PointerState& pointer = eng::Input::pointer();
  if (pointer.wentDown) press_ = {};
  bool releaseStep = true;
  if (isClosetDetectable && pointer.wentDown) {
    tapCloset(pointer.position);
  } else if (detectingPlacement && pointer.held) {
    // A swipe that returns true claims the frame: even if the finger lifts in it, the release step
    // below is skipped.
    releaseStep = !swipe(pointer.position);
  }
  if (pointer.wentUp) press_ = {};
  if (!releaseStep || !pointer.wentUp) return;
  // Minus infinity makes the next distance infinite, so the first point of a new swipe passes the
  // step test at once, whatever the step size.
  lastScreenPoint = eng::Vec2(-std::numeric_limits<float>::infinity());
  if (listA.empty()) return;
  if (isUndoActive) {
    deactivecollidersofCurrentLayer();
  } else {
    activecollidersofUperLayer();
  }
}

void TouchInput::tapCloset(eng::Vec2 pointer) {
  eng::Camera* cam = mainCamera.get();
  if (!cam) return;
  // The point of the plane z = 0 under the finger.
  const eng::Vec3 camPos = cam->node().position();
  // The depth is the camera's distance from that plane: a camera at z = -10 asks for the point 10
  // units ahead.
  const eng::Vec3 w = cam->screenToWorldPoint({pointer, -camPos.z});
  const eng::Vec2 p{w.x, w.y};
  if (!inside(p, closetMin, closetMax)) return;

  if (!isClosetOpen) {
    // The first tap of the level opens the closet.
    SpawnBaskets();
    // Taps stay off until AllowClosetOpen runs after the blend. isClosetOpen is set there too, so
    // the next accepted tap reaches the storages.
    isClosetDetectable = false;
    CameraBlendController::AddCallAfterBlend({this, "AllowClosetOpen"});
    if (CameraBlendController* blend = cameraBlendController.get())
      blend->SwitchToCamera(closetCam.get(), 1.2f);
    if (Animations* a = animations.get()) {
      a->SlideInBaskets(contentPanel.get());
      const ClosetInformation* info = closetInfo.get();
      a->OpenCloset(doorLeft.get(), info && info->Freezer, doorRight.get(), info && info->Fridge);
      a->ShowProgressBar(hudChild(hud_child::kProgressBar));
    }
    if (MainMenu* menu = mainMenu.get()) menu->hideHomeScreenIcons();
    onClosetOpened();
    return;
  }

  eng::Node* list = storages.get();
  for (int i = 0; list && i < list->childCount(); ++i) {
    Storage* storage = list->child(i)->getComponent<Storage>();
    if (!storage) continue;
    // Set before the bounds test, so even a tap that hits no storage leaves the last one scanned
    // as current. unlockAndSelect compares this with the storage it unlocked to decide whether to
    // focus it.
    currentStorage = storage;
    const eng::Node* bounds = storage->storageBounds.get();
    const eng::Node* lo = bounds ? bounds->child(0) : nullptr;
    const eng::Node* hi = bounds ? bounds->child(1) : nullptr;
    if (!lo || !hi ||
        !inside(p, {lo->position().x, lo->position().y}, {hi->position().x, hi->position().y}))
      continue;
    if (onStorageTapped(i, *storage)) break;
  }
  playSound(SoundType::closetClick);
}

eng::Node* TouchInput::hitCell(eng::Vec2 pointer) const {
  eng::Camera* cam = mainCamera.get();
  if (!cam) return nullptr;
  eng::RaycastHit hit;
  if (!eng::Physics::raycast(cam->screenPointToRay(pointer), hit, kRayLength, layerMask))
    return nullptr;
  return hit.node.get();
}

void TouchInput::showArrowHints(const Storage& storage, bool byColumns) {
  Animations* a = animations.get();
  if (!a) return;
  const int width = static_cast<int>(byColumns ? storage.gridCells.x : storage.gridCells.z);
  a->AnimateArrowHint(contentPanel.get(), storage.storageType, width,
                      static_cast<int>(storage.gridCells.y));
}

bool TouchInput::swipe(eng::Vec2 p) {
  if (isLevelOver) return false;
  if (p.x > storageInnerMax.x || p.y > storageInnerMax.y || p.x < storageInnerMin.x ||
      p.y < storageInnerMin.y)
    return false;
  return isUndoActive ? swipeUndo(p) : swipePlacing(p);
}

// The checks run in order: item type, size against the grid, hanger height, empty basket, then
// swipe distance and the cell hit. True comes back for a placed item and for one that cannot fit
// this storage at all; the other outcomes return false and let the release step run.
bool TouchInput::swipePlacing(eng::Vec2 p) {
  Storage* s = currentStorage.get();
  Basket* b = currentBasket.get();
  if (!s) return false;
  Animations* a = animations.get();
  if (!b || b->itemType != s->storageType) {
    if (playsFreely()) {
      refuse(b);
      showArrowHints(*s, false);
    }
    return false;
  }
  if (s->gridCells.x < static_cast<float>(b->itemSize.x) ||
      s->gridCells.y < static_cast<float>(b->itemSize.y)) {
    refuse(b);
    showArrowHints(*s, true);
    return true;  // the frame ends without the release step
  }
  const auto* rail =
      s->storageType == StorageType::hang ? dynamic_cast<const HangerStorage*>(s) : nullptr;
  if (rail && rail->hangerHeight < b->hangerHeight) {
    refuse(b);
    showArrowHints(*s, false);
    return true;
  }
  if (b->itemCount < 1) {
    // A basket this press has emptied is let go with no cue: the swipe did its work. The hints
    // the next frame would show with no basket come now, their pulse one with the bounce's cue.
    const bool refused = !press_.placed && !press_.refused;
    // Later frames of this press find no basket and call refuse again; with the flag set, they do
    // not repeat the cue.
    press_.refused = true;
    if (a) {
      a->AnimateEmptyBasket(&b->node());
      if (refused) a->RefusalCue();
    }
    currentBasket = nullptr;
    if (playsFreely()) showArrowHints(*s, false);
    return false;
  }
  // One axis is enough: with itemDistance (60, 40), a move from (200, 300) to (265, 310) gives 65
  // and 10, and 65 > 60 passes.
  if (s->capacity > 0 && (std::abs(lastScreenPoint.x - p.x) > std::abs(itemDistance.x) ||
                          std::abs(lastScreenPoint.y - p.y) > std::abs(itemDistance.y))) {
    eng::Node* cell = hitCell(p);
    if (cell && placeItemInGrid(cell)) {
      press_.placed = true;
      onItemPlaced();
      ++placedItems;
      if ((a = animations.get())) a->AnimateProgressBar(accuracy());
      if (placedItems == totalItems && playsFreely()) EndLevel();
      return true;
    }
  }
  // A full storage, or one with no room left for this item, takes nothing from a whole swipe.
  // No hints: they would point at this very basket.
  if (!press_.placed && !press_.refused && !press_.roomSeen && playsFreely()) {
    // The grid is read until room is found once; roomSeen then spares the rest of the press. A
    // storage with capacity 0 skips the ray cast above and is refused here.
    if (storageHasRoom(*b)) {
      press_.roomSeen = true;
    } else {
      refuse(b);
    }
  }
  return false;
}

// A held refused swipe is refused every frame; its shake and cue play once, and run to their
// end, until the finger lifts. With no basket the arrow hints are the animation.
void TouchInput::refuse(Basket* basket) {
  if (press_.refused) return;
  press_.refused = true;
  Animations* a = animations.get();
  if (!a) return;
  if (basket) {
    a->BasketShake(&basket->node());
  } else {
    a->RefusalCue();
  }
}

bool TouchInput::storageHasRoom(const Basket& basket) const {
  const Storage* s = currentStorage.get();
  const eng::Node* grid = Layers.get();
  if (!s || !grid || s->capacity <= 0) return false;
  const eng::IVec3 dims = gridDims(*grid);
  return roomForItem(readCells(*grid, dims), dims, basket.itemSize);
}

bool TouchInput::swipeUndo(eng::Vec2 p) {
  Storage* s = currentStorage.get();
  eng::Node* items = s ? s->itemsContainer() : nullptr;
  if (!items || items->childCount() < 1) return false;
  if (!(std::abs(lastScreenPoint.x - p.x) > std::abs(unitDistance.x) ||
        std::abs(lastScreenPoint.y - p.y) > std::abs(unitDistance.y)))
    return false;
  eng::Node* cell = hitCell(p);
  if (!cell || cell->tag == "notRemoveable") return false;
  // Moved on before the attempt, so a cell whose item cannot be taken back, say because another
  // rests on it, is not tried again until the finger has gone a further step.
  lastScreenPoint = p;
  if (!UndoItemInGrid(cell)) return false;
  onItemTakenBack();
  // The count changes before the bar is drawn because accuracy() reads it: 6 of 10 falling to 5
  // moves the bar from 0.6 to 0.5.
  --placedItems;
  playSound(SoundType::itemPlacing);
  if (Animations* a = animations.get()) a->AnimateProgressBar(accuracy());
  return true;
}

void TouchInput::selectStorage() {
  Storage* s = currentStorage.get();
  if (!s || isLevelOver) return;
  // Set before the camera leaves, because StartDetectingPlacement measures this grid on arrival.
  Layers = s->gridRoot();
  isClosetDetectable = false;
  CameraBlendController::AddCallAfterBlend({this, "StartDetectingPlacement"});
  if (CameraBlendController* blend = cameraBlendController.get())
    blend->SwitchToCamera(s->storageCam.get(), kStorageBlendSeconds);
  s->moveOutAnimation();
}

void TouchInput::StartDetectingPlacement() {
  Storage* s = currentStorage.get();
  eng::Camera* cam = mainCamera.get();
  if (!s || !cam || isLevelOver) return;
  if (Animations* a = animations.get(); a && playsFreely()) {
    a->showBackBtn(hudChild(hud_child::kBackButton));
    // UndoItemInGrid adds an item's cells back to capacity, so a capacity below the total means
    // that cells are taken.
    if (s->totalCapacity != s->capacity) a->showUndoBtn(hudChild(hud_child::kUndoButton));
  }
  detectingPlacement = true;
  // Measured only after the blend, since screen positions of markers and cells change while the
  // camera moves.
  const eng::Node* bounds = s->storageBounds.get();
  storageInnerMin = screenXY(*cam, bounds ? bounds->child(3) : nullptr);
  storageInnerMax = screenXY(*cam, bounds ? bounds->child(4) : nullptr);
  // The swipe step for undo: 1/2.5 of the screen distance between two neighbouring cells.
  const eng::Node* grid = Layers.get();
  const eng::Node* bottom = grid ? grid->child(0) : nullptr;
  const eng::Node* row0 = bottom ? bottom->child(0) : nullptr;
  // With several rows, c1 is one row and one column on from c0, so both axes get a step; with a
  // single row it is the next cell in that row.
  const eng::Node* row1 = bottom ? (bottom->childCount() == 1 ? row0 : bottom->child(1)) : nullptr;
  const eng::Node* c0 = row0 ? row0->child(0) : nullptr;
  const eng::Node* c1 = row1 ? row1->child(1) : nullptr;
  if (c0 && c1) {
    const eng::Vec2 q0 = screenXY(*cam, c0), q1 = screenXY(*cam, c1);
    // Cells at (100, 200) and (180, 250) differ by (80, 50), which gives a step of (32, 20). A
    // component can be negative, so the swipe tests compare absolute values.
    unitDistance = (q1 - q0) / 2.5f;
  }
  // Must come after unitDistance is set, as itemDistance is a multiple of it.
  if (currentBasket) refreshItemDistance();
}

void TouchInput::OnClickBackBtn() {
  if (isLevelOver) return;
  onBackButton();
  if (Animations* a = animations.get()) {
    a->hideBackBtn();
    a->hideUndoBtn();
    a->HideArrowHints(contentPanel.get());
    a->SlideInBaskets(contentPanel.get());
  }
  CameraBlendController::AddCallAfterBlend({this, "makeClosetDetectable"});
  if (CameraBlendController* blend = cameraBlendController.get())
    blend->SwitchToCamera(closetCam.get(), kBackBlendSeconds);
  // isClosetDetectable has been false since selectStorage, so neither swipes nor taps count until
  // makeClosetDetectable runs.
  detectingPlacement = false;
  if (Storage* s = currentStorage.get()) s->moveInAnimation();
  if (isUndoActive) {
    OnClickUndoButton();  // leaves undo mode, with its click
  } else {
    playSound(SoundType::click);
  }
}

void TouchInput::AllowClosetOpen() {
  if (isLevelOver) return;
  isClosetDetectable = true;
  // From here on tapCloset scans the storages instead of spawning the baskets again.
  isClosetOpen = true;
}

void TouchInput::makeClosetDetectable() {
  if (!isLevelOver) isClosetDetectable = true;
}
