/*
 * Feeds small JSON texts to the prefab loader and checks what comes out: either a tree of nodes
 * with their components' fields set, or no prefab and one message naming the file and the field.
 * Files go into a content folder and are loaded by name through eng::Resources, while a few tests
 * hand their text straight to eng::parsePrefab. Some tests go on to instantiate the prefab, which
 * copies it into the scene and wakes the copy. Cache and content errors outlive a single load, so
 * the tests that reuse a file name clear what would otherwise carry over.
 */
#include "engine/prefab_loader.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/camera.h"
#include "engine/media/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "tests/content_folder.h"
#include "tests/probe.h"

namespace {

/// A component with the field kinds Probe lacks: assets, a component reference by declared
/// type, plain lists. It notes how many roots the scene had when it woke.
class Holder : public eng::ComponentOf<Holder> {
 public:
  // Built at the first call and kept until the program ends, so the reference given to the
  // registry stays valid. The names listed are the keys a file uses; rootsAtAwake is not listed,
  // so no file can set it.
  static const eng::TypeInfo& Type() {
    static const eng::TypeInfo type = eng::describe<Holder>("Holder")
                                          .field("model", &Holder::model)
                                          .field("models", &Holder::models)
                                          .field("cam", &Holder::cam)
                                          .field("counts", &Holder::counts)
                                          .field("speed", &Holder::speed)
                                          .field("cell", &Holder::cell);
    return type;
  }
  // An asset is shared by all who refer to it, unlike cam below, which points at a component in
  // the same file and has to be remapped when the tree is copied.
  eng::AssetRef<eng::Prefab> model;
  std::vector<eng::AssetRef<eng::Prefab>> models;
  eng::Handle<eng::Camera> cam;
  std::vector<int> counts;
  float speed = 0;
  eng::IVec2 cell{0};
  size_t rootsAtAwake = 0;

 protected:
  // Counted at this moment because a count taken after loading could not tell whether the second
  // root was already in when the first one woke.
  void awake() override { rootsAtAwake = eng::Engine::current().scene().roots().size(); }
};

/// A component whose fields and operations are its base layer's, declared as its own.
class LayerBelow : public eng::Component {
 public:
  int count = 0;
  std::vector<int> seen;
  void Add(int n) { seen.push_back(n); }
  void Reset() { seen.clear(); }
};
// The type of &Layered::count is int LayerBelow::*, since the member is declared in the base. So
// field() and op() have to accept members of a component's base as well as its own.
class Layered : public eng::ComponentOf<Layered, LayerBelow> {
 public:
  static const eng::TypeInfo& Type() {
    static const eng::TypeInfo type = eng::describe<Layered>("Layered")
                                          .field("count", &Layered::count)
                                          .field("seen", &Layered::seen)
                                          .field("own", &Layered::own)
                                          .op("Add", &Layered::Add)
                                          .op("Reset", &Layered::Reset);
    return type;
  }
  float own = 0;
};

class PrefabLoaderTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so the engine exists when the types are added. A
  // new fixture is made for each test, so the same two types are added repeatedly. Without this, a
  // file naming Holder or Layered would be refused for its unknown component type.
  PrefabLoaderTest() {
    eng::TypeRegistry::add(Holder::Type());
    eng::TypeRegistry::add(Layered::Type());
  }
  EngineFixture engine;
  ContentFolder content;
};

// One row of the table below: the file's text and the part of the message it must bring about. The
// first field just labels a failure.
struct BadCase {
  const char* what;
  const char* json;
  const char* message;  ///< after "<file>: "
};

