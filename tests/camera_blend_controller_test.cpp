/*
 * Switches between virtual cameras and checks when the callbacks registered for the camera's
 * arrival run. A switch sets priorities and the blend time, the blender moves the main camera over
 * the next frames, and a wait started by the switch runs the callbacks and empties the list. That
 * wait starts only if the list has an entry, so a callback is registered before the switch or
 * while an earlier wait is still going. The callback list and the record of calls are static, so
 * each level clears both before use. Times are counted in frames at 60 a second.
 */
#include "feedback/camera_blend_controller.h"

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/camera_blender.h"
#include "engine/scheduler.h"
#include "engine/virtual_camera.h"
#include "tests/probe.h"

namespace {

using Calls = std::vector<std::string>;

/// Stands in for the level controller: operations to register, each noting that it ran.
class Listener : public eng::ComponentOf<Listener> {
 public:
  // Callbacks name their operation by string, so the names registered here have to match the ones
  // the tests pass in.
  static const eng::TypeInfo& Type() {
    static const eng::TypeInfo type = eng::describe<Listener>("Listener")
                                          .op("Arrived", &Listener::Arrived)
                                          .op("Other", &Listener::Other)
                                          .op("RegisterMore", &Listener::RegisterMore);
    return type;
  }
  std::string label = "l";
  // One list for all listeners keeps the order of calls between them; the label in front tells
  // whose call it was.
  static Calls& calls() {
    static Calls list;
    return list;
  }
  void Arrived() { calls().push_back(label + ":Arrived"); }
  void Other() { calls().push_back(label + ":Other"); }
  // Adds to the list while the controller is working through it, which is the case one of the
  // tests below is about.
  void RegisterMore() {
    calls().push_back(label + ":RegisterMore");
    CameraBlendController::AddCallAfterBlend({this, "Arrived"});
  }
};

void emptyAfterBlendList() {
  // Every round removes an entry equal to the last one, so the list shrinks until the loop ends.
  while (!CameraBlendController::callAfterBlend().empty())
    CameraBlendController::RemoveCallAfterBlend(CameraBlendController::callAfterBlend().back());
}

/// A game scene's cameras: the main camera with blender and controller, a start view (priority 1
/// from the scene, live at start), a closet view and a storage view (priority 0).
struct Level : EngineFixture {
  eng::Node* mainNode = node("Main Camera");
  eng::CameraBlender* blender = nullptr;
  CameraBlendController* controller = nullptr;
  eng::Node* startCam = view("startCam", 1, {0, 0, -10});
  eng::Node* closetCam = view("closetCam", 0, {0, 1, -6});
  eng::Node* storageCam = view("storageCam", 0, {2, 1, -3});
  Listener* listener = node("listener")->addComponent<Listener>();

  Level() {
    // The list outlives a level, so entries left by an earlier test would run here or make a
    // switch start a wait that the test does not expect.
    emptyAfterBlendList();
    Listener::calls().clear();
    mainNode->tag = "MainCamera";
    mainNode->addComponent<eng::Camera>();
    blender = mainNode->addComponent<eng::CameraBlender>();
    controller = mainNode->addComponent<CameraBlendController>();
    controller->cameraBlender = blender;
    // One frame makes the start view live. The first live camera is cut to, so without this step
    // the first switch would have nothing to blend from.
    frames(1);
  }
  // The entries refer to listeners that go with this level, so none may stay for the next test.
  ~Level() { emptyAfterBlendList(); }

  eng::Node* view(const char* name, int priority, eng::Vec3 at) {
    eng::Node* n = node(name);
    n->setPosition(at);
    n->addComponent<eng::VirtualCamera>()->priority = priority;
    return n;
  }
  static int priority(eng::Node* cam) { return cam->getComponent<eng::VirtualCamera>()->priority; }
  CallAfterBlend on(Listener* l, const char* op) { return {l, op}; }
  /// Frames until a callback has run, or -1 when none has within `limit`.
  int framesUntilCalled(int limit = 400) {
    // Any recorded call ends the count, so this is only meaningful while the record is still
    // empty.
    for (int i = 1; i <= limit; ++i) {
      frames(1);
      if (!Listener::calls().empty()) return i;
    }
    return -1;
  }
  eng::Vec3 cameraAt() const { return mainNode->position(); }
};

}  // namespace

