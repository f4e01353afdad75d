// Locked storages (chains that fall off when unlocked) and frozen ones (ice broken tap by tap),
// as the box-type storages set them up when created.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "closet/storage_sounds.h"
#include "engine/media/animator.h"
#include "engine/media/mesh.h"
#include "engine/media/mesh_renderer.h"
#include "engine/media/particle_system.h"
#include "engine/node.h"
#include "feedback/box_storages.h"
#include "feedback/stand_storage.h"
#include "session/game_types.h"
#include "tests/content_folder.h"
#include "tests/probe.h"

namespace {

// Puts storages of different kinds into a scene and counts the ice sounds they trigger. The static
// helpers attach chains or ice and set the storage's fields to match, so a test picks its
// combination through the callback given to storage().
struct LockFixture : EngineFixture {
  LockFixture() {
    registerGameTypes();
    content.write("unitColliderBox.json", R"({"active": false, "tag": "notPlaceable"})");
    storageSounds().breakIce = [this] { ++iceSounds; };
  }
  // The breakIce hook captures this fixture and lives in state shared beyond it, so it has to be
  // cleared here. Otherwise a later ice break would increment a counter that no longer exists.
  ~LockFixture() { storageSounds() = {}; }

  /// A storage tree of `Kind` with bounds, grid and items; `extra` adds to it before it joins
  /// the scene.
  template <class Kind>
  Kind* storage(const std::function<void(Kind&, eng::Node&)>& extra) {
    auto tree = std::make_unique<eng::Node>("Storage");
    for (const char* child : {"Bounds", "Grid", "Items"})
      tree->appendChild(std::make_unique<eng::Node>(child));
    auto* s = tree->addComponent<Kind>();
    // Order matters: the lookups made on creation read chainAnimParent and storageIce, so both
    // must be set before the tree is appended. The tests inspect the results right after this
    // returns, without running a frame.
    extra(*s, *tree);
    node("Storages")->appendChild(std::move(tree));
    // Still valid after the move, because only ownership of the node tree passed to the scene; the
    // component itself stayed where it was.
    return s;
  }

  /// Chains under a "Chains" node: an animator with the state "anim" on each child listed true.
  static eng::Node* addChains(Storage& s, eng::Node& n, const std::vector<bool>& animated) {
    eng::Node* chains = n.appendChild(std::make_unique<eng::Node>("Chains"));
    for (bool a : animated) {
      eng::Node* chain = chains->appendChild(std::make_unique<eng::Node>("Chain"));
      // "Idle" is listed first and is the state the animator starts in, which lets a test see the
      // switch to "anim". A false entry still gets its node, just without an animator.
      if (a) chain->addComponent<eng::Animator>()->states = {{"Idle", "", ""}, {"anim", "", ""}};
    }
    s.chainAnimParent = chains;
    return chains;
  }

  /// The ice: a holder whose child 0 has the splinters and child 1 the block with one blend
  /// shape.
  static void addIce(Storage& s, eng::Node& n) {
    eng::Node* holder = n.appendChild(std::make_unique<eng::Node>("Ice"));
    // The splinters must be appended before the block, since they are found by position as child
    // 0.
    eng::Node* splinters = holder->appendChild(std::make_unique<eng::Node>("Splinters"));
    auto* ps = splinters->addComponent<eng::ParticleSystem>();
    // Kept from starting by itself, so that isPlaying() reflects what breakIce() did.
    ps->playOnAwake = false;
    eng::Node* block = holder->appendChild(std::make_unique<eng::Node>("Block"));
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->vertices = {{}};
    // One delta for the mesh's single vertex. Being the only shape, it has index 0, the one whose
    // weight the taps raise.
    mesh->blendShapes = {{"broken", {{0, -1, 0}}, {}}};
    auto* ice = block->addComponent<eng::SkinnedMeshRenderer>();
    ice->mesh = mesh;
    // The storage is given only the block's renderer; the particle system has to be reached
    // through the block's parent.
    s.storageIce = ice;
  }

  ContentFolder content;
  int iceSounds = 0;
};

}  // namespace

