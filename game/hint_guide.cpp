#include "game/hint_guide.h"

#include <algorithm>

#include "engine/easing.h"
#include "engine/input.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/tweener.h"
#include "feedback/hand_pointer_motion.h"

namespace {

// The tutorial's hand motion; the whole drag of a swipe is shared out over its legs, each at
// least kLegSeconds.
using namespace hand_motion;
constexpr double kTapSeconds = 1.5;
constexpr double kPressWait = 0.5;
constexpr float kLegSeconds = 0.25f;
constexpr double kBetweenSteps = 0.25;

}  // namespace

const eng::TypeInfo& HintGuide::Type() {
  static const eng::TypeInfo type = eng::describe<HintGuide>("HintGuide")
                                        .field("pointer", &HintGuide::pointer)
                                        .field("hand", &HintGuide::hand)
                                        .field("ripple", &HintGuide::ripple);
  return type;
}

void HintGuide::Show(std::vector<Step> steps) {
  Hide();
  if (steps.empty()) return;
  steps_ = std::move(steps);
  shownFrame_ = eng::Time::frameCount();
  startSequence(playSteps(), "playSteps");
}

void HintGuide::Hide() {
  stopSequence("playSteps");
  stopTweens();
  steps_.clear();
  pointsAt_.clear();
  if (eng::Node* p = pointer.get()) p->setActive(false);
}

bool HintGuide::shown() const { return !pointsAt_.empty(); }

eng::Vec2 HintGuide::screenPoint() const {
  const eng::Node* p = pointer.get();
  return p ? eng::Vec2(p->position()) : eng::Vec2(0);
}

void HintGuide::update() {
  if (shown() && eng::Input::pointer().wentDown && eng::Time::frameCount() != shownFrame_) Hide();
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
        co_await tap(step.points);
      else
        co_await swipe(std::move(points));
      co_await eng::waitSeconds(kBetweenSteps);
    }
    co_await eng::nextFrame();  // never a loop without a wait, whatever the steps find
  }
}

eng::Sequence HintGuide::tap(std::function<std::vector<eng::Vec2>()> target) {
  stopTweens();
  eng::Node* p = pointer.get();
  eng::Node* h = hand.get();
  eng::Node* r = ripple.get();
  const std::vector<eng::Vec2> first = target();
  if (!p || !h || !r || first.empty()) co_return;
  p->setPosition({first.front(), 0});
  h->setLocalScale(eng::Vec3(1));
  r->setLocalScale(eng::Vec3(kRippleStart));
  p->setActive(true);
  eng::Tweener::scale(*h, eng::Vec3(kPulseScale), kPulseSeconds)
      .ease(eng::Ease::InOutSine)
      .loop(eng::Loop::PingPong);
  eng::Tweener::scale(*r, eng::Vec3(1), kRippleSeconds)
      .ease(eng::Ease::InOutSine)
      .loop(eng::Loop::Restart);
  // The hand stays on its target while it moves: a button sliding in, the bar scrolling.
  for (double left = kTapSeconds; left > 0; left -= eng::Time::deltaTime()) {
    co_await eng::nextFrame();
    const std::vector<eng::Vec2> at = target();
    if (!at.empty()) p->setPosition({at.front(), 0});
  }
}

eng::Sequence HintGuide::swipe(std::vector<eng::Vec2> along) {
  stopTweens();
  eng::Node* p = pointer.get();
  eng::Node* h = hand.get();
  eng::Node* r = ripple.get();
  if (!p || !h || !r) co_return;
  p->setPosition({along.front(), 0});
  h->setLocalScale(eng::Vec3(1));
  r->setLocalScale(eng::Vec3(kRippleStart));
  p->setActive(true);
  eng::Tweener::scale(*h, eng::Vec3(kPulseScale), kPressSeconds).ease(eng::Ease::InOutSine);
  eng::Tweener::scale(*r, eng::Vec3(1), kPressSeconds * 2).ease(eng::Ease::InOutSine);
  co_await eng::waitSeconds(kPressWait);
  const float leg = std::max(kLegSeconds, kDragSeconds / static_cast<float>(along.size() - 1));
  for (size_t i = 1; i < along.size(); ++i) {
    eng::Tweener::move(*p, {along[i], 0}, leg).ease(eng::Ease::InOutSine);
    co_await eng::waitSeconds(leg);
  }
}