// Paths lead from the file's root to the fault, counting from 0: children/2/components/1
// (Probe).counter is the third child's second component, then its type and field. A number too
// large for a double is reported by slashes alone, as components/0/fieldOfView, with no type name.
// In the first row the second line holds a space, "tag", a colon and a space before the brace,
// which puts the brace at column 9.
const BadCase kBadCases[] = {
    {"broken JSON", "{\"name\": \"a\",\n \"tag\": }", "parse error at line 2, column 9"},
    {"empty file", "", "parse error at line 1, column 1"},
    {"not a node", "[1, 2]", "expected a node object, or {\"roots\": [...]} for a scene"},
    {"unknown node key", R"({"children": [{"colour": 1}]})", "children/0: unknown key \"colour\""},
    {"unknown key on the root", R"({"nmae": "x"})", "the root node: unknown key \"nmae\""},
    {"layer out of range", R"({"layer": 40})", "layer: expected a layer number from 0 to 31"},
    {"name not a text", R"({"children": [{"name": 3}]})", "children/0/name: expected a text"},
    {"short position", R"({"children": [{}, {"position": [1, 2]}]})",
     "children/1/position: expected a list of 3 numbers"},
    {"children not a list", R"({"children": {}})", "children: expected a list"},
    {"child not an object", R"({"children": [7]})", "children/0: expected a node object"},
    {"component without type", R"({"components": [{"label": "x"}]})",
     "components/0: a component needs \"type\""},
    {"unknown component type", R"({"components": [{"type": "Fridge"}]})",
     "components/0: unknown component type \"Fridge\""},
    {"unknown field", R"({"components": [{"type": "Probe", "speed": 1}]})",
     "components/0 (Probe): unknown field \"speed\" (Probe has label, counter, target, peer, "
     "targets, offset)"},
    {"fraction for a whole number",
     R"({"children": [{}, {}, {"components": [{"type": "Camera"}, {"type": "Probe", "counter": 2.5}]}]})",
     "children/2/components/1 (Probe).counter: expected a whole number"},
    {"whole number beyond int", R"({"components": [{"type": "Probe", "counter": 3000000000}]})",
     "components/0 (Probe).counter: expected a whole number within int range"},
    {"text for a number", R"({"components": [{"type": "Camera", "fieldOfView": "wide"}]})",
     "components/0 (Camera).fieldOfView: expected a number"},
    {"vector with a text", R"({"components": [{"type": "Probe", "offset": [1, "a", 3]}]})",
     "components/0 (Probe).offset: expected numbers only"},
    {"list element of the wrong type",
     R"({"components": [{"type": "Holder", "counts": [1, true]}]})",
     "components/0 (Holder).counts: expected a whole number"},
    {"enabled not a flag", R"({"components": [{"type": "Probe", "enabled": 1}]})",
     "components/0 (Probe).enabled: expected true or false"},
    {"object for a plain field", R"({"components": [{"type": "Probe", "label": {"node": ""}}]})",
     "components/0 (Probe).label: expected a value, not an object"},
    {"reference as a bare text", R"({"components": [{"type": "Probe", "target": "0"}]})",
     "components/0 (Probe).target: expected a reference such as {\"node\": \"1/0\"}"},
    {"no such child",
     R"({"children": [{}], "components": [{"type": "Probe", "target": {"node": "0/3"}}]})",
     "components/0 (Probe).target: no node at child path \"0/3\" in this file"},
    {"node without the component",
     R"({"children": [{}], "components": [{"type": "Probe", "peer": {"node": "0"}}]})",
     "components/0 (Probe).peer: node \"0\" has no Probe"},
    {"named component of another type",
     R"({"children": [{"components": [{"type": "Camera"}]}],
         "components": [{"type": "Probe", "peer": {"node": "0", "component": "Camera"}}]})",
     "components/0 (Probe).peer: a Camera is not a Probe"},
    {"component named on a node field",
     R"({"components": [{"type": "Probe", "target": {"node": "", "component": "Probe"}}]})",
     "components/0 (Probe).target: unexpected key \"component\""},
    {"bad element of a reference list",
     R"({"components": [{"type": "Probe", "targets": [{"node": ""}, {"node": "9"}]}]})",
     "components/0 (Probe).targets/1: no node at child path \"9\" in this file"},
    {"missing asset", R"({"components": [{"type": "Holder", "model": {"asset": "nowhere"}}]})",
     "components/0 (Holder).model: cannot load asset \"nowhere\": missing resource \"nowhere\""},
    {"node reference for an asset",
     R"({"components": [{"type": "Holder", "model": {"node": ""}}]})",
     "components/0 (Holder).model: unexpected key \"node\"; expected an asset reference"},
    {"asset refers to itself", R"({"components": [{"type": "Holder", "model": {"asset": "bad"}}]})",
     "refers back to itself"},
    {"scene file with another key", R"({"roots": [], "name": "x"})",
     "a scene file holds only \"roots\""},
    {"bad node in a scene", R"({"roots": [{}, {"components": [{"type": "Nope"}]}]})",
     "roots/1/components/0: unknown component type \"Nope\""},
    {"number too large for a double", R"({"children": [{}, {"position": [0, 1e400, 0]}]})",
     "children/1/position/1: number overflow parsing '1e400'"},
    {"number too large in a scene's component",
     R"({"roots": [{"components": [{"type": "Camera", "fieldOfView": -1e400}]}]})",
     "roots/0/components/0/fieldOfView: number overflow parsing '-1e400'"},
    {"integer vector beyond int", R"({"components": [{"type": "Holder", "cell": [1, 3e9]}]})",
     "components/0 (Holder).cell: expected whole numbers within int range"},
    {"particle count past the limit",
     R"({"components": [{"type": "ParticleSystem", "count": 1000000000}]})",
     "components/0 (ParticleSystem).count: expected numbers from 0 to 1000, not 1000000000"},
    {"negative particle count", R"({"components": [{"type": "ParticleSystem", "count": -5}]})",
     "components/0 (ParticleSystem).count: expected numbers from 0 to 1000, not -5"},
};

}  // namespace

