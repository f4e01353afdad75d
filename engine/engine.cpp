/*
 * Drives the game frame by frame and owns what a frame works on: clock, input, hooks, scheduler
 * and scene. step() advances the clock, runs the numbered stages in a fixed order, and leaves
 * destruction and scene switches to the end, so the component list can be walked by index while
 * callbacks add to it. Destroy requests are queued in handles and carried out by
 * processDestruction(). Prefabs are copied in two passes, first the tree and then the references
 * inside it.
 */
#include "engine/engine.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/camera.h"
#include "engine/enabled_components.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/scheduler.h"

namespace eng {
namespace {
Engine* g_current = nullptr;
}

// Engines nest: each remembers the one that was current before it and puts it back on destruction,
// so they must be destroyed in reverse order of creation.
Engine::Engine() : scheduler_(std::make_unique<Scheduler>()), previous_(g_current) {
  g_current = this;
}

Engine::~Engine() {
  // The list of components goes before the nodes that own them, and the scheduler after both. This
  // engine stays current until the last line, so destructors that ask for Engine::current() still
  // reach it.
  scene_.components_.clear();
  scene_.roots_.clear();
  scheduler_.reset();
  g_current = previous_;
}

Engine& Engine::current() {
  assert(g_current && "no engine is running");
  return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

int Engine::addHook(FrameStage stage, std::function<void()> hook) {
  hooks_.push_back(
      {nextHookId_, stage, std::make_shared<const std::function<void()>>(std::move(hook))});
  return nextHookId_++;
}

void Engine::removeHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void Engine::runStage(FrameStage stage) {
  // An index loop, since a hook may add hooks and make the vector reallocate; the shared pointer
  // copied below keeps the running function in place meanwhile.
  for (size_t i = 0; i < hooks_.size(); ++i)
    if (hooks_[i].stage == stage) {
      const auto fn = hooks_[i].fn;  // a hook may remove itself
      (*fn)();
    }
}

template <class Fn>
void Engine::forEachLive(Fn&& fn) {
  // Components that join during the walk are appended and reached by the index loop; the
  // list only shrinks at the end of the frame, so indices stay valid.
  auto& list = scene_.components_;
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    // started_ is not tested here, so fixedUpdate and onFocusChanged can reach a component before
    // its start; the update passes test it themselves.
    if (c && c->enabled_ && c->awoken_ && c->node_->activeInHierarchy()) fn(c);
  }
}

void Engine::applyInput() {
  frameInput_ = {};
  if (platform_.input) platform_.input->poll(frameInput_);
  // The two edges last one frame, while held and position carry over. A press and release polled
  // together set both edges and leave held false, with the position of the last event.
  pointer_.wentDown = pointer_.wentUp = false;
  for (const auto& e : frameInput_.pointer) {
    pointer_.position = e.position;
    if (e.kind == InputFrame::PointerEvent::Down) {
      pointer_.held = true;
      pointer_.wentDown = true;
    } else if (e.kind == InputFrame::PointerEvent::Up) {
      pointer_.held = false;
      pointer_.wentUp = true;
    }
  }
  if (frameInput_.quit) quit_ = true;
}

void Engine::runFocus(bool hasFocus) {
  hasFocus_ = hasFocus;
  forEachLive([&](Component* c) { c->onFocusChanged(hasFocus); });
}

void Engine::runColliderEvents() {
  if (!pointer_.wentDown && !pointer_.wentUp) return;
  Camera* cam = mainCamera();
  if (!cam) return;
  RaycastHit hit;
  // One ray at the pointer's final position serves both edges. The press is handled before the
  // release, so a tap that begins and ends within one frame still clicks.
  const bool found = Physics::raycast(cam->screenPointToRay(pointer_.position), hit);
  auto send = [](Node* n, void (*fn)(Component*)) {
    // Handlers may add, disable or destroy components, so the walk uses a list of handles taken
    // beforehand and checks each one again just before its call.
    std::vector<Handle<Component>> list;
    for (auto& c : n->components()) list.emplace_back(c.get());
    for (auto& c : list)
      if (c && c->isActiveAndEnabled()) fn(c.get());
  };
  if (pointer_.wentDown) {
    pressedNode_ = found ? hit.node : Handle<Node>();
    if (Node* n = pressedNode_.get()) send(n, [](Component* c) { c->onPointerDown(); });
  }
  if (pointer_.wentUp) {
    Node* pressed = pressedNode_.get();
    pressedNode_ = {};
    if (pressed && found && hit.node.get() == pressed)
      send(pressed, [](Component* c) { c->onPointerClick(); });
  }
}

void Engine::step(float realSeconds) {
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = realSeconds;
  t.deltaTime = realSeconds * t.timeScale;
  t.realTime += realSeconds;
  t.time += t.deltaTime;

  applyInput();                                         // 1
  if (frameInput_.focus) runFocus(*frameInput_.focus);  // 2
  // Whole fixed steps are taken out of the accumulated game time and the rest is carried over:
  // with a step of 0.02, a frame of 0.05 runs two passes and leaves 0.01. The small tolerance
  // keeps rounding from pushing a due pass into the next frame.
  for (t.fixedAccumulator += t.deltaTime; t.fixedAccumulator >= Time::fixedDeltaTime - 1e-9;
       t.fixedAccumulator -= Time::fixedDeltaTime)  // 3
    forEachLive([](Component* c) { c->fixedUpdate(); });
  runStage(FrameStage::UiEvents);   // 4
  runColliderEvents();              // 5
  auto& list = scene_.components_;  // 6
  for (size_t i = 0; i < list.size(); ++i) {
    Component* c = list[i];
    if (c && !c->started_ && c->enabled_ && c->awoken_ && c->node_->activeInHierarchy()) {
      c->started_ = true;
      c->start();
    }
  }
  forEachLive([](Component* c) {  // 7
    // Skips components that joined after the start pass above; they start in the next frame.
    if (c->started_) c->update();
  });
  scheduler_->step(t);            // 8
  runStage(FrameStage::Tweens);   // 9
  forEachLive([](Component* c) {  // 10
    if (c->started_) c->lateUpdate();
  });
  runStage(FrameStage::Render);  // 11
  scheduler_->stepEndOfFrame();  // 12
  processDestruction();          // 13
  advanceSceneLoad();
  if (pendingScene_ >= 0) {  // 14
    const int index = pendingScene_;
    // Cleared before the load, so that a switch requested while the new scene is being built is
    // kept for the next frame.
    pendingScene_ = -1;
    loadSceneNow(index);
  }
}

// Zero while a scene load is under way or a live component still waits for its start, since the
// next frame then has work whatever the scheduler holds.
double Engine::secondsUntilNextDue() const {
  if (sceneLoad_ || pendingScene_ >= 0) return 0;
  for (const Component* c : scene_.components_)
    if (c && !c->started_ && c->enabled_ && c->awoken_ && c->node_->activeInHierarchy()) return 0;
  return scheduler_->secondsUntilNextDue();
}

void Engine::loadSceneNow(int index) {
  // Callers of loadSceneAsync() may still hold this object; the flag makes its progress read 1
  // after the engine lets go of it.
  if (sceneLoad_) sceneLoad_->switching_ = true;
  sceneLoad_.reset();
  scene_.unloadForSwitch(index);
  // Flushes the queued destruction before the builder runs, so onDestroy handlers do not meet the
  // new scene's nodes.
  processDestruction();
  pressedNode_ = {};
  if (sceneBuilder_) sceneBuilder_(index, scene_);
  runStage(FrameStage::SceneLoaded);  // 15
}

float SceneLoad::progress() const {
  if (switching_) return 1;
  if (steps_.empty()) return 0.9f;
  // Preloading fills the first 0.9, so 3 of 4 steps read 0.675; the last tenth is the switch
  // itself.
  return 0.9f * static_cast<float>(done_) / static_cast<float>(steps_.size());
}

std::shared_ptr<const SceneLoad> Engine::loadSceneAsync(int index) {
  // The newest request wins: it drops a switch already pending and replaces any load still in
  // progress.
  pendingScene_ = -1;
  sceneLoad_ = std::make_shared<SceneLoad>();
  sceneLoad_->scene_ = index;
  if (scenePreloader_) sceneLoad_->steps_ = scenePreloader_(index);
  return sceneLoad_;
}

// Runs one preload step per frame. Three steps take three calls; the fourth sets pendingScene_,
// and step() makes the switch in that same frame.
void Engine::advanceSceneLoad() {
  if (!sceneLoad_ || pendingScene_ >= 0) return;
  SceneLoad& load = *sceneLoad_;
  if (load.done_ < load.steps_.size()) {
    // The step may load assets; a copy keeps it alive should it start another switch.
    auto step = load.steps_[load.done_++];
    step();
    return;
  }
  pendingScene_ = load.scene_;
}

Camera* Engine::mainCamera() const {
  Camera* main = nullptr;
  EnabledComponents<Camera>::forEach(*this, [&](Camera* cam) {
    // forEach cannot stop early, so the null test keeps the first match in joining order.
    if (!main && cam->node().tag == "MainCamera") main = cam;
  });
  return main;
}

// ---- instantiation -----------------------------------------------------------------------------

namespace {

std::unique_ptr<Node> cloneTree(const Node& src, std::unordered_map<const Object*, Object*>& map,
                                std::vector<std::pair<Component*, const Component*>>& made) {
  auto copy = std::make_unique<Node>(src.name);
  map[&src] = copy.get();
  copy->tag = src.tag;
  copy->layer = src.layer;
  copy->setActive(src.activeSelf());
  copy->setLocalPosition(src.localPosition());
  copy->setLocalRotation(src.localRotation());
  copy->setLocalScale(src.localScale());
  for (auto& c : src.components()) {
    const TypeInfo& type = c->type();
    if (!type.create) continue;
    std::unique_ptr<Component> fresh = type.create();
    // Copies references as they are, still pointing into the source; cloneRemapped() redirects
    // them once the whole tree exists.
    type.forEachField([&](const FieldInfo& f) { f.copy(*fresh, *c); });
    fresh->setEnabled(c->enabled());
    map[c.get()] = fresh.get();
    made.emplace_back(fresh.get(), c.get());
    copy->addComponent(std::move(fresh));
  }
  for (auto& child : src.children()) {
    copy->appendChild(cloneTree(*child, map, made));
  }
  return copy;
}

}  // namespace

std::unique_ptr<Node> Engine::cloneRemapped(const Node& prefab) {
  std::unordered_map<const Object*, Object*> map;
  std::vector<std::pair<Component*, const Component*>> made;
  std::unique_ptr<Node> copy = cloneTree(prefab, map, made);
  const RefRemap remap = [&map](Object* o) -> Object* {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;  // references outside the prefab are kept
  };
  // A second pass, because a field may refer to a node or component that is cloned later than its
  // owner.
  for (const auto& entry : made) {
    Component& fresh = *entry.first;
    fresh.type().forEachField([&](const FieldInfo& f) {
      if (f.remap) f.remap(fresh, remap);
    });
  }
  return copy;
}

Node* Engine::instantiate(const Node& prefab, Node* parent) {
  return scene_.adopt(cloneRemapped(prefab), parent);
}

std::vector<Node*> Engine::instantiateRoots(const Node& holder) {
  // Cloning all the roots under one holder gives them a common map, so references from one root to
  // another are redirected too. The holder's copy is dropped on return.
  std::unique_ptr<Node> copy = cloneRemapped(holder);
  std::vector<Node*> roots;
  while (copy->childCount() > 0) {
    std::unique_ptr<Node> root = copy->child(0)->detach();
    root->worldDirty_ = false;
    root->markTransformDirty();
    root->setSceneRecursive(&scene_);
    roots.push_back(root.get());
    scene_.roots_.push_back(std::move(root));
  }
  // Activation waits until every root is in the scene, so code it sets off can find the others.
  for (Node* root : roots)
    if (root->activeInHierarchy()) scene_.activateTree(root);
  return roots;
}

// ---- destruction -------------------------------------------------------------------------------

void Engine::destroy(Node* node) {
  if (!node || node->destroyQueued_) return;
  node->destroyQueued_ = true;
  destroyNodes_.emplace_back(node);
}

void Engine::destroy(Component* component) {
  if (!component || component->destroyQueued_) return;
  component->destroyQueued_ = true;
  destroyComponents_.emplace_back(component);
}

// Repeats until both queues are empty, since an onDisable or onDestroy may ask for more
// destruction. Each round moves the queues out first, so new requests do not disturb the vector
// being walked.
void Engine::processDestruction() {
  auto finish = [this](Component* c) {
    if (c->enabledCalled_) scene_.disableComponent(c);
    if (c->awoken_) {
      c->awoken_ = false;  // onDestroy once, even if the node goes later in the same pass
      c->onDestroy();
    }
    scheduler_->stopAll(*c);
    scheduler_->cancelInvoke(*c, {});
  };
  while (!destroyNodes_.empty() || !destroyComponents_.empty()) {
    auto components = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& h : components) {
      Component* c = h.get();
      if (!c) continue;
      finish(c);
      // The callbacks in finish() may have freed the component, so the handle is asked again
      // before c is used.
      if (!h) continue;
      Node* n = c->node_;
      if (n->scene_) n->scene_->unregisterComponent(c);
      std::erase_if(n->components_, [c](auto& p) { return p.get() == c; });
    }
    auto nodes = std::move(destroyNodes_);
    destroyNodes_.clear();
    for (auto& h : nodes) {
      Node* n = h.get();
      if (!n) continue;
      // The subtree is gathered as handles before any callback runs, because callbacks can change
      // the tree or free parts of it.
      std::vector<Handle<Component>> subtree;
      std::vector<Node*> stack{n};
      while (!stack.empty()) {
        Node* m = stack.back();
        stack.pop_back();
        for (auto& c : m->components_) subtree.emplace_back(c.get());
        for (auto& child : m->children_) stack.push_back(child.get());
      }
      for (auto& c : subtree)
        if (c) finish(c.get());
      n = h.get();  // an onDestroy may have destroyed it already (through a parent)
      if (!n) continue;
      if (!n->scene_ && !n->parent_) continue;  // a free-standing template is its owner's to free
      std::erase(scene_.keptRoots_, n);
      // Takes over ownership from the parent or scene; the tree is freed at the end of this round,
      // after its link to the scene is cut.
      std::unique_ptr<Node> doomed = n->detach();
      doomed->setSceneRecursive(nullptr);
    }
  }
  scene_.compact();
  scheduler_->dropDead();
}

// ---- time and input accessors -------------------------------------------------------------------

float Time::deltaTime() { return Engine::current().time().deltaTime; }
float Time::unscaledDeltaTime() { return Engine::current().time().unscaledDeltaTime; }
double Time::time() { return Engine::current().time().time; }
double Time::realtimeSinceStartup() { return Engine::current().time().realTime; }
float Time::timeScale() { return Engine::current().time().timeScale; }
// A negative scale becomes 0, which keeps game time from running backwards.
void Time::setTimeScale(float scale) { Engine::current().time().timeScale = scale < 0 ? 0 : scale; }
long Time::frameCount() { return Engine::current().time().frameCount; }

const PointerState& Input::pointer() { return Engine::current().pointer(); }

}  // namespace eng
