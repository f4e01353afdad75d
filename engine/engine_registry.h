#pragma once
// Per-engine state that belongs to no scene: what must outlive scene switches but die with the
// engine, such as the tween runner, the enabled event systems and virtual cameras, or a
// controller's list of callbacks that spans scenes. One object per type, made on first use and
// destroyed with its engine, newest first. Reached through `Engine::current().registry()`, so the
// current engine is the only global the engine and the game keep.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace eng {

class EngineRegistry {
 public:
  EngineRegistry() = default;
  EngineRegistry(const EngineRegistry&) = delete;
  EngineRegistry& operator=(const EngineRegistry&) = delete;
  ~EngineRegistry() {
    while (!entries_.empty()) entries_.pop_back();
  }

  /// The engine's T, made from `args` the first time it is asked for.
  template <class T, class... Args>
  T& get(Args&&... args) {
    if (T* t = find<T>()) return *t;
    auto holder = std::make_unique<Holder<T>>(std::forward<Args>(args)...);
    T& value = holder->value;
    entries_.emplace_back(std::type_index(typeid(T)), std::move(holder));
    return value;
  }

  /// The engine's T if one was made.
  template <class T>
  T* find() const {
    for (const auto& [type, entry] : entries_)
      if (type == std::type_index(typeid(T))) return &static_cast<Holder<T>*>(entry.get())->value;
    return nullptr;
  }

 private:
  struct Entry {
    virtual ~Entry() = default;
  };
  template <class T>
  struct Holder : Entry {
    template <class... Args>
    explicit Holder(Args&&... args) : value(std::forward<Args>(args)...) {}
    T value;
  };
  std::vector<std::pair<std::type_index, std::unique_ptr<Entry>>> entries_;
};

}  // namespace eng
