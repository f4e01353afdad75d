#pragma once
// A scene with UI for the UI toolkit's tests: canvases, rectangles at given screen places, an
// event system and a scripted finger.

#include "engine/rect_transform.h"
#include "engine/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "tests/probe.h"

struct RectSpec {
  eng::Vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, position{0}, size{100};
};

struct UiFixture : EngineFixture {
  eng::ScriptedInput finger;

  UiFixture() { engine.setInputSource(&finger); }

  eng::Canvas* canvas(const char* name, eng::RenderMode mode = eng::RenderMode::Overlay,
                      int sortOrder = 0) {
    auto* c = node(name)->addComponent<eng::Canvas>();
    c->renderMode = mode;
    c->sortOrder = sortOrder;
    return c;
  }
  eng::RectTransform* element(const char* name, eng::Node* parent, const RectSpec& s) {
    auto* rt = node(name, parent)->addComponent<eng::RectTransform>();
    rt->anchorMin = s.anchorMin;
    rt->anchorMax = s.anchorMax;
    rt->pivot = s.pivot;
    rt->anchoredPosition = s.position;
    rt->sizeDelta = s.size;
    return rt;
  }
  /// A rectangle centred on screen point `at` (under an unscaled overlay canvas), anchored at
  /// its parent's bottom-left corner.
  eng::Node* box(const char* name, eng::Node* parent, eng::Vec2 at, eng::Vec2 size) {
    return &element(name, parent, {{0, 0}, {0, 0}, {0.5f, 0.5f}, at, size})->node();
  }
  eng::Node* image(const char* name, eng::Node* parent, eng::Vec2 at, eng::Vec2 size) {
    eng::Node* n = box(name, parent, at, size);
    n->addComponent<eng::Image>();
    return n;
  }
  /// A button whose click bumps the counter of a probe on the same node.
  eng::Button* button(const char* name, eng::Node* parent, eng::Vec2 at,
                      eng::Vec2 size = {200, 100}) {
    eng::Node* n = box(name, parent, at, size);
    auto* probe = n->addComponent<Probe>();
    probe->label = name;
    auto* b = n->addComponent<eng::Button>();
    b->onClick.push_back({probe, "Bump", {}});
    return b;
  }
  static int clicks(const eng::Button* b) { return b->node().getComponent<Probe>()->counter; }

  eng::EventSystem* eventSystem() { return node("EventSystem")->addComponent<eng::EventSystem>(); }

  void down(eng::Vec2 p) { finger.down(p), frames(1); }
  void move(eng::Vec2 p) { finger.move(p), frames(1); }
  void up() { finger.up(), frames(1); }
  void tap(eng::Vec2 p) { down(p), up(); }
};
