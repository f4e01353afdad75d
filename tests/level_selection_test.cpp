// Level selection on the real menu canvas: the 75 cells as the menu opens them, their best
// stars, a pick of any closet (the tutorial's scene for closet 0, the game scene for the others)
// with its interstitial, and the grid scrolled by a finger.

#include <string>
#include <vector>

#include "engine/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "tests/menu_fixture.h"
#include "values/pref_keys.h"

namespace {

// A cell is read by child position: child 0 is the number, child 1 the base, whose own child 0 is
// the row of stars, and child 2 the ring. Closets count from 0, so the cell of closet 0 is
// labelled "1". Reordering a cell's children breaks these helpers.
class LevelSelection : public MenuFixture {
 protected:
  // The half second lets the menu start and fill the grid before a test reads it. A failed ASSERT
  // in here returns only from this helper, so the calling test still runs on.
  void bootHome(int closet = 1) {
    boot(closet);
    ASSERT_TRUE(play("wait 0.5"));
  }
  // The child is dereferenced unchecked, so `closet` has to lie within the grid, 0 to 74.
  eng::Node& cell(int closet) const { return *menu().levelsGrid->child(closet); }
  /// The filled stars cell `closet` shows.
  int starsShown(int closet) const {
    // Filled and empty stars are told apart by sprite alone; a match adds 1 to the count.
    const eng::Node& row = *cell(closet).child(1)->child(0);
    int n = 0;
    for (const auto& star : row.children())
      n += star->getComponent<eng::Image>()->sprite == menu().starFill;
    return n;
  }
  // All four signs must agree: a cell with the unlocked background still counts as shut while the
  // base's second child is active.
  bool shownOpen(int closet) const {
    const eng::Node& c = cell(closet);
    return c.child(0)->activeSelf() && c.child(1)->child(0)->activeSelf() &&
           !c.child(1)->child(1)->activeSelf() &&
           c.getComponent<eng::Image>()->sprite == menu().unLockedCellBG;
  }
  eng::ScrollRect& scroll() const {
    return *menu().levelsGrid->parent()->getComponent<eng::ScrollRect>();
  }
  int sceneIndex() const { return session_->engine().scene().index(); }
};

}  // namespace

TEST_F(LevelSelection, AFreshInstallShowsSeventyFiveOpenCellsWithoutStars) {
  bootHome();
  const MainMenu& m = menu();
  // Fatal on a mismatch, because the loop below reaches into the cells and bases by index.
  ASSERT_EQ(m.levelsGrid->childCount(), 75);
  ASSERT_EQ(m.levelsBases.size(), 3u);
  for (int i = 0; i < 75; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(shownOpen(i));
    EXPECT_EQ(starsShown(i), 0);
    EXPECT_EQ(cell(i).child(0)->getComponent<eng::Text>()->text, std::to_string(i + 1));
    EXPECT_EQ(cell(i).child(1)->getComponent<eng::Image>()->sprite, m.levelsBases[i % 3])
        << "the bases go round";
  }
}

TEST_F(LevelSelection, CellsShowTheBestStarsStoredAndKeepThemWhenALevelDoesWorse) {
  // Stored and closed before the boot, since the menu reads the stars as it starts.
  eng::Prefs::open(data_.path());
  eng::Prefs::SetInt(PrefKeys::StarsEarned.forCloset(7), 3);
  eng::Prefs::close();
  bootHome(12);
  EXPECT_EQ(starsShown(7), 3) << "read when the menu starts";
  level()->animations->starsEarned = 2;
  menu().LoadNextLevel();
  frames(2);
  EXPECT_EQ(starsShown(12), 2);
  // LoadNextLevel has moved on to closet 13, so 12 is made current again; otherwise the single
  // star would be credited to 13 and cell 12 would keep its 2 without being tested.
  GlobalValues::setCurrentCloset(12);
  level()->animations->starsEarned = 1;
  menu().LoadNextLevel();
  frames(2);
  EXPECT_EQ(starsShown(12), 2) << "a worse finish keeps the better count";
  EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::StarsEarned.forCloset(12)), 2);
}

