/*
 * Gives each Object a slot and generation on construction and frees the slot on destruction, so
 * that find can turn an id into a live pointer or null. One unlocked table serves all callers.
 */
#include "engine/object.h"

#include <cassert>
#include <vector>

namespace eng {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct ObjectTable {
  std::vector<Slot> slots{1};  // slot 0 stays empty: the null id
  std::vector<std::uint32_t> free;
};

ObjectTable& table() {
  static ObjectTable t;
  return t;
}

}  // namespace

Object::Object() {
  ObjectTable& t = table();
  std::uint32_t slot;
  if (!t.free.empty()) {
    slot = t.free.back();
    t.free.pop_back();
  } else {
    slot = static_cast<std::uint32_t>(t.slots.size());
    t.slots.emplace_back();
  }
  t.slots[slot].object = this;
  id_ = {slot, t.slots[slot].generation};
}

Object::~Object() {
  ObjectTable& t = table();
  Slot& s = t.slots[id_.slot];
  assert(s.object == this);
  s.object = nullptr;
  ++s.generation;  // every handle to this object now reads as gone
  t.free.push_back(id_.slot);
}

Object* Object::find(ObjectId id) {
  const ObjectTable& t = table();
  if (id.slot == 0 || id.slot >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[id.slot];
  // Once the object with id {5, 1} is destroyed, slot 5 is at generation 2, so the old id fails
  // here even after reuse.
  return s.generation == id.generation ? s.object : nullptr;
}

}  // namespace eng
