// The six storage kinds: what they do when created, how they move out and in, when they build
// their grid, the shelf fade and the slide sounds.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "closet/storage_sounds.h"
#include "engine/media/animator.h"
#include "engine/media/mesh_renderer.h"
#include "engine/node.h"
#include "engine/physics.h"
#include "engine/prefab.h"
#include "engine/resources.h"
#include "engine/tweener.h"
#include "feedback/box_storages.h"
#include "feedback/hanger_storage.h"
#include "feedback/shelf_storage.h"
#include "feedback/stand_storage.h"
#include "session/game_types.h"
#include "tests/content_folder.h"
#include "tests/probe.h"
#include "values/global_values.h"

namespace {

/// On a unit cell model: notes, when the cell is switched on by the grid construction, whether
/// its storage's node had tweens then.
class BuildWitness : public eng::ComponentOf<BuildWitness> {
 public:
  static const eng::TypeInfo& Type() {
    static const eng::TypeInfo type = eng::describe<BuildWitness>("BuildWitness");
    return type;
  }
  // Static because the witnesses are made by instantiating a cell model, which leaves the test no
  // pointer to them. The list outlives a fixture, so each fixture clears it.
  static std::vector<bool>& storageWasTweening() {
    static std::vector<bool> seen;
    return seen;
  }

 protected:
  // The cell model is inactive, so awake waits until the construction switches a cell on. Cells of
  // upper layers stay off and leave no entry.
  void awake() override {
    // cell -> row -> layer -> grid root -> storage
    const eng::Node* storage = node().parent()->parent()->parent()->parent();
    storageWasTweening().push_back(eng::Tweener::isTweening(*storage));
  }
};

// The order must match the array in name(), which is indexed by the enumerator's value.
enum class Kind { Box, Egg, IceCream, Stand, Hanger, Shelf };

// These strings are the keys by which storage() finds the type in the registry, so they must equal
// the registered names.
const char* name(Kind k) {
  static const char* names[] = {"BoxStorage",   "EggStorage",    "IceCreamStorage",
                                "StandStorage", "HangerStorage", "ShelfStorage"};
  return names[static_cast<int>(k)];
}

// Replaces process-wide state for one test: the storage sound hooks, the sound setting and the
// witness list. The cell model is written here, before any storage exists, because box-type
// storages load it when they are created.
struct KindFixture : EngineFixture {
  KindFixture() {
    registerGameTypes();
    // Has to be registered before the cell model is loaded, since that file names BuildWitness as
    // a component.
    eng::TypeRegistry::add(BuildWitness::Type());
    BuildWitness::storageWasTweening().clear();
    content.write("unitColliderBox.json", R"({"name": "unitColliderBox", "active": false,
        "tag": "notPlaceable", "layer": 9,
        "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "BuildWitness"}]})");
    // The hooks note the request instead of playing anything, in the order of the calls. They
    // capture this fixture, so the destructor must empty them before it goes away.
    storageSounds() = {
        [this] { sounds.push_back("boxSlideOut"); },
        [this] { sounds.push_back("breakIce"); },
        [this](eng::Node& on, float delay) {
          sounds.push_back("clip on " + on.name + " after " + std::to_string(delay));
        },
    };
    soundWasOn = GlobalValues::IsSoundOn();
    GlobalValues::setIsSoundOn(true);
  }
  ~KindFixture() {
    storageSounds() = {};
    GlobalValues::setIsSoundOn(soundWasOn);
  }

  /// A storage of `kind` at local position `at` in a closet's storages node: bounds (0), grid
  /// root (1), items (2), built as a free tree that `setup` may add to, then put into the scene
  /// (so it is created with its content values, as when a closet is instantiated).
  Storage* storage(Kind kind, eng::Vec3 at = {0, 0, 0},
                   const std::function<void(Storage&, eng::Node&)>& setup = {}) {
    auto tree = std::make_unique<eng::Node>("Storage");
    tree->appendChild(std::make_unique<eng::Node>("Bounds"));
    tree->appendChild(std::make_unique<eng::Node>("Grid"));
    tree->appendChild(std::make_unique<eng::Node>("Items"));
    tree->setLocalPosition(at);
    const eng::TypeInfo* type = eng::TypeRegistry::find(name(kind));
    auto* s = static_cast<Storage*>(tree->addComponent(type->create()));
    // Everything from here to the call of setup is set while the tree is still outside the scene;
    // creation then sees these values and may override them, as the box types do with the cell
    // model.
    s->gridCells = {2, 2, 1};
    s->unitCollider = ownCells;
    s->scaleInCloset = eng::Vec3(0.5f);
    if (setup) setup(*s, *tree);
    // Ownership passes to the storages node. The node itself does not move in memory, so the
    // returned pointer stays good for as long as the scene keeps it.
    storages->appendChild(std::move(tree));
    return s;
  }

