/*
 * Runs the pop-in, rocking and timed hiding of a node as two sequences, the first starting the
 * second on each activation.
 */
#include "feedback/cheer_anim.h"

#include "engine/node.h"
#include "engine/tweener.h"

namespace {

constexpr float kPopSeconds = 1;
constexpr float kRockDegrees = 7;
constexpr float kRockLegSeconds = 1;

}  // namespace

const eng::TypeInfo& CheerAnim::Type() {
  static const eng::TypeInfo type =
      eng::describe<CheerAnim>("CheerAnim").field("wait", &CheerAnim::wait);
  return type;
}

void CheerAnim::onEnable() { startSequence(animateText(), "animateText"); }

eng::Sequence CheerAnim::animateText() {
  eng::Node& n = node();
  n.setLocalScale(eng::Vec3(0));
  // Ends the endless rocking left from an earlier activation, which would otherwise compete with
  // the new tweens.
  eng::Tweener::stop(n);
  co_await eng::nextFrame();
  eng::Tweener::scale(n, eng::Vec3(1), kPopSeconds).ease(eng::Ease::Linear);
  n.setLocalEulerAngles({0, 0, kRockDegrees});
  eng::Tweener::rotateLocal(n, {0, 0, -kRockDegrees}, kRockLegSeconds)
      .ease(eng::Ease::Linear)
      .loop(eng::Loop::PingPong);
  if (hideCourutine) stopSequence(hideCourutine);
  hideCourutine = startSequence(hideCheerText(), "hideCheerText");
}

eng::Sequence CheerAnim::hideCheerText() {
  co_await eng::waitSeconds(wait);
  // Cleared before the node is hidden, so the next activation does not try to stop a hide that has
  // already run.
  hideCourutine = {};
  node().setActive(false);
}
