// The level authoring components on nodes built for each test, and the three motions in a scene
// loaded from a scene file.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "closet/closet_information.h"
#include "closet/grid_cell.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/ui/text.h"
#include "engine/virtual_camera.h"
#include "feedback/box_storages.h"
#include "session/game_types.h"
#include "tests/content_folder.h"
#include "tests/probe.h"
#include "tools/collider_creater_run_time.h"
#include "tools/create_level.h"
#include "tools/create_level_cells.h"
#include "tools/get_list_placed_collider.h"
#include "tools/particle_test.h"
#include "tools/prefab_writer.h"
#include "tools/rotate.h"
#include "tools/rotate360.h"
#include "tools/save_storages_scale.h"
#include "tools/set_basket_arrows.h"
#include "tools/set_fridge_bounds.h"

namespace {

constexpr float kEps = 1e-4f;

// A fixture with a content folder of its own, so a test can write prefab and scene files and load
// them by name. The constructor body runs after `content` is built, which is why it can already
// write there.
struct Tools : EngineFixture {
  Tools() {
    registerGameTypes();
    // The closet import test loads this by the name "unitCollider" and hands it to the importer as
    // the prefab for grid cells.
    content.write("unitCollider.json",
                  R"({"name": "unitCollider", "active": false, "tag": "notPlaceable",
                      "layer": 9, "components": [{"type": "BoxCollider"}]})");
  }
  /// A storage with bounds whose markers 3 and 4 are at `start` and `end`.
  eng::Node* storage(const char* name, eng::Node* parent, eng::Vec3 grid, eng::Vec3 start,
                     eng::Vec3 end) {
    // Child order matters here: Bounds comes first and Items second, so a grid root inserted at
    // sibling index 1 pushes Items to index 2. The grid builder test checks exactly that.
    eng::Node* s = node(name, parent);
    eng::Node* bounds = node("Bounds", s);
    // Five markers, so that indexes 3 and 4 exist; the other three are left where they were made.
    for (int i = 0; i < 5; ++i) node("Marker", bounds);
    bounds->child(3)->setLocalPosition(start);
    bounds->child(4)->setLocalPosition(end);
    node("Items", s);
    // `grid` counts columns in x, layers in y and rows in z, so {4, 2, 3} means 2 layers of 3 rows
    // with 4 cells each. The component is read back as its base `Storage` in later tests.
    s->addComponent<BoxStorage>()->gridCells = grid;
    return s;
  }
  ContentFolder content;
};

}  // namespace

TEST(AuthoringTools, GridBuilderSpacesCellsByTheMarkersFreesLayer0AndSwitchesOffTheRest) {
  Tools f;
  eng::Node* storages = f.node("Storages");
  // The markers span 4 x 2 x 3 units for 4 x 2 x 3 cells, so a cell measures one unit each way and
  // the expected positions can be worked out by hand.
  eng::Node* box = f.storage("Box", storages, {4, 2, 3}, {0, 0, 0}, {4, 2, 3});
  // A scale other than 1 shows that building neither changes the storage's scale for good nor
  // leaks it into the cells' local positions.
  box->setLocalScale(eng::Vec3(0.5f));
  f.storage("Egg tray", storages, {2, 1, 1}, {0, 0, 0}, {2, 1, 1});
  storages->addComponent<ColliderCreaterRunTime>()->build();

  eng::Node* grid = box->child(1);
  ASSERT_EQ(grid->name, "Layers");
  EXPECT_FALSE(grid->activeSelf());
  EXPECT_EQ(box->child(2)->name, "Items") << "the grid root goes in at sibling index 1";
  EXPECT_EQ(box->localScale(), eng::Vec3(0.5f)) << "the storage's scale comes back";
  EXPECT_EQ(grid->localPosition(), eng::Vec3(0));
  ASSERT_EQ(grid->childCount(), 2);
  EXPECT_EQ(grid->child(1)->name, "Layer 1");
  EXPECT_EQ(grid->child(0)->child(2)->name, "Row 2");
  // `cellAt` takes column, layer, row, in that order.
  const eng::Node* first = cellAt(*grid, {0, 0, 0});
  const eng::Node* last = cellAt(*grid, {3, 1, 2});
  ASSERT_TRUE(first && last);
  // Column 0 is centred at x 0.5, layer 0 lies on the floor at y 0, and row 0 is at the far end in
  // z: 3 - 0.5 = 2.5. The last cell has z 0.5, so rows run towards smaller z. The cell's own local
  // position holds the whole offset, height included.
  EXPECT_LT(glm::length(first->localPosition() - eng::Vec3(0.5f, 0, 2.5f)), kEps);
  EXPECT_LT(glm::length(last->localPosition() - eng::Vec3(3.5f, 1, 0.5f)), kEps);
  EXPECT_EQ(last->name, "3");
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      const eng::Node* lower = cellAt(*grid, {c, 0, r});
      const eng::Node* upper = cellAt(*grid, {c, 1, r});
      EXPECT_TRUE(lower->activeSelf()) << "layer 0 is free, as in the game's own grid";
      EXPECT_EQ(lower->tag, cell_tag::kFree);
      EXPECT_FALSE(upper->activeSelf());
      EXPECT_EQ(upper->tag, cell_tag::kUnsupported);
    }
  EXPECT_EQ(storages->child(1)->child(1)->localPosition(), eng::Vec3(0, 0, -0.5f))
      << "egg trays sit half a cell back";
}