TEST(CameraBlendController, SwitchGivesTheNewCameraTwoAndTheOneItMadeLiveZero) {
  struct Case {
    const char* what;
    bool presetActiveCam;
    int startAfterFirstSwitch;
  } cases[] = {
      {"no activeCam: nothing is lowered, the scene's priority stays", false, 1},
      {"activeCam preset in the scene: it is lowered", true, 0},
  };
  for (const Case& c : cases) {
    Level l;
    // A switch lowers only the camera held in activeCam. Left empty, the start view keeps its 1
    // and still loses to the new camera's 2.
    if (c.presetActiveCam) l.controller->activeCam = l.startCam;
    l.controller->SwitchToCamera(l.closetCam, 1.2f);
    EXPECT_EQ(Level::priority(l.closetCam), 2) << c.what;
    EXPECT_EQ(Level::priority(l.startCam), c.startAfterFirstSwitch) << c.what;
    EXPECT_EQ(l.controller->activeCam.get(), l.closetCam) << c.what;
    EXPECT_FLOAT_EQ(l.blender->defaultBlendSeconds, 1.2f) << c.what;

    // The first switch stored the closet view as active, so in both cases this one lowers it to 0
    // and leaves the start view as it was.
    l.controller->SwitchToCamera(l.storageCam, 1.0f);
    EXPECT_EQ(Level::priority(l.closetCam), 0) << c.what;
    EXPECT_EQ(Level::priority(l.storageCam), 2) << c.what;
    EXPECT_EQ(Level::priority(l.startCam), c.startAfterFirstSwitch) << c.what;
    EXPECT_FLOAT_EQ(l.blender->defaultBlendSeconds, 1.0f) << c.what;
  }
}

TEST(CameraBlendController, CallbacksRunInTheFrameAfterTheBlendEnds) {
  // The switch's frame is frame 1; a blend of S seconds ends in frame 1 + 60 S.
  struct Case {
    const char* what;
    bool toLiveCamera;
    float seconds;
    int frames;
  } cases[] = {
      {"1.2 s to the closet view", false, 1.2f, 74},
      {"1.0 s back from a storage", false, 1.0f, 62},
      {"to the camera already live: nothing moves, after the 0.1 s wait", true, 1.2f, 7},
  };
  for (const Case& c : cases) {
    Level l;
    l.controller->activeCam = l.startCam;
    eng::Node* target = c.toLiveCamera ? l.startCam : l.closetCam;
    // Registered before the switch, because a switch that finds the list empty starts no wait.
    CameraBlendController::AddCallAfterBlend(l.on(l.listener, "Arrived"));
    l.controller->SwitchToCamera(target, c.seconds);
    bool everBlended = false;
    int ranAt = -1;
    // For 1.2 s the blend takes 72 frames, ends in frame 73, and the callback runs in 74; for 1.0
    // s that is 61 and 62. With nothing to move, 0.1 s is 6 frames and the callback runs in frame
    // 7.
    for (int i = 1; i <= 200 && ranAt < 0; ++i) {
      l.frames(1);
      // Gathered over all frames, since the blend is already over when the callback runs.
      everBlended |= l.blender->isBlending();
      if (!Listener::calls().empty()) {
        ranAt = i;
        EXPECT_NEAR(glm::distance(l.cameraAt(), target->position()), 0, 1e-4f)
            << c.what << ": the camera has arrived when the callback runs";
      }
    }
    EXPECT_EQ(ranAt, c.frames) << c.what;
    EXPECT_EQ(everBlended, !c.toLiveCamera) << c.what;
    EXPECT_EQ(Listener::calls(), (Calls{"l:Arrived"})) << c.what;
    EXPECT_TRUE(CameraBlendController::callAfterBlend().empty()) << c.what;
  }
}