TEST(StorageLock, BoxTypesCollectTheirChainAnimatorsAndUnlockPlaysEachOnesAnim) {
  LockFixture f;
  auto* s = f.storage<EggStorage>([](EggStorage& st, eng::Node& n) {
    LockFixture::addChains(st, n, {true, false, true});
  });
  ASSERT_EQ(s->anims.size(), 3u);
  const eng::Node& chains = *s->chainAnimParent;
  EXPECT_EQ(s->anims[0].get(), chains.child(0)->getComponent<eng::Animator>());
  EXPECT_EQ(s->anims[1].get(), nullptr) << "a chain without an animator keeps its place";
  EXPECT_EQ(s->anims[2].get(), chains.child(2)->getComponent<eng::Animator>());
  EXPECT_EQ(s->anims[0]->currentState(), "Idle");

  // Slot 1 is null here, so this call also shows that unlocking copes with a chain that has no
  // animator.
  s->playUnlockAnimation();
  EXPECT_EQ(s->anims[0]->currentState(), "anim");
  EXPECT_EQ(s->anims[2]->currentState(), "anim");
}

TEST(StorageLock, OnlyBoxTypesLookUpChainsOrIceWhenCreated) {
  LockFixture f;
  auto* stand = f.storage<StandStorage>([](StandStorage& st, eng::Node& n) {
    LockFixture::addChains(st, n, {true});
    LockFixture::addIce(st, n);
  });
  EXPECT_TRUE(stand->anims.empty());
  EXPECT_EQ(stand->icePS.get(), nullptr);
  // A locked box that is also frozen takes the chains and leaves the splinters.
  auto* box = f.storage<BoxStorage>([](BoxStorage& st, eng::Node& n) {
    LockFixture::addChains(st, n, {true});
    LockFixture::addIce(st, n);
  });
  EXPECT_EQ(box->anims.size(), 1u);
  EXPECT_EQ(box->icePS.get(), nullptr);
}

// Each tap lowers clicksToBreak by one and raises the blend weight by 10 from a first value of 5:
// tap 2 leaves 2 clicks at weight 15, tap 4 leaves 0 at weight 35. Reaching 0 hides the block and
// switches the click behaviour to moveOut.
TEST(StorageLock, FourTapsBreakTheIceAndTheFourthFreesTheStorage) {
  LockFixture f;
  auto* s = f.storage<IceCreamStorage>([](IceCreamStorage& st, eng::Node& n) {
    LockFixture::addIce(st, n);
    st.clickBehaviour = StorageClickBehaviour::breakIce;
  });
  ASSERT_NE(s->icePS.get(), nullptr) << "the splinters on child 0 of the ice's parent";
  EXPECT_EQ(s->icePS->node().name, "Splinters");
  const eng::Node& block = s->storageIce->node();

  struct Tap {
    float weight;
    int left;
    StorageClickBehaviour after;
    bool iceShown;
  };
  const Tap taps[] = {
      {5, 3, StorageClickBehaviour::breakIce, true},
      {15, 2, StorageClickBehaviour::breakIce, true},
      {25, 1, StorageClickBehaviour::breakIce, true},
      {35, 0, StorageClickBehaviour::moveOut, false},
  };
  int n = 0;
  for (const Tap& t : taps) {
    SCOPED_TRACE("tap " + std::to_string(++n));
    // Stopped before each tap, so the isPlaying() check below proves that this tap started the
    // splinters and not an earlier one.
    s->icePS->stop();
    s->breakIce();
    EXPECT_FLOAT_EQ(s->storageIce->blendShapeWeight(0), t.weight);
    EXPECT_EQ(s->clicksToBreak, t.left);
    EXPECT_EQ(s->clickBehaviour, t.after);
    // Only the block's own active flag is checked. On the last tap the block goes while its
    // sibling, the splinters, must still play.
    EXPECT_EQ(block.activeSelf(), t.iceShown);
    EXPECT_TRUE(s->icePS->isPlaying());
    EXPECT_EQ(f.iceSounds, n);
    f.frames(1);
  }
  EXPECT_EQ(s->gridRoot()->childCount(), 0) << "freeing the storage does not focus it";
}

TEST(StorageLock, FrozenStorageWithoutIceSaysSoAndStillCounts) {
  LockFixture f;
  auto* s = f.storage<BoxStorage>([](BoxStorage& st, eng::Node&) {
    st.clickBehaviour = StorageClickBehaviour::breakIce;
    // One click left, so a single breakIce() goes straight to the freeing step with storageIce
    // still null. The storage must end up movable, with exactly one error that names the missing
    // field.
    st.clicksToBreak = 1;
  });
  s->breakIce();
  EXPECT_EQ(s->clickBehaviour, StorageClickBehaviour::moveOut);
  ASSERT_EQ(f.content.log().of(eng::LogLevel::Error).size(), 1u);
  EXPECT_NE(f.content.log().of(eng::LogLevel::Error)[0].find("storageIce"), std::string::npos);
}
