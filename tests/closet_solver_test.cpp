// The closet solver on small closets written for each test: what it proves, where it has to
// leave a cell empty, what it refuses, and how random play finds the dead ends.

#include "solver/closet_solver.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/content_folder.h"

namespace {

/// Baskets of items to put on shelves: the item's size as JSON, and how many.
struct Items {
  const char* size;
  int count;
};

/// A closet of shelves (a shelf builds its grid without tweens or sounds) and the baskets it
/// spawns, written as closet 1 into a content folder of its own.
struct SolverContent {
  ContentFolder folder;

  SolverContent() {
    folder.write("cell.json",
                 R"({"name": "cell", "active": false, "tag": "notPlaceable", "layer": 9,
                     "components": [{"type": "BoxCollider"}]})");
    folder.write("prefabs/BasketCell.json", R"({"name": "BasketCell"})");
  }

  /// Storage i gets the fields `storages[i]` (gridCells, clickBehaviour, ...); basket j is
  /// "_Baskets/j+1".
  void closet(const std::vector<std::string>& storages, const std::vector<Items>& baskets,
              const std::string& extraStorageChild = "") {
    std::string nodes, spawn;
    for (size_t i = 0; i < storages.size(); ++i) {
      const std::string path = "2/" + std::to_string(i);
      nodes += std::string(i ? "," : "") + R"({"name": "shelf )" + std::to_string(i) +
               R"(", "children": [{"name": "Bounds"}, {"name": "Layers"}, {"name": "Items"})" +
               extraStorageChild + R"(], "components": [{"type": "ShelfStorage",
               "storageType": 1, "unitCollider": {"asset": "cell"}, )" +
               storages[i] + "}]}";
    }
    for (size_t j = 0; j < baskets.size(); ++j) {
      spawn += (j ? "," : "") + std::to_string(j + 1);
      std::string items;
      for (int k = 0; k < baskets[j].count; ++k) items += R"(, {"name": "item"})";
      folder.write("_Baskets/" + std::to_string(j + 1) + ".json",
                   R"({"name": "basket", "components": [{"type": "Basket", "itemType": 1,
                       "itemSize": )" +
                       std::string(baskets[j].size) + R"(, "itemCount": )" +
                       std::to_string(baskets[j].count) + R"(}], "children": [{"name": "arrow"})" +
                       items + "]}");
    }
    folder.write("_Fridges/1.json",
                 R"({"name": "closet", "components": [{"type": "ClosetInformation",
                     "basketsToSpawn": [)" +
                     spawn + R"(]}],
                     "children": [{"name": "Doors"}, {"name": "Cameras"},
                                  {"name": "Storages", "children": [)" +
                     nodes + "]}]}");
  }
};

}  // namespace

TEST(ClosetSolver, ProvesAClosetAndGivesMovesThatFillTheCellsTheGameClaimed) {
  SolverContent c;
  // Four free cells in a row, the second pre-filled: the two-wide item cannot start at the
  // first cell, which is left empty, and goes in at the third and fourth.
  c.closet({R"("gridCells": [4, 1, 1], "capacity": 3, "totalCapacity": 3,
               "alreadyPlaced": {"node": "2/0/3"})"},
           {{"[2, 1, 1]", 1}}, R"(, {"name": "1,0,0"})");
  const ClosetReport r = solveCloset(1);
  ASSERT_TRUE(r.proved) << r.problem;
  EXPECT_EQ(r.items, 1);
  EXPECT_EQ(r.itemCells, 2);
  EXPECT_EQ(r.freeCells, 3);
  ASSERT_EQ(r.solution.size(), 1u);
  EXPECT_EQ(r.solution[0].storage, 0);
  EXPECT_EQ(r.solution[0].basket, 0);
  EXPECT_EQ(r.solution[0].hit, eng::IVec3(2, 0, 0));
  EXPECT_EQ(r.solution[0].cells, (std::vector<eng::IVec3>{{2, 0, 0}, {3, 0, 0}}));
}

TEST(ClosetSolver, StacksTallItemsAndUsesTheCellsOpenedAboveThem) {
  SolverContent c;
  // Two columns, three layers: a two-layer item and a one-layer item in each column.
  c.closet({R"("gridCells": [2, 3, 1], "capacity": 6, "totalCapacity": 6)"},
           {{"[1, 1, 1]", 2}, {"[1, 2, 1]", 2}});
  const ClosetReport r = solveCloset(1);
  ASSERT_TRUE(r.proved) << r.problem;
  ASSERT_EQ(r.solution.size(), 4u);
  int topLayer = 0;
  for (const SolvedMove& m : r.solution)
    for (eng::IVec3 cell : m.cells) topLayer = std::max(topLayer, cell.y);
  EXPECT_EQ(topLayer, 2);
}

