#include "engine/ui/scroll_rect.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_lookup.h"
#include "tests/log_capture.h"
#include "tests/ui_fixture.h"

namespace {

// A basket bar: a scroll view 1000 units wide at (40, 100) whose content holds five cells of
// 500 units, 2500 in all, so 1500 units are hidden. Each cell is a button. `scale` is the
// screen's pixels per canvas unit.
struct Bar : UiFixture {
  eng::ScrollRect* scroll = nullptr;
  eng::RectTransform* content = nullptr;
  std::vector<eng::Button*> cells;
  float scale;

  explicit Bar(float pixelsPerUnit = 1) : scale(pixelsPerUnit) {
    engine.setScreenSize(eng::Vec2(1080, 1920) * scale);
    eng::Canvas* c = canvas("Canvas");
    c->node().addComponent<eng::CanvasScaler>();
    eng::RectTransform* bar =
        element("bar", &c->node(), {{0, 0}, {0, 0}, {0, 0}, {40, 100}, {1000, 300}});
    bar->node().addComponent<eng::Image>();
    content = element("content", &bar->node(), {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {2500, 0}});
    for (int i = 0; i < 5; ++i)
      cells.push_back(button(("cell" + std::to_string(i)).c_str(), &content->node(),
                             {250 + 500 * i, 150}, {480, 280}));
    scroll = bar->node().addComponent<eng::ScrollRect>();
    scroll->content = content;
    eventSystem();
  }
  /// The content's left edge on screen, in canvas units.
  float contentLeft() { return eng::screenRect(*content).min.x / scale; }
  eng::Vec2 px(eng::Vec2 units) const { return units * scale; }
};

// A level list: a scroll view 600 units high at (540, 900) whose content, anchored at its top,
// holds ten rows of 100 units, 1000 in all, so 400 units are hidden. Each row is a button.
struct List : UiFixture {
  eng::ScrollRect* scroll = nullptr;
  eng::RectTransform* content = nullptr;
  std::vector<eng::Button*> rows;

  List() {
    engine.setScreenSize({1080, 1920});
    eng::Canvas* c = canvas("Canvas");
    eng::RectTransform* view =
        element("list", &c->node(), {{0, 0}, {0, 0}, {0.5f, 0.5f}, {540, 900}, {500, 600}});
    view->node().addComponent<eng::Image>();
    content = element("content", &view->node(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}});
    for (int i = 0; i < 10; ++i)
      rows.push_back(button(("row" + std::to_string(i)).c_str(), &content->node(),
                            {250, 950 - 100 * i}, {480, 90}));
    scroll = view->node().addComponent<eng::ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->vertical = true;
    eventSystem();
  }
  /// The content's top edge on screen.
  float contentTop() { return eng::screenRect(*content).max().y; }
  eng::Rect rowOnScreen(int i) {
    return eng::screenRect(*rows[i]->node().getComponent<eng::RectTransform>());
  }
};

}  // namespace

TEST(ScrollRect, AListStartsAtItsTopAndScrollsDownWithinItsRange) {
  struct Case {
    float set, top, reads;
  };
  // The viewport spans 600..1200 on screen; at 0 the content's bottom is on 600, its top 400
  // units above the viewport's top.
  const Case cases[] = {
      {1, 1200, 1}, {0, 1600, 0}, {0.5f, 1400, 0.5f}, {1.3f, 1200, 1}, {-1, 1600, 0},
  };
  List f;
  EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 1, 1e-5f) << "a fresh list shows its top";
  for (const Case& c : cases) {
    f.scroll->setVerticalNormalizedPosition(c.set);
    EXPECT_NEAR(f.contentTop(), c.top, 1e-3f) << "set " << c.set;
    EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), c.reads, 1e-5f) << "set " << c.set;
  }
  f.content->sizeDelta.y = 500;  // fits: it stays at the top and reads 1
  f.scroll->setVerticalNormalizedPosition(0.2f);
  EXPECT_NEAR(f.contentTop(), 1200, 1e-3f);
  EXPECT_EQ(f.scroll->verticalNormalizedPosition(), 1);
}

TEST(ScrollRect, AFingerDraggingUpShowsTheRowsBelowAndCancelsTheClick) {
  List f;
  f.down({540, 960});  // on row 2
  f.move({540, 1060});
  f.move({540, 1160});
  EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 1 - 200 / 400.0f, 1e-4f);
  f.move({700, 1560});  // past the end, and sideways: the list only goes up and down
  EXPECT_NEAR(f.scroll->verticalNormalizedPosition(), 0, 1e-4f);
  EXPECT_NEAR(f.rowOnScreen(0).center().x, 540, 1e-3f);
  f.up();
  EXPECT_EQ(UiFixture::clicks(f.rows[2]), 0);
}

