// The outlines of the cells a player can fill next, on the shipped closets in the game scene:
// which cells of which storage are outlined, as the state dump lists them, how they fade when a
// cell is taken and come back when it is taken back, and that what is outlined is also drawn.

#include "feedback/cell_outlines.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "closet/storage.h"
#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/media/mesh_renderer.h"
#include "engine/node.h"
#include "game/game_manager.h"
#include "session/state_dump.h"
#include "tests/session_fixture.h"

namespace {

using Cell = std::array<int, 3>;  // column, layer, row

class CellOutlinesTest : public SessionTest {
 protected:
  void boot(int closet) {
    ASSERT_NO_FATAL_FAILURE(bootSession(closet, "none"));
    ASSERT_TRUE(play("wait 1\ntap @closet\nwait 1.5"));
  }

  GameManager& gm() const {
    return *eng::Engine::current().mainCamera()->node().getComponent<GameManager>();
  }
  Storage& storage(int i) const { return *gm().storages->child(i)->getComponent<Storage>(); }

  nlohmann::json outlines(int i) const {
    return nlohmann::json::parse(
        replay::StateDump::write(session_->engine()))["level"]["storages"][i]["outlines"];
  }
  /// The cells the dump lists as outlined, with how strongly each shows.
  std::map<Cell, float> outlined(int i) const {
    std::map<Cell, float> cells;
    const nlohmann::json listed = outlines(i)["cells"];
    for (const auto& c : listed)
      if (c["outlined"].get<bool>()) cells[c["cell"].get<Cell>()] = c["alpha"].get<float>();
    return cells;
  }
  /// How strongly a cell's outline shows, as the dump lists it (0 when it is not listed).
  float alpha(int i, Cell cell) const {
    const nlohmann::json listed = outlines(i)["cells"];
    for (const auto& c : listed)
      if (c["cell"].get<Cell>() == cell) return c["alpha"];
    return 0;
  }
  /// Every cell of the bottom layer of storage `i`, less `taken`, fully shown.
  std::map<Cell, float> bottomLayerLess(int i, const std::set<Cell>& taken) const {
    const eng::IVec3 d = storage(i).builtDims();
    std::map<Cell, float> cells;
    for (int r = 0; r < d.z; ++r)
      for (int c = 0; c < d.x; ++c)
        if (!taken.count({c, 0, r})) cells[{c, 0, r}] = 1;
    return cells;
  }
  /// The outlines the renderer draws for storage `i`: switched on, with their material's alpha.
  std::vector<float> drawnAlphas(int i) const {
    std::vector<float> alphas;
    const eng::Node& s = *gm().storages->child(i);
    const eng::Node* root = s.child(s.childCount() - 1);
    if (!root || root->name != "Outlines" || !root->activeInHierarchy()) return alphas;
    for (const auto& n : root->children())
      if (n->activeInHierarchy())
        alphas.push_back(n->getComponent<eng::MeshRenderer>()->materialFor(0)->color.w);
    return alphas;
  }
  bool noneOutlinedAnywhere() const {
    for (int i = 0; i < gm().storages->childCount(); ++i)
      if (!outlines(i)["cells"].empty()) return false;
    return true;
  }
};

}  // namespace

TEST_F(CellOutlinesTest, OnlyTheFocusedStorageOutlinesTheFreeCellsOfTheLayerBeingFilled) {
  // Closet 58: box 0 (4 x 2 x 3) starts with items in 0,0,0 and 1,0,0, which open the two cells
  // above them on layer 1; rail 2 is empty.
  boot(58);
  EXPECT_TRUE(noneOutlinedAnywhere()) << "the closet view shows none";
  ASSERT_TRUE(play("tap @storage:0\nwait 1.5"));
  EXPECT_EQ(outlines(0)["layer"], 0);
  EXPECT_EQ(outlined(0), bottomLayerLess(0, {{0, 0, 0}, {1, 0, 0}}))
      << "the bottom layer's free cells, fully shown; not the free ones above the items";
  // What the dump says is what is drawn: ten outlines at the storage's faint alpha.
  const float faint = gm().storages->child(0)->getComponent<CellOutlines>()->color.w;
  EXPECT_LT(faint, 1);
  EXPECT_EQ(drawnAlphas(0), std::vector<float>(10, faint));
  for (int i = 1; i < gm().storages->childCount(); ++i) EXPECT_TRUE(outlines(i)["cells"].empty());

  ASSERT_TRUE(play("tap @hud:back\nwait 1.5"));
  EXPECT_TRUE(noneOutlinedAnywhere()) << "none once back in the closet view";
  EXPECT_TRUE(drawnAlphas(0).empty());
  ASSERT_TRUE(play("tap @storage:2\nwait 1.5"));
  EXPECT_EQ(outlined(2), bottomLayerLess(2, {})) << "the rail's cells";
  EXPECT_TRUE(outlines(0)["cells"].empty());
  EXPECT_EQ(outlines(0)["layer"], -1) << "not focused";
}

