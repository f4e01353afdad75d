#include "game/hint_guide.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/easing.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/tweener.h"
#include "engine/ui/canvas.h"
#include "feedback/hand_pointer_motion.h"

namespace {

// The tutorial's hand motion; the whole drag of a swipe is shared out over its legs, each at
// least kLegSeconds.
using namespace hand_motion;
constexpr double kTapSeconds = 1.5;
constexpr double kPressWait = 0.5;
constexpr float kLegSeconds = 0.25f;
constexpr double kBetweenSteps = 0.25;
/// A tap's target that moves further than this in a frame has its pose checked again.
constexpr float kMovedPixels = 0.5f;
/// The longest the hand waits, after a touch that carries it on, for the game to settle (a
/// camera move takes 1.2 s); the steps left show then, however the game is.
constexpr double kMostSettleSeconds = 3;
/// Frames after the touch lifts before the game is asked whether it has settled: a button's
/// click comes as the finger lifts, and the camera starts to move from there.
constexpr int kFramesToTakeATouch = 2;

}  // namespace

const eng::TypeInfo& HintGuide::Type() {
  static const eng::TypeInfo type = eng::describe<HintGuide>("HintGuide")
                                        .field("pointer", &HintGuide::pointer)
                                        .field("hand", &HintGuide::hand)
                                        .field("ripple", &HintGuide::ripple);
  return type;
}

void HintGuide::Show(std::vector<Step> steps, Onward onward) {
  Hide();
  if (steps.empty()) return;
  steps_ = std::move(steps);
  onward_ = std::move(onward);
  shownFrame_ = eng::Time::frameCount();
  startSequence(playSteps(), "playSteps");
}

void HintGuide::Hide() {
  stopSequence("playSteps");
  stopSequence("goOn");
  stopTweens();
  steps_.clear();
  onward_ = {};
  goingOn_ = false;
  pointsAt_.clear();
  if (eng::Node* p = pointer.get()) p->setActive(false);
}

bool HintGuide::shown() const { return !pointsAt_.empty(); }

eng::Vec2 HintGuide::screenPoint() const {
  const eng::Node* p = pointer.get();
  return p ? eng::Vec2(p->position()) : eng::Vec2(0);
}

eng::Rect HintGuide::handRect() const {
  const eng::Node* h = hand.get();
  const auto* rect = h ? h->getComponent<eng::RectTransform>() : nullptr;
  return rect ? eng::screenRect(*rect) : eng::Rect{};
}

hand_pose::Picture HintGuide::picture() const {
  const eng::Node* h = hand.get();
  const auto* rect = h ? h->getComponent<eng::RectTransform>() : nullptr;
  const eng::Canvas* canvas = h ? eng::Canvas::rootOf(*h) : nullptr;
  if (!rect || !canvas) return {};
  const eng::Node* r = ripple.get();
  const auto* ring = r ? r->getComponent<eng::RectTransform>() : nullptr;
  return {rect->sizeDelta * canvas->scaleFactor(), rect->pivot,
          ring ? ring->sizeDelta.x * canvas->scaleFactor() : 0};
}

eng::Rect HintGuide::ringRect() const {
  hand_pose::Pose atTheFingertip = pose_;
  atTheFingertip.offset = eng::Vec2(0);
  return hand_pose::ringRect(picture(), atTheFingertip, screenPoint());
}

void HintGuide::takePose(const Step& step, const std::vector<eng::Vec2>& path) {
  const std::vector<eng::Rect> controls =
      step.keepClear ? step.keepClear() : std::vector<eng::Rect>{};
  const std::optional<eng::Rect> area = step.area ? step.area() : std::nullopt;
  const eng::Rect screen{eng::Vec2(0), eng::Engine::current().screenSize()};
  pose_ = hand_pose::choose(picture(), path, area, controls, screen);
  if (eng::Node* p = pointer.get()) p->setLocalScale(eng::Vec3(pose_.scale));
  if (eng::Node* h = hand.get()) h->setLocalRotation(hand_pose::rotation(pose_));
}

void HintGuide::update() {
  const eng::PointerState& touch = eng::Input::pointer();
  if ((!shown() && !goingOn_) || !touch.wentDown || eng::Time::frameCount() == shownFrame_) return;
  const Step* first = steps_.empty() || goingOn_ ? nullptr : &steps_.front();
  const std::optional<eng::Rect> target =
      first && first->touchedIn && onward_.steps ? first->touchedIn() : std::nullopt;
  if (!target || !target->contains(touch.position)) {
    Hide();
    return;
  }
  stopSequence("playSteps");
  stopTweens();
  pointsAt_.clear();
  if (eng::Node* p = pointer.get()) p->setActive(false);
  goingOn_ = true;
  startSequence(goOn(), "goOn");
}