TEST(ScrollRect, AFingerDragsARowIntoViewAndThenPressesIt) {
  List f;
  auto bringIntoView = [&f](int row) {
    std::string why;
    int drags = 0;
    const auto& rect = *f.rows[row]->node().getComponent<eng::RectTransform>();
    while (auto drag = eng::dragIntoView(rect, &why)) {
      ASSERT_LT(++drags, 10) << "row " << row;
      f.down(drag->from);
      for (int i = 1; i <= 8; ++i) f.move(drag->from + (drag->to - drag->from) * (i / 8.0f));
      f.up();
    }
    EXPECT_EQ(why, "") << "row " << row;
  };
  bringIntoView(8);
  EXPECT_NEAR(f.rowOnScreen(8).min.y, 600, 1e-3f) << "just up to the viewport's bottom edge";
  EXPECT_EQ(UiFixture::clicks(f.rows[8]), 0) << "the drags pressed nothing";
  bringIntoView(1);
  EXPECT_NEAR(f.rowOnScreen(1).max().y, 1200, 1e-3f) << "back down to its top edge";
  const float top = f.contentTop();
  bringIntoView(3);
  EXPECT_EQ(f.contentTop(), top) << "a row in view needs no drag";
  std::string why;
  const auto p = eng::buttonPressPoint("row3", &why);
  ASSERT_TRUE(p) << why;
  f.tap(*p);
  EXPECT_EQ(UiFixture::clicks(f.rows[3]), 1);
  for (eng::Button* row : f.rows) {
    EXPECT_EQ(UiFixture::clicks(row), row == f.rows[3] ? 1 : 0) << row->node().name;
  }

  // A row outside the view cannot be pressed, and with scrolling off no drag brings it.
  EXPECT_FALSE(eng::buttonPressPoint("row8", &why));
  EXPECT_EQ(why, "\"row8\" is outside the view of \"list\"");
  f.scroll->vertical = false;
  EXPECT_FALSE(eng::dragIntoView(*f.rows[8]->node().getComponent<eng::RectTransform>(), &why));
  EXPECT_EQ(why, "\"row8\" is outside the view of \"list\", which does not scroll up and down");
}

TEST(ScrollRect, NormalisedPositionMovesTheContentWithinItsRange) {
  struct Case {
    float set, left, reads;
  };
  const Case cases[] = {
      {0, 40, 0},           {0.5f, 40 - 750, 0.5f}, {1, 40 - 1500, 1},
      {1.4f, 40 - 1500, 1}, {-0.3f, 40, 0},         {0.25f, 40 - 375, 0.25f},
  };
  Bar f;
  for (const Case& c : cases) {
    f.scroll->setHorizontalNormalizedPosition(c.set);
    EXPECT_NEAR(f.contentLeft(), c.left, 1e-3f) << "set " << c.set;
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), c.reads, 1e-5f) << "set " << c.set;
  }
  // The basket bar's rule: basket s of n scrolls to s / (n - 1); the middle cell lands mid-bar.
  f.scroll->setHorizontalNormalizedPosition(2 / 4.0f);
  EXPECT_NEAR(eng::screenRect(*f.cells[2]->node().getComponent<eng::RectTransform>()).center().x,
              540, 1e-3f);
}

TEST(ScrollRect, ContentThatFitsStaysAtTheLeftEdge) {
  Bar f;
  f.content->sizeDelta.x = 800;
  f.scroll->setHorizontalNormalizedPosition(0.7f);
  EXPECT_NEAR(f.contentLeft(), 40, 1e-3f);
  EXPECT_EQ(f.scroll->horizontalNormalizedPosition(), 0);
}

TEST(ScrollRect, ContentOutsideTheViewportIsReportedOnce) {
  Bar f;
  f.content->node().setParent(f.scroll->node().parent(), false);
  LogCapture log;
  f.scroll->setHorizontalNormalizedPosition(0.5f);
  EXPECT_EQ(f.scroll->horizontalNormalizedPosition(), 0);
  ASSERT_EQ(log.of(eng::LogLevel::Warn).size(), 1u);
  EXPECT_NE(log.of(eng::LogLevel::Warn)[0].find("\"content\""), std::string::npos);
}

TEST(ScrollRect, DraggingFollowsTheFingerAndCancelsTheClick) {
  struct Case {
    const char* what;
    float pixelsPerUnit;
    bool horizontal;
    std::vector<float> moves;  ///< finger x after the press, in canvas units
    float normalised;          ///< after the last move
    int clicks;                ///< on the pressed cell
  };
  const float start = 790;  // over cell 1
  const Case cases[] = {
      {"a drag to the left", 1, true, {690}, 100 / 1500.0f, 0},
      {"past the start and back: the content follows the finger from the press",
       1,
       true,
       {890, 590},
       200 / 1500.0f,
       0},
      {"a wobble under the threshold is still a tap", 1, true, {785}, 0, 1},
      {"on a half-size screen the finger's pixels are converted",
       0.5f,
       true,
       {690},
       100 / 1500.0f,
       0},
      {"with scrolling off nothing moves, but the drag still takes the press",
       1,
       false,
       {690},
       0,
       0},
  };
  for (const Case& c : cases) {
    Bar f(c.pixelsPerUnit);
    f.scroll->horizontal = c.horizontal;
    f.down(f.px({start, 250}));
    for (float x : c.moves) f.move(f.px({x, 250}));
    EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), c.normalised, 1e-4f) << c.what;
    f.up();
    EXPECT_EQ(UiFixture::clicks(f.cells[1]), c.clicks) << c.what;
  }
}

TEST(ScrollRect, AMoveInTheFrameOfTheReleaseStillDrags) {
  Bar f;
  f.down({790, 250});
  f.finger.move({690, 250});
  f.finger.up();
  f.frames(1);
  EXPECT_NEAR(f.scroll->horizontalNormalizedPosition(), 100 / 1500.0f, 1e-4f);
  EXPECT_EQ(UiFixture::clicks(f.cells[1]), 0);
}

TEST(ScrollRect, TheViewportClipsTouches) {
  Bar f;
  // Cell 2 spans 1050..1530 on screen, beyond the bar's right edge at 1040.
  f.tap({1100, 250});
  EXPECT_EQ(UiFixture::clicks(f.cells[2]), 0);
  f.scroll->setHorizontalNormalizedPosition(0.5f);
  f.tap({540, 250});
  EXPECT_EQ(UiFixture::clicks(f.cells[2]), 1);
}
