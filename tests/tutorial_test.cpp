// The tutorial through the real game: a fresh install booted headless on the game's own content
// opens the tutorial scene, and replay lines play its guided steps. What each step lets through,
// the undo stage, the skip by ad, the next button, a restart half way, and the hand's guides.

#include "tutorial/tutorial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <glm/geometric.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "closet/basket.h"
#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/camera_blender.h"
#include "engine/engine.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/prefs.h"
#include "engine/rect_transform.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/virtual_camera.h"
#include "feedback/hud_children.h"
#include "feedback/toast.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "session/replay_targets.h"
#include "tests/session_fixture.h"
#include "tests/temp_folder.h"
#include "values/global_values.h"
#include "values/pref_keys.h"

namespace {

using S = TutorialState;
constexpr float kShownX = 15;  // anchored x of a HUD button on screen

/// The guided path: the replay lines that lead from each step to the next, as a player who
/// follows the hand plays them. Each swipe places (or takes back) two items.
const std::vector<std::pair<S, const char*>> kGuidedPath = {
    {S::ClickStorage, "tap @closet\nwait 1.5"},
    {S::ClickBasket, "tap @storage:0\nwait 1.5"},
    {S::PlaceItem, "tap @basket:0\nwait 0.5"},
    // The back button's step comes 1.5 s after the first item, its button 0.5 s later.
    {S::ClickBackBtn, "swipe @cell:0:0,0,0 @cell:0:1,0,0 0.3\nwait 2.2"},
    {S::ClickStorage2, "tap @hud:back\nwait 1.5"},
    {S::ClickBasket2, "tap @storage:1\nwait 1.5"},
    {S::Placeitem2, "tap @basket:1\nwait 0.5"},
    {S::ClickUndoBtn, "swipe @cell:1:0,0,0 @cell:1:1,0,0 0.3\nwait 2.2"},
    {S::SwipeUndo, "tap @hud:undo\nwait 0.5"},
    {S::ClickBasket2Again, "swipe @cell:1:1,0,0 @cell:1:0,0,0 0.3\nwait 0.5"},
    {S::placeItems2Again, "tap @basket:1\nwait 0.5"},
    {S::TutorialOver, "swipe @cell:1:0,0,0 @cell:1:1,0,0 0.3\nwait 0.5"},
};

class TutorialFlow : public SessionTest {
 protected:
  /// Boots on the game's content (a fresh install unless `closet` is given) and waits until the
  /// tutorial scene stands ready.
  void boot(const char* ads = "all", std::optional<int> closet = std::nullopt) {
    ASSERT_NO_FATAL_FAILURE(bootSession(closet, ads));
    ASSERT_TRUE(play("wait 1"));
    ASSERT_EQ(session_->engine().scene().index(), 1);
    ASSERT_NE(level(), nullptr);
  }

  /// Plays the guided path up to `step`, checking each step on the way.
  void playTo(S step) {
    for (const auto& [next, lines] : kGuidedPath) {
      if (tut().tutorialState == step) return;
      if (next <= tut().tutorialState) continue;  // passed already
      ASSERT_TRUE(play(lines));
      ASSERT_EQ(tutorialStateName(tut().tutorialState), tutorialStateName(next)) << lines;
    }
    ASSERT_EQ(tut().tutorialState, step);
  }

  Tutorial* level() const {
    eng::Camera* cam = eng::Engine::current().mainCamera();
    return cam ? cam->node().getComponent<Tutorial>() : nullptr;
  }
  Tutorial& tut() const { return *level(); }
  Basket& basket(int i) const {
    return *tut().contentPanel->child(i)->child(0)->getComponent<Basket>();
  }
  bool tappable(int i) const {
    return tut().contentPanel->child(i)->child(0)->getComponent<eng::BoxCollider>()->enabled();
  }
  eng::Node& hud(int child) const { return *tut().gameplayUI->child(child); }
  static bool shown(eng::Node& button) {
    return button.getComponent<eng::RectTransform>()->anchoredPosition.x == kShownX &&
           button.getComponent<eng::Button>()->interactable;
  }
  eng::Node& pointer() const { return *tut().hand->parent(); }
  eng::Vec2 pointerAt() const { return eng::Vec2(pointer().position()); }
  bool handShown() const { return pointer().activeSelf(); }
  bool instructionShown() const { return tut().instructionText->node().activeSelf(); }
  const std::string& instruction() const { return tut().instructionText->text; }