TEST(CameraBlendController, AnEmptyListStartsNoWaitSoALateCallbackWaitsForTheNextSwitch) {
  // Driven from updates, as the level controller does: the switch in one frame, the callback
  // added in the next, after that switch's end-of-frame check.
  Level l;
  Probe* player = l.node("player")->addComponent<Probe>();
  player->onUpdate = [&](Probe& self) {
    // The counter is raised by the first comparison, so the first update switches and leaves it at
    // 1; the second raises it to 2 and takes the other branch. Later updates do nothing.
    if (self.counter++ == 0) {
      l.controller->SwitchToCamera(l.closetCam, 1.2f);
    } else if (self.counter == 2) {
      EXPECT_EQ(l.engine.scheduler().runningCount(), 0) << "the switch ended and started no wait";
      CameraBlendController::AddCallAfterBlend(l.on(l.listener, "Arrived"));
    }
  };
  EXPECT_EQ(l.framesUntilCalled(200), -1) << "the blend ended, but no wait was going";
  // The entry stays in the list, and the next switch finds it and starts the wait that runs it: 60
  // frames of blend and 2 more.
  EXPECT_EQ(CameraBlendController::callAfterBlend().size(), 1u);

  l.controller->SwitchToCamera(l.storageCam, 1.0f);
  EXPECT_EQ(l.framesUntilCalled(), 62);
}

TEST(CameraBlendController, ACallbackAddedAfterTheSwitchIsRunByAWaitStillGoing) {
  Level l;
  CameraBlendController::AddCallAfterBlend(l.on(l.listener, "Arrived"));
  l.controller->SwitchToCamera(l.closetCam, 1.2f);
  l.frames(10);
  CameraBlendController::AddCallAfterBlend(l.on(l.listener, "Other"));
  // 10 + 64 = 74, the very frame in which the callbacks run. The late one runs with the first, so
  // the list is read when the wait ends and not when it starts.
  l.frames(64);
  EXPECT_EQ(Listener::calls(), (Calls{"l:Arrived", "l:Other"}));
  EXPECT_TRUE(CameraBlendController::callAfterBlend().empty());
}

TEST(CameraBlendController, ACallbackRegisteredTwiceRunsTwiceAndBothAreGone) {
  Level l;
  for (const char* op : {"Arrived", "Other", "Arrived"})
    CameraBlendController::AddCallAfterBlend(l.on(l.listener, op));
  l.controller->SwitchToCamera(l.closetCam, 1.2f);
  // A few frames more than the 74 that a 1.2 s switch needs.
  l.frames(80);
  EXPECT_EQ(Listener::calls(), (Calls{"l:Arrived", "l:Other", "l:Arrived"}));
  EXPECT_TRUE(CameraBlendController::callAfterBlend().empty());

  l.controller->SwitchToCamera(l.storageCam, 1.2f);
  l.frames(80);
  EXPECT_EQ(Listener::calls().size(), 3u) << "nothing runs a second time";
}

TEST(CameraBlendController, ACallbackAddedWhileTheCallbacksRunIsDropped) {
  Level l;
  CameraBlendController::AddCallAfterBlend(l.on(l.listener, "RegisterMore"));
  l.controller->SwitchToCamera(l.closetCam, 1.2f);
  l.frames(80);
  EXPECT_EQ(Listener::calls(), (Calls{"l:RegisterMore"}));
  // The added callback neither ran nor stayed: the run covers the entries present when it began,
  // and the whole list is emptied after it.
  EXPECT_TRUE(CameraBlendController::callAfterBlend().empty());
}

