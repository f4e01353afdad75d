/*
 * Keeps a tree of nodes with transforms, activity and components, and tells the scene when a
 * change affects them. A parent owns its children and the scene its roots, so moving a node means
 * detaching its unique_ptr and handing it to the new list. World matrices are cached: a setter
 * marks the subtree dirty, and localToWorld() rebuilds on demand from the root down. The
 * descendants of a dirty node must be dirty too, which the early exit in markTransformDirty()
 * relies on.
 */
#include "engine/node.h"

#include <algorithm>
#include <charconv>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/scene.h"

namespace eng {

Node::Node(std::string n) : name(std::move(n)) {}

Node::~Node() {
  // Components go before children, so that a component's destructor still sees its subtree.
  components_.clear();
  children_.clear();
}

bool Node::activeInHierarchy() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->activeSelf_) return false;
  return true;
}

void Node::setActive(bool active) {
  if (activeSelf_ == active) return;
  const bool wasActive = activeInHierarchy();
  activeSelf_ = active;
  // Under an inactive parent only the flag changes; the scene hears of it only when the node's
  // effective state does.
  if (!scene_ || wasActive == activeInHierarchy()) return;
  if (active) {
    scene_->activateTree(this);
  } else {
    scene_->deactivateTree(this);
  }
}

// ---- transform ---------------------------------------------------------------------------------

Vec3 Node::localEulerAngles() const { return eulerFromQuat(localRotation_); }
void Node::setLocalPosition(Vec3 p) {
  localPosition_ = p;
  markTransformDirty();
}
void Node::setLocalRotation(Quat q) {
  localRotation_ = glm::normalize(q);
  markTransformDirty();
}
void Node::setLocalEulerAngles(Vec3 degrees) { setLocalRotation(quatFromEuler(degrees)); }
void Node::setLocalScale(Vec3 s) {
  localScale_ = s;
  markTransformDirty();
}

void Node::markTransformDirty() {
  if (worldDirty_) return;  // descendants are already dirty too
  worldDirty_ = true;
  for (auto& c : children_) c->markTransformDirty();
}

const Mat4& Node::localToWorld() const {
  if (worldDirty_) {
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    // Going through the parent's localToWorld() cleans the ancestors first, which keeps a clean
    // node from sitting below a dirty one.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldDirty_ = false;
  }
  return world_;
}

Mat4 Node::worldToLocal() const { return glm::inverse(localToWorld()); }
Vec3 Node::transformPoint(Vec3 p) const { return Vec3(localToWorld() * Vec4(p, 1)); }
Vec3 Node::inverseTransformPoint(Vec3 p) const { return Vec3(worldToLocal() * Vec4(p, 1)); }
Vec3 Node::transformDirection(Vec3 d) const { return rotation() * d; }

Vec3 Node::position() const { return Vec3(localToWorld()[3]); }

// Built from the local rotations, so scale cannot distort it as it would a rotation read from the
// matrix.
Quat Node::rotation() const {
  Quat q = localRotation_;
  for (const Node* n = parent_; n; n = n->parent_) q = n->localRotation_ * q;
  return q;
}

Vec3 Node::eulerAngles() const { return eulerFromQuat(rotation()); }

// A plain product per axis; it ignores rotations between the nodes, so it is approximate when a
// turned node sits under uneven scale.
Vec3 Node::lossyScale() const {
  Vec3 s = localScale_;
  for (const Node* n = parent_; n; n = n->parent_) s *= n->localScale_;
  return s;
}

