#pragma once
// Base of every component. A component lives on one node, which owns it; the engine calls its
// lifecycle hooks in this order (see engine.h for the whole frame):
//   awake      once, when it is created on a node active in the scene (or when that node is
//              first activated);
//   onEnable / onDisable  when it or its node becomes active and enabled, or stops being so;
//   start      once, before its first update (a component created during an update starts in
//              the next frame);
//   update / lateUpdate  every frame; fixedUpdate every 0.02 s of game time;
//   onPointerDown / onPointerClick  a press began on the node's collider / was released over it;
//   onFocusChanged  the app gained or lost focus;
//   onDestroy  once, when it is destroyed (at the end of the frame in which destroy was asked).
// Nothing runs on a component whose node is inactive, apart from delayed calls already asked for.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/object.h"
#include "engine/sequence.h"
#include "engine/type_info.h"

namespace eng {

class Node;
class Engine;

class Component : public Object {
 public:
  ~Component() override;

  virtual const TypeInfo& type() const = 0;

  Node& node() const { return *node_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled, on a node active in the hierarchy, in a scene.
  bool isActiveAndEnabled() const;
  /// Grows with every component that joins a scene: of two components, the one that joined
  /// later has the larger number.
  std::uint64_t joinOrder() const { return joinOrder_; }

  // Sequences (sequence.h) owned by this component.
  SequenceHandle startSequence(Sequence sequence, std::string_view name = {});
  void stopSequence(SequenceHandle handle);
  /// Stops every running sequence of this component started under that name.
  void stopSequence(std::string_view name);
  void stopAllSequences();

  // Delayed calls of this component's operations by name, in game time.
  void invoke(std::string_view operation, float seconds);
  void invokeRepeating(std::string_view operation, float firstDelay, float interval);
  void cancelInvoke(std::string_view operation);
  void cancelInvoke();
  bool isInvoking(std::string_view operation) const;

  /// Calls a declared operation; false (and a report) when the type has none of that name.
  bool callOperation(std::string_view name, const OpArg& arg = {});

 protected:
  Component() = default;

  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onPointerDown() {}
  virtual void onPointerClick() {}
  virtual void onFocusChanged(bool /*hasFocus*/) {}
  virtual void onDestroy() {}

 private:
  friend class Node;
  friend class Engine;
  friend class Scene;

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  ///< onEnable ran and onDisable has not yet
  bool destroyQueued_ = false;
  std::uint64_t joinOrder_ = 0;
};

/// Convenience base that answers `type()` from the class's static `Type()`.
template <class Self, class Base = Component>
class ComponentOf : public Base {
 public:
  const TypeInfo& type() const override { return Self::Type(); }
};

namespace detail {
/// The `Self` of the ComponentOf that declares a class's type(), via its member pointer.
template <class MemberPointer>
struct TypeDeclaredBy {
  using type = void;
};
template <class Self, class Base>
struct TypeDeclaredBy<const TypeInfo& (ComponentOf<Self, Base>::*)() const> {
  using type = Self;
};
}  // namespace detail

/// Whether every component that is a `T` is exactly a `T` and says so by its type(): `T` is
/// final and declares its own type (through ComponentOf<T>), so a compare of types finds it.
template <class T>
inline constexpr bool kFoundByType = std::is_final_v<T>&&
    std::is_same_v<typename detail::TypeDeclaredBy<decltype(&T::type)>::type, T>;

/// `c` as a `T` when it is exactly a `T`, not a subclass of one; else null. A virtual call and a
/// compare: passes over every component of the scene each frame use it, where a dynamic_cast
/// per kind cost a large closet's frame more than the rest of the pass.
template <class T>
T* exactly(Component* c) {
  return c && &c->type() == &T::Type() ? static_cast<T*>(c) : nullptr;
}

}  // namespace eng
