#pragma once
// The level controller of the tutorial scene, on the main camera's node: the closet of the
// scene (closet 0) played by the rules of LevelRules, with a guided step machine on top.
//
// Each step shows one line of instruction, points at its target with the hand (a tap guide
// pulsing on one point, or a swipe guide dragging between two, hand_guide.cpp) and lets the
// player act only on the storage, basket or button it names. Stage one uses storage 0 and the
// basket in bar cell 0 (open, focus, select, swipe, back); stage two storage 1 and the basket in
// cell 1 (focus, select, swipe, undo on, swipe back out, select again, swipe again). The first
// item placed in that last step ends the guidance: the hand and the line go, every basket takes
// taps, the bar scrolls, and the scene plays on as an ordinary level. Until then the buttons and
// the level end of free play are held back (playsFreely), and storage taps never show an
// interstitial. The level end, or a rewarded skip, stores "TutorialDone"; the step is never
// stored, so leaving the scene early starts the tutorial again next time.
//
// `allowedStorage` is the stage's target: the storage's index under the closet's storages node
// and, at the same time, the basket's cell in the bar. 0 in stage one, 1 from the back button
// of stage one, -1 once the guidance is over.
//
// The running guide (`runningGuide`) is the tap or swipe guide started last; every step stops
// it before it starts its own. The timed steps that follow a placement (TapOnBackBtn,
// TapOnUndoBtn) are not guides: they always wait out their 1.5 s, and each item placed meanwhile
// starts another copy. A copy that wakes after the guidance or the level is over does nothing,
// so it can neither bring the hand back nor lead the player out of free play.

#include <array>
#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/sequence.h"
#include "game/level_rules.h"
#include "tutorial/tutorial_state.h"

namespace eng {
class ScrollRect;
}
struct GuidedStep;

class Tutorial : public eng::ComponentOf<Tutorial, LevelRules> {
 public:
  static const eng::TypeInfo& Type();

  // ---- scene references --------------------------------------------------------------------
  /// The hand image; its parent, the pointer root, is what the guides move, show and hide.
  eng::Handle<eng::Node> hand;
  eng::Handle<eng::Node> tutorialCircle;  ///< the ripple under the hand, under the pointer root
  /// Guide anchors by position index 0 to 10 (what each marks: getPosition); 2 and 7 unused.
  std::vector<eng::Handle<eng::Node>> positions;
  eng::Handle<eng::ScrollRect> itemScroller;  ///< the basket bar; scrolls once guidance ends
  eng::Handle<eng::Text> instructionText;     ///< shown and hidden with the pointer root

  /// The instruction of each guided step, by the step's value.
  static constexpr std::array<std::string_view, 12> instructionList{
      "Tap to Open the Fridge",
      "Tap to Move out the Box",
      "Tap to Select the Basket",
      "Swipe on Box to Place Items",
      "Click the Tick Button to Put Box Back in",
      "Tap to Move out the Box",
      "Tap to Select the basket",
      "Swipe to Place Items",
      "Click the Undo Button",
      "Swipe to Undo the misplaced Items",
      "Select Basket Again",
      "Swipe to Place Items Again",
  };
  /// The pause of both guides, in seconds: before a tap guide's ripple, before each swipe lap.
  static constexpr double _05fDelay = 0.5;

  // ---- guidance state ----------------------------------------------------------------------
  int allowedStorage = 0;
  int swipeStartIndex = 0, swipeEndIndex = 0;  ///< position indices of the swipe guide
  eng::Vec3 swipeStart{0}, swipeEnd{0};        ///< its screen points, depth 0, of this lap
  eng::SequenceHandle runningGuide;            ///< the guide started last, or none
  TutorialState tutorialState = TutorialState::ClickFridge;

  // ---- the guided steps (tutorial.cpp) -----------------------------------------------------
  void TapFridge();
  void TapStorage();
  void TapBasket();
  void swipeToPlaceItems();
  /// 1.5 s after an item placed in PlaceItem: the back button and its guide.
  eng::Sequence TapOnBackBtn();
  /// 1.5 s after an item placed in Placeitem2: the undo button and its guide.
  eng::Sequence TapOnUndoBtn();
  void TapUndoSwipe();
  void tapBasket2Again();
  void swipeStorage2Again();
  /// The guidance is over: free play from here.
  void EndTutAnimations();
  void DisableContentColliders();
  void EnableContentColliders();

  /// Takes the scene's own closet (one door, one smoke) as the level's.
  void initialize_Closet();
  /// A basket tap, taken only when the step asks for that basket (or once the guidance is over).
  void SelectBasket(Basket* selected) override;

  // ---- the hand guides (hand_guide.cpp) ----------------------------------------------------
  /// The screen point of position `index`: the anchor (or for 2 and 7 the basket in bar cell
  /// 0 or 1) projected by the main camera; 5 and 10 are anchors on the HUD, already in screen
  /// pixels, and give the point 100 pixels to their left.
  eng::Vec2 getPosition(int index);
  /// The tap guide: after `delay`, the hand on the position, pulsing, the ripple growing under
  /// it; the hand mirrored when `flip`.
  eng::Sequence TapAnimation(int posIndex, float delay, bool flip);
  /// The swipe guide: starts the swipe loop between two positions.
  eng::Sequence SwipeAnimation(int startPosIndex, int endPosIndex);
  /// One lap of the swipe loop: a pause, the press at the start, then SwipeMoveTo. The loop
  /// ends at a lap that finds the step is no longer a swipe.
  eng::Sequence startSwipeAnimation();
  /// The drag of a swipe lap to `endPos`; the next lap starts when it arrives.
  void SwipeMoveTo(eng::Vec3 endPos);
  /// Stops the running guide, if there is one.
  void StopPrevCoroutine();

 protected:
  void start() override;
  bool onStorageTapped(int index, Storage& storage) override;
  bool playsFreely() const override;
  void onClosetOpened() override;
  void onItemPlaced() override;
  void onItemTakenBack() override;
  void onBackButton() override;
  void onUndoButton() override;
  void onNextButton() override;
  void onLevelFinished() override;

 private:
  void runStep(const GuidedStep& step);
  /// The stage's variant of a step; none after the guidance.
  void runStagedStep(const std::array<GuidedStep, 2>& byStage);
  /// The guidance or the level has ended: a timed step that wakes now does nothing.
  bool guidanceOver() const;
  void setInstruction(int index);
  void setBasketCollider(int cell, bool on);
  void setHudButtonInteractable(int child, bool on);
  /// Shows or hides the pointer root and the instruction line together.
  void showGuide(bool shown);
  eng::Node* pointerRoot() const;
};
