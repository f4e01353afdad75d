// The basket bar is a scroll view a finger drags: a drag that starts on a basket or between two
// scrolls it and selects nothing, a tap selects, and while its sideways scrolling is off (the
// tutorial's lock) a drag leaves it where it is.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/scroll_rect.h"
#include "game/level_rules.h"
#include "session/screen_places.h"
#include "session/state_dump.h"
#include "tests/session_fixture.h"

namespace {

class BarFixture : public SessionTest {
 protected:
  nlohmann::json state() const {
    return nlohmann::json::parse(replay::StateDump::write(session_->engine()));
  }
  float scroll() const { return state()["screen"]["basketBar"]["scroll"]; }
  int selected() const { return state()["level"]["currentBasket"]; }
};

class BasketBar : public BarFixture {
 protected:
  /// Closet 74 (more baskets than the bar shows) open, its first storage in view.
  void SetUp() override {
    SessionTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(bootSession(74, "none"));
    ASSERT_TRUE(play("wait 1\ntap @closet\nwait 1.5\ntap @storage:0\nwait 1.5"));
  }
  eng::ScrollRect& bar() const { return *screen_places::basketScroll(*screen_places::level()); }
};

}  // namespace

TEST_F(BasketBar, ADragOnABasketOrBetweenTwoScrollsTheBarAndSelectsNothing) {
  const nlohmann::json baskets = state()["screen"]["baskets"];
  const float gapX = (baskets[0]["rect"][2].get<float>() + baskets[1]["rect"][0].get<float>()) / 2;
  struct Case {
    const char* where;
    std::string swipe;
  };
  const Case cases[] = {
      {"on basket 2", "swipe 870,330 570,330 0.5"},
      {"between baskets 0 and 1",
       "swipe " + std::to_string(gapX) + ",330 " + std::to_string(gapX - 300) + ",330 0.5"},
      {"on basket 1, by 25 pixels", "swipe 525,330 500,330 0.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const float before = scroll();
    ASSERT_TRUE(play(c.swipe));
    EXPECT_GT(scroll(), before);
    EXPECT_EQ(selected(), -1);
  }
  // Dragged back the other way, the bar returns to its left end and stops there.
  ASSERT_TRUE(play("swipe 200,330 1000,330 0.5\nswipe 200,330 1000,330 0.5"));
  EXPECT_EQ(scroll(), 0);
  EXPECT_EQ(selected(), -1);
}

TEST_F(BasketBar, ATapOrAPressThatMovesLessThan25PixelsSelectsTheBasketUnderTheFinger) {
  ASSERT_TRUE(play("tap @basket:1"));
  EXPECT_EQ(selected(), 1);
  ASSERT_TRUE(play("swipe 870,330 846,330 0.2"));  // 24 pixels: still a tap
  EXPECT_EQ(selected(), 2);
}

TEST_F(BasketBar, WithSidewaysScrollingOffADragLeavesTheBarWhereItIs) {
  bar().horizontal = false;  // as the tutorial locks it while it guides
  ASSERT_TRUE(play("swipe 870,330 270,330 0.5"));
  EXPECT_EQ(scroll(), 0);
  EXPECT_EQ(selected(), -1);
  bar().horizontal = true;
  ASSERT_TRUE(play("swipe 870,330 270,330 0.5"));
  EXPECT_GT(scroll(), 0);
}

using TutorialBar = BarFixture;

TEST_F(TutorialBar, IsLockedWhileTheTutorialGuidesAndADragOnItsBasketSelectsNothing) {
  ASSERT_NO_FATAL_FAILURE(bootSession(std::nullopt, "none"));
  ASSERT_TRUE(play("wait 1.3\ntap @closet\nwait 1.5\ntap @storage:0\nwait 1.5"));
  EXPECT_EQ(state()["tutorial"]["step"], "ClickBasket");
  EXPECT_FALSE(state()["tutorial"]["basketBarScrolls"]);
  ASSERT_TRUE(play("swipe @basket:0 600,330 0.4"));
  EXPECT_EQ(scroll(), 0);
  EXPECT_EQ(selected(), -1);
  EXPECT_EQ(state()["tutorial"]["step"], "ClickBasket");
  ASSERT_TRUE(play("tap @basket:0\nwait 0.5"));
  EXPECT_EQ(state()["tutorial"]["step"], "PlaceItem");
}
