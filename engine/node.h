#pragma once
// A node of the scene graph: name, tag, layer, active flag, a transform relative to its parent,
// ordered children and components. A node owns its children and its components; the scene owns
// its root nodes. Nodes outside any scene (the templates inside a loaded prefab) never run.

#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {

class Scene;

class Node final : public Object {
 public:
  explicit Node(std::string name = "Node");
  ~Node() override;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  ///< 0..31

  // ---- active flag -------------------------------------------------------------------------
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and every ancestor active.
  bool activeInHierarchy() const;
  void setActive(bool active);

  // ---- transform ---------------------------------------------------------------------------
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  Vec3 localEulerAngles() const;
  void setLocalPosition(Vec3 p);
  void setLocalRotation(Quat q);
  void setLocalEulerAngles(Vec3 degrees);
  void setLocalScale(Vec3 s);

  Vec3 position() const;
  Quat rotation() const;
  Vec3 eulerAngles() const;
  /// The product of the scales up the chain (exact only without rotated, unevenly scaled parents).
  Vec3 lossyScale() const;
  void setPosition(Vec3 p);
  void setRotation(Quat q);
  void setEulerAngles(Vec3 degrees);

  const Mat4& localToWorld() const;
  Mat4 worldToLocal() const;
  Vec3 transformPoint(Vec3 local) const;
  Vec3 inverseTransformPoint(Vec3 world) const;
  Vec3 transformDirection(Vec3 local) const;
  Vec3 forward() const { return transformDirection({0, 0, 1}); }
  Vec3 up() const { return transformDirection({0, 1, 0}); }
  Vec3 right() const { return transformDirection({1, 0, 0}); }

  // ---- hierarchy ---------------------------------------------------------------------------
  Node* parent() const { return parent_; }
  /// Moves the node under `parent` (null: a root of its scene), as the last child. With
  /// `keepWorldTransform` the node stays where it is in the world; otherwise its local values
  /// are kept and it moves with its new parent.
  void setParent(Node* parent, bool keepWorldTransform = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  /// Child i, or null when there is no such child.
  Node* child(int i) const;
  /// The node at a child-index path such as "1/0/2", or null.
  Node* findPath(std::string_view path) const;
  int siblingIndex() const;
  void setSiblingIndex(int index);
  bool isDescendantOf(const Node* ancestor) const;
  /// Takes a free node tree as the last child, keeping its local transform. Under a node in a
  /// scene the tree joins the scene (its active components wake up).
  Node* appendChild(std::unique_ptr<Node> child);

  Scene* scene() const { return scene_; }

  // ---- components --------------------------------------------------------------------------
  template <class T>
  T* addComponent() {
    return static_cast<T*>(addComponent(std::make_unique<T>()));
  }
  Component* addComponent(std::unique_ptr<Component> component);
  template <class T>
  T* getComponent() const {
    for (auto& c : components_) {
      // A final component type is found by a compare of types: the UI and render passes ask
      // each node for one every frame, where a dynamic_cast per component costs more.
      if constexpr (kFoundByType<T>) {
        if (auto* t = exactly<T>(c.get())) return t;
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }
  Component* getComponent(const TypeInfo& type) const;
  /// This node's component of type T, else the first found depth-first among its descendants.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (auto& c : children_)
      if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  const std::vector<std::unique_ptr<Node>>& children() const { return children_; }

 private:
  friend class Scene;
  friend class Engine;

  void markTransformDirty();
  void setSceneRecursive(Scene* scene);
  std::unique_ptr<Node> detach();

  bool activeSelf_ = true;
  Vec3 localPosition_{0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1};
  mutable Mat4 world_{1};
  mutable bool worldDirty_ = true;

  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  bool destroyQueued_ = false;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
