#include "engine/tween_runner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/node.h"

namespace eng::tween {
namespace {

// Frame times add up in floats; a play is over once it is this close to its duration, so
// that 60 steps of 1/60 s end a 1 s tween on the 60th frame, not the 61st.
constexpr float kTimeSlack = 1e-4f;

}  // namespace

float nearestAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return from + d;
}

Runner* Runner::existing() {
  return Engine::exists() ? Engine::current().registry().find<Runner>() : nullptr;
}

Runner& Runner::current() {
  if (Runner* r = existing()) return *r;
  Engine& engine = Engine::current();
  Runner& runner = engine.registry().get<Runner>(engine);
  engine.addHook(FrameStage::Tweens, [&runner] { runner.step(); });
  return runner;
}

Tween& Runner::add(Node& node) {
  // Ids are unique across engines, so a handle kept from an earlier engine finds nothing.
  static TweenId nextId = 1;
  auto t = std::make_unique<Tween>();
  t->id = nextId++;
  t->node = &node;
  Tween& ref = *t;
  byId_[ref.id] = &ref;
  (stepping_ ? staged_ : active_).push_back(std::move(t));
  return ref;
}

Tween* Runner::find(TweenId id) const {
  auto it = byId_.find(id);
  return it != byId_.end() && !it->second->done ? it->second : nullptr;
}

// ---- the animated properties ---------------------------------------------------------------

Vec3 Runner::read(const Tween& t, Node& node) const {
  switch (*t.property) {
    case TweenProperty::Position:
      return node.position();
    case TweenProperty::LocalPosition:
      return node.localPosition();
    case TweenProperty::Rotation:
      return t.space == Space::Local ? node.localEulerAngles() : node.eulerAngles();
    case TweenProperty::Scale:
      return node.localScale();
    case TweenProperty::AnchoredPosition:
      if (const RectTransform* e = t.element.get()) return Vec3(e->anchoredPosition, 0);
      break;
  }
  return Vec3(0);
}

void Runner::write(const Tween& t, Node& node, Vec3 v, bool end) {
  switch (*t.property) {
    case TweenProperty::Position:
      node.setPosition(v);
      break;
    case TweenProperty::LocalPosition:
      node.setLocalPosition(v);
      break;
    case TweenProperty::Rotation:
      if (end && t.motion != Motion::Lerp) {
        // Euler angles read back from a rotation may round; a shake ends on the very rotation
        // it started from.
        node.setLocalRotation(t.startRotation);
      } else if (t.space == Space::Local) {
        node.setLocalEulerAngles(v);
      } else {
        node.setEulerAngles(v);
      }
      break;
    case TweenProperty::Scale:
      node.setLocalScale(v);
      break;
    case TweenProperty::AnchoredPosition:
      if (RectTransform* e = t.element.get()) e->anchoredPosition = Vec2(v);
      break;
  }
}

// ---- the frame pass --------------------------------------------------------------------------

void Runner::step() {
  const TimeState& time = engine_.time();
  stepping_ = true;
  for (auto& box : active_) {
    Tween& t = *box;
    if (t.done) continue;
    Node* node = t.node.get();
    if (!node || (t.property == TweenProperty::AnchoredPosition && !t.element)) {
      finish(t);  // its node is gone: dropped, callbacks and all
      continue;
    }
    if (t.paused) continue;
    const float dt = t.realTime ? time.unscaledDeltaTime : time.deltaTime;
    if (!t.started) {
      t.waited += dt;
      if (t.waited + kTimeSlack < t.delay) continue;
      begin(t, *node);
      if (t.done || !t.node) continue;  // its on-start stopped it
      advance(t, *node, std::max(0.0f, t.waited - t.delay));
    } else {
      advance(t, *node, dt);
    }
  }
  stepping_ = false;
  if (anyDone_) removeFinished();
  for (auto& t : staged_) active_.push_back(std::move(t));
  staged_.clear();
}

void Runner::begin(Tween& t, Node& node) {
  t.started = true;
  if (t.property) {
    Tween*& holder = kinds_[KindKey{node.id(), *t.property}];
    const Tween* replaced = holder && holder != &t && !holder->done ? holder : nullptr;
    if (holder && holder != &t) finish(*holder);
    holder = &t;
    if (t.motion != Motion::Lerp && replaced && replaced->motion != Motion::Lerp) {
      // A shake or punch restarted while one is running moves around the same rest value, not
      // around the offset the running one had reached: however often it is restarted, it ends
      // where the first began.
      t.start = replaced->start;
      t.startRotation = replaced->startRotation;
    } else if (t.motion != Motion::Lerp) {
      t.start = read(t, node);
      t.startRotation = node.localRotation();
    } else if (!t.fromTween) {
      t.from = read(t, node);
      for (int i = 0; i < 3; ++i) {
        if (!(t.axes & (1u << i))) {
          t.to[i] = t.from[i];
        } else if (t.relative) {
          t.to[i] += t.from[i];
        } else if (*t.property == TweenProperty::Rotation) {
          t.to[i] = nearestAngle(t.from[i], t.to[i]);
        }
      }
    }
  }
  run(t.onStart);
}

