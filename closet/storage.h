#pragma once
// A storage: a compartment of a closet that takes items (shelf, drawer box, egg tray, ice-cream
// box, hanger rail, stand). Every storage node carries one of the six storage kinds, all built
// on this component; the kinds present the storage (moveOutAnimation / moveInAnimation) and
// build its grid on the first move-out with colliderCreation.
//
// The storage node's children that the game reads:
//   child 1  grid root: layer nodes, bottom first (grid_cell.h has the structure and states)
//   child 2  items container: the items the player has put in are re-parented under it
// The grid does not exist until the storage is first focused; it then lives with the closet.
//
// A locked storage (click behaviour showAd) has chain models under `chainAnimParent`, each with
// an animator that has a state "anim" (the chains falling off). A frozen one (breakIce) has an
// ice block, `storageIce`, whose blend shape 0 shows how broken it is, and the splinters
// `icePS`. Which kinds collect the animators and find the splinters is the kinds' business.

#include <vector>

#include "closet/item_info.h"
#include "closet/storage_enums.h"
#include "engine/asset.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class Animator;
class Node;
class ParticleSystem;
class Prefab;
class SkinnedMeshRenderer;
}  // namespace eng

class Storage : public eng::ComponentOf<Storage> {
 public:
  static const eng::TypeInfo& Type();

  StorageType storageType = StorageType::hang;
  /// One record per item of the player in this storage, in placement order.
  std::vector<ItemInfo> itemInfoList;
  /// Whole numbers: x columns per row, y layers, z rows per layer.
  eng::Vec3 gridCells{0};
  /// Content may give a grid at most this many cells a side (4096 cells in all); every cell is
  /// a node with a collider.
  static constexpr int kMaxGridSide = 16;
  /// Free cells left for the player: lowered by each placed item's cells, raised on undo.
  int capacity = 0;
  /// `capacity` of the empty storage; equal to `capacity` when the player has nothing in it.
  int totalCapacity = 0;
  /// Marker points: children 0 and 1 are the corners of the tap rectangle in the closet view,
  /// 3 and 4 those of the swipe rectangle while focused.
  eng::Handle<eng::Node> storageBounds;
  eng::Handle<eng::Node> storageCam;  ///< carries the storage view's virtual camera
  /// The unit cell model: inactive, tagged "notPlaceable", with a collider on the unit cells'
  /// layer. Box, egg and ice-cream storages load "unitColliderBox" in its place when created.
  eng::AssetRef<eng::Prefab> unitCollider;
  eng::Vec3 scaleInCloset{1};
  float offset = 1;  ///< spacing of neighbouring unit cells, in the storage's local units
  /// The unit cell, row and layer created last by colliderCreation.
  eng::Handle<eng::Node> unitCell, row, layer;
  StorageClickBehaviour clickBehaviour = StorageClickBehaviour::moveOut;
  /// Holds the pre-filled items; its name lists their cells (prefilled_cells.h).
  eng::Handle<eng::Node> alreadyPlaced;
  eng::Handle<eng::Node> chainAnimParent;  ///< parent of a locked storage's chain models
  /// The chain animators, one per child of `chainAnimParent` in sibling order (empty for a
  /// child without one); collected by getChainAnimators.
  std::vector<eng::Handle<eng::Animator>> anims;
  int timeForChallenge = 0;          ///< no behaviour reads it
  eng::Handle<eng::Node> timerIcon;  ///< no behaviour reads it
  /// The ice block of a frozen storage; blend shape 0 is how broken it is (0 whole).
  eng::Handle<eng::SkinnedMeshRenderer> storageIce;
  eng::Handle<eng::ParticleSystem> icePS;  ///< ice splinters, played on every tap
  int clicksToBreak = 4;                   ///< taps still needed to free a frozen storage

  eng::Node* gridRoot() const;
  eng::Node* itemsContainer() const;

  /// Present the focused storage / put it back; nothing in the base, each kind has its own.
  virtual void moveOutAnimation() {}
  virtual void moveInAnimation() {}

  /// Builds the grid under the grid root from `gridCells` and `offset`, then applies the
  /// pre-filled list. Layer 0 starts free, the layers above keep the template's unsupported
  /// state. Called once, by the kinds, while the grid root is empty.
  void colliderCreation();

  /// `anims` := the animator of every child of `chainAnimParent`, in sibling order.
  void getChainAnimators();
  /// Every chain animator plays its state "anim".
  void playUnlockAnimation();
  /// One tap on the ice: the sound, the ice one step more broken (blend shape 0 at
  /// 45 - 10 x the taps that were still needed: 5, 15, 25, 35), the splinters. The tap that
  /// frees the storage makes it a moveOut storage and hides the ice; it does not focus it.
  void breakIce();

 protected:
  /// Moving out: the grid root is shown, and built the first time (while it has no children).
  void showGrid();
  /// Moving in: the grid root is hidden, with the cells' states and the items under it kept.
  void hideGrid();

 public:
  /// Columns, layers and rows the grid is built with.
  eng::IVec3 builtDims() const;
  /// The pre-filled cells of `alreadyPlaced`'s list; each entry that is malformed or outside
  /// the grid is reported (and left out when the grid is built).
  std::vector<eng::IVec3> prefilledCells() const;
};