eng::Sequence HintGuide::goOn() {
  while (eng::Input::pointer().held) co_await eng::nextFrame();
  for (int i = 0; i < kFramesToTakeATouch; ++i) co_await eng::nextFrame();
  for (double waited = 0; waited < kMostSettleSeconds && !(onward_.settled && onward_.settled());
       waited += eng::Time::deltaTime())
    co_await eng::nextFrame();
  goingOn_ = false;
  steps_ = onward_.steps();
  shownFrame_ = eng::Time::frameCount();
  if (steps_.empty()) {
    onward_ = {};
    co_return;
  }
  startSequence(playSteps(), "playSteps");
}

void HintGuide::stopTweens() {
  for (const auto& n : {hand, ripple, pointer})
    if (eng::Node* node = n.get()) eng::Tweener::stop(*node);
}

eng::Sequence HintGuide::playSteps() {
  for (;;) {
    // A copy: a step may outlive a Show that replaces the list.
    const std::vector<Step> steps = steps_;
    for (const Step& step : steps) {
      std::vector<eng::Vec2> points = step.points ? step.points() : std::vector<eng::Vec2>{};
      if (points.empty()) continue;
      pointsAt_ = step.target;
      if (points.size() == 1)
        co_await tap(step);
      else
        co_await swipe(step, std::move(points));
      co_await eng::waitSeconds(kBetweenSteps);
    }
    co_await eng::nextFrame();  // never a loop without a wait, whatever the steps find
  }
}

eng::Sequence HintGuide::tap(Step step) {
  stopTweens();
  eng::Node* p = pointer.get();
  eng::Node* h = hand.get();
  eng::Node* r = ripple.get();
  const std::vector<eng::Vec2> first = step.points();
  if (!p || !h || !r || first.empty()) co_return;
  takePose(step, {first.front()});
  eng::Vec2 shownAt = first.front();
  p->setPosition({shownAt + pose_.offset, 0});
  h->setLocalScale(eng::Vec3(1));
  p->setActive(true);
  eng::Tweener::scale(*h, eng::Vec3(kPulseScale), kPulseSeconds)
      .ease(eng::Ease::InOutSine)
      .loop(eng::Loop::PingPong);
  const auto growRipple = [this, r] {
    eng::Tweener::stop(*r);
    r->setLocalScale(eng::Vec3(std::min(kRippleStart, pose_.ring)));
    eng::Tweener::scale(*r, eng::Vec3(pose_.ring), kRippleSeconds)
        .ease(eng::Ease::InOutSine)
        .loop(eng::Loop::Restart);
  };
  growRipple();
  // The hand stays on its target while it moves (a button sliding in, the bar scrolling),
  // taking another pose where the one it has comes to cover another control.
  for (double left = kTapSeconds; left > 0; left -= eng::Time::deltaTime()) {
    co_await eng::nextFrame();
    const std::vector<eng::Vec2> at = step.points();
    if (at.empty()) continue;
    if (glm::distance(at.front(), shownAt) > kMovedPixels) {
      shownAt = at.front();
      const std::vector<eng::Rect> controls =
          step.keepClear ? step.keepClear() : std::vector<eng::Rect>{};
      const eng::Rect screen{eng::Vec2(0), eng::Engine::current().screenSize()};
      const float ring = pose_.ring;
      if (!hand_pose::clear(picture(), pose_, {shownAt}, controls, screen)) {
        takePose(step, {shownAt});
      } else {
        pose_.ring = hand_pose::ringFit(picture(), pose_, {shownAt}, controls);
      }
      if (pose_.ring != ring) growRipple();
    }
    p->setPosition({shownAt + pose_.offset, 0});
  }
}

eng::Sequence HintGuide::swipe(Step step, std::vector<eng::Vec2> along) {
  stopTweens();
  eng::Node* p = pointer.get();
  eng::Node* h = hand.get();
  eng::Node* r = ripple.get();
  if (!p || !h || !r) co_return;
  takePose(step, along);
  p->setPosition({along.front(), 0});
  h->setLocalScale(eng::Vec3(1));
  r->setLocalScale(eng::Vec3(std::min(kRippleStart, pose_.ring)));
  p->setActive(true);
  eng::Tweener::scale(*h, eng::Vec3(kPulseScale), kPressSeconds).ease(eng::Ease::InOutSine);
  eng::Tweener::scale(*r, eng::Vec3(pose_.ring), kPressSeconds * 2).ease(eng::Ease::InOutSine);
  co_await eng::waitSeconds(kPressWait);
  const float leg = std::max(kLegSeconds, kDragSeconds / static_cast<float>(along.size() - 1));
  for (size_t i = 1; i < along.size(); ++i) {
    eng::Tweener::move(*p, {along[i], 0}, leg).ease(eng::Ease::InOutSine);
    co_await eng::waitSeconds(leg);
  }
}
