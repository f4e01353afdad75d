// The tutorial's step machine: the guided steps, the gates on storage and basket taps, and what
// the rules of closet play hand over to it (after a placement, an undo step, the buttons, the
// level end).

#include "tutorial/tutorial.h"

#include <string>

#include "closet/basket.h"
#include "closet/storage.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "feedback/animations.h"
#include "feedback/hud_children.h"
#include "game/level_sound.h"
#include "values/global_values.h"

const eng::TypeInfo& Tutorial::Type() {
  static const eng::TypeInfo type =
      eng::describe<Tutorial>("Tutorial", &LevelRules::Type())
          .field("hand", &Tutorial::hand)
          .field("tutorialCircle", &Tutorial::tutorialCircle)
          .field("positions", &Tutorial::positions)
          .field("itemScroller", &Tutorial::itemScroller)
          .field("instructionText", &Tutorial::instructionText)
          .field("allowedStorage", &Tutorial::allowedStorage)
          .field("swipeStartIndex", &Tutorial::swipeStartIndex)
          .field("swipeEndIndex", &Tutorial::swipeEndIndex)
          .field("swipeStart", &Tutorial::swipeStart)
          .field("swipeEnd", &Tutorial::swipeEnd)
          .field("tutorialState", &Tutorial::tutorialState)
          .op("initialize_Closet", &Tutorial::initialize_Closet)
          .op("TapFridge", &Tutorial::TapFridge)
          .op("TapStorage", &Tutorial::TapStorage)
          .op("TapBasket", &Tutorial::TapBasket)
          .op("swipeToPlaceItems", &Tutorial::swipeToPlaceItems)
          .op("TapUndoSwipe", &Tutorial::TapUndoSwipe)
          .op("tapBasket2Again", &Tutorial::tapBasket2Again)
          .op("swipeStorage2Again", &Tutorial::swipeStorage2Again)
          .op("EndTutAnimations", &Tutorial::EndTutAnimations)
          .op("DisableContentColliders", &Tutorial::DisableContentColliders)
          .op("EnableContentColliders", &Tutorial::EnableContentColliders)
          .op("StopPrevCoroutine", &Tutorial::StopPrevCoroutine);
  return type;
}

/// One guided step: its instruction, its guide, what it does to the baskets' colliders and the
/// step it leads to.
struct GuidedStep {
  // `AllOff` ignores `cell`; `CellOn` and `CellOff` switch that one basket and leave the others as
  // earlier steps set them.
  enum class Colliders { Unchanged, AllOff, CellOn, CellOff };
  int instruction;
  int at;       ///< the tap guide's position, or where the swipe guide starts
  int to;       ///< where the swipe guide ends; -1 for a tap guide
  float delay;  ///< the tap guide's wait before the hand shows
  Colliders colliders;
  int cell;  ///< the basket cell of CellOn and CellOff
  TutorialState state;
};

namespace {

using S = TutorialState;
using C = GuidedStep::Colliders;

}  // namespace

void Tutorial::start() {
  sendLevelStarted();
  tutorialState = TutorialState::ClickFridge;
  TapFridge();
  initialize_Closet();
}

// With no closet assigned, nothing is taken over and the guide still runs.
void Tutorial::initialize_Closet() {
  if (eng::Node* root = closet.get()) takeCloset(*root, 1);
}

// ---- the steps ---------------------------------------------------------------------------------

void Tutorial::runStep(const GuidedStep& step) {
  // The old guide goes first: `runningGuide` is about to be overwritten, and a tap guide still in
  // its delay would otherwise wake up and move the hand to the old point.
  StopPrevCoroutine();
  setInstruction(step.instruction);
  runningGuide = step.to < 0
                     ? startSequence(TapAnimation(step.at, step.delay, false), "TapAnimation")
                     : startSequence(SwipeAnimation(step.at, step.to), "SwipeAnimation");
  switch (step.colliders) {
    case C::Unchanged:
      break;
    case C::AllOff:
      DisableContentColliders();
      break;
    case C::CellOn:
    case C::CellOff:
      setBasketCollider(step.cell, step.colliders == C::CellOn);
      break;
  }
  // A swipe guide's laps check this state, but only after a frame and a pause, so setting it last
  // is in time.
  tutorialState = step.state;
}

void Tutorial::runStagedStep(const std::array<GuidedStep, 2>& byStage) {
  // `allowedStorage` is the stage as well as the storage that may be tapped: 0 or 1 picks the row.
  // Any other value, such as the -1 set at the end, stops the guide and starts no step.
  if (allowedStorage != 0 && allowedStorage != 1) {
    StopPrevCoroutine();
    return;
  }
  runStep(byStage[static_cast<size_t>(allowedStorage)]);
}

void Tutorial::TapFridge() { runStep({0, 0, -1, 1.25f, C::Unchanged, 0, S::ClickFridge}); }