  /// A cell model of the storage's own, as stands, hangers and shelves have in content.
  eng::AssetRef<eng::Prefab> ownCells = [] {
    auto cell = std::make_unique<eng::Node>("ownCell");
    cell->setActive(false);
    cell->tag = "notPlaceable";
    cell->layer = 9;
    cell->addComponent(std::make_unique<eng::BoxCollider>());
    return std::make_shared<eng::Prefab>(std::move(cell));
  }();

  ContentFolder content;
  eng::Node* storages = node("Storages");
  std::vector<std::string> sounds;
  bool soundWasOn = true;
};

// Compares with a wider margin than a float's rounding, as the values are the end points of
// tweens.
void expectNear(eng::Vec3 actual, eng::Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

/// Local Euler x in (-180, 180].
float tiltOf(const eng::Node& n) {
  // An angle read back as 310 becomes -50, the form in which the tables give tilts.
  const float x = n.localEulerAngles().x;
  return x > 180 ? x - 360 : x;
}

}  // namespace

TEST(StorageKinds, SlideOutAndBackInLocalSpace) {
  struct Case {
    Kind kind;
    float z0, zOut;
    float tiltOut;
    eng::Vec3 scaleOut;  ///< scale out; back in it is scaleInCloset (0.5)
    bool scales;
  };
  // For the box types the target depends on the start: zOut is -1.5 - z0, so 0.25 leads to -1.75
  // and -0.5 to -1. A slide of fixed length would give -1.25 for the former. The stand goes from
  // 0.4 to -0.4, tilts less and keeps its scale.
  const Case cases[] = {
      {Kind::Box, 0, -1.5f, -50, eng::Vec3(1), true},
      {Kind::Box, 0.25f, -1.75f, -50, eng::Vec3(1), true},
      {Kind::Egg, 0.25f, -1.75f, -50, eng::Vec3(1), true},
      {Kind::IceCream, -0.5f, -1, -50, eng::Vec3(1), true},
      {Kind::Stand, 0.4f, -0.4f, -30, eng::Vec3(0.5f), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(name(c.kind)) + " at z " + std::to_string(c.z0));
    KindFixture f;
    // X and y are not zero, so a slide that touched them or went to an absolute point would show.
    Storage* s = f.storage(c.kind, {3, 2, c.z0},
                           [](Storage&, eng::Node& n) { n.setLocalScale(eng::Vec3(0.5f)); });
    eng::Node& n = s->node();
    s->moveOutAnimation();
    f.frames(25);  // 0.42 s: sliding and growing, the tilt still waits for its 0.5 s
    EXPECT_LT(n.localPosition().z, c.z0);
    EXPECT_NEAR(tiltOf(n), 0, 1e-3f);
    if (c.scales) {
      EXPECT_GT(n.localScale().x, 0.5f);
    }
    f.frames(45);  // 1.17 s: everything has arrived
    expectNear(n.localPosition(), {3, 2, c.zOut}, "out");
    EXPECT_NEAR(tiltOf(n), c.tiltOut, 1e-3f);
    expectNear(n.localScale(), c.scaleOut, "scale out");

    s->moveInAnimation();
    f.frames(25);  // the slide back waits 0.5 s, the tilt and the scale do not
    EXPECT_NEAR(n.localPosition().z, c.zOut, 1e-4f);
    // The tilt out is negative, so a greater value means it is already on its way back to 0.
    EXPECT_GT(tiltOf(n), c.tiltOut);
    f.frames(50);  // 1.25 s
    expectNear(n.localPosition(), {3, 2, c.z0}, "back in");
    EXPECT_NEAR(tiltOf(n), 0, 1e-3f);
    expectNear(n.localScale(), eng::Vec3(0.5f), "scale in");
  }
}

// Follows a storage through out, in and out again. The first move out builds the grid in the same
// call, after the tweens have begun; moving in only switches the grid root off, and the next move
// out switches it back on with the same cells.
TEST(StorageKinds, FirstMoveOutBuildsTheGridAfterTheTweensStartedAndLaterOnesKeepIt) {
  struct Case {
    Kind kind;
    bool tweens;  ///< the storage node has tweens when the grid is built
  };
  // The hanger is the exception: no tween runs on its own node at the moment its grid is built.
  const Case cases[] = {{Kind::Box, true},   {Kind::Egg, true},     {Kind::IceCream, true},
                        {Kind::Stand, true}, {Kind::Hanger, false}, {Kind::Shelf, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.kind));
    KindFixture f;
    // A box-type storage loads "unitColliderBox" (which has the witness); give the others one
    // with the witness too, and a shelf a top to fade.
    Storage* s = f.storage(c.kind, {}, [&](Storage& st, eng::Node& n) {
      if (c.kind == Kind::Stand || c.kind == Kind::Hanger || c.kind == Kind::Shelf)
        st.unitCollider = eng::Resources::Load<eng::Prefab>("unitColliderBox");
      // The shelf's expected tween comes from fading a top. The witness asks about the storage's
      // node, so the fade must be registered there and not on the top.
      if (auto* shelf = dynamic_cast<ShelfStorage*>(&st)) {
        eng::Node* top = n.appendChild(std::make_unique<eng::Node>("Top"));
        top->addComponent<eng::MeshRenderer>()->materials = {{}};
        shelf->transparentTop = {top};
      }
    });
    eng::Node& grid = *s->gridRoot();
    EXPECT_EQ(grid.childCount(), 0) << "no grid before the first focus";
    s->moveOutAnimation();
    EXPECT_TRUE(grid.activeSelf());
    ASSERT_EQ(grid.childCount(), 2);
    // The grid is 2 columns by 2 layers by 1 row, four cells in all, of which the upper two stay
    // off and leave no entry.
    ASSERT_EQ(BuildWitness::storageWasTweening().size(), 2u) << "the two bottom-layer cells";
    EXPECT_EQ(BuildWitness::storageWasTweening()[0], c.tweens);
    // 80 frames are 1.33 s, longer than the slides and the fade, so the next move starts from
    // rest.
    f.frames(80);

    s->moveInAnimation();
    EXPECT_FALSE(grid.activeSelf());
    f.frames(80);
    const eng::Node* lastCell = s->unitCell.get();
    s->moveOutAnimation();
    EXPECT_TRUE(grid.activeSelf());
    EXPECT_EQ(grid.childCount(), 2) << "not built again";
    // The number of layers alone would not reveal a rebuild; the same last cell does.
    EXPECT_EQ(s->unitCell.get(), lastCell);
  }
}

