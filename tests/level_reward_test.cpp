// The reward numbers of the level-complete screen: the base reward of every closet band and the
// multiplier zones of the dial at their edges, on both sides of upright.

#include "menus/level_reward.h"

#include <gtest/gtest.h>

TEST(LevelReward, TheBaseRewardGrowsByFiveEveryFiveClosets) {
  struct Case {
    int closet, coins;
  } cases[] = {{0, 10}, {4, 10}, {5, 15}, {9, 15}, {10, 20}, {69, 75}, {70, 80}, {74, 80}};
  for (const Case& c : cases) EXPECT_EQ(baseLevelReward(c.closet), c.coins) << c.closet;
}

TEST(LevelReward, TheNeedlesZonesAreMeasuredFromUprightOnEitherSide) {
  struct Case {
    float reported;  ///< the needle's z angle as the engine reports it, 0 up to 360
    int multiplier;
  } cases[] =
      {
          {0, 4},      {19.9f, 4}, {340.1f, 4}, {20, 3},    {340, 3}, {59.9f, 3},
          {300.1f, 3}, {60, 2},    {300, 2},    {89.9f, 2}, {273, 2}, {270.1f, 2},
          {90, 7},     {270, 7},   {180, 7},  // beyond the dial: the last reading stays
      };
  for (const Case& c : cases)
    EXPECT_EQ(needleMultiplier(c.reported, 7), c.multiplier) << c.reported;
}

TEST(LevelReward, TheItemsPlacedLineCountsTheItemsOfTheLevel) {
  EXPECT_EQ(itemsPlacedLine(11, 17), "11 of 17 items placed");
  EXPECT_EQ(itemsPlacedLine(0, 15), "0 of 15 items placed");
  EXPECT_EQ(itemsPlacedLine(1, 1), "1 of 1 item placed");
}
