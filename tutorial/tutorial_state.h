#pragma once
// The steps of the tutorial, in the order the player takes them. Stage one (storage 0, the
// basket in bar cell 0) runs from ClickFridge to ClickBackBtn, stage two (storage 1, the basket
// in cell 1) from ClickStorage2 to placeItems2Again; TutorialOver is free play.

#include <string_view>

enum class TutorialState {
  ClickFridge,        ///< tap the closed closet
  ClickStorage,       ///< tap storage 0
  ClickBasket,        ///< tap the basket in cell 0
  PlaceItem,          ///< swipe items into storage 0
  ClickBackBtn,       ///< press the back button
  ClickStorage2,      ///< tap storage 1
  ClickBasket2,       ///< tap the basket in cell 1
  Placeitem2,         ///< swipe items into storage 1
  ClickUndoBtn,       ///< press the undo button
  SwipeUndo,          ///< swipe placed items back out of storage 1
  ClickBasket2Again,  ///< tap the basket in cell 1 again
  placeItems2Again,   ///< swipe items into storage 1 again
  TutorialOver,       ///< play freely
};

/// The step's name as the code spells it ("ClickFridge", ...).
std::string_view tutorialStateName(TutorialState state);
