#pragma once
// The tween service behind the Tweener front door (tweener.h): one per Engine, holding every
// tween and stepping them once per frame at FrameStage::Tweens. Only tweener.cpp uses it.
//
// Tweens are boxed so that a callback can hold on to its own tween while the list changes:
// tweens made during the pass are staged and join after it, stopped ones are only marked and
// are removed after it. Each kind (node, property) is claimed by the tween that started last.

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/node.h"
#include "engine/object.h"
#include "engine/rect_transform.h"
#include "engine/tweener.h"

namespace eng {

class Engine;
struct TimeState;

namespace tween {

enum class Space : std::uint8_t { World, Local };
enum class Shape : std::uint8_t { Float, Vec2, Vec3 };
enum class Motion : std::uint8_t { Lerp, Shake, Punch };

/// A callback bound to a component (a C++ callable or an operation called by name), or, for a
/// delayed call, to the tween's node alone.
struct Call {
  enum class Binding : std::uint8_t { None, Owner, Node } binding = Binding::None;
  Handle<Component> owner;
  std::function<void()> fn;
  std::string operation;
  OpArg arg;
};

struct UpdateCall {
  Handle<Component> owner;
  std::variant<std::monostate, std::function<void(float)>, std::function<void(Vec2)>,
               std::function<void(Vec3)>, std::string>
      fn;  ///< the string is an operation name
};

struct Tween {
  TweenId id = 0;
  Handle<Node> node;
  std::optional<TweenProperty> property;  ///< none: a value tween or a delayed call
  Handle<RectTransform> element;          ///< anchored-position tweens
  Space space = Space::World;             ///< rotations
  Shape shape = Shape::Vec3;
  Motion motion = Motion::Lerp;
  unsigned axes = 7;   ///< Axis bits this tween animates
  int scalarAxis = 0;  ///< which component a float receiver gets

  Vec3 from{0}, to{0};  ///< Lerp; for Shake and Punch `to` is the strength or amount
  Vec3 start{0};        ///< Shake and Punch: the value they move around
  Quat startRotation{1, 0, 0, 0};
  bool fromTween = false, relative = false;

  float duration = 1, delay = 0;
  float waited = 0;   ///< time spent waiting for the delay
  float elapsed = 0;  ///< time into the current play or leg
  Ease curve = Ease::OutExpo;
  Loop loop = Loop::None;
  int plays = 1;  ///< plays or legs in all; below 1: endless
  int played = 0;
  float vibrato = 0;
  int lastPick = -1;
  Vec3 pick{0};

  bool realTime = false, started = false, paused = false, done = false;
  Call onStart, onComplete;
  UpdateCall onUpdate;
};

/// The short way from `from` to `to`, in degrees: the result is within 180 of `from`.
float nearestAngle(float from, float to);

class Runner {
 public:
  /// Made by `current()`, one per engine, in the engine's registry.
  explicit Runner(Engine& engine) : engine_(engine) {}
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  /// The current engine's runner, made (and hooked in) on first use.
  static Runner& current();
  /// The current engine's runner if it has one.
  static Runner* existing();

  Tween& add(Node& node);
  /// A tween that is neither finished nor stopped, or null.
  Tween* find(TweenId id) const;

  template <class Fn>
  void forEachOf(const Node& node, Fn&& fn) {
    for (auto* list : {&active_, &staged_})
      for (auto& t : *list)
        if (!t->done && t->node.id() == node.id()) fn(*t);
  }

  /// Some tween is running or waiting out its delay (paused ones do not count).
  bool anyMoving() const {
    for (auto* list : {&active_, &staged_})
      for (auto& t : *list)
        if (!t->done && !t->paused && t->node) return true;
    return false;
  }

  void step();
  /// Marks it finished; it leaves the list after the pass. No on-complete.
  void stop(Tween& t) { finish(t); }

  /// The animated property's value now.
  Vec3 read(const Tween& t, Node& node) const;
  void write(const Tween& t, Node& node, Vec3 value, bool end);

 private:
  void begin(Tween& t, Node& node);
  void advance(Tween& t, Node& node, float dt);
  Vec3 valueAt(Tween& t, float progress, bool end);
  void run(const Call& call);
  void runUpdate(const Tween& t, Vec3 value);
  void finish(Tween& t) {
    t.done = true;
    anyDone_ = true;
  }
  void removeFinished();

  struct KindKey {
    ObjectId node;
    TweenProperty property;
    friend bool operator==(const KindKey&, const KindKey&) = default;
  };
  struct KindHash {
    size_t operator()(const KindKey& k) const {
      return (static_cast<size_t>(k.node.slot) * 0x9E3779B97F4A7C15ull) ^ k.node.generation ^
             (static_cast<size_t>(k.property) << 29);
    }
  };

  Engine& engine_;
  std::vector<std::unique_ptr<Tween>> active_;
  std::vector<std::unique_ptr<Tween>> staged_;
  std::unordered_map<TweenId, Tween*> byId_;
  std::unordered_map<KindKey, Tween*, KindHash> kinds_;  ///< the tween running each kind
  bool stepping_ = false;
  bool anyDone_ = false;
  std::minstd_rand random_{20240611};  // fixed seed: replays shake the same way every run
};

}  // namespace tween
}  // namespace eng
