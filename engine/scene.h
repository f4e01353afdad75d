#pragma once
// The scene being played: its root nodes and the walk list of its components. Scenes are
// replaced whole; roots marked to survive scene changes stay. The engine owns exactly one Scene
// and refills it on every switch.

#include <memory>
#include <string>
#include <vector>

#include "engine/node.h"

namespace eng {

class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int index() const { return index_; }

  /// A new empty node, a root or under `parent`.
  Node* createNode(std::string name, Node* parent = nullptr);
  /// Takes a node tree into the scene (as a root, or under `parent` keeping its local transform)
  /// and runs awake and onEnable for its active components, in tree order.
  Node* adopt(std::unique_ptr<Node> tree, Node* parent = nullptr);

  const std::vector<std::unique_ptr<Node>>& roots() const { return roots_; }
  /// First node with this name, depth-first over the roots; for tools and tests, never game logic.
  Node* findByName(std::string_view name) const;

  /// The root of `node` will survive the next scene switches.
  void keepAcrossScenes(Node* node);
  bool isKeptAcrossScenes(const Node* root) const;

  /// Every component in the scene, in the order they joined it. Entries become null when a
  /// component is destroyed and are removed when the frame ends.
  const std::vector<Component*>& components() const { return components_; }

 private:
  friend class Node;
  friend class Engine;
  friend class Component;

  void registerComponent(Component* c);
  void unregisterComponent(Component* c);
  void activateTree(Node* node);    ///< awake + onEnable for what just became active
  void deactivateTree(Node* node);  ///< onDisable and sequence stop for what just went inactive
  void enableComponent(Component* c);
  void disableComponent(Component* c);
  void compact();
  /// Destroys every root not kept across scenes, now (their onDestroy runs).
  void unloadForSwitch(int newIndex);

  int index_ = -1;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Node*> keptRoots_;
  std::vector<Component*> components_;
  bool hasHoles_ = false;
};

}  // namespace eng