TEST_F(PrefabLoaderTest, BadContentGivesOneMessageWithFileAndFieldAndNoPrefab) {
  // All rows share one file name, so a row passes only if the loader reads the file again after
  // the failed load before it. Errors are cleared per row because exactly one is wanted.
  for (const BadCase& c : kBadCases) {
    SCOPED_TRACE(c.what);
    eng::Resources::clearContentErrors();
    content.write("bad.json", c.json);
    EXPECT_EQ(eng::Resources::Load<eng::Prefab>("bad"), nullptr);
    ASSERT_EQ(content.errors().size(), 1u);
    const std::string expected = content.shown("bad.json") + ": ";
    // rfind with start 0 can match only at the very beginning, so this asks whether the message
    // starts with the file. The row's own text may then stand anywhere in it.
    EXPECT_EQ(content.errors()[0].rfind(expected, 0), 0u) << content.errors()[0];
    EXPECT_NE(content.errors()[0].find(c.message), std::string::npos) << content.errors()[0];
  }
}

TEST_F(PrefabLoaderTest, BrokenAssetReferredToIsReportedWithTheFieldThatRefersToIt) {
  // The text breaks off after a key, so inner.json cannot be parsed. The single error must be the
  // outer file's: the path to the field (models/1, since entry 0 is null), the asset's name, then
  // the inner file's own message. A separate error for inner.json would fail the count.
  content.write("inner.json", "{\"name\": ");
  content.write(
      "outer.json",
      R"({"children": [{"components": [{"type": "Holder", "models": [null, {"asset": "inner"}]}]}]})");
  EXPECT_EQ(eng::Resources::Load<eng::Prefab>("outer"), nullptr);
  ASSERT_EQ(content.errors().size(), 1u);
  EXPECT_EQ(content.errors()[0].rfind(
                content.shown("outer.json") +
                    ": children/0/components/0 (Holder).models/1: cannot load asset \"inner\": " +
                    content.shown("inner.json") + ": parse error at line 1",
                0),
            0u)
      << content.errors()[0];
}

TEST_F(PrefabLoaderTest, NestingBeyondTheLimitIsRefusedNotFollowed) {
  // 200 levels go well past the limit of 64, yet the text is well formed, so the refusal can come
  // from the depth alone and not from a syntax error.
  std::string deep;
  for (int i = 0; i < 200; ++i) deep += R"({"children": [)";
  deep += "{}";
  for (int i = 0; i < 200; ++i) deep += "]}";
  std::string error;
  EXPECT_EQ(eng::parsePrefab(deep, &error), nullptr);
  EXPECT_NE(error.find("nodes nested deeper than 64 levels"), std::string::npos) << error;

  // Here the node tree is one level deep and the nesting sits inside a single field, so a limit on
  // nodes would not catch it. A parser that called itself once per bracket could run out of stack
  // before it gave a message.
  const std::string lists = R"({"components": [{"type": "Holder", "counts": )" +
                            std::string(100000, '[') + std::string(100000, ']') + "}]}";
  EXPECT_EQ(eng::parsePrefab(lists, &error), nullptr);
  EXPECT_NE(error.find("(Holder).counts: lists nested too deeply"), std::string::npos) << error;
}

