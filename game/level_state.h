#pragma once
// The state of the level being played, the bottom layer of the level controller (level_rules.h):
// the scene references, what the controller takes at creation and start, and the play state
// that several layers read and change (what one layer alone uses is that layer's own). Its one
// owner is the controller component; the layers above reach it as their base.
//
// It also declares what the two controllers decide (the hooks at the end): what a tap on a
// storage in the closet view does, and what follows the closet's opening, a placement, an undo
// step, the back, undo and next buttons and the end of the level. A guided step may also hold
// back what free play shows (playsFreely). What a basket tap does is LevelController's.

#include <limits>
#include <vector>

#include "closet/level_controller.h"
#include "engine/asset.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class Camera;
class Node;
class ParticleSystem;
class Prefab;
class Text;
}  // namespace eng
class Animations;
class Basket;
class CameraBlendController;
class ClosetInformation;
class MainMenu;
class Storage;

class LevelState : public LevelController {
 public:
  // ---- scene references --------------------------------------------------------------------
  /// HUD root; its children are in feedback/hud_children.h.
  eng::Handle<eng::Node> gameplayUI;
  eng::Handle<eng::Text> levelText;
  /// Content of the basket bar: one cell per basket, the basket as the cell's child 0.
  eng::Handle<eng::Node> contentPanel;
  eng::AssetRef<eng::Prefab> itemCellPrefab;  ///< one basket cell of the bar
  std::vector<eng::Handle<eng::Node>> Completion_PS;

  // ---- set at creation and start -----------------------------------------------------------
  eng::Handle<eng::Camera> mainCamera;
  eng::Handle<CameraBlendController> cameraBlendController;
  eng::Handle<Animations> animations;
  eng::Handle<MainMenu> mainMenu;  ///< on the menu canvas; shows the level-complete screen
  /// The closet's root: loaded by the game scene's controller, part of the tutorial scene.
  eng::Handle<eng::Node> closet;
  eng::Handle<ClosetInformation> closetInfo;
  eng::Handle<eng::Node> doorLeft, doorRight;  ///< freezer door, fridge door
  std::vector<eng::Handle<eng::ParticleSystem>> smokeeffects;
  eng::Handle<eng::Node> storages;
  eng::Handle<eng::Node> startCam, closetCam;
  eng::Vec2 closetMin{0}, closetMax{0};  ///< world x, y of the closet's tap rectangle

  // ---- play state --------------------------------------------------------------------------
  eng::Handle<Storage> currentStorage;  ///< the storage last examined by a closet tap / focused
  eng::Handle<eng::Node> Layers;        ///< its grid root
  eng::Handle<Basket> currentBasket;    ///< the selected basket
  bool isClosetDetectable = true;
  int totalItems = 0;
  int placedItems = 0;
  /// The closet this level plays: the current closet when the level began. A payment stores
  /// the next one as current while this level is still on screen, until the next scene loads.
  int closetNumber = 0;
  eng::Vec2 unitDistance{0};  ///< swipe step for undo, screen pixels
  eng::Vec2 itemDistance{0};  ///< swipe step for placing the selected basket's items
  /// Screen point of the last accepted swipe step; (-inf, -inf) is none.
  eng::Vec2 lastScreenPoint{-std::numeric_limits<float>::infinity()};

  /// `placedItems` / `totalItems`, 0 before the baskets are spawned.
  float accuracy() const;

 protected:
  /// Child `index` of the HUD root (hud_child::...), or null.
  eng::Node* hudChild(int index) const;
  /// `itemDistance` for the selected basket, from `unitDistance`; kept when none is selected.
  void refreshItemDistance();

  // ---- what the controllers decide ---------------------------------------------------------
  /// A tap inside the tap rectangle of storage `index` (`currentStorage`) in the closet view.
  /// True ends the scan over the storages; false goes on to the next one.
  virtual bool onStorageTapped(int index, Storage& storage) = 0;
  /// False while a guided step holds back what free play does on its own: the back and undo
  /// buttons a storage view or a first item would show, the shake and hints of a swipe with no
  /// basket or the wrong one, and the level end when the last item goes in.
  virtual bool playsFreely() const { return true; }
  /// The first tap has opened the closet.
  virtual void onClosetOpened() {}
  /// An item has gone in, before the count and the progress bar follow.
  virtual void onItemPlaced() {}
  /// An item has gone back to its basket, before the count and the progress bar follow.
  virtual void onItemTakenBack() {}
  /// The back button, before it acts.
  virtual void onBackButton() {}
  /// The undo button has switched the grid, before the mode flips.
  virtual void onUndoButton() {}
  /// The next button, after it has left undo mode and before the level ends.
  virtual void onNextButton() {}
  /// The level is done: the level end has sent its event, or a skip's ad has paid out.
  virtual void onLevelFinished() {}
};