// The list names a cell as column,layer,row and joins cells with "-". The walk goes by layer, then
// row, then column, so in the third case 1,0,0 (row 0) precedes 0,0,1 (row 1), and 1,1,0 on the
// upper layer ends the list, whatever order the cells were tagged in.
TEST(AuthoringTools, PrefilledListIsWrittenLayerByLayerFromThePlacedCells) {
  struct Case {
    const char* name;
    std::vector<eng::IVec3> placed;
    const char* list;
  };
  const Case cases[] = {
      {"nothing placed", {}, ""},
      {"two cells of row 0", {{0, 0, 0}, {1, 0, 0}}, "0,0,0-1,0,0"},
      {"the lower layer first", {{1, 1, 0}, {1, 0, 0}, {0, 0, 1}}, "1,0,0-0,0,1-1,1,0"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Tools f;
    eng::Node* grid = f.node("Layers");
    // Two layers of two rows of two cells, nested as the grid builder nests them. The cells share
    // one name, so they can be found only by their place among their siblings.
    for (int l = 0; l < 2; ++l) {
      eng::Node* layer = f.node("Layer", grid);
      for (int r = 0; r < 2; ++r) {
        eng::Node* row = f.node("Row", layer);
        for (int c = 0; c < 2; ++c) f.node("cell", row);
      }
    }
    for (eng::IVec3 at : k.placed) cellAt(*grid, at)->tag = "placed";
    auto* list = grid->addComponent<GetListPlacedCollider>();
    // The leftover text serves twice: it must survive a call without `Allowed`, and it must be
    // replaced after that, even by the empty list of the first case.
    list->outPutString = "stale";
    list->OnValidate();
    EXPECT_EQ(list->outPutString, "stale") << "nothing happens until Allowed is set";
    list->Allowed = true;
    list->OnValidate();
    EXPECT_EQ(list->outPutString, k.list);
  }
}

// Storage a is scaled to 0.8 with nothing recorded, while b already has a record equal to its own
// scale. One error is therefore expected, not two.
TEST(AuthoringTools, StorageScalesAreRecordedOnceAndReportedWhenCorrected) {
  Tools f;
  eng::Node* storages = f.node("Storages");
  eng::Node* a = f.storage("a", storages, {2, 1, 1}, {}, {});
  eng::Node* b = f.storage("b", storages, {2, 1, 1}, {}, {});
  a->setLocalScale(eng::Vec3(0.8f));
  b->getComponent<Storage>()->scaleInCloset = eng::Vec3(1);
  auto* save = storages->addComponent<SaveStoragesScale>();
  {
    // This capture ends with the block, so the first run's message is not counted against the
    // second run below.
    LogCapture log;
    save->setScale();
    EXPECT_EQ(log.of(eng::LogLevel::Error),
              std::vector<std::string>{"Scale was not Set. Now has been set"});
  }
  EXPECT_EQ(a->getComponent<Storage>()->scaleInCloset, eng::Vec3(0.8f));
  LogCapture again;
  save->setScale();
  EXPECT_TRUE(again.of(eng::LogLevel::Error).empty()) << "the second run has nothing to set";
}

// The view's place depends on which sections the closet has and on the x scale of its Doors node.
// The start view gets the same place, angles and field of view in each case.
TEST(AuthoringTools, ClosetCamerasArePlacedBySectionsAndTheStartViewAlways) {
  struct Case {
    bool freezer, fridge;
    float width;
    eng::Vec3 position, angles;
  };
  // The view starts here, and with neither section it has to stay here. Its far clip is still set
  // to 350 in that case, and the doors are still switched on.
  const eng::Vec3 before{1, 2, -3};
  const Case cases[] = {
      {true, false, 1, {0, 57, -67}, {11, 0, 0}}, {true, false, 2, {0, 57, -62}, {11, 0, 0}},
      {false, true, 1, {0, 37, -70}, {15, 0, 0}}, {false, true, 2, {0, 0.5f, -54}, {15, 0, 0}},
      {true, true, 1, {0, 40, -75}, {15, 0, 0}},  {false, false, 1, before, {0, 0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(k.freezer) + std::to_string(k.fridge) + std::to_string(k.width));
    Tools f;
    eng::Node* closet = f.node("closet");
    auto* info = closet->addComponent<ClosetInformation>();
    info->Freezer = k.freezer;
    info->Fridge = k.fridge;
    eng::Node* doors = f.node("Doors", closet);
    doors->setLocalScale({k.width, 1, 1});
    // Both doors start switched off, so finding them active afterwards shows that the tool did it.
    f.node("FreezerDoor", doors)->setActive(false);
    f.node("FridgeDoor", doors)->setActive(false);
    eng::Node* cameras = f.node("Cameras", closet);
    eng::Node* bounds = f.node("Bounds", cameras);
    f.node("lo", bounds);
    f.node("hi", bounds);
    eng::Node* view = f.node("ClosetView", bounds);
    view->addComponent<eng::VirtualCamera>();
    view->setLocalPosition(before);
    f.node("Views", cameras);
    eng::Node* start = f.node("StartView", cameras);
    // Starts at 40 so that the 60 expected below can only come from the tool.
    start->addComponent<eng::VirtualCamera>()->fieldOfView = 40;

    auto* tool = f.node("tool")->addComponent<SetFridgeBounds>();
    tool->fridges = {closet};
    // Both the list of closets and this flag are set before `OnValidate`, which does the work.
    tool->allowed = true;
    tool->OnValidate();
    EXPECT_TRUE(doors->child(0)->activeSelf() && doors->child(1)->activeSelf());
    EXPECT_LT(glm::length(view->localPosition() - k.position), kEps);
    EXPECT_LT(glm::length(view->localEulerAngles() - k.angles), 1e-3f);
    EXPECT_EQ(view->getComponent<eng::VirtualCamera>()->farClip, 350);
    EXPECT_LT(glm::length(start->localPosition() - eng::Vec3(-31, 41, -90)), kEps);
    EXPECT_LT(glm::length(start->eulerAngles() - eng::Vec3(5, 19, 0)), 1e-3f);
    EXPECT_EQ(start->getComponent<eng::VirtualCamera>()->fieldOfView, 60);
  }
}

TEST(AuthoringTools, BasketArrowsArePlacedAndHiddenAndBasketModelsAdded) {
  Tools f;
  eng::Node* basket = f.node("basket");
  eng::Node* arrow = f.node("Arrow", f.node("Sticker", basket));
  // The file has to exist before `Resources::Load` asks for it a few lines down.
  f.content.write("newBasket.json", R"({"name": "NewBasket"})");
  auto* tool = f.node("tool")->addComponent<SetBasketArrows>();
  tool->allBaskets = {basket};
  tool->newBasket = eng::Resources::Load<eng::Prefab>("newBasket");
  LogCapture log;
  tool->setArrow = true;
  tool->OnValidate();
  EXPECT_FALSE(arrow->activeSelf());
  EXPECT_LT(glm::length(arrow->localPosition() - eng::Vec3(-0.05f, 0, 0)), kEps);
  // -90 and 270 degrees are the same turn, so the angles go through `fileAngles` before they are
  // compared with the signed values.
  EXPECT_LT(glm::length(fileAngles(arrow->localEulerAngles()) - eng::Vec3(0, 20, -90)), 1e-3f);
  EXPECT_EQ(log.of(eng::LogLevel::Dev), std::vector<std::string>{"setting basket arrow = 0"});
  tool->replaceBasketMesh();
  // The new model joins the basket as a second child; the Sticker node that was there before stays
  // as the first.
  ASSERT_EQ(basket->childCount(), 2);
  EXPECT_EQ(basket->child(1)->name, "NewBasket");
  // The basket stands at the origin, so the model's world position equals its offset from the
  // basket.
  EXPECT_LT(glm::length(basket->child(1)->position() - eng::Vec3(0, -0.023f, 0)), kEps);
  EXPECT_EQ(basket->child(1)->localScale(), eng::Vec3(0.017f, 0.015f, 0.015f));
}

TEST(AuthoringTools, LevelCellsAreNumberedCopiesOfTheCellModel) {
  Tools f;
  // The "?" is a placeholder that each copy must overwrite with its level number.
  f.content.write("cell.json", R"({"name": "Cell", "children": [{"name": "Number",
                                   "components": [{"type": "Text", "text": "?"}]}]})");
  eng::Node* grid = f.node("Levels");
  f.node("old", grid);
  auto* cells = grid->addComponent<CreateLevelCells>();
  cells->cellPrefab = eng::Resources::Load<eng::Prefab>("cell");
  cells->totalLevels = 3;
  cells->createCells();
  // Destroyed nodes leave at the end of a frame, so without this one the "old" child could still
  // be counted.
  f.frames(1);
  ASSERT_EQ(grid->childCount(), 3) << "the old children go";
  // Children count from 0 and levels from 1: the copy at index 2 reads "3". The copies are named
  // "Lock", not "Cell" as in the prefab.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(grid->child(i)->name, "Lock");
    EXPECT_EQ(grid->child(i)->child(0)->getComponent<eng::Text>()->text, std::to_string(i + 1));
  }
}