TEST_F(PrefabLoaderTest, EveryTruncationOfAGoodFileFailsWithAMessageOrLoads) {
  // The text has awkward places to cut: within the é, which takes more than one byte, within a
  // reference or a list, and within 1e2, where 1e is left as half a number.
  const std::string good = R"({"name": "r", "position": [1, 2, 3],
    "components": [{"type": "Probe", "label": "é", "target": {"node": "0"}, "targets": [{"node": ""}]}],
    "children": [{"name": "c", "tag": "placed", "components": [{"type": "Camera", "fieldOfView": 1e2}]}]})";
  // n runs from 0, the empty text, to one byte short of the whole, where just the last brace is
  // lacking. All these must fail with a message. The whole text must load, which shows that the
  // failures come from the cut.
  for (size_t n = 0; n < good.size(); ++n) {
    // A new string for each cut, so a message left by the one before cannot pass for this one's.
    std::string error;
    auto prefab = eng::parsePrefab(std::string_view(good).substr(0, n), &error);
    EXPECT_EQ(prefab, nullptr) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
  std::string error;
  EXPECT_NE(eng::parsePrefab(good, &error), nullptr) << error;
}

TEST_F(PrefabLoaderTest, BuildsNodesAndFieldsAsWritten) {
  content.write("unit.json", R"({"name": "unit"})");
  content.write("closet.json", R"({
    "name": "Closet", "tag": "closet", "layer": 5, "position": [1, 2, 3], "rotation": [0, 90, 0],
    "scale": [2, 2, 2],
    "components": [{"type": "Probe", "label": "top", "counter": -4, "offset": [0.5, 0, 1]}],
    "children": [
      {"name": "Door", "active": false},
      {"name": "Cam", "components": [{"type": "Camera", "fieldOfView": 40, "enabled": false}]}
    ]})");
  auto prefab = eng::Resources::Load<eng::Prefab>("closet");
  // The text is chosen with a test for empty because errors()[0] on an empty list would be
  // undefined.
  ASSERT_NE(prefab, nullptr) << (content.errors().empty() ? "" : content.errors()[0]);
  const eng::Node& root = prefab->root();
  EXPECT_EQ(root.name, "Closet");
  EXPECT_EQ(root.tag, "closet");
  EXPECT_EQ(root.layer, 5);
  EXPECT_EQ(root.localPosition(), eng::Vec3(1, 2, 3));
  // An angle may come back slightly off after being turned into a rotation, so it gets a
  // tolerance; the positions and scales used here are numbers a float holds exactly.
  EXPECT_NEAR(root.localEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(root.localScale(), eng::Vec3(2));
  auto* probe = root.getComponent<Probe>();
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->label, "top");
  EXPECT_EQ(probe->counter, -4);
  EXPECT_EQ(probe->offset, eng::Vec3(0.5f, 0, 1));
  ASSERT_EQ(root.childCount(), 2);
  // An inactive child is still built and keeps its place, so Cam is child 1. Door gives no tag,
  // and such a node reads "Untagged".
  EXPECT_FALSE(root.child(0)->activeSelf());
  EXPECT_EQ(root.child(0)->tag, "Untagged");
  auto* cam = root.child(1)->getComponent<eng::Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->fieldOfView, 40);
  // The key "enabled" works beside a component's own fields, although the list of Probe's fields
  // in the table of bad cases does not name it.
  EXPECT_FALSE(cam->enabled());
  EXPECT_TRUE(Probe::log().empty()) << "a prefab never runs";
}

TEST_F(PrefabLoaderTest, FieldsAndOperationsOfABaseLayerLoadAndRunAsTheComponentsOwn) {
  // The message may be left out by passing nullptr; a failure here shows in the next check
  // instead.
  auto prefab = eng::parsePrefab(
      R"({"components": [{"type": "Layered", "count": 3, "seen": [7], "own": 1.5}]})", nullptr);
  ASSERT_NE(prefab, nullptr);
  auto* layered = prefab->root().getComponent<Layered>();
  ASSERT_NE(layered, nullptr);
  EXPECT_EQ(layered->count, 3);
  EXPECT_EQ(layered->seen, std::vector<int>{7});
  EXPECT_EQ(layered->own, 1.5f);
  const eng::TypeInfo& type = Layered::Type();
  // Operations are found by name and called with one value: 4 goes to Add, and the empty {} fills
  // the place for Reset, which takes nothing. The list goes from 7 to 7, 4 and then to empty.
  ASSERT_NE(type.operation("Add"), nullptr);
  type.operation("Add")->call(*layered, 4);
  EXPECT_EQ(layered->seen, (std::vector<int>{7, 4}));
  type.operation("Reset")->call(*layered, {});
  EXPECT_TRUE(layered->seen.empty());
}

