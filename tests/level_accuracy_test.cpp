// The accuracy figure of the level's design events: exact fractions give their exact value on
// either scale, everything else is truncated toward zero.

#include "game/level_accuracy.h"

#include <gtest/gtest.h>

TEST(LevelAccuracy, ExactFractionsGiveTheirValueAndTheRestIsTruncated) {
  struct Case {
    int placed, total;
    int tenths, percent;
  } cases[] = {
      {0, 8, 0, 0},    {3, 10, 3, 30},   {6, 8, 7, 75},     {7, 10, 7, 70}, {9, 10, 9, 90},
      {14, 20, 7, 70}, {29, 100, 2, 29}, {57, 100, 5, 57},  {1, 3, 3, 33},  {2, 3, 6, 66},
      {3, 8, 3, 37},   {8, 8, 10, 100},  {15, 15, 10, 100}, {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.placed << " of " << c.total);
    EXPECT_EQ(accuracyOnScale(c.placed, c.total, 10), c.tenths);
    EXPECT_EQ(accuracyOnScale(c.placed, c.total, 100), c.percent);
  }
}