TEST(AuthoringTools, ClosetImportNormalisesStoragesAndSwapsMeshesByName) {
  Tools f;
  // A mesh with nothing but a name is enough, because the import picks replacements by the old
  // mesh's name and the checks read the new one's.
  auto mesh = [](const char* name) {
    auto m = std::make_shared<eng::Mesh>();
    m->name = name;
    return eng::AssetRef<eng::Mesh>(m);
  };
  auto* importer = f.node("importer")->addComponent<CreateLevel>();
  EXPECT_EQ(importer->closetNumber, 590);
  // Each name carries its index in the list, so "game 6" in a check means that `meshes[6]` was
  // chosen.
  for (int i = 0; i < 11; ++i)
    importer->meshes.push_back(mesh(("game " + std::to_string(i)).c_str()));
  for (int i = 0; i < 4; ++i)
    importer->unitColliders.push_back(eng::Resources::Load<eng::Prefab>("unitCollider"));

  eng::Node* closet = f.node("closet");
  // Four ways to pick a mesh are covered under this closet: the body itself gets 5, a part named
  // Cube.097 gets 6, a filter with no mesh gets 8, and a storage named Cube.117 gets 2.
  eng::Node* body = f.node("Body", closet);
  body->setLocalScale(eng::Vec3(3));
  body->addComponent<eng::MeshFilter>()->mesh = mesh("body");
  eng::Node* shelfPart = f.node("part", body);
  shelfPart->addComponent<eng::MeshFilter>()->mesh = mesh("Cube.097 Instance");
  f.node("inner", shelfPart)->addComponent<eng::MeshFilter>();
  f.node("Cameras", closet);
  eng::Node* storages = f.node("Storages", closet);
  // The grid gives the capacity expected below: 2 * 3 * 4 = 24.
  eng::Node* drawer = f.storage("drawer", storages, {2, 3, 4}, {}, {});
  // The import must bring this 100 and the body's 3 both down to 1, and record the new scale, not
  // the old one, in `scaleInCloset`.
  drawer->setLocalScale(eng::Vec3(100));
  drawer->addComponent<eng::MeshFilter>()->mesh = mesh("Cube.117 Instance");
  drawer->getComponent<Storage>()->storageType = StorageType::place;
  importer->normalise(*closet);

  const auto* s = drawer->getComponent<Storage>();
  EXPECT_EQ(s->capacity, 24);
  EXPECT_EQ(s->totalCapacity, 24);
  EXPECT_EQ(s->scaleInCloset, eng::Vec3(1));
  EXPECT_EQ(s->unitCollider, importer->unitColliders[3]);
  EXPECT_LT(glm::length(drawer->localScale() - eng::Vec3(1)), kEps);
  EXPECT_EQ(drawer->getComponent<eng::MeshFilter>()->mesh->name, "game 2");
  // The import appends two nodes after the drawer's own Bounds and Items, so they are looked up
  // from the end.
  EXPECT_EQ(drawer->child(drawer->childCount() - 2)->name, "Layers");
  EXPECT_EQ(drawer->child(drawer->childCount() - 1)->name, "Storages");
  EXPECT_EQ(body->localScale(), eng::Vec3(1));
  EXPECT_EQ(body->getComponent<eng::MeshFilter>()->mesh->name, "game 5");
  EXPECT_EQ(shelfPart->getComponent<eng::MeshFilter>()->mesh->name, "game 6");
  EXPECT_EQ(shelfPart->child(0)->getComponent<eng::MeshFilter>()->mesh->name, "game 8");

  importer->closetNumber = 7;  // no "Closets/7": reported, nothing made
  LogCapture log;
  importer->importCloset();
  EXPECT_FALSE(importer->importedCloset);
  EXPECT_FALSE(log.of(eng::LogLevel::Error).empty());
}

