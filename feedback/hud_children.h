#pragma once
// Where the HUD's parts are among the children of the gameplay UI root (the level controller's
// `gameplayUI`). The level controller, the progress bar's look-up in Animations and the replay
// tool's @hud targets find them by these indices, never by name.

namespace hud_child {

inline constexpr int kNextButton = 1;
inline constexpr int kSkipButton = 2;
inline constexpr int kBackButton = 3;
inline constexpr int kUndoButton = 4;
inline constexpr int kProgressBar = 5;
/// The game scene's only: shown while the closet is open.
inline constexpr int kHintButton = 6;
/// The level end makes this child and every later one that carries a button non-interactable.
inline constexpr int kFirstButton = kNextButton;

}  // namespace hud_child
