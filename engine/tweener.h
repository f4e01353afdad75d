#pragma once
// The tween service: animates a node's position, local position, rotation, scale or a UI
// element's anchored position, or a plain value, over time; shakes and punches nodes.
//
//   Tweener::moveLocal(box, Axis::Z, -1.5f - z, 0.7f).delay(0.5f);
//   Tweener::scale(item, Vec3(100), 0.31f).from();        // jumps to 100 now, grows back
//   Tweener::value(node, alpha, 1, 1).onUpdate(*this, [this](float a) { setAlpha(a); });
//   Tweener::rotateLocal(arrow, Axis::X, -0.15f, 1).ease(Ease::Linear).loop(Loop::PingPong);
//
// Ownership: one service per Engine, created on first use; the Engine owns it through the hook
// it installs at FrameStage::Tweens, so it goes when the Engine goes. Every tween belongs to a
// node and is dropped silently, callbacks and all, once that node is destroyed. Callbacks are
// bound to a component (the owner of a C++ callable, or the target of an operation called by
// name) and are skipped, never run, once that component is destroyed.
//
// Rules every tween follows:
// - Unless named: 1 s, no delay, no loop, ease-out exponential (anchored-position slides ease out
//   quadratically), game time (scaled by Time::timeScale; realTime() opts out).
// - A to-tween and a by-tween take their start value when they start (after the delay). A
//   from-tween (from()) jumps to its start value at once, even while delayed, and ends at the
//   value the property had when from() was called.
// - A tween that names one axis leaves the other axes at the values they had when it started.
//   Rotations are Euler degrees; a to-rotation takes the short way round on each axis.
// - The last update of a tween delivers exactly its end value, then on-complete runs. Each
//   restart or ping-pong leg ends on its exact end value too. Endless loops never complete.
// - A kind is one animated property of one node (position, local position, rotation, scale,
//   anchored position). A tween takes over its kind when it starts: the running tween of that
//   kind on the node is stopped then, without its on-complete. So a delayed second move leaves
//   the first running until its delay is over. Value tweens and delayed calls replace nothing.
// - World-space tweens set the world value against the parent as it stands when they run; a
//   parent that is itself tweened later in the same frame carries the child along.
// - Tweens run whether or not their node is active; pause them to hold them.
// - Starting, stopping or pausing tweens from inside any callback (a tween's own included) is
//   safe: new tweens join after the current frame's pass and run from the next frame; stopped
//   ones are removed after the pass.
// Main thread only.

#include <concepts>
#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/asset.h"
#include "engine/easing.h"
#include "engine/math.h"
#include "engine/type_info.h"

namespace eng {

class AudioClip;
class Component;
class Node;
class RectTransform;

using TweenId = std::uint64_t;  ///< 0 is never used

/// What a shake or punch moves. Shakes and punches of Rotation work on local Euler angles.
enum class TweenProperty : std::uint8_t {
  Position,
  LocalPosition,
  Rotation,
  Scale,
  AnchoredPosition
};

enum class Axis : std::uint8_t { X = 1, Y = 2, Z = 4 };

enum class Loop : std::uint8_t {
  None,
  Restart,   ///< each play starts again from the start value
  PingPong,  ///< legs alternate forward and back; an even count ends back at the start
};

/// Refers to one tween and sets it up, in a chain, right after it was made. Everything set on a
/// tween that has finished or was stopped is ignored.
class TweenHandle {
 public:
  TweenHandle() = default;

  TweenId id() const { return id_; }
  /// Not yet finished and not stopped (waiting, paused or running).
  bool running() const;
  void stop() const;

  /// Only before the tween starts.
  TweenHandle delay(float seconds) const;
  TweenHandle ease(Ease curve) const;
  /// `count`: plays for Restart, legs for PingPong; below 1 the loop never ends.
  TweenHandle loop(Loop kind, int count = 0) const;
  /// Runs in real time, unaffected by the time scale.
  TweenHandle realTime(bool on = true) const;
  /// Property to-tweens only, before they start: the given value becomes the start, snapped to
  /// at once; the end is the property's value now.
  TweenHandle from() const;
  /// Property to-tweens only, before they start: the given value is added to the start value.
  TweenHandle by() const;

