#pragma once
// The numbers of the level-complete screen's reward: the base reward of a closet and the
// multiplier under the needle of the dial, and the line on the items placed.

#include <string>

/// Coins for finishing `closet`: 10 for closets 0 to 4, 5 more for every further five, up to 80
/// for closets 70 to 74.
int baseLevelReward(int closet);

/// The multiplier the needle points at, from its z angle in degrees as the engine reports it
/// (0 up to 360): 4 within 20 degrees of upright, 3 up to 60, 2 up to 90, and `previous` beyond
/// (the dial has no zone there; the needle never swings that far).
int needleMultiplier(float zDegrees, int previous);

/// The level-complete screen's line on what set the stars: "11 of 17 items placed".
std::string itemsPlacedLine(int placed, int total);