  /// What a tap may change, all in one comparable line.
  std::string snapshot() const {
    const Tutorial& t = tut();
    const eng::CameraBlender* blender = t.node().getComponent<eng::CameraBlender>();
    const eng::VirtualCamera* live = blender ? blender->liveCamera().get() : nullptr;
    std::string s = std::string(tutorialStateName(t.tutorialState)) + " stage " +
                    std::to_string(t.allowedStorage) + " view " +
                    (live ? live->node().name : "none") + " placed " +
                    std::to_string(t.placedItems) + " undo " + std::to_string(t.isUndoActive) +
                    " detecting " + std::to_string(t.detectingPlacement) + " closet taps " +
                    std::to_string(t.isClosetDetectable) + " instruction " + instruction();
    for (int i = 0; t.contentPanel && i < t.contentPanel->childCount(); ++i)
      s += " basket " + std::to_string(i) + ":" + std::to_string(basket(i).itemCount) +
           (t.currentBasket.get() == &basket(i) ? " selected" : "");
    return s;
  }

  size_t adMark() const { return session_->ads().requests().size(); }
  std::vector<std::string> adsSince(size_t mark) const {
    std::vector<std::string> formats;
    const auto& requests = session_->ads().requests();
    for (size_t i = mark; i < requests.size(); ++i) formats.push_back(requests[i].format);
    return formats;
  }
};

}  // namespace

TEST_F(TutorialFlow, AFreshInstallOpensTheTutorialOnClosetZeroAndGuidesTheFirstTap) {
  boot();
  EXPECT_EQ(GlobalValues::CurrentCloset(), 0);
  EXPECT_EQ(tut().levelText->text, "Level 1");
  EXPECT_EQ(tut().closet->name, "Closet 0");
  EXPECT_EQ(tut().tutorialState, S::ClickFridge);
  EXPECT_EQ(instruction(), "Tap to Open the Fridge");
  EXPECT_FALSE(handShown()) << "the tap guide waits 1.25 s from the start";
  ASSERT_TRUE(play("wait 1"));
  EXPECT_TRUE(handShown());
  EXPECT_TRUE(instructionShown());
  EXPECT_FALSE(tut().itemScroller->horizontal) << "the basket bar is locked";
  // The closet's one door opens, and only its smoke is taken.
  EXPECT_NE(tut().doorLeft.get(), nullptr);
  EXPECT_EQ(tut().doorRight.get(), nullptr);
  EXPECT_EQ(tut().smokeeffects.size(), 1u);
  const auto& events = session_->analytics().events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].text, "Tidy Closet:1.0.0:Level:0Started");
  EXPECT_EQ(events[1].text, "0Started");
}

TEST_F(TutorialFlow, EachStepShowsItsInstructionAndHandOverItsTarget) {
  boot();
  struct Expect {
    S step;
    const char* instruction;
    int position;  ///< the guide's position index: the hand is there once it shows
    bool flipped;
    std::vector<bool> tappable;  ///< the baskets that take taps
    bool back, undo;             ///< the buttons shown: only the steps that ask for them do
  };
  const std::vector<Expect> expected = {
      {S::ClickStorage, "Tap to Move out the Box", 1, false, {false, false}, false, false},
      {S::ClickBasket, "Tap to Select the Basket", 2, false, {true, false}, false, false},
      {S::PlaceItem, "Swipe on Box to Place Items", 3, false, {false, false}, false, false},
      {S::ClickBackBtn,
       "Click the Tick Button to Put Box Back in",
       5,
       true,
       {false, false},
       true,
       false},
      {S::ClickStorage2, "Tap to Move out the Box", 6, false, {false, false}, false, false},
      {S::ClickBasket2, "Tap to Select the basket", 7, false, {false, true}, false, false},
      {S::Placeitem2, "Swipe to Place Items", 8, false, {false, true}, false, false},
      {S::ClickUndoBtn, "Click the Undo Button", 10, true, {false, true}, false, true},
      {S::SwipeUndo, "Swipe to Undo the misplaced Items", 9, true, {false, true}, false, true},
      {S::ClickBasket2Again, "Select Basket Again", 7, false, {false, true}, false, true},
      {S::placeItems2Again, "Swipe to Place Items Again", 8, false, {false, true}, false, true},
  };
  for (const Expect& e : expected) {
    SCOPED_TRACE(tutorialStateName(e.step));
    playTo(e.step);
    // A tap guide shows within 1.5 s; a swipe lap starts at its start point after 0.5 s.
    for (int i = 0; i < 100 && !handShown(); ++i) frames(1);
    ASSERT_TRUE(handShown());
    EXPECT_TRUE(instructionShown());
    EXPECT_EQ(instruction(), e.instruction);
    const eng::Vec2 want = tut().getPosition(e.position);
    EXPECT_NEAR(pointerAt().x, want.x, 1);
    EXPECT_NEAR(pointerAt().y, want.y, 1);
    EXPECT_EQ(tut().hand->localEulerAngles().y == 180, e.flipped);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(tappable(i), e.tappable[i]) << "basket " << i;
    EXPECT_EQ(shown(hud(hud_child::kBackButton)), e.back);
    EXPECT_EQ(shown(hud(hud_child::kUndoButton)), e.undo);
  }
}