void Tutorial::TapStorage() {
  // Stage 0 shows instruction 1 with the hand at position 1 after 1.5 s; stage 1 shows instruction
  // 5 at position 6 after 1 s. All baskets are off, so none can be picked before a storage.
  runStagedStep({{{1, 1, -1, 1.5f, C::AllOff, 0, S::ClickStorage},
                  {5, 6, -1, 1.0f, C::AllOff, 0, S::ClickStorage2}}});
}

void Tutorial::TapBasket() {
  // Positions 2 and 7 are the baskets in cells 0 and 1, the same cells whose colliders are
  // switched on here.
  runStagedStep({{{2, 2, -1, 0.5f, C::CellOn, 0, S::ClickBasket},
                  {6, 7, -1, 0.5f, C::CellOn, 1, S::ClickBasket2}}});
}

void Tutorial::swipeToPlaceItems() {
  // Stage two keeps the basket of cell 1 tappable, so that it can be picked again after undo.
  runStagedStep(
      {{{3, 3, 4, 0, C::CellOff, 0, S::PlaceItem}, {7, 8, 9, 0, C::CellOff, 0, S::Placeitem2}}});
}

void Tutorial::TapUndoSwipe() {
  // The drag runs from 9 to 8, the reverse of the stage two placement.
  runStep({9, 9, 8, 0, C::Unchanged, 0, S::SwipeUndo});
  setHudButtonInteractable(hud_child::kBackButton, false);
}

// Same basket and hand position as in stage two, but under a state of its own, so that picking it
// leads to `swipeStorage2Again`.
void Tutorial::tapBasket2Again() { runStep({10, 7, -1, 0.5f, C::CellOn, 1, S::ClickBasket2Again}); }

// Repeats the drag from 8 to 9. The separate state makes the next placement end the tutorial
// instead of asking for another undo.
void Tutorial::swipeStorage2Again() { runStep({11, 8, 9, 0, C::CellOff, 0, S::placeItems2Again}); }

bool Tutorial::guidanceOver() const {
  return isLevelOver || tutorialState == TutorialState::TutorialOver;
}

eng::Sequence Tutorial::TapOnBackBtn() {
  // The state stays `PlaceItem` during this wait, so the swipe guide may go on lapping until the
  // state changes below.
  co_await eng::waitSeconds(1.5);
  // The level or the tutorial may have ended during the wait; going on would bring the guide back.
  // The check is repeated after the second wait for the same reason.
  if (guidanceOver()) co_return;
  StopPrevCoroutine();
  setHudButtonInteractable(hud_child::kBackButton, true);
  setInstruction(4);
  tutorialState = TutorialState::ClickBackBtn;
  // Started directly rather than through `runStep`, whose tap guides are never flipped: here the
  // hand is turned 180 degrees, to point from the left of the button.
  runningGuide = startSequence(TapAnimation(5, 0.8f, true), "TapAnimation");
  co_await eng::waitSeconds(_05fDelay);
  if (guidanceOver()) co_return;
  if (Animations* a = animations.get()) a->showBackBtn(hudChild(hud_child::kBackButton));
}

eng::Sequence Tutorial::TapOnUndoBtn() {
  co_await eng::waitSeconds(1.5);
  if (guidanceOver()) co_return;
  StopPrevCoroutine();
  setInstruction(8);
  setHudButtonInteractable(hud_child::kUndoButton, true);
  runningGuide = startSequence(TapAnimation(10, 0.8f, true), "TapAnimation");
  // From here on `onUndoButton` answers with the undo swipe; before this, an undo tap does not
  // advance the tutorial.
  tutorialState = TutorialState::ClickUndoBtn;
  co_await eng::waitSeconds(_05fDelay);
  if (guidanceOver()) co_return;
  if (Animations* a = animations.get()) a->showUndoBtn(hudChild(hud_child::kUndoButton));
}

void Tutorial::EndTutAnimations() {
  showGuide(false);
  if (Animations* a = animations.get()) a->showBackBtn(hudChild(hud_child::kBackButton));
  allowedStorage = -1;
  // A tap guide still in its delay would show the hand again after it was hidden above, so it has
  // to be stopped too.
  StopPrevCoroutine();
  // Swipe laps are not held by `runningGuide`; this state is what ends them at their next check.
  tutorialState = TutorialState::TutorialOver;
  if (eng::ScrollRect* bar = itemScroller.get()) bar->horizontal = true;
  EnableContentColliders();
}

// ---- the gates -------------------------------------------------------------------------------

bool Tutorial::onStorageTapped(int index, Storage&) {
  // The gate applies only while a storage tap is awaited; in other states the tap goes straight to
  // `selectStorage`.
  if (tutorialState == TutorialState::ClickStorage ||
      tutorialState == TutorialState::ClickStorage2) {
    if (index != allowedStorage) return true;  // another storage: nothing is focused
    // Moves the guide on to the basket of the same stage, since `allowedStorage` is unchanged.
    TapBasket();
  }
  selectStorage();
  return true;
}

