/*
 * Drives the placing of basket items into a storage's grid of cells: a test focuses a storage,
 * makes a basket, calls place with the hit cell, then compares cells, counts and records. Cells
 * just filled wait in listA, and the cells to open above them in listB, until a later hit lands
 * off the pending item and commits them. Expected layers are drawn as text, one string per row
 * along z and one letter per column along x: P is placed, N pre-filled, U free and open, x not
 * open yet.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "feedback/animations.h"
#include "tests/grid_fixture.h"

namespace {

/// Moves the primary pointer to a screen point, as a swipe would.
struct PointerAt : eng::InputSource {
  eng::Vec2 at{0};
  // The point is reported again on each poll, but a new value of at reaches the game only when a
  // frame runs, so tests call frames(1) after changing it.
  void poll(eng::InputFrame& frame) override {
    frame.pointer.push_back({eng::InputFrame::PointerEvent::Move, at});
  }
};

// The value lastScreenPoint keeps until the first commit stores the pointer's position there.
constexpr float kNone = -std::numeric_limits<float>::infinity();

}  // namespace

// The hit cell need not be a corner of the footprint: the search shifts the item around it until
// all its cells are free. A 2-wide item hit on column 2 takes columns 2 and 3; with column 3 taken
// it falls back to 1 and 2; with both sides taken it is refused and nothing changes.
TEST(ItemPlacement, FindsTheNearestFootprintAroundTheHitCell) {
  struct Case {
    const char* name;
    eng::Vec3 grid;
    const char* taken;  // pre-filled cells standing for taken ones
    eng::IVec3 size;
    eng::IVec3 hit;
    bool placed;
    Rows layer0;
  };
  const Case cases[] = {
      {"1 wide, hit 2", {5, 1, 1}, nullptr, {1, 1, 1}, {2, 0, 0}, true, {"UUPUU"}},
      {"2 wide, hit 2, goes right first",
       {5, 1, 1},
       nullptr,
       {2, 1, 1},
       {2, 0, 0},
       true,
       {"UUPPU"}},
      {"2 wide, right taken", {5, 1, 1}, "3,0,0", {2, 1, 1}, {2, 0, 0}, true, {"UPPNU"}},
      {"2 wide, both sides taken",
       {5, 1, 1},
       "1,0,0-3,0,0",
       {2, 1, 1},
       {2, 0, 0},
       false,
       {"UNUNU"}},
      {"2 wide, hit the last column", {5, 1, 1}, nullptr, {2, 1, 1}, {4, 0, 0}, true, {"UUUPP"}},
      {"3 wide, hit the first column", {5, 1, 1}, nullptr, {3, 1, 1}, {0, 0, 0}, true, {"PPPUU"}},
      {"3 wide, column 4 taken", {5, 1, 1}, "4,0,0", {3, 1, 1}, {2, 0, 0}, true, {"UPPPN"}},
      {"5 wide fills the row from its edge",
       {5, 1, 1},
       nullptr,
       {5, 1, 1},
       {0, 0, 0},
       true,
       {"PPPPP"}},
      {"3 wide, only 2 free", {5, 1, 1}, "2,0,0", {3, 1, 1}, {0, 0, 0}, false, {"UUNUU"}},
      {"2 deep, hit row 1", {1, 1, 3}, nullptr, {1, 1, 2}, {0, 0, 1}, true, {"U", "P", "P"}},
      {"2 deep, hit row 2 uses the row below",
       {1, 1, 3},
       nullptr,
       {1, 1, 2},
       {0, 0, 2},
       true,
       {"U", "P", "P"}},
      {"2 x 2 from the middle",
       {3, 1, 3},
       nullptr,
       {2, 1, 2},
       {1, 0, 1},
       true,
       {"UUU", "UPP", "UPP"}},
      {"2 x 2 in a corner", {3, 1, 3}, nullptr, {2, 1, 2}, {2, 0, 2}, true, {"UUU", "UPP", "UPP"}},
      // Centre (1,1) reaches the taken cell; (1,2) runs off the layer; (1,0), the row below,
      // comes before the columns beside it.
      {"2 x 2 kept away from a taken cell",
       {3, 1, 3},
       "2,0,2",
       {2, 1, 2},
       {1, 0, 1},
       true,
       {"UPP", "UPP", "UUN"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridFixture f;
    Storage* s = f.focus(f.storage(c.grid, c.taken));
    Basket* b = f.basket(c.size, 3);
    EXPECT_EQ(f.place(c.hit), c.placed);
    EXPECT_EQ(f.layer(0), c.layer0);
    EXPECT_EQ(b->itemCount, c.placed ? 2 : 3);
    EXPECT_EQ(s->itemInfoList.size(), c.placed ? 1u : 0u);
    // Each item in the table is one layer high, so x * z is its whole cell count: a 2 x 2 item
    // takes 4 from the capacity. Taller items also pay for their height, as the test of tall items
    // shows.
    EXPECT_EQ(s->capacity, s->totalCapacity - (c.placed ? c.size.x * c.size.z : 0));
  }
}

TEST(ItemPlacement, MovesTheTopItemIntoTheStorageAndRecordsIt) {
  GridFixture f;
  Storage* s = f.focus(f.storage({4, 2, 3}));
  // Moving the storage away from the origin shows that the item's final position is local to the
  // items container: x stays 0 below, not 10.
  s->node().setPosition({10, 0, 0});
  Basket* b = f.basket({2, 1, 2}, 3);
  // Child 0 of a basket is the arrow hint, so three items are children 1 to 3 and the last one is
  // the top.
  eng::Node* top = b->node().child(3);

  ASSERT_TRUE(f.place({1, 0, 1}));
  EXPECT_EQ(f.layer(0), (Rows{"UUUU", "UPPU", "UPPU"}));
  EXPECT_EQ(top->parent(), s->itemsContainer());
  EXPECT_EQ(b->itemCount, 2);
  ASSERT_EQ(b->getOrientation.size(), 1u);
  EXPECT_EQ(b->getOrientation[0].itemPosInBas, (eng::Vec3{3, 0, 0}));
  // Columns 1-2 lie at x -0.5 and 0.5, rows 1-2 at z 0 and -1: the drop-in puts the item at
  // the middle of the footprint.
  EXPECT_EQ(top->localPosition(), (eng::Vec3{0, 0, -0.5f}));

  ASSERT_EQ(s->itemInfoList.size(), 1u);
  const ItemInfo& record = s->itemInfoList[0];
  EXPECT_EQ(record.item.get(), top);
  EXPECT_EQ(record.basket.get(), b);
  // The comparison depends on order: cells are listed column by column, with z running fastest.
  const std::vector<eng::IVec3> cells{{1, 0, 1}, {1, 0, 2}, {2, 0, 1}, {2, 0, 2}};
  EXPECT_EQ(record.points, cells);
  EXPECT_EQ(f.game->listA, cells);
  f.game->activecollidersofUperLayer();
  EXPECT_EQ(record.points, cells) << "the record keeps its own copy of the pending cells";
}

// Follows one commit from start to end: the first item is placed, a hit on that same item is
// refused without a commit, and a hit elsewhere commits it before placing the next.
TEST(ItemPlacement, PendingCellsOpenTheLayerAboveOnlyWhenTheFingerMovesOn) {
  GridFixture f;
  PointerAt pointer;
  f.engine.setInputSource(&pointer);
  Storage* s = f.focus(f.storage({3, 2, 1}));
  f.basket({1, 1, 1}, 3);

  ASSERT_TRUE(f.place({0, 0, 0}));
  EXPECT_EQ(f.layer(1), (Rows{"xxx"})) << "one swipe must not stack on the item just placed";
  // listB holds the cell straight above the item, still closed at this point.
  EXPECT_EQ(f.game->listB, (std::vector<eng::IVec3>{{0, 1, 0}}));
  EXPECT_EQ(f.game->lastScreenPoint, (eng::Vec2{kNone, kNone}));

  pointer.at = {300, 400};
  f.frames(1);
  EXPECT_FALSE(f.place({0, 0, 0})) << "the finger rests on the new item";
  EXPECT_EQ(f.game->listA, (std::vector<eng::IVec3>{{0, 0, 0}}));
  EXPECT_EQ(f.game->lastScreenPoint, (eng::Vec2{kNone, kNone}));

  // The commit comes before the new placement, so listA ends up with the second item's cell alone,
  // and lastScreenPoint takes the pointer's position.
  ASSERT_TRUE(f.place({2, 0, 0}));
  EXPECT_EQ(f.layer(0), (Rows{"PUP"}));
  EXPECT_EQ(f.layer(1), (Rows{"Uxx"})) << "the first item was committed before the second";
  EXPECT_EQ(f.game->lastScreenPoint, (eng::Vec2{300, 400}));
  EXPECT_EQ(f.game->listA, (std::vector<eng::IVec3>{{2, 0, 0}}));
  EXPECT_EQ(s->capacity, s->totalCapacity - 2);

  ASSERT_TRUE(f.place({0, 1, 0})) << "the opened cell takes an item";
  // Placing here commits the item on column 2 as well, which opens the cell above it. Column 1
  // stays closed because nothing lies under it.
  EXPECT_EQ(f.layer(1), (Rows{"PxU"}));
}

// A refused hit can still have an effect: it opens the layer above the pending item unless the hit
// was on that item. The item count, the records and the capacity must not change either way.
TEST(ItemPlacement, RefusalsCommitOnlyWhenTheFingerLeftThePendingItem) {
  struct Case {
    const char* name;
    eng::IVec3 hit;
    bool commits;
  };
  // Row of four with column 2 pre-filled; a 2-wide item pending on columns 0-1.
  const Case cases[] = {
      {"on the pending item", {1, 0, 0}, false},
      {"on a pre-filled cell", {2, 0, 0}, true},
      {"no room beside the pre-filled cell", {3, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridFixture f;
    PointerAt pointer;
    pointer.at = {50, 60};
    f.engine.setInputSource(&pointer);
    f.frames(1);
    Storage* s = f.focus(f.storage({4, 2, 1}, "2,0,0"));
    Basket* b = f.basket({2, 1, 1}, 3);
    ASSERT_TRUE(f.place({0, 0, 0}));
    // Only the cell above the pre-filled column is open before the refusal; a commit adds those
    // above columns 0 and 1.
    ASSERT_EQ(f.layer(1), (Rows{"xxUx"}));

    EXPECT_FALSE(f.place(c.hit));
    EXPECT_EQ(f.layer(0), (Rows{"PPNU"}));
    EXPECT_EQ(f.layer(1), c.commits ? Rows{"UUUx"} : Rows{"xxUx"});
    EXPECT_EQ(f.game->listA.empty(), c.commits);
    // {50, 60} was polled before the first placement, so the value shows whether a commit ran, not
    // whether the pointer moved.
    EXPECT_EQ(f.game->lastScreenPoint, (c.commits ? eng::Vec2{50, 60} : eng::Vec2{kNone, kNone}));
    EXPECT_EQ(b->itemCount, 2);
    EXPECT_EQ(s->itemInfoList.size(), 1u);
    EXPECT_EQ(s->capacity, s->totalCapacity - 2);
  }
}

// A two-layer item hit on layer 1 of a two-layer grid would stick out and is refused. Hit on layer
// 0 it also claims the cell above, although that cell was not open for a hit of its own. Only a
// cell over the item's top goes into listB, so that list stays empty when the grid ends there.
TEST(ItemPlacement, TallItemsClaimEveryLayerTheySpan) {
  struct Case {
    const char* name;
    eng::Vec3 grid;
    eng::IVec3 hit;
    bool placed;
    std::vector<Rows> layers;
    std::vector<eng::IVec3> listB;
  };
  // Column 1 is pre-filled, so the cell above it is open: the top layer can be hit.
  const Case cases[] = {
      {"hit on the top layer", {2, 2, 1}, {1, 1, 0}, false, {{"UN"}, {"xU"}}, {}},
      {"two layers, nothing above", {2, 2, 1}, {0, 0, 0}, true, {{"PN"}, {"PU"}}, {}},
      {"three layers, the third opens later",
       {2, 3, 1},
       {0, 0, 0},
       true,
       {{"PN"}, {"PU"}, {"xx"}},
       {{0, 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridFixture f;
    Storage* s = f.focus(f.storage(c.grid, "1,0,0"));
    f.basket({1, 2, 1}, 2);
    EXPECT_EQ(f.place(c.hit), c.placed);
    for (int l = 0; l < static_cast<int>(c.layers.size()); ++l) EXPECT_EQ(f.layer(l), c.layers[l]);
    EXPECT_EQ(f.game->listB, c.listB);
    EXPECT_EQ(s->capacity, s->totalCapacity - (c.placed ? 2 : 0));
    // Commits by hand, with no further hit, so that the cell in listB can be checked as open.
    f.game->activecollidersofUperLayer();
    if (!c.listB.empty()) {
      EXPECT_EQ(f.letter(*f.cell(c.listB[0])), 'U');
    }
  }
}

TEST(ItemPlacement, FirstItemShowsTheUndoButtonAndFillingTheStorageCheers) {
  GridFixture f;
  eng::Node* hud = f.node("HUD");
  // Six children are made so that index 4, used below as the undo button, exists.
  for (int i = 0; i < 6; ++i) f.node(("button " + std::to_string(i)).c_str(), hud);
  f.game->gameplayUI = hud;
  Storage* s = f.focus(f.storage({3, 1, 1}));
  f.basket({1, 1, 1}, 3);
  eng::Node* undo = hud->child(4);
  f.animations->undoBtn = undo->addComponent<eng::RectTransform>();
  auto* undoButton = undo->addComponent<eng::Button>();
  undoButton->interactable = false;
  eng::Node* cheer = f.node("cheer");
  f.animations->appriciationImg = cheer->addComponent<eng::Image>();
  f.animations->appreciationTexts = {"Great"};
  cheer->setActive(false);

  ASSERT_TRUE(f.place({0, 0, 0}));
  EXPECT_TRUE(undoButton->interactable) << "the first item of the storage brings the undo button";
  // Switched off again by hand, so that a second placement turning it on would be noticed.
  undoButton->interactable = false;
  ASSERT_TRUE(f.place({1, 0, 0}));
  EXPECT_FALSE(undoButton->interactable) << "only the first item of the storage";
  EXPECT_FALSE(cheer->activeSelf());
  ASSERT_TRUE(f.place({2, 0, 0}));
  EXPECT_EQ(s->capacity, 0);
  EXPECT_TRUE(cheer->activeSelf()) << "a full storage is cheered";
}

// Covers both ways of having nothing to place: no basket at all, and a basket with only its arrow
// hint left. Taking the last child without checking the count would move the hint into the
// storage.
TEST(ItemPlacement, NothingHappensWithoutAnItemToPlace) {
  GridFixture f;
  Storage* s = f.focus(f.storage({3, 1, 1}));
  EXPECT_FALSE(f.place({0, 0, 0})) << "no basket selected";
  Basket* empty = f.basket({1, 1, 1}, 0);
  EXPECT_FALSE(f.place({0, 0, 0}));
  EXPECT_EQ(empty->node().child(0)->parent(), &empty->node()) << "the arrow hint stays";
  EXPECT_EQ(f.layer(0), (Rows{"UUU"}));
  EXPECT_EQ(s->capacity, s->totalCapacity);
}

TEST(ItemPlacement, NeighboursStayInsideTheLayer) {
  GridFixture f;
  // Three columns and two rows, so valid positions run from {0, 0} to {2, 1}. "Top" raises the row
  // number and "down" lowers it.
  f.game->size = {3, 2};
  struct Case {
    const char* name;
    eng::IVec2 (GameManager::*fn)(eng::IVec2);
    eng::IVec2 from, to;
  };
  const eng::IVec2 none = kNoGridPosition;
  const Case cases[] = {
      {"top", &GameManager::topIndexFun, {1, 0}, {1, 1}},
      {"top of the last row", &GameManager::topIndexFun, {1, 1}, none},
      {"down", &GameManager::downIndexFun, {1, 1}, {1, 0}},
      {"down of row 0", &GameManager::downIndexFun, {1, 0}, none},
      {"left", &GameManager::leftIndexFun, {1, 0}, {0, 0}},
      {"left of column 0", &GameManager::leftIndexFun, {0, 0}, none},
      {"right", &GameManager::rightIndexFun, {1, 0}, {2, 0}},
      {"right of the last column", &GameManager::rightIndexFun, {2, 0}, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A position outside the layer, which no case expects, so a function that returned its result
    // without storing it in index2D would fail.
    f.game->index2D = {7, 7};
    EXPECT_EQ((f.game->*c.fn)(c.from), c.to);
    EXPECT_EQ(f.game->index2D, c.to);
  }
}