TEST_F(TutorialFlow, ATapOnAnyOtherTargetAtAGatedStepChangesNothing) {
  boot();
  // Away from the closet, whatever the view: the screen's left edge, level with the middle.
  const char* kAway = "tap 8,960";
  const std::vector<std::pair<S, std::vector<std::string>>> wrongTaps = {
      {S::ClickFridge, {kAway}},
      {S::ClickStorage, {"tap @storage:1", "tap @basket:0", "tap @basket:1", kAway}},
      {S::ClickBasket, {"tap @basket:1", kAway}},
      {S::PlaceItem, {"tap @basket:1", "tap @basket:0"}},
      {S::ClickBackBtn, {"tap @basket:0", "tap @basket:1"}},
      {S::ClickStorage2, {"tap @storage:0", "tap @basket:0", "tap @basket:1", kAway}},
      {S::ClickBasket2, {"tap @basket:0", kAway}},
      {S::Placeitem2, {"tap @basket:0", "tap @basket:1"}},
      {S::ClickUndoBtn, {"tap @basket:0"}},
      {S::SwipeUndo, {"tap @basket:0", "tap @basket:1"}},
      {S::ClickBasket2Again, {"tap @basket:0"}},
      {S::placeItems2Again, {"tap @basket:0", "tap @basket:1"}},
  };
  for (const auto& [step, taps] : wrongTaps) {
    playTo(step);
    for (const std::string& tap : taps) {
      SCOPED_TRACE(std::string(tutorialStateName(step)) + ": " + tap);
      const std::string before = snapshot();
      ASSERT_TRUE(play(tap + "\nwait 1.5"));  // long enough for a camera move to show
      EXPECT_EQ(snapshot(), before);
    }
  }
}

TEST_F(TutorialFlow, ARefusedSwipeDuringTheGuidanceNeitherShakesNorHints) {
  boot();
  playTo(S::PlaceItem);
  // Deselected behind the gate's back: a swipe with no basket, as the undo button would leave.
  tut().currentBasket = nullptr;
  const eng::Vec3 turn = basket(0).node().localEulerAngles();
  ASSERT_TRUE(play("swipe @cell:0:0,0,0 @cell:0:2,0,1 0.3\nframes 2"));
  EXPECT_EQ(tut().placedItems, 0);
  EXPECT_FALSE(basket(0).node().child(0)->child(0)->activeSelf()) << "no hint arrow";
  EXPECT_FALSE(basket(1).node().child(0)->child(0)->activeSelf()) << "no hint arrow";
  EXPECT_EQ(basket(0).node().localEulerAngles(), turn) << "no shake";
}

TEST_F(TutorialFlow, StorageTapsShowNoInterstitialEvenWhenOneIsDue) {
  boot();
  playTo(S::ClickStorage);
  tut().timeSinceLastAd = 500;
  const size_t ads = adMark();
  ASSERT_TRUE(play("tap @storage:0\nwait 1.5"));
  EXPECT_EQ(tut().tutorialState, S::ClickBasket);
  EXPECT_TRUE(tut().detectingPlacement) << "the storage is focused";
  EXPECT_EQ(adsSince(ads), std::vector<std::string>{});
}

