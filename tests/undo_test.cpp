/*
 * Plays out placing items into a storage and taking them back, then compares the layers' cell
 * states, the item records and the basket counts. Items are placed first,
 * makingStorageReadyForUndo switches modes, undo calls stand for finger hits on cells, and
 * makingStorageReadyForPlacing or deactivecollidersofCurrentLayer ends the undoing. In the layer
 * rows P marks the player's cells, including those just vacated and still pending, U an open cell,
 * x one switched off and N a pre-filled one. The last two tests cover the baskets' own state.
 */
#include <gtest/gtest.h>

#include "engine/tweener.h"
#include "tests/grid_fixture.h"

namespace {

/// Capacity is the empty storage's minus the cells of the player's items, and every item is
/// either in a basket or in the storage.
void expectBookkeeping(const Storage& s, const std::vector<Basket*>& baskets, int totalItems) {
  int cells = 0;
  // A record lists each cell its item fills, so a 2 x 1 x 2 item counts as 4.
  for (const ItemInfo& record : s.itemInfoList) cells += static_cast<int>(record.points.size());
  EXPECT_EQ(s.capacity, s.totalCapacity - cells);
  int inBaskets = 0;
  for (const Basket* b : baskets) inBaskets += b->itemCount;
  EXPECT_EQ(inBaskets + static_cast<int>(s.itemInfoList.size()), totalItems);
  // The item nodes must leave the container together with their records, or the scene and the
  // books drift apart.
  EXPECT_EQ(static_cast<int>(s.itemsContainer()->childCount()),
            static_cast<int>(s.itemInfoList.size()));
}

}  // namespace

TEST(UndoMode, AStackedItemComesOutBeforeTheOneItRestsOn) {
  GridFixture f;
  Storage* s = f.focus(f.storage({1, 2, 1}));
  Basket* b = f.basket({1, 1, 1}, 2);
  ASSERT_TRUE(f.place({0, 0, 0}));  // A
  // Opens the cells above the items placed so far; B needs the one above A.
  f.game->activecollidersofUperLayer();
  ASSERT_TRUE(f.place({0, 1, 0}));  // B, on A
  f.game->makingStorageReadyForUndo();
  EXPECT_EQ(f.layer(0), (Rows{"P"}));
  EXPECT_EQ(f.layer(1), (Rows{"P"}));

  EXPECT_FALSE(f.undo({0, 0, 0})) << "B rests on A";
  // A refused undo leaves both records in place and returns nothing to the basket.
  EXPECT_EQ(s->itemInfoList.size(), 2u);
  EXPECT_EQ(b->itemCount, 0);

  ASSERT_TRUE(f.undo({0, 1, 0}));
  EXPECT_EQ(f.layer(1), (Rows{"P"})) << "B's cell stays pending while the finger is on it";
  // B's record went with the first hit, so a finger resting on the cell cannot return the item
  // twice.
  EXPECT_FALSE(f.undo({0, 1, 0}));
  EXPECT_EQ(b->itemCount, 1);

  // The same swipe moves on to A: B's pending cell no longer counts as an item on top.
  ASSERT_TRUE(f.undo({0, 0, 0}));
  // Moving on settles B's cell to switched off, while A's cell takes its place as the pending one.
  EXPECT_EQ(f.layer(1), (Rows{"x"}));
  EXPECT_EQ(f.layer(0), (Rows{"P"}));
  EXPECT_EQ(b->itemCount, 2);
  EXPECT_TRUE(s->itemInfoList.empty());
  EXPECT_EQ(s->capacity, s->totalCapacity);
  // Settles the last freed cell too, which empties listA.
  f.game->deactivecollidersofCurrentLayer();
  EXPECT_EQ(f.layer(0), (Rows{"x"}));
  EXPECT_TRUE(f.game->listA.empty());
}