TEST(ClosetSolver, RefusesClosetsThatCannotBeCompletedWithoutAnAd) {
  struct Case {
    const char* name;
    std::vector<std::string> storages;
    std::vector<Items> baskets;
  };
  const Case cases[] = {
      {"more item cells than free cells",
       {R"("gridCells": [2, 1, 1], "capacity": 2, "totalCapacity": 2)"},
       {{"[1, 1, 1]", 3}}},
      {"enough cells, but never two free side by side",
       {R"("gridCells": [2, 1, 2], "capacity": 4, "totalCapacity": 4)"},
       {{"[2, 1, 1]", 1}, {"[1, 1, 2]", 1}}},
      {"the only room is locked behind an ad",
       {R"("gridCells": [3, 1, 1], "capacity": 3, "totalCapacity": 3, "clickBehaviour": 2)"},
       {{"[1, 1, 1]", 1}}},
      {"the only room is a decoy",
       {R"("gridCells": [3, 1, 1], "capacity": 3, "totalCapacity": 3, "clickBehaviour": 1)"},
       {{"[1, 1, 1]", 1}}},
      {"the item is taller than the grid",
       {R"("gridCells": [3, 1, 1], "capacity": 3, "totalCapacity": 3)"},
       {{"[1, 2, 1]", 1}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SolverContent c;
    c.closet(k.storages, k.baskets);
    const ClosetReport r = solveCloset(1);
    EXPECT_TRUE(r.readable);
    EXPECT_FALSE(r.proved);
    EXPECT_NE(r.problem.find(c.folder.shown("_Fridges/1.json")), std::string::npos) << r.problem;
    EXPECT_NE(r.problem.find("cannot all be put away"), std::string::npos) << r.problem;
  }
}

TEST(ClosetSolver, NamesTheFileAndThePlaceOfContentItCannotRead) {
  struct Case {
    const char* name;
    std::string closet;  // _Fridges/1.json; empty: no file
    std::string where;   // in the problem
  };
  const Case cases[] = {
      {"no closet file", "", "_Fridges/1"},
      {"not JSON", "{\"name\": ", "_Fridges/1.json"},
      {"a storage without a Storage",
       R"({"name": "c", "components": [{"type": "ClosetInformation"}],
           "children": [{"name": "d"}, {"name": "c"}, {"name": "s", "children": [{"name": "x"}]}]})",
       "storage 0 (\"x\"): no Storage component"},
      {"a basket that is not there",
       R"({"name": "c", "components": [{"type": "ClosetInformation", "basketsToSpawn": [9]}]})",
       "_Baskets/9"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SolverContent c;
    if (!k.closet.empty()) c.folder.write("_Fridges/1.json", k.closet);
    const ClosetReport r = solveCloset(1);
    EXPECT_FALSE(r.readable);
    EXPECT_FALSE(r.proved);
    EXPECT_NE(r.problem.find(k.where), std::string::npos) << r.problem;
  }
}

TEST(ClosetSolver, RandomPlayFindsTheDeadEndsOfATightCloset) {
  // Three cells, a one-wide and a two-wide item: the one-wide item in the middle leaves no room
  // for the other. With one cell more there is always room.
  SolverContent c;
  c.closet({R"("gridCells": [3, 1, 1], "capacity": 3, "totalCapacity": 3)"},
           {{"[1, 1, 1]", 1}, {"[2, 1, 1]", 1}});
  SolverOptions options;
  options.playThroughs = 64;
  const ClosetReport tight = solveCloset(1, options);
  ASSERT_TRUE(tight.proved) << tight.problem;
  EXPECT_EQ(tight.playThroughs, 64);
  EXPECT_GT(tight.deadEnds, 0);
  EXPECT_LT(tight.deadEnds, 32);

  SolverContent roomy;
  roomy.closet({R"("gridCells": [4, 1, 1], "capacity": 4, "totalCapacity": 4)"},
               {{"[1, 1, 1]", 2}});
  const ClosetReport easy = solveCloset(1, options);
  ASSERT_TRUE(easy.proved) << easy.problem;
  EXPECT_EQ(easy.deadEnds, 0);
  EXPECT_GT(tight.difficulty, easy.difficulty);
}
