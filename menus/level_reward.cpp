/*
 * Works out the reward numbers and the placed-items line from the arguments alone, with no stored
 * state.
 */
#include "menus/level_reward.h"

// Integer division drops the remainder: closet 12 gives 12 / 5 * 5 + 10 = 20.
int baseLevelReward(int closet) { return closet / 5 * 5 + 10; }

int needleMultiplier(float zDegrees, int previous) {
  const float deviation = zDegrees > 180 ? 360 - zDegrees : zDegrees;  // from upright, 0..180
  if (deviation < 20) return 4;
  if (deviation < 60) return 3;
  if (deviation < 90) return 2;
  return previous;
}

std::string itemsPlacedLine(int placed, int total) {
  return std::to_string(placed) + " of " + std::to_string(total) +
         (total == 1 ? " item placed" : " items placed");
}
