/*
 * Keeps the node trees of the running scene and drives the lifecycle hooks of their components. A
 * tree comes in through adopt, which links it, gives its nodes their scene and runs activateTree;
 * deactivateTree is the way back. The component flags awoken_ and enabledCalled_ keep awake from
 * running twice and make onEnable and onDisable alternate. Destroyed components leave null holes
 * in components_ until compact runs, so a walk by index stays in step.
 */
#include "engine/scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/scheduler.h"

namespace eng {

Scene::~Scene() {
  // Free nodes without lifecycle calls: the engine is going away.
  components_.clear();
  roots_.clear();
}

Node* Scene::createNode(std::string name, Node* parent) {
  return adopt(std::make_unique<Node>(std::move(name)), parent);
}

Node* Scene::adopt(std::unique_ptr<Node> tree, Node* parent) {
  Node* n = tree.get();
  if (parent) {
    n->parent_ = parent;
    parent->children_.push_back(std::move(tree));
  } else {
    roots_.push_back(std::move(tree));
  }
  n->worldDirty_ = false;
  n->markTransformDirty();
  // Must come before activateTree, which skips nodes whose scene_ is not this one.
  n->setSceneRecursive(this);
  if (n->activeInHierarchy()) activateTree(n);
  return n;
}

Node* Scene::findByName(std::string_view name) const {
  std::vector<const Node*> stack;
  for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    if (n->name == name) return const_cast<Node*>(n);
    // Pushed in reverse so the first child is popped first: roots A (children B, C) and D are
    // visited as A, B, C, D.
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  return nullptr;
}

void Scene::keepAcrossScenes(Node* node) {
  while (node->parent()) node = node->parent();
  if (!isKeptAcrossScenes(node)) keptRoots_.push_back(node);
}

// Compares addresses only, so a child of a kept root gives false.
bool Scene::isKeptAcrossScenes(const Node* root) const {
  return std::find(keptRoots_.begin(), keptRoots_.end(), root) != keptRoots_.end();
}

void Scene::registerComponent(Component* c) {
  static std::uint64_t joined = 0;
  c->joinOrder_ = ++joined;
  components_.push_back(c);
}

void Scene::unregisterComponent(Component* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) {
    *it = nullptr;
    hasHoles_ = true;
  }
}

void Scene::compact() {
  if (!hasHoles_) return;
  std::erase(components_, nullptr);
  hasHoles_ = false;
}

void Scene::enableComponent(Component* c) {
  if (c->enabledCalled_) return;
  c->enabledCalled_ = true;
  c->onEnable();
}

void Scene::disableComponent(Component* c) {
  if (!c->enabledCalled_) return;
  c->enabledCalled_ = false;
  c->onDisable();
}

void Scene::activateTree(Node* root) {
  // Awake and enable in tree order. A hook may change the tree under us, so walk by handles
  // and re-check every node before touching it.
  std::vector<Handle<Node>> order;
  std::vector<Node*> stack{root};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (!n->activeSelf_) continue;
    order.emplace_back(n);
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
      stack.push_back(it->get());
  }
  for (const Handle<Node>& h : order) {
    Node* n = h.get();
    if (!n || n->scene_ != this || !n->activeInHierarchy()) continue;
    // The size is read anew each round, so components that awake adds to this node get their turn
    // too.
    for (size_t i = 0; i < n->components_.size(); ++i) {
      Handle<Component> c(n->components_[i].get());
      if (!c->awoken_) {
        c->awoken_ = true;
        c->awake();
      }
      // awake runs for disabled components as well; only onEnable needs enabled_. The handle is
      // tested because awake may have destroyed the component.
      if (c && c->enabled_ && n->activeInHierarchy()) enableComponent(c.get());
    }
  }
}

void Scene::deactivateTree(Node* root) {
  std::vector<Node*> stack{root};
  std::vector<Handle<Component>> affected;
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    for (auto& c : n->components_) affected.emplace_back(c.get());
    for (auto& child : n->children_) stack.push_back(child.get());
  }
  for (const Handle<Component>& c : affected) {
    if (!c) continue;
    // Stopped before onDisable, so a sequence that onDisable starts is not caught by this call.
    // Delayed calls are left alone.
    Engine::current().scheduler().stopAll(*c);
    disableComponent(c.get());
  }
}

void Scene::unloadForSwitch(int newIndex) {
  std::vector<Node*> doomed;
  for (auto& r : roots_)
    if (!isKeptAcrossScenes(r.get())) doomed.push_back(r.get());
  // Works from the collected list because destroying a root may change roots_; index_ still holds
  // the old scene while this runs.
  for (Node* n : doomed) Engine::current().destroy(n);
  index_ = newIndex;
}

}  // namespace eng
