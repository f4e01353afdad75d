// The hand guides of the tutorial. A tap guide puts the hand on one point, where it pulses
// (1 to 0.75 and back, 0.75 s a way) over a ripple that grows from 0.1 to 1 every 1.5 s. A swipe
// guide loops laps of 1.75 s: a 0.5 s pause, a 0.5 s press at the start point (the hand shrinks
// to 0.75 in 0.25 s while the ripple grows), a 0.75 s drag to the end point. Points are taken
// from the anchors when a tap guide shows and at the start of every lap, so a target that moves
// is followed only then. The pointer root (the hand's parent, with the ripple) lives in screen
// space: its world position is its screen point, at depth 0.
//
// Stopping a guide's sequence leaves the tweens it started running; the next guide stops those
// it must (a tap guide the hand's, the ripple's and the root's, a swipe guide the hand's and the
// ripple's). A swipe loop has no handle: it ends at the first lap that finds the step is no
// longer one of the four swipe steps.

#include "engine/camera.h"
#include "engine/easing.h"
#include "engine/node.h"
#include "engine/tweener.h"
#include "engine/ui/text.h"
#include "feedback/hand_pointer_motion.h"
#include "tutorial/tutorial.h"

namespace {

using namespace hand_motion;
constexpr float kPressRippleSeconds = 0.5f;
/// Anchors on the HUD's buttons point this many pixels to their left.
constexpr float kButtonAnchorShift = 100;

bool isSwipeStep(TutorialState state) {
  return state == TutorialState::PlaceItem || state == TutorialState::Placeitem2 ||
         state == TutorialState::SwipeUndo || state == TutorialState::placeItems2Again;
}

}  // namespace

eng::Node* Tutorial::pointerRoot() const {
  const eng::Node* h = hand.get();
  return h ? h->parent() : nullptr;
}

void Tutorial::showGuide(bool shown) {
  if (eng::Node* root = pointerRoot()) root->setActive(shown);
  if (eng::Text* text = instructionText.get()) text->node().setActive(shown);
}

eng::Vec2 Tutorial::getPosition(int index) {
  const eng::Node* anchor = nullptr;
  if (index == 2 || index == 7) {
    // The basket of the stage, wherever the bar has put it.
    const eng::Node* panel = contentPanel.get();
    const eng::Node* cell = panel ? panel->child(index == 2 ? 0 : 1) : nullptr;
    anchor = cell ? cell->child(0) : nullptr;
  } else if (index >= 0 && index < static_cast<int>(positions.size())) {
    anchor = positions[static_cast<size_t>(index)].get();
  }
  if (!anchor) return eng::Vec2(0);
  if (index == 5 || index == 10)
    return {anchor->position().x - kButtonAnchorShift, anchor->position().y};
  const eng::Camera* cam = mainCamera.get();
  if (!cam) return eng::Vec2(0);
  const eng::Vec3 s = cam->worldToScreenPoint(anchor->position());
  return {s.x, s.y};
}

void Tutorial::StopPrevCoroutine() {
  if (!runningGuide) return;
  stopSequence(runningGuide);
  runningGuide = {};
}

eng::Sequence Tutorial::TapAnimation(int posIndex, float delay, bool flip) {
  showGuide(false);
  co_await eng::waitSeconds(delay);
  for (eng::Node* n : {hand.get(), tutorialCircle.get(), pointerRoot()})
    if (n) eng::Tweener::stop(*n);
  co_await eng::nextFrame();
  eng::Node* h = hand.get();
  eng::Node* circle = tutorialCircle.get();
  eng::Node* root = pointerRoot();
  if (!h || !circle || !root) co_return;
  root->setPosition({getPosition(posIndex), 0});
  h->setLocalEulerAngles({0, flip ? 180.0f : 0.0f, 0});
  h->setLocalScale(eng::Vec3(1));
  circle->setLocalScale(eng::Vec3(kRippleStart));
  showGuide(true);
  eng::Tweener::scale(*h, eng::Vec3(kPulseScale), kPulseSeconds)
      .ease(eng::Ease::InOutSine)
      .loop(eng::Loop::PingPong);
  co_await eng::waitSeconds(_05fDelay);
  if (eng::Node* ripple = tutorialCircle.get())
    eng::Tweener::scale(*ripple, eng::Vec3(1), kRippleSeconds)
        .ease(eng::Ease::InOutSine)
        .loop(eng::Loop::Restart);
}

eng::Sequence Tutorial::SwipeAnimation(int startPosIndex, int endPosIndex) {
  showGuide(false);
  for (eng::Node* n : {hand.get(), tutorialCircle.get()})
    if (n) eng::Tweener::stop(*n);
  co_await eng::nextFrame();
  swipeStartIndex = startPosIndex;
  swipeEndIndex = endPosIndex;
  startSequence(startSwipeAnimation(), "startSwipeAnimation");
}

eng::Sequence Tutorial::startSwipeAnimation() {
  co_await eng::waitSeconds(_05fDelay);
  if (!isSwipeStep(tutorialState)) co_return;
  eng::Node* h = hand.get();
  eng::Node* circle = tutorialCircle.get();
  eng::Node* root = pointerRoot();
  if (!h || !circle || !root) co_return;
  swipeStart = {getPosition(swipeStartIndex), 0};
  swipeEnd = {getPosition(swipeEndIndex), 0};
  root->setPosition(swipeStart);
  // The hand keeps the turn the last tap guide gave it.
  h->setLocalScale(eng::Vec3(1));
  circle->setLocalScale(eng::Vec3(kRippleStart));
  showGuide(true);
  eng::Tweener::scale(*h, eng::Vec3(kPulseScale), kPressSeconds).ease(eng::Ease::InOutSine);
  eng::Tweener::scale(*circle, eng::Vec3(1), kPressRippleSeconds)
      .ease(eng::Ease::InOutSine)
      .onComplete(*this, [this] { SwipeMoveTo(swipeEnd); });
}

void Tutorial::SwipeMoveTo(eng::Vec3 endPos) {
  eng::Node* root = pointerRoot();
  if (!root) return;
  eng::Tweener::move(*root, endPos, kDragSeconds)
      .ease(eng::Ease::InOutSine)
      .onComplete(*this, [this] { startSequence(startSwipeAnimation(), "startSwipeAnimation"); });
}
