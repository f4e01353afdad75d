// The closet search and its hints, on closets written as plain numbers and on every shipped
// closet from random mid-level states: a hint never leads into a dead end, and from a dead end
// it takes the fewest items back.

#include "search/closet_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/resources.h"
#include "solver/played_closet.h"
#include "tests/random_closet_states.h"

namespace {

/// A shelf of `columns` x `layers` x `rows`, empty.
StorageState shelf(int index, int columns, int rows = 1, int layers = 1) {
  StorageState s;
  s.index = index;
  s.type = StorageType::place;
  s.dims = {columns, layers, rows};
  s.capacity = columns * layers * rows;
  s.cells = builtCells(s.dims, {});
  return s;
}

BasketState items(int columns, int count, int rows = 1) {
  return {StorageType::place, {columns, 1, rows}, 0, count};
}

SearchOptions hintOptions() {
  SearchOptions o;
  o.placementLimit = kHintPlacementLimit;
  return o;
}

/// Follows hints alone until no item is left; false when a hint is missing or does not play.
::testing::AssertionResult followsHintsToTheEnd(ClosetState closet) {
  for (int step = 0; closet.itemsLeft() > 0; ++step) {
    if (step > 400) return ::testing::AssertionFailure() << "no end after 400 hints";
    const Hint hint = findHint(closet, hintOptions());
    if (!hint.found) return ::testing::AssertionFailure() << "no hint at step " << step;
    for (const PlacedItem& back : hint.takeBack) {
      auto it = std::find_if(closet.items.begin(), closet.items.end(), [&](const PlacedItem& p) {
        return p.storage == back.storage && p.cells == back.cells;
      });
      if (it == closet.items.end() ||
          !mayTakeBack(closet, static_cast<int>(it - closet.items.begin())))
        return ::testing::AssertionFailure() << "a take-back that cannot be made at step " << step;
      takeBack(closet, static_cast<int>(it - closet.items.begin()));
    }
    if (!hint.takeBack.empty()) continue;
    if (!hint.move) return ::testing::AssertionFailure() << "neither a move nor a take-back";
    int storage = -1;
    for (int i = 0; i < static_cast<int>(closet.storages.size()); ++i)
      if (closet.storages[i].index == hint.move->storage) storage = i;
    std::vector<eng::IVec3> claimed;
    if (storage < 0 || !place(closet, storage, hint.move->basket, hint.move->hit, &claimed) ||
        claimed != hint.move->cells)
      return ::testing::AssertionFailure() << "a move that does not play at step " << step;
  }
  return ::testing::AssertionSuccess();
}

TEST(ClosetHint, FromADeadEndTakesTheFewestItemsBackFirst) {
  // Three columns; a one-wide item in the middle leaves no room for the two-wide one.
  ClosetState closet;
  closet.storages = {shelf(0, 3), shelf(1, 1)};
  closet.baskets = {items(2, 1), items(1, 2)};
  ASSERT_TRUE(place(closet, 0, 1, {1, 0, 0}));
  ASSERT_TRUE(place(closet, 1, 1, {0, 0, 0}));
  ASSERT_FALSE(solveCloset(closet).solved);

  const Hint hint = findHint(closet, hintOptions());
  ASSERT_TRUE(hint.found);
  EXPECT_FALSE(hint.move);
  ASSERT_EQ(hint.takeBack.size(), 1u) << "only the middle item is in the way";
  EXPECT_EQ(hint.takeBack[0].storage, 0);
  EXPECT_EQ(hint.takeBack[0].cells, std::vector<eng::IVec3>{eng::IVec3(1, 0, 0)});
  EXPECT_FALSE(hint.ranOut);
  EXPECT_TRUE(followsHintsToTheEnd(closet));
}

TEST(ClosetHint, TakesBackOneItemWhereTwoWouldAlsoDo) {
  // Two columns of two layers and a spare cell; the tall item needs a column of its own. The
  // first column has two items stacked (two to take back), the second one item at the bottom
  // (one to take back), and what goes back has room elsewhere either way.
  ClosetState closet;
  closet.storages = {shelf(0, 1, 1, 2), shelf(1, 1, 1, 2), shelf(2, 1)};
  closet.baskets = {{StorageType::place, {1, 2, 1}, 0, 1}, items(1, 3)};
  ASSERT_TRUE(place(closet, 0, 1, {0, 0, 0}));
  ASSERT_TRUE(place(closet, 0, 1, {0, 1, 0}));
  ASSERT_TRUE(place(closet, 1, 1, {0, 0, 0}));
  ASSERT_FALSE(solveCloset(closet).solved);
  for (int focused : {-1, 0}) {
    SCOPED_TRACE(focused);
    SearchOptions o = hintOptions();
    o.storage = focused;
    const Hint hint = findHint(closet, o);
    ASSERT_TRUE(hint.found);
    EXPECT_FALSE(hint.ranOut);
    ASSERT_EQ(hint.takeBack.size(), 1u);
    EXPECT_EQ(hint.takeBack[0].storage, 1);
    EXPECT_EQ(hint.takeBack[0].cells, std::vector<eng::IVec3>{eng::IVec3(0, 0, 0)});
  }
  EXPECT_TRUE(followsHintsToTheEnd(closet));
}

TEST(ClosetHint, TakesBackWhatRestsOnAnItemBeforeTheItem) {
  // Two layers of one column: the lower item is in the way of the tall one, and another rests
  // on it.
  ClosetState closet;
  closet.storages = {shelf(0, 1, 1, 2), shelf(1, 2)};
  closet.baskets = {{StorageType::place, {1, 2, 1}, 0, 1}, items(1, 2)};
  ASSERT_TRUE(place(closet, 0, 1, {0, 0, 0}));
  ASSERT_TRUE(place(closet, 0, 1, {0, 1, 0}));
  const Hint hint = findHint(closet, hintOptions());
  ASSERT_TRUE(hint.found);
  ASSERT_EQ(hint.takeBack.size(), 2u);
  EXPECT_EQ(hint.takeBack[0].cells[0], eng::IVec3(0, 1, 0)) << "the top one first";
  EXPECT_EQ(hint.takeBack[1].cells[0], eng::IVec3(0, 0, 0));
  EXPECT_FALSE(hint.ranOut);
  EXPECT_TRUE(followsHintsToTheEnd(closet));
}

TEST(ClosetHint, TakesBackThreeItemsOfOneStorageAndNoMore) {
  // The big item needs the whole deep shelf, where the player put three small ones; the long
  // shelf has room for them, and keeps its own small one, which stays.
  ClosetState closet;
  closet.storages = {shelf(0, 3, 2), shelf(1, 4)};
  closet.baskets = {items(3, 1, 2), items(1, 4)};
  for (int c = 0; c < 3; ++c) ASSERT_TRUE(place(closet, 0, 1, {c, 0, 0}));
  ASSERT_TRUE(place(closet, 1, 1, {0, 0, 0}));
  const Hint hint = findHint(closet, hintOptions());
  ASSERT_TRUE(hint.found);
  EXPECT_FALSE(hint.ranOut);
  ASSERT_EQ(hint.takeBack.size(), 3u);
  for (const PlacedItem& back : hint.takeBack) EXPECT_EQ(back.storage, 0);
  EXPECT_TRUE(followsHintsToTheEnd(closet));
}

TEST(ClosetHint, PutsAnotherKindOfItemWhereATakenBackItemWas) {
  // The only tall rail holds two short items; the two long ones need it, and the short ones
  // have room on the low rail: both go back, and long items take their places.
  auto rail = [](int index, int height) {
    StorageState s;
    s.index = index;
    s.type = StorageType::hang;
    s.dims = {2, 1, 1};
    s.railHeight = height;
    s.capacity = 2;
    s.cells = builtCells(s.dims, {});
    return s;
  };
  ClosetState closet;
  closet.storages = {rail(0, 2), rail(1, 1)};
  closet.baskets = {{StorageType::hang, {1, 1, 1}, 1, 2}, {StorageType::hang, {1, 1, 1}, 2, 2}};
  ASSERT_TRUE(place(closet, 0, 0, {0, 0, 0}));
  ASSERT_TRUE(place(closet, 0, 0, {1, 0, 0}));
  const Hint hint = findHint(closet, hintOptions());
  ASSERT_TRUE(hint.found);
  EXPECT_FALSE(hint.ranOut);
  EXPECT_EQ(hint.takeBack.size(), 2u);
  EXPECT_TRUE(followsHintsToTheEnd(closet));
}

TEST(ClosetHint, OutOfTriesTakesBackOnlyTheLastItemsThatAreInTheWay) {
  // The three-wide item needs the whole wide shelf, where two small items went, between the
  // two on the narrow deep shelf; the deep shelf has room for them. Too few tries for the
  // search of sets: the hint runs out before the pairs, and takes back the wide shelf's two,
  // its last placed, not all four.
  ClosetState closet;
  closet.storages = {shelf(0, 3), shelf(1, 2, 2)};
  closet.baskets = {items(3, 1), items(1, 4)};
  ASSERT_TRUE(place(closet, 0, 1, {0, 0, 0}));
  ASSERT_TRUE(place(closet, 1, 1, {0, 0, 0}));
  ASSERT_TRUE(place(closet, 0, 1, {2, 0, 0}));
  ASSERT_TRUE(place(closet, 1, 1, {1, 0, 0}));
  SearchOptions few;
  few.placementLimit = 12;
  const Hint hint = findHint(closet, few);
  ASSERT_TRUE(hint.found);
  ASSERT_EQ(hint.takeBack.size(), 2u);
  ClosetState after = closet;
  for (const PlacedItem& back : hint.takeBack) {
    EXPECT_EQ(back.storage, 0);
    const auto it = std::find_if(after.items.begin(), after.items.end(),
                                 [&](const PlacedItem& p) { return p.cells == back.cells; });
    ASSERT_NE(it, after.items.end());
    const int item = static_cast<int>(it - after.items.begin());
    ASSERT_TRUE(mayTakeBack(after, item));
    takeBack(after, item);
  }
  EXPECT_TRUE(solveCloset(after).solved) << "the take-back leaves a closet that can be finished";
}

TEST(ClosetHint, OutOfTriesStillFindsTheOneItemInTheWayThatWasNotPlacedLast) {
  // The three-wide item needs the long shelf's first three columns, where the second small
  // item from the end went; the last one, at the fourth column, is not in the way. Too few
  // tries for each item on its own: the runs of the last placed items need both back, and the
  // search that leaves items out finds the one.
  ClosetState closet;
  closet.storages = {shelf(0, 4), shelf(1, 2, 2)};
  closet.baskets = {items(3, 1), items(1, 5)};
  for (eng::IVec3 at : {eng::IVec3(0, 0, 0), eng::IVec3(1, 0, 0), eng::IVec3(0, 0, 1)})
    ASSERT_TRUE(place(closet, 1, 1, at));
  ASSERT_TRUE(place(closet, 0, 1, {1, 0, 0}));
  ASSERT_TRUE(place(closet, 0, 1, {3, 0, 0}));
  SearchOptions few;
  few.placementLimit = 6;
  const Hint hint = findHint(closet, few);
  ASSERT_TRUE(hint.found);
  ASSERT_EQ(hint.takeBack.size(), 1u);
  EXPECT_EQ(hint.takeBack[0].storage, 0);
  EXPECT_EQ(hint.takeBack[0].cells, std::vector<eng::IVec3>{eng::IVec3(1, 0, 0)});
  EXPECT_FALSE(hint.ranOut) << "one item, and the closet is proved a dead end as it is";
  EXPECT_TRUE(followsHintsToTheEnd(closet));
}

TEST(ClosetHint, AGridOfMoreThanSixtyFourCellsIsSearchedWithoutTheRoomCheck) {
  // 8 x 9 cells and two-wide items to fill them exactly; one item at the second column leaves
  // the first cell on its own.
  ClosetState closet;
  closet.storages = {shelf(0, 8, 9)};
  closet.baskets = {items(2, 36)};
  const SearchResult fill = solveCloset(closet);
  EXPECT_TRUE(fill.solved);
  EXPECT_EQ(fill.moves.size(), 36u);
  ASSERT_TRUE(place(closet, 0, 0, {1, 0, 0}));
  ASSERT_EQ(closet.items[0].cells[0], eng::IVec3(1, 0, 0));
  const Hint hint = findHint(closet, hintOptions());
  ASSERT_TRUE(hint.found);
  ASSERT_EQ(hint.takeBack.size(), 1u);
  EXPECT_EQ(hint.takeBack[0].cells, closet.items[0].cells);
}

TEST(ClosetHint, PrefersTheFocusedStorageAndTheSelectedBasket) {
  ClosetState closet;
  closet.storages = {shelf(0, 2), shelf(1, 2)};
  closet.baskets = {items(1, 2), items(1, 2)};
  struct Case {
    int storage, basket;
  } cases[] = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};
  for (const Case& c : cases) {
    SearchOptions o = hintOptions();
    o.storage = c.storage;
    o.basket = c.basket;
    const Hint hint = findHint(closet, o);
    ASSERT_TRUE(hint.move);
    EXPECT_EQ(hint.move->storage, c.storage);
    EXPECT_EQ(hint.move->basket, c.basket);
  }
}

TEST(ClosetHint, FollowingHintsFinishesEveryShippedClosetFromRandomMidLevelStates) {
  eng::Resources::setContentRoot(CLOSET_SOURCE_DIR "/content");
  std::mt19937 random(26);
  for (int n = 1; n <= 74; ++n) {
    const ClosetState start = PlayedCloset(n).state();
    for (int i = 0; i < 3; ++i) {
      const ClosetState mid =
          randomMidLevel(start, random, 1 + static_cast<int>(random() % start.itemsLeft()));
      EXPECT_TRUE(followsHintsToTheEnd(mid)) << "closet " << n << ", state " << i;
    }
  }
}

}  // namespace
