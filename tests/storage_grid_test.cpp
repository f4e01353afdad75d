/*
 * Builds storages of given dimensions, focuses them so that their grid is constructed, and
 * compares the result with small text pictures. Dimensions and addresses are given as column,
 * layer, row; in a picture each string is a row and each character a column. U marks a free cell,
 * x one that is switched off and N a prefilled one. The later tests feed lists of prefilled cells
 * through the grid, and then to the parser alone, which knows nothing of a grid's size.
 */
#include <gtest/gtest.h>

#include "closet/prefilled_cells.h"
#include "engine/log.h"
#include "tests/grid_fixture.h"
#include "tests/log_capture.h"

namespace {

void expectNear(eng::Vec3 actual, eng::Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

}  // namespace

TEST(StorageGrid, LayersBottomFirstThenRowsThenCellsNamedByColumn) {
  GridFixture f;
  Storage* s = f.focus(f.storage({4, 2, 3}));
  const eng::Node& grid = *s->gridRoot();
  ASSERT_EQ(grid.childCount(), 2);
  for (const auto& layerNode : grid.children()) {
    EXPECT_EQ(layerNode->name, "Layer");
    ASSERT_EQ(layerNode->childCount(), 3);
    for (const auto& rowNode : layerNode->children()) {
      EXPECT_EQ(rowNode->name, "Row");
      ASSERT_EQ(rowNode->childCount(), 4);
      for (int c = 0; c < 4; ++c) {
        const eng::Node& cell = *rowNode->child(c);
        EXPECT_EQ(cell.name, std::to_string(c));
        EXPECT_EQ(cell.layer, GridFixture::kCellLayer);
        EXPECT_NE(cell.getComponent<eng::BoxCollider>(), nullptr);
      }
    }
  }
  EXPECT_EQ(f.layer(0), (Rows{"UUUU", "UUUU", "UUUU"})) << "only the bottom layer starts free";
  EXPECT_EQ(f.layer(1), (Rows{"xxxx", "xxxx", "xxxx"}));
  // The storage's own references are left at the last layer, row and cell built: layer 1, row 2,
  // column 3.
  EXPECT_EQ(s->layer.get(), grid.child(1));
  EXPECT_EQ(s->row.get(), grid.child(1)->child(2));
  EXPECT_EQ(s->unitCell.get(), grid.child(1)->child(2)->child(3));
  EXPECT_EQ(s->itemsContainer()->childCount(), 0);
}

TEST(StorageGrid, CellsAreCentredAndSpacedByTheOffset) {
  struct Case {
    float offset;
    eng::IVec3 address;
    eng::Vec3 local;
  };
  // Columns and rows are centred on the grid root while layers rise from it. With four columns and
  // offset 1, column 0 lies at (0 - 1.5) * 1 = -1.5. Of three rows, row 0 lies at z 1 and row 2 at
  // -1, so rows run towards negative z. Offset 2 doubles every coordinate.
  const Case cases[] = {
      {1, {0, 0, 0}, {-1.5f, 0, 1}},
      {1, {3, 1, 2}, {1.5f, 1, -1}},
      {2, {0, 0, 0}, {-3, 0, 2}},
      {2, {3, 1, 2}, {3, 2, -2}},
  };
  for (const Case& c : cases) {
    GridFixture f;
    f.focus(f.storage({4, 2, 3}, nullptr, c.offset));
    SCOPED_TRACE("offset " + std::to_string(c.offset));
    expectNear(f.cell(c.address)->localPosition(), c.local);
  }
}

TEST(StorageGrid, FractionalDimensionsBuildTheNextWholeNumber) {
  GridFixture f;
  // 2.5 is rounded up to columns 0, 1 and 2.
  f.focus(f.storage({2.5f, 1, 1}));
  EXPECT_EQ(f.layer(0), (Rows{"UUU"}));
}

TEST(StorageGrid, RaysOnTheCellLayerHitTheSupportedCellsOnly) {
  GridFixture f;
  f.focus(f.storage({2, 2, 1}));
  // Straight down through column 0: the switched-off cell of layer 1 lets the ray through.
  const eng::Ray down{{-0.5f, 10, 0}, {0, -1, 0}};
  eng::RaycastHit hit;
  ASSERT_TRUE(eng::Physics::raycast(down, hit, 100, 1 << GridFixture::kCellLayer));
  EXPECT_EQ(hit.node.get(), f.cell({0, 0, 0}));
  // The inverted mask takes in every layer but the cells' own, so a hit would mean that part of
  // the grid sits on another layer.
  EXPECT_FALSE(eng::Physics::raycast(down, hit, 100, ~(1 << GridFixture::kCellLayer)));
}

TEST(StorageGrid, MissingUnitCellModelIsReportedAndBuildsNothing) {
  GridFixture f;
  LogCapture log;
  Storage* s = f.storage({2, 1, 1});  // built once with the model
  // Put together by hand to leave out the cell model. The children go in the order bounds, then
  // grid, because a storage finds its parts by child index.
  eng::Node* other = f.node("Storage B");
  f.node("Bounds", other);
  f.node("Grid", other);
  auto* bare = other->addComponent<Storage>();
  bare->gridCells = {2, 1, 1};
  bare->colliderCreation();
  EXPECT_EQ(bare->gridRoot()->childCount(), 0);
  ASSERT_EQ(log.of(eng::LogLevel::Error).size(), 1u);
  EXPECT_NE(log.of(eng::LogLevel::Error)[0].find("Storage B"), std::string::npos);
  EXPECT_EQ(s->gridRoot()->childCount(), 1);
}

TEST(PrefilledCells, ApplyToTheBuiltGrid) {
  struct Case {
    const char* name;
    eng::Vec3 grid;
    const char* list;  // null: no alreadyPlaced node
    Rows layer0, layer1;
  };
  // A prefilled cell turns N and the one above it goes from x to U. For "2,1,1-2,0,1" the upper
  // cell is filled first, and filling the lower one afterwards must not turn it back to U: both
  // orders give the same picture.
  const Case cases[] = {
      {"none", {4, 2, 3}, nullptr, {"UUUU", "UUUU", "UUUU"}, {"xxxx", "xxxx", "xxxx"}},
      {"one cell opens the cell above",
       {4, 2, 3},
       "2,0,1",
       {"UUUU", "UUNU", "UUUU"},
       {"xxxx", "xxUx", "xxxx"}},
      {"stacked, bottom first",
       {4, 2, 3},
       "2,0,1-2,1,1",
       {"UUUU", "UUNU", "UUUU"},
       {"xxxx", "xxNx", "xxxx"}},
      {"stacked, top first",
       {4, 2, 3},
       "2,1,1-2,0,1",
       {"UUUU", "UUNU", "UUUU"},
       {"xxxx", "xxNx", "xxxx"}},
      {"first two cells of row 0",
       {4, 2, 3},
       "0,0,0-1,0,0",
       {"NNUU", "UUUU", "UUUU"},
       {"UUxx", "xxxx", "xxxx"}},
      {"single layer has nothing above", {3, 1, 1}, "1,0,0", {"UNU"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GridFixture f;
    f.focus(f.storage(c.grid, c.list));
    EXPECT_EQ(f.layer(0), c.layer0);
    // An empty picture stands for a grid of one layer, where there is no layer 1 to read.
    if (!c.layer1.empty()) {
      EXPECT_EQ(f.layer(1), c.layer1);
    }
  }
}

TEST(PrefilledCells, MalformedEntriesAreSkippedWithADevLineEach) {
  GridFixture f;
  LogCapture log;
  // The dev switch is global to the log, so its former value is put back once the grid is built.
  const bool devWasOn = eng::Log::devEnabled();
  eng::Log::setDevEnabled(true);
  // The dash separates entries, so the double dash and the one at the end each make an empty
  // entry. Only 0,0,0 and 2,0,0 survive, which fills columns 0 and 2 and opens the cells above
  // them.
  f.focus(f.storage({3, 2, 1}, "0,0,0-a,0,0-1,0-2,0,0,0--9,0,0-2,0,0-"));
  eng::Log::setDevEnabled(devWasOn);
  EXPECT_EQ(f.layer(0), (Rows{"NUN"}));
  EXPECT_EQ(f.layer(1), (Rows{"UxU"}));
  const std::vector<std::string> lines = log.of(eng::LogLevel::Dev);
  ASSERT_EQ(lines.size(), 6u) << "a, 1,0, 2,0,0,0, two empty entries, 9 outside the grid";
  for (const std::string& line : lines)
    EXPECT_NE(line.find("\"Storage\""), std::string::npos) << line;
  // This line comes last although an empty entry follows 9,0,0 in the list: the whole list is
  // parsed, and its problems logged, before addresses are checked against the grid.
  EXPECT_NE(lines.back().find("9,0,0 is outside the grid"), std::string::npos) << lines.back();
}

TEST(PrefilledCells, ParsesEntriesInListOrder) {
  struct Case {
    const char* list;
    std::vector<eng::IVec3> cells;
    size_t problems;
  };
  // Entries are plain digits, so a space, a plus sign or a trailing letter spoils one. An empty
  // list counts as one empty entry and hence one problem. 12,3,40 passes because range is not the
  // parser's concern.
  const Case cases[] = {
      {"0,0,0-1,0,0", {{0, 0, 0}, {1, 0, 0}}, 0},
      {"12,3,40", {{12, 3, 40}}, 0},
      {"2,1,1-2,0,1", {{2, 1, 1}, {2, 0, 1}}, 0},
      {"", {}, 1},
      {"1,2", {}, 1},
      {"1,,2", {}, 1},
      {" 1,2,3", {}, 1},
      {"1,2,3x", {}, 1},
      {"+1,2,3", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.list);
    const PrefilledCells parsed = parsePrefilledCells(c.list);
    EXPECT_EQ(parsed.cells, c.cells);
    EXPECT_EQ(parsed.problems.size(), c.problems);
  }
}
