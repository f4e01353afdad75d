#pragma once
// The three scenes of the game, loaded by number.

inline constexpr int kLoadingScene = 0;
inline constexpr int kTutorialScene = 1;
inline constexpr int kGameScene = 2;