TEST_F(PrefabLoaderTest, InstanceHasItsReferencesRemappedAndSharesReferredAssets) {
  content.write("unit.json", R"({"name": "unit"})");
  // The root's fields refer forward to nodes and components defined further down.
  content.write("closet.json", R"({
    "name": "Closet",
    "components": [
      {"type": "Probe", "target": {"node": "1/0"}, "peer": {"node": "1/0"},
       "targets": [{"node": ""}, {"node": "0"}, null]},
      {"type": "Holder", "cam": {"node": "1/0", "component": "Camera"}, "model": {"asset": "unit"},
       "models": [{"asset": "unit"}, null], "counts": [1, 2, 3], "speed": 2}
    ],
    "children": [
      {"name": "a"},
      {"name": "b", "children": [{"name": "b0", "components": [{"type": "Camera"}, {"type": "Probe", "label": "inner"}]}]}
    ]})");
  // Each number in a node path picks a child, from 0: 1/0 is child 1 (b), then its child 0 (b0).
  // An empty path is the file's own root, and null leaves the reference empty.
  auto prefab = eng::Resources::Load<eng::Prefab>("closet");
  ASSERT_NE(prefab, nullptr) << (content.errors().empty() ? "" : content.errors()[0]);
  auto unit = eng::Resources::Load<eng::Prefab>("unit");

  eng::Node* copy = engine.engine.instantiate(prefab->root());
  eng::Node* b0 = copy->findPath("1/0");
  ASSERT_NE(b0, nullptr);
  // The prefab's references lead to its own nodes. In the copy they must lead to the copy's, or a
  // change made through target would alter the prefab.
  auto* top = copy->getComponent<Probe>();
  EXPECT_EQ(top->target.get(), b0);
  // The file names no component for peer, so b0's Probe is found by the field's declared type,
  // although a Camera comes first on that node.
  EXPECT_EQ(top->peer.get(), b0->getComponent<Probe>());
  EXPECT_EQ(top->peer->label, "inner");
  ASSERT_EQ(top->targets.size(), 3u);
  EXPECT_EQ(top->targets[0].get(), copy);
  EXPECT_EQ(top->targets[1].get(), copy->child(0));
  EXPECT_FALSE(top->targets[2]);
  auto* holder = copy->getComponent<Holder>();
  EXPECT_EQ(holder->cam.get(), b0->getComponent<eng::Camera>());
  // An asset is not part of the copied tree, so it is not remapped: the field must give the very
  // object that a separate Load returns.
  EXPECT_EQ(holder->model, unit) << "the same asset, not a copy";
  ASSERT_EQ(holder->models.size(), 2u);
  EXPECT_EQ(holder->models[0], unit);
  EXPECT_EQ(holder->models[1], nullptr);
  EXPECT_EQ(holder->counts, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(holder->speed, 2);
  EXPECT_NE(b0, prefab->root().findPath("1/0")) << "the instance is a copy";
  // One awake for "inner" means that the copy's Probe woke and the prefab's own did not.
  EXPECT_EQ(EngineFixture::count("inner:awake"), 1);
}

