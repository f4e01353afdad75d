#include "engine/safe_area.h"

#include <gtest/gtest.h>

#include "engine/engine.h"

namespace {

struct SafeRectCase {
  const char* what;
  eng::SafeArea insets;
  eng::Vec2 min, size;
};

TEST(SafeArea, TheSafeRectangleLiesInsideTheInsetsAndNeverOutsideTheScreen) {
  const eng::Vec2 screen{1080, 2400};
  const SafeRectCase cases[] = {
      {"no insets: the whole screen", {}, {0, 0}, {1080, 2400}},
      {"a notch at the top (y up: the top inset shortens from above)",
       {120, 0, 0, 0},
       {0, 0},
       {1080, 2280}},
      {"all four", {120, 10, 60, 20}, {20, 60}, {1050, 2220}},
      {"insets that meet leave nothing, not a negative size",
       {2000, 0, 1000, 0},
       {0, 1000},
       {1080, 0}},
      {"an inset beyond the screen stays on it", {0, 0, 0, 5000}, {1080, 0}, {0, 2400}},
  };
  for (const SafeRectCase& c : cases) {
    const eng::Rect r = c.insets.rectIn(screen);
    EXPECT_EQ(r.min, c.min) << c.what;
    EXPECT_EQ(r.size, c.size) << c.what;
  }
}

TEST(SafeArea, PointsBecomePixelsAcrossAndUpDown) {
  const eng::SafeArea points{40, 1, 20, 2};
  EXPECT_EQ(points.scaled({2, 3}), (eng::SafeArea{120, 2, 60, 4}));
}

TEST(SafeArea, TheEngineKeepsTheFrontEndsInsetsWithItsScreen) {
  eng::Engine engine;
  engine.setScreenSize({1080, 2400});
  EXPECT_EQ(engine.safeRect().size, eng::Vec2(1080, 2400)) << "nothing covered until told";
  engine.setSafeArea({120, 0, 48, 0});
  EXPECT_EQ(engine.safeRect().min, eng::Vec2(0, 48));
  EXPECT_EQ(engine.safeRect().size, eng::Vec2(1080, 2232));
}

}  // namespace
