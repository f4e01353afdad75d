#pragma once
// The level controller of the game scene, on the main camera's node: the state of the level
// being played and the operations of closet play.
//
// Here so far: item placement and undo mode on the focused storage's grid, and selecting the
// basket again that undo mode put aside. Placement claims cells around the hit cell and keeps
// them pending (`listA`, with the cells above in `listB`) until the finger moves on or is
// lifted; only the commit opens the cells above the new item, so one swipe does not stack
// items on the item it has just placed. Undo keeps the cells of the item taken back pending the
// same way. Animations and sounds go through `feedback`.

#include <limits>
#include <optional>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "game/placement_feedback.h"

class Basket;
class Storage;

class GameManager : public eng::ComponentOf<GameManager> {
 public:
  static const eng::TypeInfo& Type();

  /// A walker of the placement search: the cell it stands on in the hit row, and the next
  /// cells it will try in the rows above and below, in its column. Grid positions are
  /// (column, row) within one layer.
  struct Node {
    Node(eng::IVec2 current, eng::IVec2 top, eng::IVec2 bottom)
        : current(current), top(top), bottom(bottom) {}
    eng::IVec2 current, top, bottom;
  };

  // ---- scene references --------------------------------------------------------------------
  eng::Handle<eng::Node> gameplayUI;  ///< HUD root; child 4 is the undo button

  // ---- play state --------------------------------------------------------------------------
  eng::Handle<Storage> currentStorage;  ///< the focused storage
  eng::Handle<eng::Node> Layers;        ///< its grid root
  eng::Handle<Basket> currentBasket;    ///< the selected basket
  eng::Handle<Basket> previousBasket;   ///< selected again when undo mode ends
  bool isUndoActive = false;
  /// Screen point of the last accepted swipe step; (-inf, -inf) is none.
  eng::Vec2 lastScreenPoint{-std::numeric_limits<float>::infinity()};
  std::vector<eng::IVec3> listA;  ///< pending cells of the last placement or undo step
  std::vector<eng::IVec3> listB;  ///< cells above the last placed item, opened at the commit
  eng::Vec2 size{0};              ///< cells per row and rows of the layer being searched
  eng::IVec2 index2D{0};          ///< result of the last neighbour function
  eng::Vec2 unitDistance{0};      ///< swipe step for undo, screen pixels
  eng::Vec2 itemDistance{0};      ///< swipe step for placing the selected basket's items

  PlacementFeedback feedback;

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

 private:
  /// First (column, row) of the footprint chosen for an item of `itemSize` hit at `hit`.
  std::optional<eng::IVec2> findFootprint(const eng::Node& layer, eng::IVec2 hit,
                                          eng::IVec3 itemSize);
  bool refusePlacement(eng::IVec3 hit);
  void commitIfMovedOn(eng::IVec3 hit);
};