  TweenHandle onStart(Component& owner, std::function<void()> fn) const;
  TweenHandle onStart(Component& target, std::string_view operation, OpArg arg = {}) const;
  TweenHandle onComplete(Component& owner, std::function<void()> fn) const;
  TweenHandle onComplete(Component& target, std::string_view operation, OpArg arg = {}) const;
  /// Every update with the current value, taken as the callable's parameter: a float callable
  /// gets the one animated float (the named axis of a one-axis tween, else x), a Vec2 callable
  /// x and y, a Vec3 callable all three.
  template <class F>
  requires std::invocable<F, float> || std::invocable<F, Vec2> || std::invocable<F, Vec3>
      TweenHandle onUpdate(Component& owner, F fn)
  const {
    if constexpr (std::invocable<F, float>) {
      return onUpdateValue(owner, std::function<void(float)>(std::move(fn)));
    } else if constexpr (std::invocable<F, Vec2>) {
      return onUpdateValue(owner, std::function<void(Vec2)>(std::move(fn)));
    } else {
      return onUpdateValue(owner, std::function<void(Vec3)>(std::move(fn)));
    }
  }
  /// By name: the operation gets the value as its float parameter when the tween animates one
  /// float (a float value tween or a one-axis tween), else no parameter.
  TweenHandle onUpdate(Component& target, std::string_view operation) const;

 private:
  friend class Tweener;
  explicit TweenHandle(TweenId id) : id_(id) {}
  TweenHandle onUpdateValue(Component& owner, std::function<void(float)> fn) const;
  TweenHandle onUpdateValue(Component& owner, std::function<void(Vec2)> fn) const;
  TweenHandle onUpdateValue(Component& owner, std::function<void(Vec3)> fn) const;

  TweenId id_ = 0;
};

/// The service's front door: every call works on the current Engine's tweens.
class Tweener {
 public:
  Tweener() = delete;

  // ---- property tweens: to the given value (from() and by() on the handle turn them) --------
  static TweenHandle move(Node& node, Vec3 to, float seconds = 1);
  static TweenHandle move(Node& node, Axis axis, float to, float seconds = 1);
  static TweenHandle moveLocal(Node& node, Vec3 to, float seconds = 1);
  static TweenHandle moveLocal(Node& node, Axis axis, float to, float seconds = 1);
  /// World Euler angles in degrees.
  static TweenHandle rotate(Node& node, Vec3 degrees, float seconds = 1);
  static TweenHandle rotate(Node& node, Axis axis, float degrees, float seconds = 1);
  static TweenHandle rotateLocal(Node& node, Vec3 degrees, float seconds = 1);
  static TweenHandle rotateLocal(Node& node, Axis axis, float degrees, float seconds = 1);
  static TweenHandle scale(Node& node, Vec3 to, float seconds = 1);
  static TweenHandle scale(Node& node, Axis axis, float to, float seconds = 1);
  /// Belongs to the element's node; eases out quadratically unless told otherwise.
  static TweenHandle moveAnchored(RectTransform& element, Vec2 to, float seconds = 1);
  static TweenHandle moveAnchored(RectTransform& element, Axis axis, float to, float seconds = 1);

  // ---- value tweens: animate nothing, report through onUpdate; they belong to `node` --------
  static TweenHandle value(Node& node, float from, float to, float seconds = 1);
  static TweenHandle value(Node& node, Vec2 from, Vec2 to, float seconds = 1);
  static TweenHandle value(Node& node, Vec3 from, Vec3 to, float seconds = 1);

  // ---- shakes and punches: offsets around the start value, ending exactly on it --------------
  // Both fade out linearly over the duration unless given another curve. One that replaces a
  // running shake or punch of the same property keeps that one's start value, so a shake
  // restarted every frame still ends where the first began.
  /// A new random offset, up to `strength` on each axis, `vibrato` times a second.
  static TweenHandle shake(Node& node, TweenProperty property, Vec3 strength, float seconds = 1,
                           float vibrato = 60);
  /// A swing towards `amount` and back, turning `vibrato` times a second.
  static TweenHandle punch(Node& node, TweenProperty property, Vec3 amount, float seconds = 1,
                           float vibrato = 10);

  /// Calls `fn` once after `seconds`, unless the node is destroyed or its tweens are stopped
  /// first. The audio layer's "play a clip once on a node after a delay" is built on this.
  static TweenHandle delayedCall(Node& node, float seconds, std::function<void()> fn);
  /// Plays `clip` once on the node after `seconds` of game time, through the node's audio
  /// source (one is added, silent until asked, when the node has none) and layered over
  /// whatever that source plays. Cancelled like any delayed call; a null clip plays nothing.
  static TweenHandle playClipOnce(Node& node, AssetRef<AudioClip> clip, float seconds = 0);

  // ---- control, per node ----------------------------------------------------------------------
  /// Stops every tween of the node, waiting ones included; no on-complete runs.
  static void stop(Node& node);
  /// Holds every tween of the node where it is; resume goes on with the time that was left.
  static void pause(Node& node);
  static void resume(Node& node);
  /// The node has a tween that is waiting, paused or running.
  static bool isTweening(const Node& node);
  /// Some tween of the current engine is running or waiting out its delay.
  static bool anyTweening();
  static bool isPaused(const Node& node);
};

}  // namespace eng