void Tutorial::SelectBasket(Basket* selected) {
  if (GlobalValues::IsPanelActive || !selected || isLevelOver) return;
  const eng::Node* cell = selected->node().parent();
  // The cell counts only when it sits directly in the content panel. Otherwise the index is -1,
  // which matches neither stage.
  const int cellIndex = cell && cell->parent() == contentPanel.get() ? cell->siblingIndex() : -1;
  switch (tutorialState) {
    case TutorialState::ClickBasket:
    case TutorialState::ClickBasket2:
    // While the undo button is awaited the stage's basket can still be picked, but the guide does
    // not move on.
    case TutorialState::ClickUndoBtn:
    case TutorialState::ClickBasket2Again:
      // In the guided states the basket's cell must match the stage: in stage 1 only the basket of
      // cell 1 is accepted.
      if (cellIndex != allowedStorage) break;
      if (tutorialState == TutorialState::ClickBasket2Again) {
        swipeStorage2Again();
      } else if (tutorialState != TutorialState::ClickUndoBtn) {
        swipeToPlaceItems();
      }
      selectBasketDeeds(selected);
      break;
    case TutorialState::TutorialOver:
      selectBasketDeeds(selected);
      break;
    default:
      break;
  }
  // Reached by refused baskets as well: a tap that gets past the first check makes the sound even
  // when nothing is selected.
  playSound(SoundType::basketSelection);
}

// ---- what the rules hand over ------------------------------------------------------------------

bool Tutorial::playsFreely() const { return tutorialState == TutorialState::TutorialOver; }

void Tutorial::onClosetOpened() {
  // Opening the closet counts once; later openings find another state and do not restart the
  // storage step.
  if (tutorialState == TutorialState::ClickFridge) TapStorage();
}

void Tutorial::onItemPlaced() {
  // The three placements in order: the first leads to the back button, the second to the undo
  // button, and the one repeated after undo ends the tutorial.
  switch (tutorialState) {
    case TutorialState::placeItems2Again:
      EndTutAnimations();
      break;
    case TutorialState::Placeitem2:
      startSequence(TapOnUndoBtn(), "TapOnUndoBtn");
      break;
    case TutorialState::PlaceItem:
      startSequence(TapOnBackBtn(), "TapOnBackBtn");
      break;
    default:
      break;
  }
}

void Tutorial::onItemTakenBack() {
  // Only an item taken back during the guided undo swipe advances the guide.
  if (tutorialState == TutorialState::SwipeUndo) tapBasket2Again();
}

void Tutorial::onBackButton() {
  if (tutorialState != TutorialState::ClickBackBtn) return;
  // Must be set before `TapStorage`, which picks its row by it: this is the move from stage 0 to
  // stage 1.
  allowedStorage = 1;
  TapStorage();
}

void Tutorial::onUndoButton() {
  if (tutorialState == TutorialState::ClickUndoBtn) TapUndoSwipe();
}

void Tutorial::onNextButton() {
  // Only the hand goes: a guide already on its way and the instruction line stay.
  if (eng::Node* root = pointerRoot()) root->setActive(false);
  // Also makes a pending back or undo prompt give up at its next `guidanceOver` check.
  tutorialState = TutorialState::TutorialOver;
}

// The flag is set when the level finishes, not when the guidance ends in `EndTutAnimations`.
void Tutorial::onLevelFinished() { GlobalValues::setTutorialDone(true); }

// ---- helpers ------------------------------------------------------------------------------------

void Tutorial::setInstruction(int index) {
  eng::Text* text = instructionText.get();
  // An index outside the list leaves the previous instruction showing.
  if (text && index >= 0 && index < static_cast<int>(instructionList.size()))
    text->text = std::string(instructionList[static_cast<size_t>(index)]);
}

void Tutorial::setBasketCollider(int cell, bool on) {
  eng::Node* panel = contentPanel.get();
  // The basket is child 0 of its cell; an empty cell, or a basket without a box collider, is
  // passed over.
  eng::Node* slot = panel ? panel->child(cell) : nullptr;
  eng::Node* basket = slot ? slot->child(0) : nullptr;
  if (eng::BoxCollider* box = basket ? basket->getComponent<eng::BoxCollider>() : nullptr)
    box->setEnabled(on);
}

void Tutorial::DisableContentColliders() {
  const eng::Node* panel = contentPanel.get();
  // The panel is tested in the loop condition, so without one the loop does not run.
  for (int i = 0; panel && i < panel->childCount(); ++i) setBasketCollider(i, false);
}

void Tutorial::EnableContentColliders() {
  const eng::Node* panel = contentPanel.get();
  for (int i = 0; panel && i < panel->childCount(); ++i) setBasketCollider(i, true);
}

void Tutorial::setHudButtonInteractable(int child, bool on) {
  eng::Node* button = hudChild(child);
  if (eng::Button* b = button ? button->getComponent<eng::Button>() : nullptr) b->interactable = on;
}