TEST_F(PrefabLoaderTest, SceneRootsJoinTogetherWithReferencesAcrossRoots) {
  content.write("scenes/5.json", R"({"roots": [
    {"name": "First", "components": [{"type": "Probe", "target": {"node": "1"}, "peer": {"node": "1/0"}},
                                     {"type": "Holder"}]},
    {"name": "Second", "position": [0, 3, 0], "children": [{"components": [{"type": "Probe", "label": "p"}]}]}
  ]})");
  // A scene file loads as one prefab whose root holds the file's roots as children. Node paths
  // start at that holder, so "1" is Second and "1/0" is Second's first child, and a reference can
  // cross from one root to another.
  auto scene = eng::Resources::Load<eng::Prefab>("scenes/5");
  ASSERT_NE(scene, nullptr) << (content.errors().empty() ? "" : content.errors()[0]);
  std::vector<eng::Node*> roots = engine.engine.instantiateRoots(scene->root());
  ASSERT_EQ(roots.size(), 2u);
  ASSERT_EQ(engine.engine.scene().roots().size(), 2u);
  EXPECT_EQ(engine.engine.scene().roots()[0].get(), roots[0]);
  // The holder does not enter the scene: its children become roots without a parent.
  EXPECT_EQ(roots[0]->parent(), nullptr);
  EXPECT_EQ(roots[1]->position(), eng::Vec3(0, 3, 0));
  auto* probe = roots[0]->getComponent<Probe>();
  EXPECT_EQ(probe->target.get(), roots[1]);
  EXPECT_EQ(probe->peer.get(), roots[1]->child(0)->getComponent<Probe>());
  // First carries the Holder and is first in the file, so waking each root as it was added would
  // give 1 here.
  EXPECT_EQ(roots[0]->getComponent<Holder>()->rootsAtAwake, 2u)
      << "every root is in before the first awake";
  EXPECT_EQ(scene->root().childCount(), 2) << "the loaded scene file stays whole for the next load";
}

TEST_F(PrefabLoaderTest, ButtonBindingsNameTheirTargetComponentAndOperation) {
  // A binding is a list of target, operation and, where the operation takes one, an argument. The
  // button sits on the child, while both targets, with their empty path, lead to the root's Probe.
  content.write("hud.json", R"({"components": [{"type": "Probe"}],
    "children": [{"components": [{"type": "Button", "onClick": [
      [{"node": "", "component": "Probe"}, "Bump"],
      [{"node": "", "component": "Probe"}, "Add", 5]]}]}]})");
  auto hud = eng::Resources::Load<eng::Prefab>("hud");
  ASSERT_NE(hud, nullptr) << (content.errors().empty() ? "" : content.errors()[0]);
  eng::Node* copy = engine.engine.instantiate(hud->root());
  copy->child(0)->getComponent<eng::Button>()->runOnClick();
  EXPECT_EQ(copy->getComponent<Probe>()->counter, 6) << "both bindings ran on the copy's probe";

  // This binding gives a node but no component to run the operation on, so the load must fail. The
  // path in the message ends in onClick/0, the binding's index in its list.
  content.write("bad.json", R"({"children": [{"components": [{"type": "Button", "onClick": [
      [{"node": ""}, "Bump"]]}]}]})");
  EXPECT_EQ(eng::Resources::Load<eng::Prefab>("bad"), nullptr);
  ASSERT_EQ(content.errors().size(), 1u);
  EXPECT_NE(content.errors()[0].find("children/0/components/0 (Button).onClick/0"),
            std::string::npos)
      << content.errors()[0];
}

TEST_F(PrefabLoaderTest, MaterialsAreRecordsWithAnOptionalTexture) {
  // A material is written by position: colour with alpha, whether it is transparent, then a
  // texture or null. The two records differ in the flag, so a value taken from the wrong one would
  // show.
  content.write("tile.json", R"({"components": [{"type": "MeshRenderer", "materials": [
      [[1, 0.5, 0.25, 0.15], true, null], [[1, 1, 1, 1], false, null]]}]})");
  auto tile = eng::Resources::Load<eng::Prefab>("tile");
  ASSERT_NE(tile, nullptr) << (content.errors().empty() ? "" : content.errors()[0]);
  const auto* r = tile->root().getComponent<eng::MeshRenderer>();
  ASSERT_EQ(r->materials.size(), 2u);
  EXPECT_EQ(r->materials[0].color, eng::Color(1, 0.5f, 0.25f, 0.15f));
  EXPECT_TRUE(r->materials[0].transparent);
  EXPECT_FALSE(r->materials[1].transparent);
}