TEST_F(TutorialFlow, TheUndoStageTakesItemsBackAndTheNextItemEndsTheGuidance) {
  boot();
  playTo(S::ClickUndoBtn);
  EXPECT_TRUE(shown(hud(hud_child::kUndoButton)));
  EXPECT_FALSE(shown(hud(hud_child::kBackButton))) << "no way back during stage two";
  Basket& eggs = basket(1);
  ASSERT_EQ(tut().currentBasket.get(), &eggs);
  const int placed = tut().placedItems;
  ASSERT_EQ(placed, 4);

  // The undo button puts the basket down (through the gate) and asks for the undo swipe.
  ASSERT_TRUE(play("tap @hud:undo\nwait 0.6"));
  EXPECT_EQ(tut().tutorialState, S::SwipeUndo);
  EXPECT_TRUE(tut().isUndoActive);
  EXPECT_EQ(tut().currentBasket.get(), nullptr);
  EXPECT_FALSE(hud(hud_child::kBackButton).getComponent<eng::Button>()->interactable);
  EXPECT_TRUE(handShown());
  EXPECT_EQ(tut().hand->localEulerAngles().y, 180) << "the undo swipe keeps the mirrored hand";
  EXPECT_EQ(eng::Vec2(tut().swipeStart), tut().getPosition(9)) << "from the end of the swipe";
  EXPECT_EQ(eng::Vec2(tut().swipeEnd), tut().getPosition(8)) << "back to its start";

  // One swipe takes two items back; the first already asks for the basket again.
  ASSERT_TRUE(play("swipe @cell:1:1,0,0 @cell:1:0,0,0 0.3\nwait 0.6"));
  EXPECT_EQ(tut().tutorialState, S::ClickBasket2Again);
  EXPECT_EQ(tut().placedItems, placed - 2);
  EXPECT_EQ(eggs.itemCount, 2 + 2);
  EXPECT_TRUE(handShown());
  EXPECT_EQ(tut().hand->localEulerAngles().y, 0) << "the tap guide on the basket turns it back";

  // Picking the basket again leaves undo mode.
  ASSERT_TRUE(play("tap @basket:1\nwait 0.6"));
  EXPECT_EQ(tut().tutorialState, S::placeItems2Again);
  EXPECT_FALSE(tut().isUndoActive);
  EXPECT_EQ(tut().currentBasket.get(), &eggs);
  EXPECT_FALSE(tut().itemScroller->horizontal);

  // The first item of the last step ends the guidance.
  ASSERT_TRUE(play("swipe @cell:1:0,0,0 @cell:1:0,0,0 0.1\nwait 0.5"));
  EXPECT_EQ(tut().tutorialState, S::TutorialOver);
  EXPECT_EQ(tut().allowedStorage, -1);
  EXPECT_FALSE(handShown());
  EXPECT_FALSE(instructionShown());
  EXPECT_TRUE(tappable(0));
  EXPECT_TRUE(tappable(1));
  EXPECT_TRUE(tut().itemScroller->horizontal);
  EXPECT_TRUE(shown(hud(hud_child::kBackButton)));
  EXPECT_FALSE(tut().isLevelOver);

  // From here it is an ordinary level: back to the closet, the drawer again, its basket.
  ASSERT_TRUE(play("tap @hud:back\nwait 1.5\ntap @storage:0\nwait 1.5"));
  EXPECT_TRUE(tut().detectingPlacement);
  EXPECT_TRUE(shown(hud(hud_child::kBackButton)));
  EXPECT_TRUE(shown(hud(hud_child::kUndoButton))) << "the drawer holds the player's items";
  ASSERT_TRUE(play("tap @basket:0\nwait 0.5"));
  EXPECT_EQ(tut().currentBasket.get(), &basket(0));
}