TEST(UndoMode, ATallItemDoesNotHoldItselfUp) {
  // Whichever of its two cells is hit, the cell above the lower one belongs to the same item and
  // must not count as something resting on it.
  for (eng::IVec3 hit : {eng::IVec3{0, 0, 0}, eng::IVec3{0, 1, 0}}) {
    SCOPED_TRACE("hit on layer " + std::to_string(hit.y));
    GridFixture f;
    Storage* s = f.focus(f.storage({1, 3, 1}));
    Basket* b = f.basket({1, 2, 1}, 1);
    ASSERT_TRUE(f.place({0, 0, 0}));
    f.game->makingStorageReadyForUndo();
    ASSERT_TRUE(f.undo(hit));
    // Both cells are freed, listed from the bottom up, even when the upper one was hit.
    EXPECT_EQ(f.game->listA, (std::vector<eng::IVec3>{{0, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(b->itemCount, 1);
    EXPECT_EQ(s->capacity, s->totalCapacity);
  }
}

TEST(UndoMode, LeavingFreesTheSupportedCellsOnly) {
  GridFixture f;
  Storage* s = f.focus(f.storage({3, 2, 1}, "2,0,0"));
  f.basket({1, 1, 1}, 2);
  ASSERT_TRUE(f.place({0, 0, 0}));
  f.game->activecollidersofUperLayer();
  ASSERT_TRUE(f.place({1, 0, 0}));  // still pending when undo mode begins
  // Open above the first item and the pre-filled cell, but not above the second item, placed after
  // the layer was opened.
  EXPECT_EQ(f.layer(1), (Rows{"UxU"}));

  f.game->makingStorageReadyForUndo();
  EXPECT_TRUE(f.game->listA.empty() && f.game->listB.empty());
  EXPECT_EQ(f.layer(0), (Rows{"PPN"}));
  EXPECT_EQ(f.layer(1), (Rows{"xxx"})) << "the pending item was committed, then switched off";

  ASSERT_TRUE(f.undo({0, 0, 0}));
  f.game->makingStorageReadyForPlacing();
  EXPECT_TRUE(f.game->listA.empty());
  // The freed cell reopens for placing, the second item stays, and the pre-filled cell is
  // unchanged. On layer 1 only the cells with something beneath them open.
  EXPECT_EQ(f.layer(0), (Rows{"UPN"}));
  EXPECT_EQ(f.layer(1), (Rows{"xUU"})) << "above the freed cell nothing opens";
  // Only the remaining item counts; the pre-filled cell is already left out of totalCapacity.
  EXPECT_EQ(s->capacity, s->totalCapacity - 1);
}

TEST(UndoMode, OnlyThePlayersItemsComeOut) {
  GridFixture f;
  Storage* s = f.focus(f.storage({2, 1, 1}, "1,0,0"));
  f.basket({1, 1, 1}, 1);
  ASSERT_TRUE(f.place({0, 0, 0}));
  f.game->makingStorageReadyForUndo();
  ASSERT_TRUE(f.undo({0, 0, 0}));
  EXPECT_FALSE(f.undo({1, 0, 0})) << "a pre-filled cell belongs to no record";
  // The refused hit does not settle the earlier one either: its cell is still listed and still P.
  EXPECT_EQ(f.game->listA, (std::vector<eng::IVec3>{{0, 0, 0}})) << "and changes nothing";
  EXPECT_EQ(f.layer(0), (Rows{"PN"}));
  EXPECT_EQ(s->capacity, s->totalCapacity);
}

TEST(UndoMode, ItemsGoBackToTheirOwnBasketAndTheBooksBalance) {
  GridFixture f;
  Storage* s = f.focus(f.storage({4, 2, 3}));
  Basket* small = f.basket({1, 1, 1}, 3);
  Basket* wide = f.basket({2, 1, 2}, 2);
  Basket* tall = f.basket({1, 2, 1}, 2);
  const std::vector<Basket*> all{small, wide, tall};
  // Opening the upper layer after each placement lets a later item stand on it. The result is kept
  // first, so the caller can assert on it.
  auto placeWith = [&](Basket* b, eng::IVec3 at) {
    f.game->currentBasket = b;
    const bool placed = f.place(at);
    f.game->activecollidersofUperLayer();
    return placed;
  };

  ASSERT_TRUE(placeWith(wide, {0, 0, 0}));  // columns 0-1, rows 0-1
  ASSERT_TRUE(placeWith(small, {3, 0, 0}));
  ASSERT_TRUE(placeWith(tall, {3, 0, 2}));
  ASSERT_TRUE(placeWith(small, {0, 1, 0}));  // on the wide item
  expectBookkeeping(*s, all, 7);
  // The storage has 4 * 2 * 3 = 24 cells; the wide item takes 4, the tall one 2 and the two small
  // ones 1 each, leaving 16.
  EXPECT_EQ(s->capacity, 24 - 4 - 1 - 2 - 1);

  f.game->makingStorageReadyForUndo();
  f.game->currentBasket = small;
  // Records follow placing order, so index 2 is the tall item. The node is fetched now because the
  // undo removes the record, while the node lives on under its basket.
  eng::Node* tallItem = s->itemInfoList[2].item.get();
  eng::Tweener::shake(*tallItem, eng::TweenProperty::Scale, {0, 0, 0.1f}).loop(eng::Loop::Restart);
  ASSERT_TRUE(f.undo({3, 1, 2}));
  EXPECT_EQ(tall->itemCount, 2) << "back to the basket it came from, not the selected one";
  EXPECT_EQ(tallItem->parent(), &tall->node());
  EXPECT_FALSE(eng::Tweener::isTweening(*tallItem)) << "its undo shake stopped";
  expectBookkeeping(*s, all, 7);
  // Nothing lies above the cell that was hit; the small item is over {0, 0, 0}. One covered cell
  // holds the whole item, and the same hit works once the small one is out.
  EXPECT_FALSE(f.undo({1, 0, 1})) << "the small item rests on the wide one";
  ASSERT_TRUE(f.undo({0, 1, 0}));
  ASSERT_TRUE(f.undo({1, 0, 1}));
  ASSERT_TRUE(f.undo({3, 0, 0}));
  expectBookkeeping(*s, all, 7);
  EXPECT_EQ(s->capacity, s->totalCapacity);
  EXPECT_EQ(small->itemCount, 3);
  EXPECT_EQ(wide->itemCount, 2);

  f.game->makingStorageReadyForPlacing();
  EXPECT_EQ(f.layer(0), (Rows{"UUUU", "UUUU", "UUUU"}));
  EXPECT_EQ(f.layer(1), (Rows{"xxxx", "xxxx", "xxxx"}));
}

TEST(UndoMode, LeavingSelectsThePreviousBasketAgain) {
  GridFixture f;
  Basket* b = f.basket({2, 1, 3}, 1);
  f.game->currentBasket = nullptr;
  f.game->previousBasket = b;
  f.game->unitDistance = {10, 20};
  f.game->SelectPreviousBasket();
  EXPECT_EQ(f.game->currentBasket.get(), b);
  EXPECT_FALSE(f.game->previousBasket);
  // The unit distance times the basket's x and z sizes: 10 * 2 = 20 and 20 * 3 = 60. Its height
  // plays no part.
  EXPECT_EQ(f.game->itemDistance, (eng::Vec2{20, 60}));
  EXPECT_TRUE(eng::Tweener::isTweening(b->node())) << "it rises as a selected basket";
}

TEST(BasketStack, ItemsComeBackInThePoseOfTheLastOneTakenOut) {
  GridFixture f;
  Basket* b = f.basket({1, 1, 1}, 3);
  eng::Node& root = b->node();
  // The first and third items get different poses, so the checks below can tell whose pose was
  // restored.
  root.child(1)->setLocalEulerAngles({0, 90, 0});
  root.child(3)->setLocalScale({2, 2, 2});
  eng::Node* third = root.child(3);
  std::vector<eng::Node*> taken;
  for (int i = 0; i < 3; ++i) {
    taken.push_back(b->GetLastItemFromBasket());
    taken.back()->setParent(nullptr);
  }
  EXPECT_EQ(taken[0], third) << "the top of the stack first";
  EXPECT_EQ(b->itemCount, 0);
  EXPECT_EQ(b->GetLastItemFromBasket(), nullptr) << "child 0 is the arrow hint, not an item";
  EXPECT_EQ(b->getOrientation.size(), 3u);

  // Poses are stored as a stack, last in, first out. The third item returns first and gets the
  // pose saved last, that of the first slot: turned by 90 degrees and at normal scale.
  b->ReAddBasketItem(*taken[0]);
  EXPECT_EQ(b->itemCount, 1);
  EXPECT_EQ(root.child(1), taken[0]);
  EXPECT_EQ(taken[0]->localPosition(), (eng::Vec3{1, 0, 0}))
      << "the pose of the item taken out last";
  EXPECT_NEAR(taken[0]->localEulerAngles().y, 90, 1e-3f);
  EXPECT_EQ(taken[0]->localScale(), (eng::Vec3{1, 1, 1}));
  b->ReAddBasketItem(*taken[1]);
  b->ReAddBasketItem(*taken[2]);
  EXPECT_EQ(root.child(3), taken[2]);
  // The former first item ends in the third slot with that slot's doubled scale, so poses belong
  // to places in the basket, not to items.
  EXPECT_EQ(taken[2]->localScale(), (eng::Vec3{2, 2, 2}));
  EXPECT_TRUE(b->getOrientation.empty());
}