void Node::setPosition(Vec3 p) {
  setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void Node::setRotation(Quat q) {
  // With the parent turned 90 degrees about y and q 120 about y, the local turn is 30.
  setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Node::setEulerAngles(Vec3 degrees) { setRotation(quatFromEuler(degrees)); }

// ---- hierarchy ---------------------------------------------------------------------------------

Node* Node::child(int i) const {
  return i >= 0 && i < childCount() ? children_[static_cast<size_t>(i)].get() : nullptr;
}

// Steps are child indices: "0/2" is child 2 of child 0. An empty path gives this node; a step that
// is not wholly a number, or an index out of range, gives null.
Node* Node::findPath(std::string_view path) const {
  const Node* n = this;
  while (!path.empty() && n) {
    const size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    int index = -1;
    auto [end, err] = std::from_chars(part.data(), part.data() + part.size(), index);
    if (err != std::errc() || end != part.data() + part.size()) return nullptr;
    n = n->child(index);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Node*>(n);
}

int Node::siblingIndex() const {
  // For a free-standing root `children_` only gives the reference something to bind to; the node
  // is not in it, so the result is 0.
  const auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::setSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_ ? scene_->roots_ : children_;
  if (&list == &children_) return;  // a free-standing root has no siblings
  const int from = siblingIndex();
  // The index is the place after the move: taking A out of A B C D leaves B C D, and inserting at
  // 2 gives B C A D.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto self = std::move(list[static_cast<size_t>(from)]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(self));
}

bool Node::isDescendantOf(const Node* ancestor) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::appendChild(std::unique_ptr<Node> child) {
  if (scene_) return scene_->adopt(std::move(child), this);
  Node* c = child.get();
  c->parent_ = this;
  children_.push_back(std::move(child));
  // markTransformDirty() stops at a node already dirty; clearing the flag makes it walk the
  // subtree.
  c->worldDirty_ = false;
  c->markTransformDirty();
  return c;
}

// Needs a parent or a scene. The caller must keep the result, or the node is destroyed; scene_ is
// left as it was.
std::unique_ptr<Node> Node::detach() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  std::unique_ptr<Node> self = std::move(*it);
  list.erase(it);
  parent_ = nullptr;
  return self;
}

void Node::setParent(Node* newParent, bool keepWorldTransform) {
  if (newParent == parent_ || newParent == this || (newParent && newParent->isDescendantOf(this)))
    return;
  if (!parent_ && !scene_) return;  // a prefab's own root is not moved around
  // The world matrix and activity are read before detaching, while the old parent still counts.
  const Mat4 world = localToWorld();
  const bool wasActive = activeInHierarchy();
  Scene* scene = scene_;
  std::unique_ptr<Node> self = detach();
  if (newParent) {
    newParent->children_.push_back(std::move(self));
    parent_ = newParent;
  } else {
    scene->roots_.push_back(std::move(self));
  }
  if (newParent && newParent->scene_ != scene) setSceneRecursive(newParent->scene_);
  if (keepWorldTransform) {
    const Mat4 local = parent_ ? parent_->worldToLocal() * world : world;
    Vec3 scale, translation, skew;
    Vec4 perspective;
    Quat rotation;
    // Skew and perspective are dropped, as a node has no place for them, so a sheared result keeps
    // its world shape only roughly.
    glm::decompose(local, scale, rotation, translation, skew, perspective);
    localPosition_ = translation;
    localRotation_ = glm::normalize(rotation);
    localScale_ = scale;
  }
  worldDirty_ = false;
  markTransformDirty();
  if (scene_ && wasActive != activeInHierarchy()) {
    if (wasActive) {
      scene_->deactivateTree(this);
    } else {
      scene_->activateTree(this);
    }
  }
}

void Node::setSceneRecursive(Scene* scene) {
  if (scene_ == scene) return;
  for (auto& c : components_) {
    if (scene_) scene_->unregisterComponent(c.get());
    if (scene) scene->registerComponent(c.get());
  }
  scene_ = scene;
  for (auto& child : children_) child->setSceneRecursive(scene);
}

// ---- components --------------------------------------------------------------------------------

Component* Node::addComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner and the registration come first so that awake() can rely on them. Outside a scene,
  // or while the node is inactive, awake() is not run here.
  c->node_ = this;
  components_.push_back(std::move(component));
  if (scene_) {
    scene_->registerComponent(c);
    if (activeInHierarchy()) {
      c->awoken_ = true;
      c->awake();
      // Read after awake(), which may have changed it.
      if (c->enabled_ && !c->enabledCalled_) scene_->enableComponent(c);
    }
  }
  return c;
}

Component* Node::getComponent(const TypeInfo& type) const {
  for (auto& c : components_)
    if (type.isInstance(*c)) return c.get();
  return nullptr;
}

}  // namespace eng