TEST_F(TutorialFlow, EveryItemPlacedBeforeTheLastStepLeavesTheLevelOpenUntilTheGuidanceEnds) {
  boot();
  playTo(S::PlaceItem);
  const char* kFourItems =
      "swipe @cell:%d:0,0,0 @cell:%d:2,0,0 0.4\n"
      "swipe @cell:%d:0,0,1 @cell:%d:0,0,1 0.1\nwait 2.5";
  char lines[160];
  std::snprintf(lines, sizeof lines, kFourItems, 0, 0, 0, 0);
  ASSERT_TRUE(play(lines));
  ASSERT_EQ(tut().tutorialState, S::ClickBackBtn);
  ASSERT_TRUE(play("tap @hud:back\nwait 1.5\ntap @storage:1\nwait 1.5\ntap @basket:1\nwait 0.5"));
  ASSERT_EQ(tut().tutorialState, S::Placeitem2);
  std::snprintf(lines, sizeof lines, kFourItems, 1, 1, 1, 1);
  ASSERT_TRUE(play(lines));
  ASSERT_EQ(tut().placedItems, tut().totalItems) << "every item of the closet is in";
  EXPECT_FALSE(tut().isLevelOver);
  EXPECT_EQ(tut().tutorialState, S::ClickUndoBtn);
  ASSERT_TRUE(play("tap @hud:undo\nwait 0.6\nswipe @cell:1:0,0,1 @cell:1:0,0,1 0.1\nwait 0.6"));
  ASSERT_EQ(tut().tutorialState, S::ClickBasket2Again);
  ASSERT_TRUE(play("tap @basket:1\nwait 0.6"));
  EXPECT_FALSE(tut().isLevelOver);
  // The egg back in: the guidance ends, and the level with it, "TutorialDone" stored.
  ASSERT_TRUE(play("swipe @cell:1:0,0,1 @cell:1:0,0,1 0.1\nwait 0.2"));
  EXPECT_EQ(tut().tutorialState, S::TutorialOver);
  EXPECT_EQ(tut().placedItems, tut().totalItems);
  EXPECT_TRUE(tut().isLevelOver);
  EXPECT_TRUE(GlobalValues::TutorialDone());
}

TEST_F(TutorialFlow, TheNextButtonEndsTheLevelAndNoLaterStepBringsTheGuidanceBack) {
  boot();
  playTo(S::Placeitem2);
  // Enough eggs for the next button; the undo step's sequence is still waiting.
  ASSERT_TRUE(
      play("swipe @cell:1:0,0,0 @cell:1:2,0,0 0.4\nswipe @cell:1:0,0,1 @cell:1:0,0,1 0.1\n"
           "wait 0.5"));
  ASSERT_TRUE(shown(hud(hud_child::kNextButton)));
  ASSERT_EQ(tut().tutorialState, S::Placeitem2);
  ASSERT_TRUE(instructionShown());
  ASSERT_TRUE(play("tap @hud:next\nframes 2"));
  EXPECT_EQ(tut().tutorialState, S::TutorialOver);
  EXPECT_FALSE(handShown());
  EXPECT_TRUE(instructionShown()) << "only the hand goes";
  EXPECT_TRUE(tut().isLevelOver);
  EXPECT_TRUE(GlobalValues::TutorialDone()) << "the level end stores it";
  // The undo step's sequence wakes during the level end and leaves it alone.
  ASSERT_TRUE(play("wait 2"));
  EXPECT_EQ(tut().tutorialState, S::TutorialOver);
  EXPECT_FALSE(handShown());
  EXPECT_FALSE(shown(hud(hud_child::kUndoButton)));
}

TEST_F(TutorialFlow, TheSkipByAdStoresTheTutorialOnlyWhenTheAdPays) {
  struct Case {
    const char* ads;
    const char* outcome;  ///< how the ad ends; none when no ad is shown
    bool skipped;
  } cases[] = {{"all", "reward", true}, {"all", "decline", false}, {"none", nullptr, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.ads) + " " + (c.outcome ? c.outcome : "no ad"));
    session_.reset();
    eng::Prefs::open(data_.path());  // a fresh install again
    eng::Prefs::SetInt(PrefKeys::TutorialDone.name, 0);
    eng::Prefs::SetInt(PrefKeys::CurrentCloset.name, 0);
    eng::Prefs::close();
    boot(c.ads);
    playTo(S::ClickBackBtn);
    ASSERT_TRUE(shown(hud(hud_child::kSkipButton)));
    const std::string before = snapshot();
    ASSERT_TRUE(play(std::string(c.outcome ? std::string("ad ") + c.outcome + "\n" : "") +
                     "tap @hud:skip\nframes 1"));
    EXPECT_EQ(GlobalValues::TutorialDone(), c.skipped);
    EXPECT_EQ(tut().isLevelOver, c.skipped);
    if (!c.skipped) {
      EXPECT_EQ(snapshot(), before) << "the tutorial goes on where it was";
    }
    if (!c.outcome) {
      EXPECT_EQ(Toast::instance->message, "Ad not Available !");
    }
    ASSERT_TRUE(play("wait 0.5"));
    EXPECT_EQ(session_->engine().scene().index(), c.skipped ? 2 : 1);
    EXPECT_EQ(GlobalValues::CurrentCloset(), c.skipped ? 1 : 0);
  }
}

