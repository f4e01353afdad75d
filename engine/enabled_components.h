#pragma once
// The enabled components of one type on nodes active in the scene, in the order they joined it,
// for passes that run every frame over a few kinds of component (canvases, layout groups,
// cameras) in a scene of many. The components keep the list themselves: they join it in
// onEnable and leave it in onDisable. It holds them by handle, and a component that is gone, or
// is no longer active and enabled without having left (a node moved out of the scene), is not
// listed. One list per type and engine.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/engine.h"

namespace eng {

template <class T>
class EnabledComponents {
 public:
  static void add(T* c) {
    auto& l = holder(Engine::current()).entries;
    const auto later =
        std::upper_bound(l.begin(), l.end(), c->joinOrder(),
                         [](std::uint64_t order, const Entry& e) { return order < e.joinOrder; });
    l.insert(later, {Handle<T>(c), c->joinOrder()});
  }
  static void remove(T* c) {
    std::erase_if(holder(Engine::current()).entries,
                  [c](const Entry& e) { return e.component == c || !e.component; });
  }
  /// Calls `visit` with each of `engine`'s components of the type that is active and enabled, in
  /// joining order, without copying the list, so a pass that runs every frame allocates nothing.
  /// `visit` may enable or disable components of the type; one that joins or leaves meanwhile
  /// may be visited or missed this time.
  template <class Visit>
  static void forEach(const Engine& engine, Visit&& visit) {
    const Holder* h = engine.registry().template find<Holder>();
    for (size_t i = 0; h && i < h->entries.size(); ++i)
      if (T* t = h->entries[i].component.get(); t && t->isActiveAndEnabled()) visit(t);
  }
  /// The current engine's.
  template <class Visit>
  static void forEach(Visit&& visit) {
    forEach(Engine::current(), visit);
  }

 private:
  struct Entry {
    Handle<T> component;
    std::uint64_t joinOrder;
  };
  struct Holder {
    std::vector<Entry> entries;
  };
  static Holder& holder(Engine& engine) { return engine.registry().get<Holder>(); }
};

}  // namespace eng
