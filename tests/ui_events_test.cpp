/*
 * Builds small UI scenes, feeds them touches and checks what is hit, clicked and selected. The
 * scene called Layers is shared by most tests. Each builds its own copy, so clicks and selection
 * don't carry over, and the expected names follow from its rectangles. Hit tests query the raycast
 * directly. Click and selection tests need an event system in the scene and frames to run, because
 * it turns finger input into presses. The binding tests check how a button calls named operations
 * on other components, and the last test checks how a button name becomes a point to tap.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_lookup.h"
#include "engine/ui/ui_raycast.h"
#include "tests/log_capture.h"
#include "tests/ui_fixture.h"

namespace {

// Turns a hit into a name, with "none" for a null result, so a miss shows up as a readable
// mismatch instead of a null dereference.
std::string nameAt(eng::Vec2 p) {
  eng::Node* n = eng::raycastUi(p);
  return n ? n->name : "none";
}

// Screen 1080 x 1920, one pixel per canvas unit:
//   camera canvas "world" (sort order 10): "worldPanel" over the whole screen
//   "hud" (order 0): "backdrop" (an image over the lower half), "first" and "second"
//       (buttons, second overlapping first's upper right; first has a "label" text child),
//       "hint" (a text that ignores touches), "hidden" (inactive), "off" (disabled image),
//       "toast" (a group that lets touches through, over first)
//   "popup" (order 5, joined before hud): "dialog"
struct Layers : UiFixture {
  eng::Button* first = nullptr;
  eng::Button* second = nullptr;
  // Creation order matters here: later siblings lie above earlier ones, and popup is created
  // before hud so that sort order, not age, has to decide between them. Positions are centres
  // measured from the parent's lower left corner.
  Layers() {
    eng::Node* cam = node("Main Camera");
    cam->tag = "MainCamera";
    cam->addComponent<eng::Camera>();
    eng::Node* world = &canvas("world", eng::RenderMode::Camera, 10)->node();
    image("worldPanel", world, {540, 960}, {1080, 1920});

    eng::Node* popup = &canvas("popup", eng::RenderMode::Overlay, 5)->node();
    image("dialog", popup, {800, 1500}, {200, 200});

    eng::Node* hud = &canvas("hud")->node();
    image("backdrop", hud, {540, 480}, {1080, 960});
    // Covers 200 to 400 on both axes, while second covers 300 to 500, so they share the square
    // from 300 to 400. Points such as 220 or 480 on both axes belong to one button only.
    first = button("first", hud, {300, 300}, {200, 200});
    // Centred at 100, 100 inside first, which puts it at 300, 300 on screen. It covers x 250 to
    // 350 and y 275 to 325.
    image("label", &first->node(), {100, 100}, {100, 50})->addComponent<eng::Text>();
    second = button("second", hud, {400, 400}, {200, 200});
    box("hint", hud, {800, 300}, {100, 100})->addComponent<eng::Text>()->raycastTarget = false;
    image("hidden", hud, {800, 1200}, {100, 100})->setActive(false);
    image("off", hud, {600, 1200}, {100, 100})->getComponent<eng::Image>()->setEnabled(false);
    // Covers x 150 to 450 and y 200 to 300, so it lies over the lower half of first. A touch at
    // 220, 220 therefore also tests that the group lets it through.
    eng::Node* toast = image("toast", hud, {300, 250}, {300, 100});
    toast->addComponent<eng::CanvasGroup>()->blocksRaycasts = false;
    // Fills toast exactly and has no group of its own, so it can only be passed through if the
    // parent's setting reaches it.
    image("toastText", toast, {150, 50}, {300, 100});
    // The raycast tests ask for hits without running a frame, so the rectangles have to be worked
    // out here.
    eng::Canvas::layoutAll();
  }
};

/// A component whose operation takes a number, as "animateMenuButtons(delay)" does.
class Delayer : public eng::ComponentOf<Delayer> {
 public:
  // The description is built on the first call and shared afterwards. The name given to op is the
  // one a binding has to use, here "Delay".
  static const eng::TypeInfo& Type() {
    static const eng::TypeInfo type =
        eng::describe<Delayer>("Delayer").op("Delay", &Delayer::Delay);
    return type;
  }
  // Starts at a value the test doesn't pass, so an operation that was never called can't look like
  // a success.
  float delay = -1;
  void Delay(float seconds) { delay = seconds; }
};

}  // namespace

TEST(UiRaycast, TopmostTargetFirst) {
  struct Case {
    eng::Vec2 point;
    const char* topmost;
    const char* why;
  };
  const Case cases[] = {
      {{220, 220}, "first", "a button is a touch target by itself"},
      {{450, 450}, "second", "the later sibling is above"},
      {{330, 330}, "second", "a later sibling is above an earlier sibling's children"},
      {{250, 300}, "label", "a child is above its parent"},
      {{800, 300}, "backdrop", "a text that ignores touches lets them through"},
      {{800, 1200}, "worldPanel", "an inactive image takes no touch"},
      {{600, 1200}, "worldPanel", "a disabled image takes no touch"},
      {{300, 250}, "first", "a group that lets touches through hides its whole subtree"},
      {{800, 1500}, "dialog", "a higher sort order is above, whatever the joining order"},
      {{540, 1800}, "worldPanel", "camera canvases are below overlay canvases"},
  };
  Layers f;
  for (const Case& c : cases) EXPECT_EQ(nameAt(c.point), c.topmost) << c.why;

  // The full list runs from top to bottom. The point is on the left edge of label and the upper
  // edge of toast. Neither toast nor toastText may appear in the list, and second is absent
  // because it starts at x 300.
  const std::vector<eng::Node*> all = eng::raycastUiAll({250, 300});
  std::vector<std::string> names;
  for (eng::Node* n : all) names.push_back(n->name);
  EXPECT_EQ(names, (std::vector<std::string>{"label", "first", "backdrop", "worldPanel"}));
}

TEST(UiRaycast, ElementScaledToNothingOrTurnedEdgeOnIsNotHit) {
  Layers f;
  // With no extent left, second must drop out of the hit test, and the touch falls to backdrop,
  // since 450 is beyond first's edge at 400.
  f.second->node().setLocalScale({0, 0, 0});
  eng::Canvas::layoutAll();
  EXPECT_EQ(nameAt({450, 450}), "backdrop");
  f.second->node().setLocalScale({1, 1, 1});
  // The scale is back to one, so only the quarter turn about the vertical axis can be what hides
  // the button. No layout pass follows, so the hit test has to use the current transform.
  f.second->node().setLocalEulerAngles({0, 90, 0});
  EXPECT_EQ(nameAt({450, 450}), "backdrop");
  f.second->node().setLocalEulerAngles({0, 0, 0});
  // Half of 200 times 1.5 is 150, so the button reaches 550 on both axes. The point at 540 is
  // inside that but outside the normal edge at 500.
  f.second->node().setLocalScale({1.5f, 1.5f, 1});  // a button popped larger is hit larger
  EXPECT_EQ(nameAt({540, 540}), "second");
}

TEST(Button, ClickOnlyWhenReleasedOverThePressedButton) {
  struct Step {
    enum Kind { Down, Move, Up } kind;
    eng::Vec2 at;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    int firstClicks, secondClicks;
  };
  // The first two points each lie on one button only. The third is clear of both buttons, though
  // worldPanel still lies under it.
  const eng::Vec2 onFirst{220, 220}, onSecond{480, 480}, empty{900, 1800};
  const Case cases[] = {
      {"tap", {{Step::Down, onFirst}, {Step::Up, onFirst}}, 1, 0},
      {"released elsewhere", {{Step::Down, onFirst}, {Step::Move, empty}, {Step::Up, empty}}, 0, 0},
      {"pressed elsewhere, released on it",
       {{Step::Down, empty}, {Step::Move, onFirst}, {Step::Up, onFirst}},
       0,
       0},
      {"pressed on one, released on another",
       {{Step::Down, onFirst}, {Step::Move, onSecond}, {Step::Up, onSecond}},
       0,
       0},
      {"moved off and back before release",
       {{Step::Down, onFirst}, {Step::Move, empty}, {Step::Move, onFirst}, {Step::Up, onFirst}},
       1,
       0},
      {"pressed on the label, released on the button",
       {{Step::Down, {250, 300}}, {Step::Up, onFirst}},
       1,
       0},
      {"through a group that lets touches through",
       {{Step::Down, {200, 250}}, {Step::Up, {200, 250}}},
       1,
       0},
  };
  for (const Case& c : cases) {
    Layers f;
    f.eventSystem();
    for (const Step& s : c.steps) {
      if (s.kind == Step::Down) f.down(s.at);
      if (s.kind == Step::Move) f.move(s.at);
      // A release takes no position and happens where the finger last was, so the steps put a Move
      // before an Up that should land elsewhere.
      if (s.kind == Step::Up) f.up();
    }
    EXPECT_EQ(UiFixture::clicks(f.first), c.firstClicks) << c.what;
    EXPECT_EQ(UiFixture::clicks(f.second), c.secondClicks) << c.what;
  }
}

TEST(Button, PressAndReleaseInOneFrameIsATap) {
  Layers f;
  f.eventSystem();
  // The finger's own calls only queue input, unlike f.down and f.up, which also run a frame. Both
  // events therefore reach the event system in the same frame.
  f.finger.down({220, 220});
  f.finger.up();
  f.frames(1);
  EXPECT_EQ(UiFixture::clicks(f.first), 1);
  // Let go and pressed again within one frame: the first press clicks, the second is pending.
  f.down({220, 220});
  f.finger.up();
  f.finger.down({220, 220});
  f.frames(1);
  EXPECT_EQ(UiFixture::clicks(f.first), 2);
  f.up();
  EXPECT_EQ(UiFixture::clicks(f.first), 3);
}

TEST(Button, NoClickUnlessInteractable) {
  struct Case {
    const char* what;
    void (*prepare)(Layers&);
  };
  const Case cases[] = {
      {"button not interactable", [](Layers& f) { f.first->interactable = false; }},
      {"button component disabled", [](Layers& f) { f.first->setEnabled(false); }},
      {"a canvas group above not interactable",
       [](Layers& f) {
         // The group goes on first's parent, the hud node, so the setting has to be inherited to
         // stop the click.
         f.first->node().parent()->addComponent<eng::CanvasGroup>()->interactable = false;
       }},
      {"made non-interactable between press and release", nullptr},
  };
  for (const Case& c : cases) {
    Layers f;
    eng::EventSystem* es = f.eventSystem();
    // A null prepare marks the case where the button is changed while held. The press itself is
    // valid there, and the release must check interactable again.
    if (c.prepare) {
      c.prepare(f);
      f.tap({220, 220});
    } else {
      f.down({220, 220});
      f.first->interactable = false;
      f.up();
    }
    EXPECT_EQ(UiFixture::clicks(f.first), 0) << c.what;
    // Left out for the case changed while held, because its press came while the button could
    // still be selected.
    if (c.prepare) {
      EXPECT_EQ(es->currentSelected(), nullptr) << c.what << ": not selected either";
    }
  }
}

// Alpha multiplies down the tree, 0.5 times 0.4 giving 0.2, while a false flag on an outer group
// wins over a true one inside. The values are read straight after each change, with no frame in
// between.
TEST(Button, CanvasGroupsNestAndMultiply) {
  UiFixture f;
  eng::Node* root = &f.canvas("c")->node();
  eng::Node* panel = f.box("panel", root, {540, 960}, {500, 500});
  eng::Node* inner = f.box("inner", panel, {250, 250}, {100, 100});
  auto* outer = panel->addComponent<eng::CanvasGroup>();
  auto* own = inner->addComponent<eng::CanvasGroup>();
  outer->alpha = 0.5f;
  own->alpha = 0.4f;
  EXPECT_FLOAT_EQ(eng::CanvasGroup::inherited(*inner).alpha, 0.2f);
  outer->blocksRaycasts = false;
  EXPECT_FALSE(eng::CanvasGroup::inherited(*inner).blocksRaycasts)
      << "a child group cannot undo its parent's";
  EXPECT_TRUE(eng::CanvasGroup::inherited(*inner).interactable);
  outer->setEnabled(false);
  EXPECT_FLOAT_EQ(eng::CanvasGroup::inherited(*inner).alpha, 0.4f)
      << "a disabled group counts for nothing";
  EXPECT_TRUE(eng::CanvasGroup::inherited(*inner).blocksRaycasts);
}

TEST(Button, BindingsRunInOrderWithArgumentsAndSkipWhatIsGone) {
  UiFixture f;
  f.eventSystem();
  eng::Node* root = &f.canvas("c")->node();
  eng::Button* b = f.button("b", root, {540, 960});
  auto* other = f.node("other")->addComponent<Probe>();
  auto* gone = f.node("gone")->addComponent<Probe>();
  // The four bindings are a good call, a destroyed target, an unknown operation and another good
  // call. The counter reaches 5 and then 15 only if both failures in the middle are passed over.
  b->onClick.push_back({other, "Add", 5});
  b->onClick.push_back({gone, "Bump", {}});
  b->onClick.push_back({other, "NoSuchOperation", {}});
  b->onClick.push_back({other, "Add", 10});
  f.engine.destroy(&gone->node());
  // Lets the destruction take effect before the tap, so the binding meets a target that is really
  // gone.
  f.frames(1);

  // Started after the setup so that it holds only what the tap logs. Exactly one error is
  // expected, for the unknown name; the destroyed target must be skipped without one.
  LogCapture log;
  f.tap({540, 960});
  EXPECT_EQ(UiFixture::clicks(b), 1);
  EXPECT_EQ(other->counter, 15) << "a binding that fails does not stop the others";
  ASSERT_EQ(log.of(eng::LogLevel::Error).size(), 1u);
  EXPECT_NE(log.of(eng::LogLevel::Error)[0].find("NoSuchOperation"), std::string::npos);
}

TEST(Button, BindingsLoadFromContentAndFollowAnInstantiatedCopy) {
  EngineFixture f;
  const eng::FieldInfo* field = eng::Button::Type().field("onClick");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->ref.kind, eng::RefTarget::ComponentRef);

  // A prefab: a button bound to a probe on its own child, and to one outside the prefab.
  auto prefab = std::make_unique<eng::Node>("prefab");
  eng::Node* child = prefab->appendChild(std::make_unique<eng::Node>("child"));
  auto* inner = static_cast<Probe*>(child->addComponent(std::make_unique<Probe>()));
  auto* outside = f.node("outside")->addComponent<Probe>();
  auto* b = static_cast<eng::Button*>(prefab->addComponent(std::make_unique<eng::Button>()));
  // Each inner list is one binding: target, operation name and an optional argument. The second
  // leaves the argument out.
  eng::FieldList content{
      eng::FieldList{static_cast<eng::Object*>(inner), std::string("Add"), 3LL},
      eng::FieldList{static_cast<eng::Object*>(outside), std::string("Bump")},
  };
  std::string why;
  ASSERT_TRUE(field->set(*b, content, &why)) << why;
  ASSERT_EQ(b->onClick.size(), 2u);
  EXPECT_EQ(b->onClick[0].argument, eng::OpArg(3));

  eng::Node* copy = f.engine.instantiate(*prefab);
  auto* copied = copy->getComponent<eng::Button>();
  // Calls the bindings directly, so no canvas, event system or frame is needed. The target inside
  // the prefab must be remapped to the copy, which is why inner stays at 0 while the copy's probe
  // gets 3.
  copied->runOnClick();
  EXPECT_EQ(copy->child(0)->getComponent<Probe>()->counter, 3) << "the copy calls the copy's probe";
  EXPECT_EQ(inner->counter, 0);
  EXPECT_EQ(outside->counter, 1) << "a target outside the prefab is kept";

  // Written back, a binding reads as it was given.
  const eng::FieldValue written = field->get(*b);
  // Refers into written, which must stay alive while entry is used. The outer list holds the
  // bindings and each entry holds its parts in the order they were given.
  const auto& entry = std::get<eng::FieldList>(std::get<eng::FieldList>(written.value)[0].value);
  EXPECT_EQ(std::get<std::string>(entry[1].value), "Add");
  EXPECT_EQ(std::get<long long>(entry[2].value), 3);

  struct Bad {
    eng::FieldValue value;
    const char* expected;
  };
  // Each value breaks one part of a binding: no target, a node where a component is needed, a
  // number in place of the name, and a list as the argument. The text beside it must appear in the
  // reason returned.
  const Bad bad[] = {
      {eng::FieldList{eng::FieldValue(std::string("Bump"))}, "[target component"},
      {eng::FieldList{eng::FieldValue(static_cast<eng::Object*>(child)), std::string("Bump")},
       "a component"},
      {eng::FieldList{eng::FieldValue(static_cast<eng::Object*>(inner)), 4LL}, "an operation name"},
      {eng::FieldList{eng::FieldValue(static_cast<eng::Object*>(inner)), std::string("Add"),
                      eng::FieldList{}},
       "argument"},
  };
  for (const Bad& x : bad) {
    // The bad value is wrapped in one more list because the field takes a list of bindings, not a
    // single one.
    ASSERT_FALSE(field->set(*b, eng::FieldList{x.value}, &why)) << x.expected;
    EXPECT_NE(why.find(x.expected), std::string::npos) << why;
  }
  EXPECT_EQ(b->onClick.size(), 2u) << "a refused value leaves the bindings as they were";

  // Content writes a number operation's argument 2 as a whole number; it arrives as 2.0.
  auto* delayer = f.node("menu")->addComponent<Delayer>();
  ASSERT_TRUE(field->set(
      *b,
      eng::FieldList{eng::FieldList{static_cast<eng::Object*>(delayer), std::string("Delay"), 2LL}},
      &why));
  b->runOnClick();
  EXPECT_EQ(delayer->delay, 2.0f);
}

TEST(EventSystem, APressOnAButtonSelectsItAndAPressElsewhereClearsIt) {
  struct Case {
    const char* what;
    std::vector<eng::Vec2> taps;
    const char* selected;  ///< node name, or null
  };
  const eng::Vec2 onFirst{220, 220}, onSecond{480, 480}, onBackdrop{900, 100}, empty{900, 1800};
  const Case cases[] = {
      {"a button", {onFirst}, "first"},
      {"then empty screen", {onFirst, empty}, nullptr},
      {"then a plain image", {onFirst, onBackdrop}, nullptr},
      {"then another button", {onFirst, onSecond}, "second"},
      {"the same button again", {onFirst, onFirst}, "first"},
      {"then a button that is not interactable", {onFirst, {100, 1200}}, nullptr},
  };
  for (const Case& c : cases) {
    Layers f;
    eng::EventSystem* es = f.eventSystem();
    // Added under hud, away from the other elements, for the last case. Pressing it must clear the
    // earlier selection just as a press on a plain image does.
    f.button("dead", f.first->node().parent(), {100, 1200}, {100, 100})->interactable = false;
    for (eng::Vec2 p : c.taps) f.tap(p);
    eng::Node* sel = es->currentSelected();
    EXPECT_EQ(sel ? sel->name : "none", c.selected ? c.selected : "none") << c.what;
  }
}

TEST(EventSystem, SelectionIsSettledBeforeUpdatesAndSeenDuringTheClick) {
  Layers f;
  eng::EventSystem* es = f.eventSystem();
  std::vector<bool> skipped;
  // A level controller's input step, which skips frames while the UI has something selected.
  auto* step = f.node("GameManager")->addComponent<Probe>();
  // Records once per frame whether something is selected at the time updates run, which shows
  // whether input was handled before them.
  step->onUpdate = [&](Probe&) {
    skipped.push_back(eng::EventSystem::current()->currentSelected() != nullptr);
  };
  eng::Node* selectedDuringClick = nullptr;
  auto* reader = f.node("reader")->addComponent<Probe>();
  f.first->onClick.push_back({reader, "Bump", {}});
  f.frames(1);  // starts
  // Drops what the starting frame recorded, so the list holds one entry for each of the four calls
  // below.
  skipped.clear();

  f.down({220, 220});
  f.up();
  selectedDuringClick = es->currentSelected();
  f.down({900, 1800});  // a touch on the 3D scene
  f.up();
  EXPECT_EQ(skipped, (std::vector<bool>{true, true, false, false}))
      << "the frame of the press on the button is already skipped; the clearing press is not";
  EXPECT_EQ(selectedDuringClick, &f.first->node());
  EXPECT_EQ(reader->counter, 1);
}

TEST(EventSystem, PointerOverUI) {
  Layers f;
  eng::EventSystem* es = f.eventSystem();
  f.move({220, 220});
  EXPECT_TRUE(es->isPointerOverUI());
  // worldPanel covers the whole screen, so with it active no point would be free of UI.
  f.engine.scene().findByName("world")->setActive(false);
  f.move({900, 1800});
  EXPECT_FALSE(es->isPointerOverUI());
  f.move({800, 300});
  EXPECT_TRUE(es->isPointerOverUI()) << "the backdrop under the hint";
}

TEST(EventSystem, OnePerScene) {
  Layers f;
  eng::EventSystem* a = f.eventSystem();
  LogCapture log;
  // Adds a second event system beside the first. It must warn once and stay idle while the first
  // is current.
  eng::EventSystem* b = f.eventSystem();
  EXPECT_EQ(log.of(eng::LogLevel::Warn).size(), 1u);
  EXPECT_EQ(eng::EventSystem::current(), a);
  f.tap({220, 220});
  EXPECT_EQ(UiFixture::clicks(f.first), 1) << "one click, not one per event system";
  f.engine.destroy(&a->node());
  // The destruction takes effect during this frame, after which the remaining event system takes
  // over.
  f.frames(1);
  EXPECT_EQ(eng::EventSystem::current(), b);
  f.tap({220, 220});
  EXPECT_EQ(UiFixture::clicks(f.first), 2);
  // With the last one disabled there is no current event system, so the next tap must leave the
  // count at 2.
  b->setEnabled(false);
  EXPECT_EQ(eng::EventSystem::current(), nullptr);
  f.tap({220, 220});
  EXPECT_EQ(UiFixture::clicks(f.first), 2);
}

TEST(UiLookup, PressAButtonByNameLikeAFinger) {
  Layers f;
  f.eventSystem();
  std::string why;
  const std::optional<eng::Vec2> p = eng::buttonPressPoint("second", &why);
  ASSERT_TRUE(p) << why;
  EXPECT_NEAR(p->x, 400, 1e-3f);
  EXPECT_NEAR(p->y, 400, 1e-3f);
  f.tap(*p);
  EXPECT_EQ(UiFixture::clicks(f.second), 1);

  // The finger presses what is on top: a dialog over the button takes the touch.
  f.image("cover", &f.engine.scene().findByName("popup")->getComponent<eng::Canvas>()->node(), *p,
          {50, 50});
  // A point is still returned although the button is covered: the lookup finds where the button
  // is, and the tap decides what receives the touch. The count therefore stays at 1.
  f.tap(*eng::buttonPressPoint("second", &why));
  EXPECT_EQ(UiFixture::clicks(f.second), 1);

  struct Missing {
    const char* name;
    const char* reason;
  };
  // Sets up two of the failures: a button that exists but is inactive, reported like an unknown
  // name, and an active one with no canvas above it, which gets its own reason.
  f.first->node().setActive(false);
  f.box("loose", f.node("no canvas"), {0, 0}, {10, 10})->addComponent<eng::Button>();
  const Missing missing[] = {{"nothing", "no active button named \"nothing\""},
                             {"first", "no active button named \"first\""},
                             {"loose", "is not on a canvas"}};
  for (const Missing& m : missing) {
    EXPECT_FALSE(eng::buttonPressPoint(m.name, &why)) << m.name;
    EXPECT_NE(why.find(m.reason), std::string::npos) << why;
  }
}