TEST_F(PrefabLoaderTest, ReadAheadFeedsTheLoadsOfASceneAndEveryPrefabFileUnderIt) {
  content.write("scenes/0.json", R"({"roots": [{"name": "r", "components": [{"type": "Holder",
      "model": {"asset": "prefabs/a"}, "models": [{"asset": "prefabs/b"}, null]}]}]})");
  content.write("prefabs/a.json",
                R"({"name": "a", "components": [{"type": "Holder", "model": {"asset": "c"}}]})");
  content.write("prefabs/b.json", R"({"name": "b"})");
  content.write("c.json", R"({"name": "c"})");
  content.write("unused.json", R"({"name": "unused"})");

  // Made before the load and kept alive through it, so that the load can take its files from here.
  // It starts at the scene and follows asset references: scenes/0 to prefabs/a and prefabs/b, then
  // prefabs/a to c, which makes four files. Nothing refers to unused.json, so it is not among
  // them.
  eng::PrefabReadAhead ahead(content.root(), "scenes/0");
  auto scene = eng::Resources::Load<eng::Prefab>("scenes/0");
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(ahead.taken(), 4) << "the scene, both prefabs it names and the one a prefab names";
  const auto* holder = scene->root().child(0)->getComponent<Holder>();
  ASSERT_NE(holder, nullptr);
  ASSERT_NE(holder->model, nullptr);
  EXPECT_EQ(holder->model->root().name, "a");
  EXPECT_EQ(holder->model->root().getComponent<Holder>()->model->root().name, "c");
  EXPECT_EQ(holder->models[0]->root().name, "b");
  EXPECT_TRUE(content.errors().empty());

  // A file outside the read-ahead is read by the load itself.
  EXPECT_NE(eng::Resources::Load<eng::Prefab>("unused"), nullptr);
  EXPECT_EQ(ahead.taken(), 4);
}

TEST_F(PrefabLoaderTest, ReadAheadReportsABrokenFileJustAsTheLoadWould) {
  content.write("scene.json", R"({"roots": [{"components": [{"type": "Holder",
      "model": {"asset": "inner"}}]}]})");
  // The first text breaks off and cannot be parsed; the second parses but holds a key that no node
  // has. These faults come up at different stages, and both must read the same with and without
  // the read-ahead.
  for (const char* inner : {"{\"name\": ", R"({"children": [{"colour": 1}]})"}) {
    SCOPED_TRACE(inner);
    content.write("inner.json", inner);
    eng::Resources::clearCache();
    eng::Resources::clearContentErrors();
    EXPECT_EQ(eng::Resources::Load<eng::Prefab>("scene"), nullptr);
    ASSERT_EQ(content.errors().size(), 1u);
    const std::string alone = content.errors()[0];

    // Cleared again between the two loads. Otherwise the second could be answered from what the
    // first left behind, and comparing the messages would prove nothing.
    eng::Resources::clearCache();
    eng::Resources::clearContentErrors();
    eng::PrefabReadAhead ahead(content.root(), "scene");
    EXPECT_EQ(eng::Resources::Load<eng::Prefab>("scene"), nullptr);
    // Both files count as taken, so the broken text too came by way of the read-ahead.
    EXPECT_EQ(ahead.taken(), 2);
    ASSERT_EQ(content.errors().size(), 1u);
    EXPECT_EQ(content.errors()[0], alone);
  }
}