TEST(CameraBlendController, RemovingTakesOutTheLastEqualCallback) {
  Level l;
  Listener* other = l.node("other")->addComponent<Listener>();
  const CallAfterBlend a = l.on(l.listener, "Arrived");
  const CallAfterBlend b = l.on(l.listener, "Other");
  const CallAfterBlend aOnOther = l.on(other, "Arrived");
  struct Case {
    const char* what;
    std::vector<CallAfterBlend> list;
    CallAfterBlend removed;
    std::vector<CallAfterBlend> left;
  } cases[] = {
      {"the last of two equal entries goes", {a, b, a}, a, {a, b}},
      {"one of a pair goes", {a, a}, a, {a}},
      {"same operation on another target is not equal", {a, b}, aOnOther, {a, b}},
      {"another operation on the same target is not equal", {a}, b, {a}},
      {"removing from an empty list does nothing", {}, a, {}},
  };
  for (const Case& c : cases) {
    // The list is static and one level serves all the cases, so what the previous case left has to
    // go first.
    emptyAfterBlendList();
    for (const CallAfterBlend& e : c.list) CameraBlendController::AddCallAfterBlend(e);
    // Taking the last match is what the first case shows: {a, b, a} without a becomes {a, b},
    // where removing the first match would leave {b, a}.
    CameraBlendController::RemoveCallAfterBlend(c.removed);
    EXPECT_EQ(CameraBlendController::callAfterBlend(), c.left) << c.what;
  }
}

TEST(CameraBlendController, ACallbackWhoseComponentIsGoneNeverRuns) {
  Level l;
  Listener* gone = l.node("gone")->addComponent<Listener>();
  gone->label = "gone";
  CameraBlendController::AddCallAfterBlend(l.on(gone, "Arrived"));
  CameraBlendController::AddCallAfterBlend(l.on(l.listener, "Arrived"));
  l.engine.destroy(&gone->node());
  // The node is really gone after this frame, while its entry is still in the list. The run has to
  // pass over that entry, go on to the next, and clear both.
  l.frames(1);
  l.controller->SwitchToCamera(l.closetCam, 1.2f);
  l.frames(80);
  EXPECT_EQ(Listener::calls(), (Calls{"l:Arrived"}));
  EXPECT_TRUE(CameraBlendController::callAfterBlend().empty());
}

TEST(CameraBlendController, TwoSwitchesInQuickSuccessionRunTheCallbacksOnceOnArrival) {
  Level l;
  CameraBlendController::AddCallAfterBlend(l.on(l.listener, "Arrived"));
  l.controller->SwitchToCamera(l.closetCam, 1.2f);
  l.frames(30);
  l.controller->SwitchToCamera(l.storageCam, 1.2f);  // frame 31: the second blend ends in 103
  // The callback is due in frame 104, one after the second blend ends, and 30 frames have been
  // stepped already. The first switch alone would have run it in frame 74.
  EXPECT_EQ(l.framesUntilCalled(), 104 - 30);
  EXPECT_NEAR(glm::distance(l.cameraAt(), l.storageCam->position()), 0, 1e-4f);
  // Leaves time for a second run to show itself, should the wait of the first switch still be
  // going.
  l.frames(100);
  EXPECT_EQ(Listener::calls(), (Calls{"l:Arrived"}));
}

TEST(CameraBlendController, AControllerDestroyedMidWaitRunsNothingAndTheListKeepsItsEntries) {
  Level l;
  CameraBlendController::AddCallAfterBlend(l.on(l.listener, "Arrived"));
  l.controller->SwitchToCamera(l.closetCam, 1.2f);
  l.frames(10);
  // Only the controller component goes; the blender stays and can finish its move. The wait ends
  // with the controller, and since a finished wait is what empties the list, the entry remains.
  l.engine.destroy(l.controller);
  EXPECT_EQ(l.framesUntilCalled(200), -1);
  EXPECT_EQ(CameraBlendController::callAfterBlend(),
            (std::vector<CallAfterBlend>{l.on(l.listener, "Arrived")}));
}
