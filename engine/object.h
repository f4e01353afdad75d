#pragma once
// Identity for everything a scene holds (nodes and components) and the weak handles that refer
// to it. Every object gets a slot in one table and a generation count; a handle stores both and
// reads as gone once the object is destroyed, even if the slot has been reused since.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace eng {

struct ObjectId {
  std::uint32_t slot = 0;  ///< 0 is never used: it is the null id
  std::uint32_t generation = 0;
  friend bool operator==(ObjectId, ObjectId) = default;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  ObjectId id() const { return id_; }

  /// The live object behind an id, or null when it was destroyed.
  static Object* find(ObjectId id);

 private:
  ObjectId id_;
};

/// A weak reference to a node or component. `if (handle)` means "the target still exists".
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) : id_(target ? target->id() : ObjectId{}) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other) : id_(other.id()) {}

  /// The target, or null once it is gone. The pointer is good for the current call only.
  T* get() const { return static_cast<T*>(Object::find(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  ObjectId id() const { return id_; }
  friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }
  friend bool operator==(const Handle& a, const T* b) { return a.get() == b; }

 private:
  ObjectId id_;
};

}  // namespace eng