TEST_F(TutorialFlow, ARestartHalfWayStartsTheTutorialAgainWithNothingStored) {
  boot();
  playTo(S::ClickBasket2);
  session_.reset();  // the app is closed mid-tutorial
  eng::Prefs::open(data_.path());
  EXPECT_FALSE(eng::Prefs::HasKey(PrefKeys::TutorialDone.name));
  EXPECT_FALSE(eng::Prefs::HasKey(PrefKeys::StarsEarned.forCloset(0)));
  EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::CurrentCloset.name), 0);
  eng::Prefs::close();

  boot();
  EXPECT_EQ(tut().tutorialState, S::ClickFridge);
  EXPECT_EQ(tut().allowedStorage, 0);
  EXPECT_FALSE(tut().isClosetOpen);
  EXPECT_EQ(tut().placedItems, 0);
  playTo(S::ClickBasket);  // and it plays through again
}

TEST_F(TutorialFlow, ATapGuideStoppedInItsWaitLeavesTheHandHidden) {
  boot();
  // The closet opened: the storage's tap guide waits 1.5 s. The next step stops it at 1 s.
  ASSERT_TRUE(play("tap @closet\nwait 1"));
  ASSERT_EQ(tut().tutorialState, S::ClickStorage);
  EXPECT_FALSE(handShown());
  tut().StopPrevCoroutine();
  ASSERT_TRUE(play("wait 1"));
  EXPECT_FALSE(handShown());
  EXPECT_FALSE(instructionShown());
}

TEST_F(TutorialFlow, TheTapGuidePulsesOnItsPointAndTheSwipeGuideLapsFromStartToEnd) {
  boot();
  ASSERT_TRUE(play("tap @closet"));
  for (int i = 0; i < 100 && !handShown(); ++i) frames(1);  // after 1.5 s
  ASSERT_TRUE(handShown());
  const eng::Vec2 at = pointerAt();
  // The hand pulses between 1 and 0.75, 0.75 s each way; the ripple grows from 0.1 to 1 in
  // 1.5 s, starting 0.5 s after the hand showed, over and over.
  float smallest = 1, largest = 0, rippleLargest = 0;
  for (int i = 0; i < 180; ++i) {
    frames(1);
    smallest = std::min(smallest, tut().hand->localScale().x);
    largest = std::max(largest, tut().hand->localScale().x);
    rippleLargest = std::max(rippleLargest, tut().tutorialCircle->localScale().x);
    ASSERT_EQ(pointerAt(), at) << "a tap guide stays on its point";
  }
  EXPECT_NEAR(smallest, 0.75f, 0.01f);
  EXPECT_NEAR(largest, 1.0f, 0.01f);
  EXPECT_NEAR(rippleLargest, 1.0f, 0.02f);

  // A lap: 0.5 s pause, the press at the start (0.5 s), the drag to the end (0.75 s), again.
  playTo(S::ClickBasket);
  ASSERT_TRUE(play("tap @basket:0"));
  for (int i = 0; i < 40 && !handShown(); ++i) frames(1);  // the guide's frame and the pause
  ASSERT_TRUE(handShown());
  const eng::Vec2 start = tut().getPosition(3), end = tut().getPosition(4);
  ASSERT_GT(end.x - start.x, 100) << "left to right across the drawer";
  const auto atStart = [&] { return glm::length(pointerAt() - start) < 0.01f; };
  EXPECT_TRUE(atStart());
  frames(20);
  EXPECT_TRUE(atStart()) << "pressing";
  EXPECT_NEAR(tut().hand->localScale().x, 0.75f, 0.01f);
  frames(60);
  EXPECT_NEAR(pointerAt().x, end.x, 1) << "dragged, and resting before the next lap";
  EXPECT_NEAR(pointerAt().y, end.y, 1);
  frames(40);
  EXPECT_TRUE(atStart()) << "the next lap starts over";
}