// A colour may name the palette instead of giving its numbers, in a plain colour field and in a
// material alike: shade, then lighten, then alpha.
TEST_F(PrefabLoaderTest, ColoursNamedFromThePaletteResolveWithTheirModifiers) {
  // wood has three numbers and so gets alpha 1; glass brings its own 0.3.
  content.write("palette.json", R"({"wood": [0.8, 0.6, 0.4], "glass": [0.5, 0.5, 1, 0.3]})");
  // Shade multiplies red, green and blue, lighten moves them that share of the way to 1, and alpha
  // replaces the alpha. Wood with both at 0.5 goes from 0.8, 0.6, 0.4 to 0.4, 0.3, 0.2 and then to
  // 0.7, 0.65, 0.6. The opposite order would give 0.45, 0.4, 0.35, so that row pins the order. At
  // shade 1.5 red would be 1.2 and is held at 1.
  struct Case {
    const char* colour;
    eng::Color expected;
  } cases[] = {
      {R"({"palette": "wood"})", {0.8f, 0.6f, 0.4f, 1}},
      {R"({"palette": "glass"})", {0.5f, 0.5f, 1, 0.3f}},
      {R"({"palette": "wood", "shade": 0.5})", {0.4f, 0.3f, 0.2f, 1}},
      {R"({"palette": "wood", "shade": 1.5})", {1, 0.9f, 0.6f, 1}},  // kept within 0..1
      {R"({"palette": "wood", "lighten": 0.5})", {0.9f, 0.8f, 0.7f, 1}},
      {R"({"palette": "wood", "shade": 0.5, "lighten": 0.5})", {0.7f, 0.65f, 0.6f, 1}},
      {R"({"palette": "glass", "alpha": 1})", {0.5f, 0.5f, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.colour);
    // The file keeps its name while its text changes, so the prefab cached for the row before has
    // to go.
    eng::Resources::clearCache();
    // The same colour text goes into a Camera's plain field and into a material record, so one
    // load checks both places.
    content.write("tinted.json",
                  std::string(R"({"components": [{"type": "Camera", "background": )") + c.colour +
                      R"(}, {"type": "MeshRenderer", "materials": [[)" + c.colour +
                      ", false, null]]}]}");
    auto tinted = eng::Resources::Load<eng::Prefab>("tinted");
    ASSERT_NE(tinted, nullptr) << (content.errors().empty() ? "" : content.errors()[0]);
    const eng::Color background = tinted->root().getComponent<eng::Camera>()->background;
    const eng::Color material =
        tinted->root().getComponent<eng::MeshRenderer>()->materials[0].color;
    // The channels are computed in floats and may be off by a rounding error, hence the tolerance.
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(background[i], c.expected[i], 1e-5) << "background " << i;
      EXPECT_NEAR(material[i], c.expected[i], 1e-5) << "material " << i;
    }
  }
}

// Two kinds of message are expected. A wrong use of the palette is reported at the field that
// names the colour. A fault in an entry is reported against palette.json, with the entry's name
// and, for a single number, its index: "wood"/1 is the second number, 1.6.
TEST_F(PrefabLoaderTest, APaletteColourThatCannotBeResolvedIsAContentErrorNamingTheField) {
  const char* good = R"({"wood": [0.8, 0.6, 0.4]})";
  struct Case {
    const char* what;
    // nullptr means that the row has no palette file.
    const char* palette;
    const char* colour;
    const char* message;
  } cases[] = {
      {"a name the palette lacks", good, R"({"palette": "oak"})",
       "(Camera).background: the palette has no colour \"oak\""},
      {"a modifier it does not know", good, R"({"palette": "wood", "tint": 0.5})",
       "(Camera).background: unexpected key \"tint\""},
      {"a shade out of range", good, R"({"palette": "wood", "shade": -1})",
       "(Camera).background: \"shade\" must lie from 0 to 2"},
      {"a lighten out of range", good, R"({"palette": "wood", "lighten": 2})",
       "(Camera).background: \"lighten\" must lie from 0 to 1"},
      {"a name that is not a text", good, R"({"palette": 3})",
       "(Camera).background: expected a colour such as {\"palette\": \"wood\"}"},
      {"no palette at all", nullptr, R"({"palette": "wood"})",
       "(Camera).background: cannot load the palette: missing resource \"palette\""},
      {"a palette colour of two numbers", R"({"wood": [0.8, 0.6]})", R"({"palette": "wood"})",
       "palette.json: \"wood\": expected [red, green, blue] or [red, green, blue, alpha]"},
      {"a palette colour beyond 1", R"({"wood": [0.8, 1.6, 0.4]})", R"({"palette": "wood"})",
       "palette.json: \"wood\"/1: expected a number from 0 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Both the palette and bad.json change from row to row, so nothing loaded for an earlier row
    // may be used again.
    eng::Resources::clearCache();
    eng::Resources::clearContentErrors();
    // Without this the row that wants no palette would find the one left by the row before.
    // Removing a file that is not there, as in the first row, returns false and does not throw.
    std::filesystem::remove(content.root() / "palette.json");
    if (c.palette) content.write("palette.json", c.palette);
    content.write("bad.json", std::string(R"({"components": [{"type": "Camera", "background": )") +
                                  c.colour + "}]}");
    EXPECT_EQ(eng::Resources::Load<eng::Prefab>("bad"), nullptr);
    ASSERT_EQ(content.errors().size(), 1u);
    EXPECT_NE(content.errors()[0].find(c.message), std::string::npos) << content.errors()[0];
  }
}
