#pragma once
// The enabled components of one type on nodes active in the scene, in the order they joined it,
// for passes that run every frame over a few kinds of component (canvases, layout groups) in a
// scene of many. The components keep the list themselves: they join it in onEnable and leave it
// in onDisable, which the engine always calls before a component goes, so the list never holds
// a component that is gone. One list per type and engine.

#include <algorithm>
#include <vector>

#include "engine/engine.h"

namespace eng {

template <class T>
class EnabledComponents {
 public:
  static void add(T* c) {
    auto& l = list();
    l.insert(
        std::upper_bound(l.begin(), l.end(), c,
                         [](const T* a, const T* b) { return a->joinOrder() < b->joinOrder(); }),
        c);
  }
  static void remove(T* c) { std::erase(list(), c); }
  /// The current engine's list.
  static std::vector<T*>& list() { return Engine::current().registry().get<Holder>().list; }
  /// `engine`'s list (empty until a component of the type has been enabled there).
  static const std::vector<T*>& listOf(const Engine& engine) {
    static const std::vector<T*> none;
    const Holder* h = engine.registry().template find<Holder>();
    return h ? h->list : none;
  }

 private:
  struct Holder {
    std::vector<T*> list;
  };
};

}  // namespace eng
