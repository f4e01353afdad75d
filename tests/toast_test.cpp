/*
 * Checks the toast's life cycle by stepping frames and reading the canvas group's alpha: it fades
 * in, holds for the requested seconds, then fades out. Toast::Show is static and reaches the
 * scene's toast through Toast::instance, so a scene must have run a frame before its toast is
 * used. Frame counts stand for time at 60 frames a second. Further cases cover a second toast
 * replacing the first, a paused game and a missing toast.
 */
#include "feedback/toast.h"

#include <gtest/gtest.h>

#include "engine/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/log_capture.h"
#include "tests/ui_fixture.h"

namespace {

constexpr int kFadeFrames = 20;  // 0.05 a frame

/// A full-screen toast over a button, as the last child but one of the canvas.
struct ToastScene : UiFixture {
  // These initialisers run in declaration order and build on each other. The button comes after
  // the toast, so the toast is not the last sibling until it moves itself there.
  eng::Node* canvasNode = &canvas("Canvas")->node();
  eng::Node* toastNode = image("Toast", canvasNode, {540, 960}, {1080, 1920});
  eng::Text* text = image("Label", toastNode, {540, 960}, {800, 100})->addComponent<eng::Text>();
  eng::CanvasGroup* group = toastNode->addComponent<eng::CanvasGroup>();
  Toast* toast = toastNode->addComponent<Toast>();
  eng::Button* under = button("Play", canvasNode, {540, 960});

  ToastScene() {
    eventSystem();
    frames(1);  // started
  }
  /// Frames until the toast is fully visible, at most `limit` (-1: not within it).
  int framesToFullyVisible(int limit = 100) {
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (group->alpha >= 1) return i;
    }
    return -1;
  }
};

TEST(Toast, StartsHiddenAboveItsSiblingsAndLetsTouchesThrough) {
  ToastScene f;
  EXPECT_EQ(Toast::instance.get(), f.toast);
  EXPECT_FLOAT_EQ(f.group->alpha, 0);
  EXPECT_EQ(f.toastNode->siblingIndex(), f.canvasNode->childCount() - 1);
  Toast::Show("Ad not Available !", 2);
  // 30 frames is past the 20 of the fade, so the tap lands while the toast is fully visible.
  f.frames(30);
  f.tap({540, 960});
  EXPECT_EQ(UiFixture::clicks(f.under), 1);
}

TEST(Toast, FadesInHoldsAndFadesOut) {
  ToastScene f;
  Toast::Show("Ad not Available !", 2);
  EXPECT_EQ(f.text->text, "Ad not Available !");
  const int in = f.framesToFullyVisible();
  EXPECT_GE(in, kFadeFrames - 1);
  EXPECT_LE(in, kFadeFrames + 1);
  // One frame short of the 120 that make up 2 s, so alpha must still be 1.
  f.frames(119);  // 2 s hold
  EXPECT_FLOAT_EQ(f.group->alpha, 1);
  f.frames(kFadeFrames + 2);
  EXPECT_FLOAT_EQ(f.group->alpha, 0);
}

TEST(Toast, ASecondToastWhileHoldingRestartsWithItsOwnTextAndTime) {
  ToastScene f;
  Toast::Show("first", 2);
  f.frames(60);  // holding
  Toast::Show("second", 3);
  EXPECT_EQ(f.text->text, "second");
  EXPECT_LT(f.group->alpha, 0.1f);
  const int in = f.framesToFullyVisible();
  EXPECT_LE(in, kFadeFrames + 1);
  // The first toast would have begun fading about 140 frames after it was shown; this runs to
  // about frame 259, so a surviving first timer would show up as a lower alpha.
  f.frames(179);  // the full 3 s of the second
  EXPECT_FLOAT_EQ(f.group->alpha, 1);
  EXPECT_EQ(f.text->text, "second");
}

TEST(Toast, RunsInRealTimeWhileTheGameIsPaused) {
  ToastScene f;
  eng::Time::setTimeScale(0);
  Toast::Show("paused", 1);
  EXPECT_LE(f.framesToFullyVisible(), kFadeFrames + 1);
  f.frames(60 + kFadeFrames + 2);
  EXPECT_FLOAT_EQ(f.group->alpha, 0);
  // The time scale is global, so it is put back for the tests that follow.
  eng::Time::setTimeScale(1);
}

TEST(Toast, AToastRightAfterTheLastFadeStepIsNotFoughtByTheOldOne) {
  ToastScene f;
  Toast::Show("first", 1);
  f.framesToFullyVisible();
  while (f.group->alpha > 0) f.frames(1);  // the old fade's last wait is still running
  Toast::Show("second", 2);
  EXPECT_LE(f.framesToFullyVisible(kFadeFrames + 1), kFadeFrames + 1);
  // Well inside the 2 s hold; a leftover fade still lowering alpha would show here.
  f.frames(60);
  EXPECT_FLOAT_EQ(f.group->alpha, 1);
}

TEST(Toast, ShowWithoutAToastOnlyLogs) {
  EngineFixture f;
  Toast::instance = nullptr;
  LogCapture log;
  Toast::Show("nobody hears this", 2);
  EXPECT_EQ(log.of(eng::LogLevel::Dev),
            std::vector<std::string>{"There is no toast object in the scene."});
}

}  // namespace
