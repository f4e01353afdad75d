// The HUD half of Animations: progress, stars and the skip / next choice; button slides.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "feedback/animations.h"
#include "tests/feedback_fixture.h"

namespace {

// Frames run at 60 a second, so a slide takes 18 of them; the number is even, which lets a test
// stop exactly halfway, after 9.
constexpr int kSlideFrames = 18;  // 0.3 s

// Stars lit and stars earned are kept apart because they can differ: going from 0.3 straight to
// 0.7 earns 2, yet star 1 stays dark.
struct ProgressCase {
  const char* what;
  std::vector<float> amounts;  // one AnimateProgressBar call each, a second apart
  std::vector<bool> stars;     // active after the last call
  int starsEarned;
  bool skip, next;
};

// The amounts sit on the edges of the rules: 0.45 itself counts for the first star, and 0.99 still
// falls short of the third. A call lights the star for the band its own amount falls in and
// doesn't make up for bands that were jumped over. So 0.5 followed by 1.0 lights stars 1 and 3,
// and since no call landed in the second star's band, the skip button is still the one showing.
// Going back also counts: at 0.6 the second star goes dark and skip replaces next.
const ProgressCase kProgressCases[] = {
    {"one item in 25 shows no skip button", {0.04f}, {0, 0, 0}, 0, false, false},
    {"one item in 10 shows the skip button", {0.1f}, {0, 0, 0}, 0, true, false},
    {"9 items in 20 earn the first star", {0.45f}, {1, 0, 0}, 1, true, false},
    {"just under 0.45 earns none", {0.4499f}, {0, 0, 0}, 0, true, false},
    {"0.99 earns two stars and shows next", {0.3f, 0.5f, 0.7f, 0.99f}, {1, 1, 0}, 2, false, true},
    {"1.0 earns the third; the buttons stay", {0.5f, 0.7f, 1.0f}, {1, 1, 1}, 3, false, true},
    {"0.3 to 0.7 in one call shows star 2 only", {0.3f, 0.7f}, {0, 1, 0}, 2, false, true},
    {"a level of two items: stars 1 and 3", {0.5f, 1.0f}, {1, 0, 1}, 3, true, false},
    {"an undo from 0.7 to 0.6", {0.5f, 0.7f, 0.6f}, {1, 0, 0}, 1, true, false},
};

// Each case gets a new fixture, because stars and button flags carry over from one call to the
// next. The 60 frames after each call outlast the 0.3 s slides, so positions can be compared with
// their end values: x 15 for a button on show, 167 for a hidden one.
TEST(AnimationsHud, ProgressGivesStarsAndTheSkipOrNextButton) {
  for (const ProgressCase& c : kProgressCases) {
    FeedbackFixture f;
    FeedbackFixture::Hud hud = f.hud();
    f.frames(60);  // the bar is in
    for (float amount : c.amounts) {
      f.animations->AnimateProgressBar(amount);
      f.frames(60);
    }
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(hud.stars[i]->activeSelf(), c.stars[i]) << c.what << ", star " << i + 1;
    EXPECT_EQ(f.animations->starsEarned, c.starsEarned) << c.what;
    EXPECT_EQ(f.animations->isSkipBtnActive, c.skip) << c.what;
    EXPECT_EQ(f.animations->isNextBtnActive, c.next) << c.what;
    EXPECT_FLOAT_EQ(hud.skip->anchoredPosition.x, c.skip ? 15 : 167) << c.what;
    EXPECT_FLOAT_EQ(hud.next->anchoredPosition.x, c.next ? 15 : 167) << c.what;
    // The slides move x alone; a changed y would mean a slide had overwritten the whole anchored
    // position.
    EXPECT_FLOAT_EQ(hud.skip->anchoredPosition.y, 40) << c.what;
    EXPECT_FLOAT_EQ(hud.fill->fillAmount(), c.amounts.back()) << c.what;
  }
}

// The pop has two legs of 0.3 s: up to one and a half times the size, then back to 1. The first
// check therefore has to land on frame 18, where the legs meet.
TEST(AnimationsHud, AnEarnedStarPopsAndSettles) {
  FeedbackFixture f;
  FeedbackFixture::Hud hud = f.hud();
  f.animations->AnimateProgressBar(0.5f);
  f.frames(kSlideFrames);
  EXPECT_NEAR(hud.stars[0]->localScale().x, 1.5f, 1e-4);
  f.frames(kSlideFrames);
  EXPECT_NEAR(hud.stars[0]->localScale().x, 1.0f, 1e-4);
}

// The bar waits 1.2 s at x -50 and then takes 0.3 s to reach 15. Frame 72 is the end of the wait
// and frame 90 the end of the slide; a shorter delay would already show movement at the first
// check.
TEST(AnimationsHud, ShowProgressBarFindsItsPartsAndSlidesInLate) {
  FeedbackFixture f;
  FeedbackFixture::Hud hud = f.hud();
  EXPECT_EQ(f.animations->progressFillImage.get(), hud.fill);
  EXPECT_EQ(f.animations->nextBtn.get(), hud.next);
  EXPECT_EQ(f.animations->skipBtn.get(), hud.skip);
  ASSERT_EQ(f.animations->progressStars.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(f.animations->progressStars[i].get(), hud.stars[i]);
  auto* bar = hud.bar->getComponent<eng::RectTransform>();
  f.frames(72);  // 1.2 s: still waiting
  EXPECT_FLOAT_EQ(bar->anchoredPosition.x, -50);
  f.frames(kSlideFrames);
  EXPECT_FLOAT_EQ(bar->anchoredPosition.x, 15);
  f.animations->HideProgressBar();
  f.frames(kSlideFrames);
  EXPECT_FLOAT_EQ(bar->anchoredPosition.x, -50);
  EXPECT_FLOAT_EQ(bar->anchoredPosition.y, 40);
}

// Each row is checked at the middle and at the end, since a wrong easing still arrives at the
// right place. Showing back, for example, runs from 185 to 15: ease-out quadratic gives 1 - 0.5² =
// 0.75, so x is 57.5 at 0.15 s. Hiding it uses the default, 1 - 2^-5 = 0.96875, which gives
// 179.6875.
TEST(AnimationsHud, ButtonsSlideWithTheirEasingAndClickability) {
  // Halfway (0.15 s): ease-out quadratic covers 0.75 of the way, the default ease-out
  // exponential 0.96875.
  struct Case {
    const char* what;
    std::function<void(Animations&)> act;
    // A pointer to member, because the table is built before any fixture exists; each pass of the
    // loop applies it to its own Hud.
    eng::RectTransform* FeedbackFixture::Hud::*element;
    float from, to, halfway;
    int clickable;  // -1: not a clickability change
  } cases[] = {
      {"show back", [](Animations& a) { a.showBackBtn(nullptr); }, &FeedbackFixture::Hud::back, 185,
       15, 185 - 170 * 0.75f, 1},
      {"hide back", [](Animations& a) { a.hideBackBtn(); }, &FeedbackFixture::Hud::back, 15, 185,
       15 + 170 * 0.96875f, 0},
      {"show undo", [](Animations& a) { a.showUndoBtn(nullptr); }, &FeedbackFixture::Hud::undo, 185,
       15, 185 - 170 * 0.75f, 1},
      {"hide undo", [](Animations& a) { a.hideUndoBtn(); }, &FeedbackFixture::Hud::undo, 15, 185,
       15 + 170 * 0.96875f, 0},
      {"show skip", [](Animations& a) { a.ShowSkipBtn(); }, &FeedbackFixture::Hud::skip, 167, 15,
       167 - 152 * 0.96875f, -1},
      {"hide skip", [](Animations& a) { a.HideSkipBtn(); }, &FeedbackFixture::Hud::skip, 15, 167,
       15 + 152 * 0.96875f, -1},
      {"show next", [](Animations& a) { a.ShowNextBtn(); }, &FeedbackFixture::Hud::next, 167, 15,
       167 - 152 * 0.96875f, -1},
      {"hide next", [](Animations& a) { a.HideNextBtn(); }, &FeedbackFixture::Hud::next, 15, 167,
       15 + 152 * 0.96875f, -1},
  };
  for (const Case& c : cases) {
    FeedbackFixture f;
    FeedbackFixture::Hud hud = f.hud(false);
    eng::RectTransform* e = hud.*c.element;
    // Placed by hand so that the slide covers the full distance the halfway value was worked out
    // from.
    e->anchoredPosition.x = c.from;
    c.act(*f.animations);
    if (c.clickable >= 0) {
      // Read before any frame runs: clickability has to change in the call itself, not when the
      // slide ends.
      EXPECT_EQ(e->node().getComponent<eng::Button>()->interactable, c.clickable == 1) << c.what;
    }
    f.frames(kSlideFrames / 2);
    EXPECT_NEAR(e->anchoredPosition.x, c.halfway, 0.01) << c.what;
    f.frames(kSlideFrames / 2);
    EXPECT_FLOAT_EQ(e->anchoredPosition.x, c.to) << c.what;
    EXPECT_FLOAT_EQ(e->anchoredPosition.y, 40) << c.what;
  }
}

// The two calls check different axes on purpose, so that a scale applied to x alone would fail.
TEST(AnimationsHud, UndoButtonScalesForUndoMode) {
  FeedbackFixture f;
  FeedbackFixture::Hud hud = f.hud(false);
  f.animations->ScaleUndoButton(1.15f);
  f.frames(12);  // 0.2 s
  EXPECT_NEAR(hud.undo->node().localScale().x, 1.15f, 1e-5);
  EXPECT_NEAR(hud.undo->node().localScale().z, 1.15f, 1e-5);
  f.animations->ScaleUndoButton(1);
  f.frames(12);
  EXPECT_NEAR(hud.undo->node().localScale().y, 1.0f, 1e-5);
}

// A renamed or unregistered operation would still compile and break only when looked up, so the
// names are pinned here.
TEST(AnimationsHud, SlidesAreBoundByName) {
  // Content and the level-complete screen call these by name.
  const eng::TypeInfo& type = Animations::Type();
  for (const char* op :
       {"hideBackBtn", "hideUndoBtn", "ScaleUndoButton", "ShowSkipBtn", "HideSkipBtn",
        "ShowNextBtn", "HideNextBtn", "HideProgressBar", "AnimateProgressBar", "BackBtnPosition",
        "UndoBtnPosition", "updateSkipButtonPosition", "NextBtnPosition", "ProgressBarPosition"})
    EXPECT_NE(type.operation(op), nullptr) << op;
  FeedbackFixture f;
  FeedbackFixture::Hud hud = f.hud();
  // The argument is an int while direct calls pass a float, so the call must convert it. No frame
  // runs afterwards: the star count and the lit star are set within the call.
  f.animations->callOperation("AnimateProgressBar", 1);  // a whole number from content
  EXPECT_EQ(f.animations->starsEarned, 3);
  EXPECT_TRUE(hud.stars[2]->activeSelf());
}

}  // namespace
