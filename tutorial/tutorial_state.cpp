/*
 * Turns a step into its name by using the enum value as an index, so the table must keep the
 * enum's order; values outside it give "?".
 */
#include "tutorial/tutorial_state.h"

#include <array>

std::string_view tutorialStateName(TutorialState state) {
  static constexpr std::array<std::string_view, 13> kNames{
      "ClickFridge",       "ClickStorage",     "ClickBasket", "PlaceItem",    "ClickBackBtn",
      "ClickStorage2",     "ClickBasket2",     "Placeitem2",  "ClickUndoBtn", "SwipeUndo",
      "ClickBasket2Again", "placeItems2Again", "TutorialOver"};
  const auto i = static_cast<size_t>(state);
  return i < kNames.size() ? kNames[i] : std::string_view("?");
}
