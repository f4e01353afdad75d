/*
 * Each starter fills in a tween record in the current engine's runner and returns a handle built
 * from its id. The chained setters look that id up again on every call, so on a finished or
 * stopped tween they quietly do nothing. Starters create the runner when there is none, while
 * stopping, pausing and asking only use one that exists. Nothing moves here except through
 * `from()`: the runner reads start values and claims the property when the delay is over, so setup
 * chained right after a starter is in place by then.
 */
#include "engine/tweener.h"

#include "engine/node.h"
#include "engine/rect_transform.h"
#include "engine/tween_runner.h"

namespace eng {

using tween::nearestAngle;
using tween::Runner;
using tween::Tween;

namespace {

int axisIndex(Axis axis) { return axis == Axis::X ? 0 : axis == Axis::Y ? 1 : 2; }

// The start value is not read here but when the tween begins, so a delayed tween leaves from
// wherever the node is by then.
Tween& propertyTween(Node& node, TweenProperty property, Vec3 to, float seconds) {
  Tween& t = Runner::current().add(node);
  t.property = property;
  t.to = to;
  t.duration = seconds;
  return t;
}

/// A tween of one axis: the value sits in that axis, the others follow the start value.
Tween& axisTween(Node& node, TweenProperty property, Axis axis, float to, float seconds) {
  Vec3 v(0);
  // The zeros on the other axes are placeholders that the begin step overwrites through the `axes`
  // mask: Y to 5 from (1, 2, 3) ends at (1, 5, 3).
  v[axisIndex(axis)] = to;
  Tween& t = propertyTween(node, property, v, seconds);
  t.axes = static_cast<unsigned>(axis);
  t.scalarAxis = axisIndex(axis);
  return t;
}

Tween& rotation(Tween& t, tween::Space space) {
  t.space = space;
  return t;
}

// With the element's handle set, the runner drops the tween once the element is gone, even if the
// node lives on.
Tween& anchored(Tween& t, RectTransform& element) {
  t.element = &element;
  t.curve = Ease::OutQuad;
  return t;
}

// With no property set it claims nothing on the node, so several can run side by side; the values
// go only to the on-update callback.
Tween& valueTween(Node& node, tween::Shape shape, Vec3 from, Vec3 to, float seconds) {
  Tween& t = Runner::current().add(node);
  t.shape = shape;
  t.from = from;
  t.to = to;
  t.duration = seconds;
  return t;
}

Tween& offsetTween(Node& node, TweenProperty property, tween::Motion motion, Vec3 size,
                   float seconds, float vibrato) {
  Tween& t = propertyTween(node, property, size, seconds);
  t.motion = motion;
  // A rotation offset must be read and written in local angles, because the runner ends it by
  // restoring the local rotation saved at its start.
  t.space = tween::Space::Local;
  t.curve = Ease::Linear;  // the fade-out of the offsets
  // Changes per second: at 10, a shake picks a new offset every 0.1 s and a punch crosses its rest
  // value every 0.1 s.
  t.vibrato = vibrato;
  return t;
}

}  // namespace

// ---- the front door -------------------------------------------------------------------------

TweenHandle Tweener::move(Node& node, Vec3 to, float seconds) {
  return TweenHandle(propertyTween(node, TweenProperty::Position, to, seconds).id);
}
TweenHandle Tweener::move(Node& node, Axis axis, float to, float seconds) {
  return TweenHandle(axisTween(node, TweenProperty::Position, axis, to, seconds).id);
}
TweenHandle Tweener::moveLocal(Node& node, Vec3 to, float seconds) {
  return TweenHandle(propertyTween(node, TweenProperty::LocalPosition, to, seconds).id);
}
TweenHandle Tweener::moveLocal(Node& node, Axis axis, float to, float seconds) {
  return TweenHandle(axisTween(node, TweenProperty::LocalPosition, axis, to, seconds).id);
}
TweenHandle Tweener::rotate(Node& node, Vec3 degrees, float seconds) {
  Tween& t = propertyTween(node, TweenProperty::Rotation, degrees, seconds);
  return TweenHandle(rotation(t, tween::Space::World).id);
}
TweenHandle Tweener::rotate(Node& node, Axis axis, float degrees, float seconds) {
  Tween& t = axisTween(node, TweenProperty::Rotation, axis, degrees, seconds);
  return TweenHandle(rotation(t, tween::Space::World).id);
}
TweenHandle Tweener::rotateLocal(Node& node, Vec3 degrees, float seconds) {
  Tween& t = propertyTween(node, TweenProperty::Rotation, degrees, seconds);
  return TweenHandle(rotation(t, tween::Space::Local).id);
}
TweenHandle Tweener::rotateLocal(Node& node, Axis axis, float degrees, float seconds) {
  Tween& t = axisTween(node, TweenProperty::Rotation, axis, degrees, seconds);
  return TweenHandle(rotation(t, tween::Space::Local).id);
}
TweenHandle Tweener::scale(Node& node, Vec3 to, float seconds) {
  return TweenHandle(propertyTween(node, TweenProperty::Scale, to, seconds).id);
}
TweenHandle Tweener::scale(Node& node, Axis axis, float to, float seconds) {
  return TweenHandle(axisTween(node, TweenProperty::Scale, axis, to, seconds).id);
}
TweenHandle Tweener::moveAnchored(RectTransform& element, Vec2 to, float seconds) {
  Tween& t = propertyTween(element.node(), TweenProperty::AnchoredPosition, Vec3(to, 0), seconds);
  // X and Y only. With two axes set, an on-update operation called by name gets no number; the
  // single-axis overload below passes one.
  t.axes = 3;
  return TweenHandle(anchored(t, element).id);
}
TweenHandle Tweener::moveAnchored(RectTransform& element, Axis axis, float to, float seconds) {
  Tween& t = axisTween(element.node(), TweenProperty::AnchoredPosition, axis, to, seconds);
  return TweenHandle(anchored(t, element).id);
}

TweenHandle Tweener::value(Node& node, float from, float to, float seconds) {
  return TweenHandle(
      valueTween(node, tween::Shape::Float, Vec3(from, 0, 0), Vec3(to, 0, 0), seconds).id);
}
TweenHandle Tweener::value(Node& node, Vec2 from, Vec2 to, float seconds) {
  return TweenHandle(valueTween(node, tween::Shape::Vec2, Vec3(from, 0), Vec3(to, 0), seconds).id);
}
TweenHandle Tweener::value(Node& node, Vec3 from, Vec3 to, float seconds) {
  return TweenHandle(valueTween(node, tween::Shape::Vec3, from, to, seconds).id);
}

TweenHandle Tweener::shake(Node& node, TweenProperty property, Vec3 strength, float seconds,
                           float vibrato) {
  return TweenHandle(
      offsetTween(node, property, tween::Motion::Shake, strength, seconds, vibrato).id);
}
TweenHandle Tweener::punch(Node& node, TweenProperty property, Vec3 amount, float seconds,
                           float vibrato) {
  return TweenHandle(
      offsetTween(node, property, tween::Motion::Punch, amount, seconds, vibrato).id);
}

TweenHandle Tweener::delayedCall(Node& node, float seconds, std::function<void()> fn) {
  Tween& t = Runner::current().add(node);
  t.delay = seconds;
  // A zero duration ends the play on the step that begins it, before any division by the duration,
  // so `fn` runs as soon as the delay is over. Setting on-complete through the handle would
  // replace `fn`.
  t.duration = 0;
  t.onComplete.binding = tween::Call::Binding::Node;
  t.onComplete.fn = std::move(fn);
  return TweenHandle(t.id);
}

// Tweens are only marked here, so this may be called from a callback while the runner walks its
// list. Properties stay where they are and no on-complete runs.
void Tweener::stop(Node& node) {
  if (Runner* r = Runner::existing()) r->forEachOf(node, [r](Tween& t) { r->stop(t); });
}
// Affects only the tweens the node has now; a pause also halts the countdown of a delay.
void Tweener::pause(Node& node) {
  if (Runner* r = Runner::existing()) r->forEachOf(node, [](Tween& t) { t.paused = true; });
}
void Tweener::resume(Node& node) {
  if (Runner* r = Runner::existing()) r->forEachOf(node, [](Tween& t) { t.paused = false; });
}
// Counts paused and delayed tweens too, whereas `anyTweening` leaves paused ones out.
bool Tweener::isTweening(const Node& node) {
  bool any = false;
  if (Runner* r = Runner::existing()) r->forEachOf(node, [&any](Tween&) { any = true; });
  return any;
}
bool Tweener::anyTweening() {
  const Runner* r = Runner::existing();
  return r && r->anyMoving();
}
bool Tweener::isPaused(const Node& node) {
  bool any = false;
  if (Runner* r = Runner::existing()) r->forEachOf(node, [&any](Tween& t) { any |= t.paused; });
  return any;
}

// ---- setting a tween up ---------------------------------------------------------------------

namespace {

Tween* live(TweenId id) {
  Runner* r = Runner::existing();
  return r ? r->find(id) : nullptr;
}

/// Before it starts, as a property to-tween: what from() and by() may change.
Tween* unstartedPropertyTween(TweenId id) {
  // `from()` and `by()` exclude each other and the first one wins; a second `from()` is ignored
  // too, as it would swap the ends back.
  Tween* t = live(id);
  return t && !t->started && t->property && t->motion == tween::Motion::Lerp && !t->fromTween &&
                 !t->relative
             ? t
             : nullptr;
}

tween::Call boundCall(Component& owner, std::function<void()> fn) {
  tween::Call c;
  c.binding = tween::Call::Binding::Owner;
  c.owner = &owner;
  // The owner's handle guards the call: once the owner is destroyed, the runner skips `fn`.
  c.fn = std::move(fn);
  return c;
}

tween::Call namedCall(Component& target, std::string_view operation, OpArg arg) {
  tween::Call c;
  c.binding = tween::Call::Binding::Owner;
  c.owner = &target;
  // `fn` stays empty, which is what makes the runner call the operation by name.
  c.operation = operation;
  c.arg = std::move(arg);
  return c;
}

}  // namespace

// True during a delay or a pause, but already false inside the tween's own on-complete.
bool TweenHandle::running() const { return live(id_) != nullptr; }

void TweenHandle::stop() const {
  if (Tween* t = live(id_)) Runner::existing()->stop(*t);
}

TweenHandle TweenHandle::delay(float seconds) const {
  // The delay is waited out once, before the first play, not between loops.
  if (Tween* t = live(id_); t && !t->started) t->delay = seconds;
  return *this;
}

TweenHandle TweenHandle::ease(Ease curve) const {
  if (Tween* t = live(id_)) t->curve = curve;
  return *this;
}

// A count below 1 loops endlessly. Ping-pong counts legs, so 2 ends back at the start value and 3
// at the target.
TweenHandle TweenHandle::loop(Loop kind, int count) const {
  if (Tween* t = live(id_)) {
    t->loop = kind;
    t->plays = kind == Loop::None ? 1 : count;
  }
  return *this;
}

// The delay follows the same clock, so with real time on both go on while the time scale is 0.
TweenHandle TweenHandle::realTime(bool on) const {
  if (Tween* t = live(id_)) t->realTime = on;
  return *this;
}

TweenHandle TweenHandle::from() const {
  Tween* t = unstartedPropertyTween(id_);
  Node* node = t ? t->node.get() : nullptr;
  if (!node) return *this;
  Runner& runner = *Runner::existing();
  const Vec3 now = runner.read(*t, *node);
  for (int i = 0; i < 3; ++i) {
    if (!(t->axes & (1u << i))) t->to[i] = now[i];
  }
  // The ends swap: X from 5 on a node at (1, 2, 3) runs from (5, 2, 3) to (1, 2, 3). The
  // destination is fixed now, so moving the node before the start does not change it.
  t->from = t->to;
  t->to = now;
  // Turns the short way: from 350 to a current 10 the target becomes 370, a turn of 20 degrees.
  if (*t->property == TweenProperty::Rotation)
    for (int i = 0; i < 3; ++i) t->to[i] = nearestAngle(t->from[i], t->to[i]);
  // Keeps the begin step from reading the start value again and overwriting both ends.
  t->fromTween = true;
  // Written at once, so the node does not show at its destination until the first step or during a
  // delay.
  runner.write(*t, *node, t->from, false);
  return *this;
}

TweenHandle TweenHandle::by() const {
  // The start value is added when the tween begins. Relative rotations skip the short-way rule, so
  // 720 makes two full turns.
  if (Tween* t = unstartedPropertyTween(id_)) t->relative = true;
  return *this;
}

// Runs once, after the delay and after the start value is read; set on a tween that has already
// started, it never runs.
TweenHandle TweenHandle::onStart(Component& owner, std::function<void()> fn) const {
  if (Tween* t = live(id_)) t->onStart = boundCall(owner, std::move(fn));
  return *this;
}
TweenHandle TweenHandle::onStart(Component& target, std::string_view operation, OpArg arg) const {
  if (Tween* t = live(id_)) t->onStart = namedCall(target, operation, std::move(arg));
  return *this;
}
// Runs after the last play only, not when the tween is stopped, replaced by another on the same
// property, or loses its node.
TweenHandle TweenHandle::onComplete(Component& owner, std::function<void()> fn) const {
  if (Tween* t = live(id_)) t->onComplete = boundCall(owner, std::move(fn));
  return *this;
}
TweenHandle TweenHandle::onComplete(Component& target, std::string_view operation,
                                    OpArg arg) const {
  if (Tween* t = live(id_)) t->onComplete = namedCall(target, operation, std::move(arg));
  return *this;
}

TweenHandle TweenHandle::onUpdate(Component& target, std::string_view operation) const {
  // The type stored here decides how the runner delivers the value, and a later on-update of
  // either form replaces this one.
  if (Tween* t = live(id_)) t->onUpdate = {&target, std::string(operation)};
  return *this;
}
// Gets the animated axis of a single-axis tween, but X when the tween moves several.
TweenHandle TweenHandle::onUpdateValue(Component& owner, std::function<void(float)> fn) const {
  if (Tween* t = live(id_)) t->onUpdate = {&owner, std::move(fn)};
  return *this;
}
TweenHandle TweenHandle::onUpdateValue(Component& owner, std::function<void(Vec2)> fn) const {
  if (Tween* t = live(id_)) t->onUpdate = {&owner, std::move(fn)};
  return *this;
}
TweenHandle TweenHandle::onUpdateValue(Component& owner, std::function<void(Vec3)> fn) const {
  if (Tween* t = live(id_)) t->onUpdate = {&owner, std::move(fn)};
  return *this;
}

}  // namespace eng
