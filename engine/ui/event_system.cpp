#include "engine/ui/event_system.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_raycast.h"

namespace eng {

const TypeInfo& EventSystem::Type() {
  static const TypeInfo type = describe<EventSystem>("EventSystem")
                                   .field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
  return type;
}

namespace {

/// Enabled event systems, oldest first; the first is the one at work.
struct EnabledEventSystems {
  std::vector<Handle<EventSystem>> list;
};

std::vector<Handle<EventSystem>>& enabledSystems() {
  auto& list = Engine::current().registry().get<EnabledEventSystems>().list;
  std::erase_if(list, [](const Handle<EventSystem>& h) { return !h; });  // from scenes gone
  return list;
}

/// The nearest component of type T on `n` or above it that is active and enabled.
template <class T>
T* nearestAbove(Node* n) {
  for (; n; n = n->parent())
    if (T* t = n->getComponent<T>(); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}

}  // namespace

EventSystem* EventSystem::current() {
  auto& list = enabledSystems();
  return list.empty() ? nullptr : list.front().get();
}

void EventSystem::onEnable() {
  auto& list = enabledSystems();
  if (!list.empty())
    Log::warn("a second EventSystem (on \"" + node().name + "\") is enabled; the one on \"" +
              list.front()->node().name + "\" keeps handling the pointer");
  list.emplace_back(this);
  hook_ = Engine::current().addHook(FrameStage::UiEvents, [this] {
    if (current() == this) process();
  });
}

void EventSystem::onDisable() {
  Engine::current().removeHook(hook_);
  hook_ = 0;
  std::erase(enabledSystems(), Handle<EventSystem>(this));
  pressed_ = nullptr;
  dragTarget_ = nullptr;
  dragging_ = false;
}

Node* EventSystem::currentSelected() const { return selected_.get(); }
void EventSystem::setSelected(Node* node) { selected_ = node; }

bool EventSystem::isPointerOverUI() const {
  return raycastUi(Engine::current().pointer().position) != nullptr;
}

void EventSystem::process() {
  Canvas::layoutAll();
  const PointerState& p = Engine::current().pointer();
  if (p.wentDown && p.wentUp) {
    // Both in one frame: still held means it was let go and pressed again, else a quick tap.
    if (p.held) {
      release(p.position);
      press(p.position);
    } else {
      press(p.position);
      release(p.position);
    }
  } else if (p.wentDown) {
    press(p.position);
  } else if (p.wentUp) {
    release(p.position);
  } else if (p.held) {
    hold(p.position);
  }
}

void EventSystem::press(Vec2 at) {
  Node* hit = raycastUi(at);
  Button* button = nearestAbove<Button>(hit);
  if (selected_.get() != (button ? &button->node() : nullptr)) selected_ = nullptr;
  if (button && button->isInteractable()) selected_ = &button->node();
  pressed_ = button;
  dragTarget_ = nearestAbove<ScrollRect>(hit);
  dragging_ = false;
  pressPosition_ = at;
}

void EventSystem::hold(Vec2 at) {
  ScrollRect* scroll = dragTarget_.get();
  if (!scroll) return;
  if (!dragging_) {
    if (glm::distance(at, pressPosition_) < static_cast<float>(pixelDragThreshold)) return;
    dragging_ = true;
    pressed_ = nullptr;  // the press became a drag: no click on release
    scroll->beginDrag(pressPosition_);
  }
  scroll->dragTo(at);
}

void EventSystem::release(Vec2 at) {
  hold(at);  // the finger may have moved in the frame it was lifted
  Button* pressed = pressed_.get();
  pressed_ = nullptr;
  dragTarget_ = nullptr;
  dragging_ = false;
  if (pressed && nearestAbove<Button>(raycastUi(at)) == pressed && pressed->isInteractable())
    pressed->runOnClick();
}

}  // namespace eng
