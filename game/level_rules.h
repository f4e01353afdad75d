#pragma once
// The rules of closet play, shared by the two level controllers on the main camera's node: the
// game scene's `GameManager` and the tutorial scene's `Tutorial`. Both are a LevelRules: the
// state of the level being played and the operations of closet play live here once, so a fix
// to placement, undo or the level end reaches both scenes.
//
// It opens the closet on the first tap, focuses storages, spawns and selects baskets, places
// items and takes them back in undo mode, and ends the level. Placement claims cells around
// the hit cell and keeps them pending (`listA`, with the cells above in `listB`) until the
// finger moves on or is lifted; only the commit opens the cells above the new item, so one swipe
// does not stack items on the item it has just placed. Undo keeps the cells of the item taken back
// pending the same way. What the player sees and hears goes through the `Animations` component
// beside it.
//
// Where the two controllers differ, the rules ask the controller (the hooks at the end): what a
// tap on a storage in the closet view does, what a basket tap does (SelectBasket), and what
// follows the closet's opening, a placement, an undo step, the back, undo and next buttons and
// the end of the level. A guided step may also hold back what free play shows (playsFreely).

#include <limits>
#include <optional>
#include <vector>

#include "closet/cell_state.h"
#include "closet/level_controller.h"
#include "engine/asset.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace eng {
class Camera;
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

class LevelRules : public LevelController {
 public:
  /// The fields and operations both controllers declare as theirs (their types name it as base).
  static const eng::TypeInfo& Type();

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
  eng::Handle<Basket> previousBasket;   ///< selected again when undo mode ends
  bool isClosetOpen = false;
  bool isClosetDetectable = true;
  bool detectingPlacement = false;
  bool isUndoActive = false;
  /// The level has ended (GameOver has begun, or a skip was rewarded): from then on it takes no
  /// placement, no storage focus and no HUD input, its pending after-blend callbacks do nothing,
  /// and it cannot end again.
  bool isLevelOver = false;
  int totalItems = 0;
  int placedItems = 0;
  /// The closet this level plays: the current closet when the level began. A payment stores
  /// the next one as current while this level is still on screen, until the next scene loads.
  int closetNumber = 0;
  eng::Vec2 storageInnerMin{0}, storageInnerMax{0};  ///< the swipe rectangle, screen pixels
  eng::Vec2 unitDistance{0};                         ///< swipe step for undo, screen pixels
  eng::Vec2 itemDistance{0};  ///< swipe step for placing the selected basket's items
  /// Screen point of the last accepted swipe step; (-inf, -inf) is none.
  eng::Vec2 lastScreenPoint{-std::numeric_limits<float>::infinity()};
  int layerMask = 512;            ///< ray casts into storages hit the unit cells' layer 9 only
  std::vector<eng::IVec3> listA;  ///< pending cells of the last placement or undo step
  std::vector<eng::IVec3> listB;  ///< cells above the last placed item, opened at the commit
  eng::Vec2 size{0};              ///< cells per row and rows of the layer being searched
  eng::IVec2 index2D{0};          ///< result of the last neighbour function
  int timeSinceLastAd = 0;        ///< whole seconds of real time counted by the ad timer

  // ---- touch input and storage focus (touch_input.cpp) -------------------------------------
  /// Focuses `currentStorage`: its grid becomes `Layers`, the camera moves to its view and the
  /// storage moves out; swipes are taken once the camera has arrived.
  void selectStorage();
  void StartDetectingPlacement();
  void OnClickBackBtn();
  void AllowClosetOpen();
  void makeClosetDetectable();

  // ---- baskets (basket_selection.cpp) ------------------------------------------------------
  void SpawnBaskets();
  /// What a tap on a basket does once the controller takes it: selects the basket, deselects
  /// it when it is the selected one, or bounces an empty one; leaves undo mode.
  void selectBasketDeeds(Basket* selected);