TEST_F(CellOutlinesTest, ATakenCellsOutlineFadesOutAndComesBackWhenItsItemIsTakenBack) {
  // Closet 1: basket 0's items take one cell each in box 0 (3 x 1 x 2).
  boot(1);
  ASSERT_TRUE(play("tap @storage:0\nwait 1.5\ntap @basket:0\nwait 0.6"));
  ASSERT_EQ(outlined(0), bottomLayerLess(0, {}));
  ASSERT_TRUE(play("swipe @cell:0:0,0,0 @cell:0:0,0,0 0.1"));
  ASSERT_EQ(storage(0).itemInfoList.size(), 1u);
  EXPECT_EQ(outlined(0), bottomLayerLess(0, {{0, 0, 0}}));
  const float fading = alpha(0, {0, 0, 0});
  EXPECT_GT(fading, 0) << "it fades, it does not vanish";
  EXPECT_LT(fading, 1);
  ASSERT_TRUE(play("wait 0.5"));
  EXPECT_EQ(alpha(0, {0, 0, 0}), 0);
  EXPECT_EQ(drawnAlphas(0).size(), 5u) << "a faded outline is not drawn";

  // Undo mode switches the free cells off for the finger; their outlines stay.
  ASSERT_TRUE(play("tap @hud:undo\nwait 0.3"));
  ASSERT_TRUE(gm().isUndoActive);
  EXPECT_EQ(outlined(0), bottomLayerLess(0, {{0, 0, 0}}));
  ASSERT_TRUE(play("swipe @cell:0:0,0,0 @cell:0:0,0,0 0.1"));
  ASSERT_TRUE(storage(0).itemInfoList.empty()) << "taken back";
  EXPECT_LT(alpha(0, {0, 0, 0}), 1) << "fading in";
  ASSERT_TRUE(play("wait 0.5"));
  EXPECT_EQ(outlined(0), bottomLayerLess(0, {})) << "back at once, still in undo mode";
  ASSERT_TRUE(play("tap @hud:undo\nwait 0.3"));
  EXPECT_EQ(outlined(0), bottomLayerLess(0, {}));
}

TEST_F(CellOutlinesTest, TheLayerAboveIsOutlinedOnceTheLayerBelowIsFull) {
  // Closet 1, shelf 2 (4 x 2 x 2): basket 0's six one-cell items fill the bottom layer's free
  // cells; the layer above is free over all of them, less what the level put there.
  boot(1);
  ASSERT_TRUE(play("tap @storage:2\nwait 1.5\ntap @basket:0\nwait 0.6"));
  const Storage& shelf = storage(2);
  std::set<Cell> prefilled;
  for (eng::IVec3 p : shelf.prefilledCells()) prefilled.insert({p.x, p.y, p.z});
  ASSERT_EQ(outlined(2), bottomLayerLess(2, prefilled));
  ASSERT_TRUE(
      play("swipe @cell:2:2,0,0 @cell:2:3,0,0 0.3\nswipe @cell:2:0,0,1 @cell:2:3,0,1 0.5\n"
           "wait 0.5"));
  ASSERT_EQ(shelf.itemInfoList.size(), 6u) << "the bottom layer is full";
  EXPECT_EQ(outlines(2)["layer"], 1);
  std::map<Cell, float> above;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 4; ++c)
      if (!prefilled.count({c, 1, r})) above[{c, 1, r}] = 1;
  EXPECT_EQ(outlined(2), above);
}

TEST_F(CellOutlinesTest, ACellTheCameraCannotSeeIsNotOutlined) {
  // Closet 1, box 0 with one item in the middle of its front row (1,0,1). Looked at from low in
  // front, along the floor, the cell behind that item is hidden; the ones beside it are not.
  boot(1);
  ASSERT_TRUE(
      play("tap @storage:0\nwait 1.5\ntap @basket:0\nwait 0.6\n"
           "swipe @cell:0:1,0,1 @cell:0:1,0,1 0.1\nwait 0.5"));
  const std::map<Cell, float> free = bottomLayerLess(0, {{1, 0, 1}});
  ASSERT_EQ(outlined(0), free);
  eng::Node& view = *storage(0).storageCam;
  const eng::Vec3 at = view.position();
  const eng::Quat facing = view.rotation();
  const eng::Node& grid = *storage(0).gridRoot();
  view.setPosition(grid.transformPoint({0, 0, -16 * storage(0).offset}));
  view.setRotation(grid.rotation());
  ASSERT_TRUE(play("wait 0.5"));
  std::map<Cell, float> seen = free;
  seen.erase({1, 0, 0});
  EXPECT_EQ(outlined(0), seen);
  EXPECT_EQ(alpha(0, {1, 0, 0}), 0);

  // Turned away, nothing of the storage is on the screen.
  view.setRotation(grid.rotation() * eng::Quat(eng::Vec3(0, 3.14159f, 0)));
  ASSERT_TRUE(play("wait 0.5"));
  EXPECT_TRUE(outlined(0).empty());

  view.setPosition(at);
  view.setRotation(facing);
  ASSERT_TRUE(play("wait 0.5"));
  EXPECT_EQ(outlined(0), free) << "seen again from the storage's own view";
}