void Runner::advance(Tween& t, Node& node, float dt) {
  t.elapsed += dt;
  const bool end = t.elapsed + kTimeSlack >= t.duration;
  const float progress = end ? 1.0f : t.elapsed / t.duration;
  const Vec3 value = valueAt(t, progress, end);
  if (t.property) write(t, node, value, end);
  runUpdate(t, value);
  if (!end || t.done) return;
  ++t.played;
  if (t.loop == Loop::None || (t.plays >= 1 && t.played >= t.plays)) {
    finish(t);
    run(t.onComplete);
    return;
  }
  // Into the next play or leg; the time past the end carries over, at most one play's worth.
  t.elapsed = std::clamp(t.elapsed - t.duration, 0.0f, t.duration);
  t.lastPick = -1;
}

Vec3 Runner::valueAt(Tween& t, float progress, bool end) {
  switch (t.motion) {
    case Motion::Lerp: {
      const bool back = t.loop == Loop::PingPong && t.played % 2 == 1;
      if (end) return back ? t.from : t.to;
      const float share = ease(t.curve, back ? 1.0f - progress : progress);
      return t.from + (t.to - t.from) * share;
    }
    case Motion::Shake: {
      if (end) return t.start;
      const int pick = static_cast<int>(t.elapsed * t.vibrato);
      if (pick != t.lastPick) {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        t.pick = Vec3(unit(random_), unit(random_), unit(random_));
        t.lastPick = pick;
      }
      return t.start + t.pick * t.to * (1.0f - ease(t.curve, progress));
    }
    case Motion::Punch: {
      if (end) return t.start;
      const float swing = std::sin(std::numbers::pi_v<float> * t.vibrato * t.elapsed);
      return t.start + t.to * swing * (1.0f - ease(t.curve, progress));
    }
  }
  return t.to;
}

void Runner::run(const Call& call) {
  if (call.binding == Call::Binding::None) return;
  Component* owner = call.owner.get();
  if (call.binding == Call::Binding::Owner && !owner) return;  // its owner was destroyed
  if (call.fn) {
    auto fn = call.fn;  // the callable may replace this very callback through its handle
    fn();
  } else if (owner) {
    const std::string operation = call.operation;
    const OpArg arg = call.arg;
    owner->callOperation(operation, arg);
  }
}

void Runner::runUpdate(const Tween& t, Vec3 v) {
  if (t.onUpdate.fn.index() == 0) return;
  Component* owner = t.onUpdate.owner.get();
  if (!owner) return;
  const bool scalar = t.shape == Shape::Float || std::popcount(t.axes) == 1;
  const float one = v[t.scalarAxis];
  // The callable is copied: it may stop its own tween, which does not free it, but may also
  // replace its own on-update through the handle.
  std::visit(
      [&](const auto& fn) {
        using F = std::decay_t<decltype(fn)>;
        if constexpr (std::is_same_v<F, std::function<void(float)>>) {
          auto copy = fn;
          copy(one);
        } else if constexpr (std::is_same_v<F, std::function<void(Vec2)>>) {
          auto copy = fn;
          copy(Vec2(v));
        } else if constexpr (std::is_same_v<F, std::function<void(Vec3)>>) {
          auto copy = fn;
          copy(v);
        } else if constexpr (std::is_same_v<F, std::string>) {
          const std::string operation = fn;
          owner->callOperation(operation, scalar ? OpArg(one) : OpArg());
        }
      },
      t.onUpdate.fn);
}

void Runner::removeFinished() {
  anyDone_ = false;
  std::erase_if(active_, [this](const std::unique_ptr<Tween>& t) {
    if (!t->done) return false;
    if (t->property) {
      auto it = kinds_.find(KindKey{t->node.id(), *t->property});
      if (it != kinds_.end() && it->second == t.get()) kinds_.erase(it);
    }
    byId_.erase(t->id);
    return true;
  });
  // Staged tweens stopped before they joined go too (they never claimed a kind).
  std::erase_if(staged_, [this](const std::unique_ptr<Tween>& t) {
    if (!t->done) return false;
    byId_.erase(t->id);
    return true;
  });
}

}  // namespace eng::tween