  // ---- placement ---------------------------------------------------------------------------
  /// Puts the selected basket's top item into the free cells nearest the hit unit cell. True
  /// when an item went in. The caller has checked that a storage is focused and that a basket
  /// of the storage's type with an item left is selected.
  bool placeItemInGrid(eng::Node* hit);
  /// Neighbours of a grid position within the layer of `size`; (-1, -1) when outside. Each
  /// also stores its result in `index2D`. Top and down are the next and previous row.
  eng::IVec2 topIndexFun(eng::IVec2 p);
  eng::IVec2 downIndexFun(eng::IVec2 p);
  eng::IVec2 leftIndexFun(eng::IVec2 p);
  eng::IVec2 rightIndexFun(eng::IVec2 p);
  /// Commits the last placement: the cells above it become free; no cell stays pending.
  void activecollidersofUperLayer();

  // ---- undo mode ---------------------------------------------------------------------------
  /// Takes back the player's item that occupies the hit cell, unless another item rests on it.
  /// True when the item went back to its basket.
  bool UndoItemInGrid(eng::Node* hit);
  /// Commits the last undo step: the taken-back item's cells become unsupported.
  void deactivecollidersofCurrentLayer();
  /// Undo configuration: only occupied and pre-filled cells keep their colliders.
  void makingStorageReadyForUndo();
  /// Placing configuration: every supported cell that is switched off becomes free.
  void makingStorageReadyForPlacing();
  /// Selects again the basket that was selected when undo mode began.
  void SelectPreviousBasket();
  /// Switches undo mode on or off (the HUD's undo button).
  void OnClickUndoButton();

  // ---- level completion and skip (level_completion.cpp) ------------------------------------
  /// Ends the level through GameOver, unless it has ended already.
  void EndLevel();
  eng::Sequence GameOver();
  void OnClickNextLevelBtn();
  void WatchAdToSkipLevel();
  void SkipLevel(bool isDone);
  /// Counts `timeSinceLastAd` up once a second of real time, for the whole level.
  eng::Sequence AdTimer();

  /// `placedItems` / `totalItems`, 0 before the baskets are spawned.
  float accuracy() const;

 protected:
  /// The controller's creation: the menu canvas brought back, the camera's components, the
  /// level number shown, the ad timer started when ads may be shown.
  void awake() override;
  /// The input step: closet taps and swipes over the focused storage.
  void update() override;
  void onFocusChanged(bool hasFocus) override;
  void onDestroy() override;

  /// The level-start events, sent when the controller starts.
  void sendLevelStarted();
  /// Takes the doors, smoke, storages, cameras and tap rectangle of the closet under `root`.
  /// A closet has two doors (freezer and fridge, each with its smoke) or only the freezer door.
  void takeCloset(eng::Node& root, int doors);

  /// Child `index` of the HUD root (hud_child::...), or null.
  eng::Node* hudChild(int index) const;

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

 private:
  void tapCloset(eng::Vec2 pointer);
  /// The swipe step over the focused storage; false when the release step is to run.
  bool swipe(eng::Vec2 pointer);
  bool swipePlacing(eng::Vec2 pointer);
  bool swipeUndo(eng::Vec2 pointer);
  /// A refused swipe: the selected basket's shake, or with none selected the refusal cue alone
  /// (its arrow hints are the caller's). Once a press, however long it is held.
  void refuse(Basket* basket);
  /// Whether the selected basket's next item still goes in anywhere in the focused storage.
  bool storageHasRoom(const Basket& basket) const;
  /// What the press under way has done: it refuses once, and a press that has put an item in
  /// refuses nothing for want of room (its swipe did its work). Cleared as the finger goes down
  /// and as it lifts.
  struct Press {
    bool refused = false;
    bool placed = false;
    bool roomSeen = false;  ///< the storage was found to have room; not looked for again
  };
  Press press_;
  void showArrowHints(const Storage& storage, bool byColumns);
  eng::Node* hitCell(eng::Vec2 pointer) const;
  void refreshItemDistance();
  /// Switches the focused grid to the undo or the placing configuration (cell_state.h).
  void reconfigureGrid(bool forUndo);

  /// The hit layer's cell states for the footprint search, kept between placements.
  std::vector<CellState> layerCells;
  bool refusePlacement(eng::IVec3 hit);
  void commitIfMovedOn(eng::IVec3 hit);
};
