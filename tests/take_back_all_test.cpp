// Taking a set of the player's items back for a hint: in an order the game allows, or, when one
// of them can never go, not at all, with the closet left exactly as it was.

#include <gtest/gtest.h>

#include <vector>

#include "search/take_backs.h"

namespace {

StorageState shelf(int index, eng::IVec3 dims) {
  StorageState s;
  s.index = index;
  s.type = StorageType::place;
  s.dims = dims;
  s.capacity = dims.x * dims.y * dims.z;
  s.cells = builtCells(s.dims, {});
  return s;
}

void expectSameCloset(const ClosetState& a, const ClosetState& b) {
  ASSERT_EQ(a.storages.size(), b.storages.size());
  for (size_t i = 0; i < a.storages.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.storages[i].cells, b.storages[i].cells);
    EXPECT_EQ(a.storages[i].capacity, b.storages[i].capacity);
  }
  ASSERT_EQ(a.baskets.size(), b.baskets.size());
  for (size_t i = 0; i < a.baskets.size(); ++i) EXPECT_EQ(a.baskets[i].count, b.baskets[i].count);
  ASSERT_EQ(a.items.size(), b.items.size());
  for (size_t i = 0; i < a.items.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(a.items[i].storage, b.items[i].storage);
    EXPECT_EQ(a.items[i].basket, b.items[i].basket);
    EXPECT_EQ(a.items[i].cells, b.items[i].cells);
  }
}

// A column of two layers holds a bottom item (0) with another on it (3); a shelf holds two
// items (1, 2) put in between, so that the items taken before the refusal sit in the middle of
// the placement order.
ClosetState stackedColumnAndShelf() {
  ClosetState closet;
  closet.storages = {shelf(0, {1, 2, 1}), shelf(1, {2, 1, 1})};
  closet.baskets = {{StorageType::place, {1, 1, 1}, 0, 4}};
  EXPECT_TRUE(place(closet, 0, 0, {0, 0, 0}));
  EXPECT_TRUE(place(closet, 1, 0, {0, 0, 0}));
  EXPECT_TRUE(place(closet, 1, 0, {1, 0, 0}));
  EXPECT_TRUE(place(closet, 0, 0, {0, 1, 0}));
  return closet;
}

TEST(TakeBackAll, AnItemThatCanNeverGoLeavesTheClosetAsItWas) {
  const ClosetState before = stackedColumnAndShelf();
  ClosetState closet = before;
  std::vector<PlacedItem> order;
  // The shelf's two items could go, the column's bottom one not while the top one stays.
  EXPECT_FALSE(closet_search::takeBackAll(closet, {1, 1, 1, 0}, order));
  expectSameCloset(closet, before);
}

TEST(TakeBackAll, TakesAnItemBackOnlyAfterTheOneOnIt) {
  ClosetState closet = stackedColumnAndShelf();
  std::vector<PlacedItem> order;
  std::vector<int> taken;
  ASSERT_TRUE(closet_search::takeBackAll(closet, {1, 0, 1, 1}, order, &taken));
  EXPECT_EQ(taken, (std::vector<int>{2, 3, 0}));
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[1].cells, std::vector<eng::IVec3>{eng::IVec3(0, 1, 0)});
  ASSERT_EQ(closet.items.size(), 1u);
  EXPECT_EQ(closet.items[0].cells, std::vector<eng::IVec3>{eng::IVec3(0, 0, 0)});
  EXPECT_EQ(closet.items[0].storage, 1);
  EXPECT_EQ(closet.baskets[0].count, 3);
}

}  // namespace