TEST_F(LevelSelection, OnlyTheCurrentClosetsCellWearsTheRingWhereverTheCurrentClosetGoes) {
  bootHome(12);
  // Collects every ringed cell, so comparing with a one-element list also proves that no earlier
  // ring was left on.
  const auto ringed = [this] {
    std::vector<int> cells;
    for (int i = 0; i < 75; ++i)
      if (cell(i).child(2)->activeSelf()) cells.push_back(i);
    return cells;
  };
  EXPECT_EQ(ringed(), std::vector<int>{12}) << "as the menu starts";
  menu().LoadNextLevel();  // finished or skipped: the next closet
  frames(2);
  EXPECT_EQ(ringed(), std::vector<int>{13});
  ASSERT_TRUE(play("wait 1\npress LevelsButton\nwait 0.4\npress Closet30\nwait 1"));
  EXPECT_EQ(ringed(), std::vector<int>{30}) << "a pick";
  // From 74 the next index would be 75, which has no cell; the round goes to 1 and leaves out
  // closet 0, the tutorial's.
  GlobalValues::setCurrentCloset(74);
  menu().LoadNextLevel();  // past the last closet, round to closet 1
  frames(2);
  EXPECT_EQ(ringed(), std::vector<int>{1});
}

TEST_F(LevelSelection, APickPlaysThatClosetAfterAnInterstitialAndCountsAsALevelStart) {
  struct Case {
    const char* cell;
    int closet;      ///< current once picked
    int firstScene;  ///< the scene loaded first
  } cases[] = {
      {"Closet0", 0, 1},    // the tutorial's closet, in the tutorial's scene
      {"Closet30", 30, 2},  // any other in the game scene
      {"Closet1", 1, 2},    // the closet being played, afresh
      {"Closet74", 74, 2},  // the last one, far down the grid
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    bootHome();
    // The handle turns false once its level is destroyed, which is how the replacement is seen
    // below.
    const eng::Handle<GameManager> before = level();
    // Both marks are taken before the levels button is pressed, so its click and any ad it caused
    // would be counted too.
    const size_t ads = adMark();
    const size_t sounds = soundMark();
    ASSERT_TRUE(play("press LevelsButton\nwait 0.4"));
    std::vector<int> scenes;
    // Hooked only after the boot, so the list starts with the scene the pick loads and not the one
    // the boot did.
    session_->engine().addHook(eng::FrameStage::SceneLoaded,
                               [&] { scenes.push_back(sceneIndex()); });
    ASSERT_TRUE(play(std::string("press ") + c.cell));
    EXPECT_EQ(adsSince(ads), std::vector<std::string>{"interstitial"});
    EXPECT_EQ(soundFrames(sounds, "click").size(), 2u) << "the levels button's and the cell's";
    EXPECT_EQ(GlobalValues::currentSessionCount, 1);
    EXPECT_FALSE(GlobalValues::IsPanelActive);
    EXPECT_FALSE(menu().levelSelectionPanel->activeSelf()) << "gone at once, no slide";
    EXPECT_EQ(eng::Prefs::GetInt(PrefKeys::closetUnlocked.forCloset(c.closet)), 1);
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), c.firstScene);
    EXPECT_FALSE(before) << "the level was replaced";
    EXPECT_EQ(GlobalValues::CurrentCloset(), c.closet);
  }
}

TEST_F(LevelSelection, TheGridScrollsUnderAFingerAndAPressThatDragsPicksNothing) {
  bootHome();
  ASSERT_TRUE(play("press LevelsButton\nwait 0.4"));
  EXPECT_FLOAT_EQ(scroll().verticalNormalizedPosition(), 1) << "it opens at level 1";
  // Works out the centre afresh on each call, so the same cell can be measured before and after
  // the scroll.
  const auto cellCentre = [&](int closet) {
    return eng::screenRect(*cell(closet).getComponent<eng::RectTransform>()).center();
  };
  // The finger lands on a cell on purpose: without the drag, this press would pick closet 12 in
  // place of closet 1.
  const eng::Vec2 from = cellCentre(12);
  // Straight up by 600 with x unchanged; a cell at y 500 should end near 1100, and the position
  // falls below 1 as the grid leaves its top.
  const std::string swipe = "swipe " + std::to_string(from.x) + "," + std::to_string(from.y) + " " +
                            std::to_string(from.x) + "," + std::to_string(from.y + 600);
  ASSERT_TRUE(play(swipe + "\nwait 0.2"));
  EXPECT_LT(scroll().verticalNormalizedPosition(), 1);
  EXPECT_NEAR(cellCentre(12).y - from.y, 600, 1) << "the grid followed the finger";
  EXPECT_TRUE(menu().levelSelectionPanel->activeSelf()) << "the drag picked no closet";
  EXPECT_EQ(GlobalValues::CurrentCloset(), 1);
}
