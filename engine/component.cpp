/*
 * Connects a component to the machinery around it: enabling goes through its node's scene,
 * sequences and delayed calls through the current engine's scheduler, and operations through its
 * type's table. Calls to the scheduler pass the component itself as owner, which lets the engine
 * cancel its work when it is destroyed. The scheduler calls need a running engine.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/scheduler.h"

namespace eng {

Component::~Component() = default;

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  // The flag is stored even when the scene is not told. Cloning relies on this: it sets the flag
  // on a fresh component that has no node yet.
  enabled_ = on;
  Scene* scene = node_ ? node_->scene() : nullptr;
  if (!scene || !node_->activeInHierarchy()) return;
  if (on) {
    scene->enableComponent(this);
  } else {
    scene->disableComponent(this);
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && node_ && node_->scene() && node_->activeInHierarchy();
}

SequenceHandle Component::startSequence(Sequence sequence, std::string_view name) {
  // The test covers the node, not enabled_, so a disabled component on an active node can still
  // start a sequence.
  if (!node_ || !node_->scene() || !node_->activeInHierarchy()) {
    Log::dev("a sequence was started on an inactive component and was dropped: " + type().name);
    return {};
  }
  return Engine::current().scheduler().start(*this, std::move(sequence), name);
}

void Component::stopSequence(SequenceHandle handle) { Engine::current().scheduler().stop(handle); }
void Component::stopSequence(std::string_view name) {
  Engine::current().scheduler().stop(*this, name);
}
void Component::stopAllSequences() { Engine::current().scheduler().stopAll(*this); }

void Component::invoke(std::string_view operation, float seconds) {
  Engine::current().scheduler().invoke(*this, operation, seconds, -1);
}
void Component::invokeRepeating(std::string_view operation, float firstDelay, float interval) {
  Engine::current().scheduler().invoke(*this, operation, firstDelay, interval);
}
void Component::cancelInvoke(std::string_view operation) {
  Engine::current().scheduler().cancelInvoke(*this, operation);
}
void Component::cancelInvoke() { Engine::current().scheduler().cancelInvoke(*this, {}); }
bool Component::isInvoking(std::string_view operation) const {
  return Engine::current().scheduler().isInvoking(*this, operation);
}

bool Component::callOperation(std::string_view name, const OpArg& arg) {
  const OperationInfo* op = type().operation(name);
  if (!op) {
    Log::error(type().name + " has no operation named \"" + std::string(name) + "\"");
    return false;
  }
  op->call(*this, arg);
  return true;
}

}  // namespace eng