TEST(AuthoringTools, TheMotionsRunInASceneLoadedFromItsFile) {
  Tools f;
  // The particle test refers to its system by node path: "2" is the third root, which is Puff
  // itself.
  f.content.write("scenes/spin.json", R"({"roots": [
      {"name": "Dial", "components": [{"type": "Rotate360", "zRotation": 2}]},
      {"name": "Coin", "rotation": [0, 30, 0], "components": [{"type": "Rotate"}]},
      {"name": "Puff", "components": [{"type": "ParticleSystem", "playOnAwake": false},
                                      {"type": "ParticleTest", "PS": {"node": "2"}}]}]})");
  auto scene = eng::Resources::Load<eng::Prefab>("scenes/spin");
  ASSERT_NE(scene, nullptr) << f.content.errors().front();
  const std::vector<eng::Node*> roots = f.engine.instantiateRoots(scene->root());
  auto* test = roots[2]->getComponent<ParticleTest>();
  // The meshes are handed over before the first frame, since item 0 must already show after it.
  // Puff's entry in the file lists no MeshFilter, so the one read below has to be added at run
  // time.
  for (int i = 0; i < 5; ++i) {
    auto m = std::make_shared<eng::Mesh>();
    m->name = "item " + std::to_string(i);
    test->itemMesh.push_back(m);
  }
  f.frames(1);
  EXPECT_EQ(roots[2]->getComponent<eng::MeshFilter>()->mesh->name, "item 0");
  f.frames(150);  // 2.5 s
  EXPECT_EQ(roots[2]->getComponent<eng::MeshFilter>()->mesh->name, "item 1");
  // 1 + 150 + 480 frames make 631, or about 10.5 s at 60 Hz, the time the two turning checks below
  // work with.
  f.frames(60 * 8);
  EXPECT_EQ(roots[2]->getComponent<eng::MeshFilter>()->mesh->name, "item 4");

  // 10.5 s on: two turns every 20 s is 378 degrees about z; the coin turns 100 a second about y.
  EXPECT_NEAR(fileAngles(roots[0]->localEulerAngles()).z, 18, 1.5f);
  // `angle` keeps adding up without wrapping: 30 from the file plus 1050 gives 1080, while the
  // node's own angle reads 0 again.
  EXPECT_NEAR(roots[1]->getComponent<Rotate>()->angle.y, 30 + 100 * 10.5f, 2.0f);
  EXPECT_NEAR(fileAngles(roots[1]->eulerAngles()).y, 0, 2.0f) << "1080 degrees: three turns";
}