TEST(StorageKinds, BoxTypesTakeTheBoxCellModelAndTheirSpacingWhenCreated) {
  struct Case {
    Kind kind;
    bool boxModel;
    float offset;  ///< content says 1.5
  };
  const Case cases[] = {{Kind::Box, true, 1.5f},     {Kind::Egg, true, 2},
                        {Kind::IceCream, true, 2},   {Kind::Stand, false, 1.5f},
                        {Kind::Hanger, false, 1.5f}, {Kind::Shelf, false, 1.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(name(c.kind));
    KindFixture f;
    // Set before creation, as content would: the egg and the ice cream replace it with 2 and the
    // rest keep 1.5. The checks below run without any move out, so model and spacing are settled
    // at creation.
    Storage* s = f.storage(c.kind, {}, [](Storage& st, eng::Node&) { st.offset = 1.5f; });
    ASSERT_NE(s->unitCollider, nullptr);
    EXPECT_EQ(s->unitCollider->root().name, c.boxModel ? "unitColliderBox" : "ownCell");
    EXPECT_FLOAT_EQ(s->offset, c.offset);
  }
}

TEST(StorageKinds, BoxTypeWithoutTheBoxCellModelBuildsNoGridAndSaysSo) {
  KindFixture f;
  std::filesystem::remove(f.content.root() / "unitColliderBox.json");
  // An earlier load may have left the model in the cache, so deleting the file is not enough. Both
  // steps come before the storage is created, because that is when it loads the model.
  eng::Resources::clearCache();
  Storage* s = f.storage(Kind::Box);
  ASSERT_EQ(f.content.errors().size(), 1u);
  EXPECT_NE(f.content.errors()[0].find("unitColliderBox"), std::string::npos);
  s->moveOutAnimation();
  EXPECT_EQ(s->gridRoot()->childCount(), 0);
  // One error comes from the failed load at creation, the other from the move out that finds no
  // model to build with. Only the first is a content error.
  EXPECT_EQ(f.content.log().of(eng::LogLevel::Error).size(), 2u) << "the load and the grid";
}

TEST(StorageKinds, SlideSoundsFollowTheSoundSetting) {
  struct Case {
    Kind kind;
    bool soundOn;
    std::vector<std::string> out, in;
  };
  // Written with to_string, as the recording hook does, so that the digits agree: 0.6 becomes
  // 0.600000 on both sides.
  const std::string clipAt0 = "clip on Storage after " + std::to_string(0.0f);
  const std::string clipAt06 = "clip on Storage after " + std::to_string(0.6f);
  // With the sound off the box still reports its slide-out, since the hook records the request and
  // not an audible sound. The clip hook has no such check behind it, so the storage itself must
  // hold back there, which is why the other silent lists are empty.
  const Case cases[] = {
      // The box's slide-out goes through PlaySound, which checks the setting itself.
      {Kind::Box, true, {"boxSlideOut"}, {clipAt06}},
      {Kind::Box, false, {"boxSlideOut"}, {}},
      {Kind::Egg, true, {"boxSlideOut"}, {clipAt06}},
      {Kind::Stand, true, {clipAt0}, {clipAt06}},
      {Kind::Stand, false, {}, {}},
      {Kind::Hanger, true, {}, {}},
      {Kind::Shelf, true, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(name(c.kind)) + (c.soundOn ? ", sound on" : ", sound off"));
    KindFixture f;
    GlobalValues::setIsSoundOn(c.soundOn);
    Storage* s = f.storage(c.kind);
    s->moveOutAnimation();
    EXPECT_EQ(f.sounds, c.out);
    f.frames(80);
    // Cleared so that the second comparison sees the requests of the move in alone.
    f.sounds.clear();
    s->moveInAnimation();
    EXPECT_EQ(f.sounds, c.in);
  }
}

TEST(StorageKinds, StandsShakeEveryAnimatorOnAndUnderThem) {
  KindFixture f;
  std::vector<eng::Animator*> animators;
  // One animator sits on the stand and one two levels down, below an arm that has none, so a
  // search among direct children would miss it. The pointers stay valid when the tree enters the
  // scene.
  Storage* s = f.storage(Kind::Stand, {}, [&](Storage&, eng::Node& n) {
    animators.push_back(n.addComponent<eng::Animator>());
    eng::Node* arm = n.appendChild(std::make_unique<eng::Node>("Arm"));
    eng::Node* hook = arm->appendChild(std::make_unique<eng::Node>("Hook"));
    animators.push_back(hook->addComponent<eng::Animator>());
  });
  // No transition takes the trigger, so it stays raised where it was set.
  s->moveOutAnimation();
  for (eng::Animator* a : animators) EXPECT_TRUE(a->isTriggerSet("Shake"));
  // Lowered by hand; otherwise the triggers left from moving out would satisfy the check after
  // moving in.
  for (eng::Animator* a : animators) a->resetTrigger("Shake");
  f.frames(80);
  s->moveInAnimation();
  for (eng::Animator* a : animators) EXPECT_TRUE(a->isTriggerSet("Shake"));
}

TEST(ShelfStorage, FadesOnlyTheFirstOfOneOrTwoTopsAndHidesTheItemsOnIt) {
  struct Case {
    const char* what;
    int tops;
    int childrenOfFirstTop;
    bool fades;
    std::vector<bool> activeWhenOut;  ///< children of the first top, after the fade out
  };
  // A fade happens with one or two tops and concerns the first. Its first child stays visible
  // while the later ones are hidden, so a single child is not hidden at all. With three tops
  // nothing fades and nothing is hidden.
  const Case cases[] = {
      {"one top with three children", 1, 3, true, {true, false, false}},
      {"two tops", 2, 3, true, {true, false, false}},
      {"a top with a single child", 1, 1, true, {true}},
      {"three tops", 3, 3, false, {true, true, true}},
      {"no top", 0, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KindFixture f;
    std::vector<eng::Node*> tops;
    auto* shelf =
        static_cast<ShelfStorage*>(f.storage(Kind::Shelf, {}, [&](Storage& st, eng::Node& n) {
          for (int t = 0; t < c.tops; ++t) {
            eng::Node* top = n.appendChild(std::make_unique<eng::Node>("Top"));
            top->addComponent<eng::MeshRenderer>()->materials = {{{0.2f, 0.4f, 0.6f, 1}, true, {}}};
            // The first top gets the number of children from the table, any further one gets two.
            for (int i = 0; i < (t == 0 ? c.childrenOfFirstTop : 2); ++i)
              top->appendChild(std::make_unique<eng::Node>("Item"));
            tops.push_back(top);
            static_cast<ShelfStorage&>(st).transparentTop.push_back(top);
          }
        }));
    auto alpha = [](eng::Node* top) {
      return top->getComponent<eng::MeshRenderer>()->materialFor(0)->color.w;
    };
    auto children = [](eng::Node* top) {
      std::vector<bool> on;
      for (const auto& child : top->children()) on.push_back(child->activeSelf());
      return on;
    };

    shelf->moveOutAnimation();
    // Half a second into the fade, so the alpha must lie strictly between 1 and its goal of 0.15.
    f.frames(30);
    if (c.fades) {
      EXPECT_LT(alpha(tops[0]), 1);
      EXPECT_GT(alpha(tops[0]), 0.15f);
      EXPECT_EQ(children(tops[0]), std::vector<bool>(c.childrenOfFirstTop, true))
          << "the items hide only once the top is faded";
    }
    f.frames(35);  // past 1 s
    // Without a top there is nothing to look at; the case shows that moving out copes with an
    // empty list.
    if (c.tops == 0) continue;
    EXPECT_FLOAT_EQ(alpha(tops[0]), c.fades ? 0.15f : 1);
    EXPECT_EQ(children(tops[0]), c.activeWhenOut);
    for (size_t t = 1; t < tops.size(); ++t) EXPECT_FLOAT_EQ(alpha(tops[t]), 1);
    EXPECT_EQ(shelf->currentTop.get(), nullptr) << "the fade is over";

    shelf->moveInAnimation();
    f.frames(1);
    // The order is the reverse of the fade out: there the items vanish at the end, here they
    // return at the beginning, while the top is still almost transparent.
    EXPECT_EQ(children(tops[0]), std::vector<bool>(c.childrenOfFirstTop, true))
        << "shown at the start of the fade back";
    // With the frame above this makes 65, or 1.08 s, just past the length of the fade.
    f.frames(64);
    EXPECT_FLOAT_EQ(alpha(tops[0]), 1);
    const eng::Color color = tops[0]->getComponent<eng::MeshRenderer>()->materialFor(0)->color;
    expectNear({color.x, color.y, color.z}, {0.2f, 0.4f, 0.6f}, "the colour stays");
  }
}

// The top has no mesh renderer and hence no material. The shelf logs one error naming it, skips
// the fade together with the hiding of items, and goes on to build its grid.
TEST(ShelfStorage, TopWithoutAMaterialIsReportedAndNotFaded) {
  KindFixture f;
  eng::Node* top = nullptr;
  Storage* s = f.storage(Kind::Shelf, {}, [&](Storage& st, eng::Node& n) {
    top = n.appendChild(std::make_unique<eng::Node>("Bare top"));
    top->appendChild(std::make_unique<eng::Node>("A"));
    top->appendChild(std::make_unique<eng::Node>("B"));
    static_cast<ShelfStorage&>(st).transparentTop = {top};
  });
  s->moveOutAnimation();
  f.frames(70);
  const auto errors = f.content.log().of(eng::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Bare top"), std::string::npos) << errors[0];
  // Child 1 is the first that a completed fade would have hidden, and the 70 frames stepped are
  // enough for one to finish.
  EXPECT_TRUE(top->child(1)->activeSelf());
  EXPECT_EQ(s->gridRoot()->childCount(), 2) << "the grid is built all the same";
}
