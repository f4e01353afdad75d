#pragma once
// Tiny components that record what the engine does to them, for the engine's tests.

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/node.h"

/// Appends "<name>:<hook>" to a shared log for every lifecycle hook.
class Probe : public eng::ComponentOf<Probe> {
 public:
  static const eng::TypeInfo& Type();

  std::string label = "probe";
  int counter = 0;
  eng::Handle<eng::Node> target;
  eng::Handle<Probe> peer;
  std::vector<eng::Handle<eng::Node>> targets;
  eng::Vec3 offset{0};

  static std::vector<std::string>& log();
  /// Runs inside update(), once per frame, when set.
  std::function<void(Probe&)> onUpdate;

  void Bump() { ++counter; }
  void Add(int n) { counter += n; }

 protected:
  void awake() override { note("awake"); }
  void onEnable() override { note("enable"); }
  void onDisable() override { note("disable"); }
  void start() override { note("start"); }
  void update() override {
    note("update");
    if (onUpdate) onUpdate(*this);
  }
  void onPointerDown() override { note("down"); }
  void onPointerClick() override { note("click"); }
  void onFocusChanged(bool has) override { note(has ? "focus" : "unfocus"); }
  void onDestroy() override { note("destroy"); }

 private:
  void note(const char* hook) { log().push_back(label + ":" + hook); }
};

/// A fresh engine with the test types registered and the log cleared.
struct EngineFixture {
  EngineFixture();
  eng::Engine engine;
  void frames(int n);
  eng::Node* node(const char* name, eng::Node* parent = nullptr) {
    return engine.scene().createNode(name, parent);
  }
  static int count(const std::string& entry);
};
