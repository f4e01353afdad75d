/*
 * Drives the tween service one 1/60 s frame at a time and checks the values it writes, the frames
 * its callbacks arrive in, and how tweens replace, pause, stop and loop. A test builds a Fixture,
 * starts tweens through the static Tweener calls, steps the engine with frames(n), then reads the
 * node or a log. Those calls find their engine by themselves, so a Fixture must exist before the
 * first tween, and the latest one built receives it. Frame counts are seconds times 60, and many
 * checks stop one frame early to pin down the exact frame of an event. Exact comparisons mark
 * values that must land without rounding; tolerances are left for values that pass through easing,
 * angle or parent-space conversions.
 */
#include "engine/tweener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/rect_transform.h"
#include "tests/probe.h"

namespace {

using eng::Axis;
using eng::Ease;
using eng::Loop;
using eng::Tweener;
using eng::TweenProperty;
using eng::Vec2;
using eng::Vec3;

/// Counts what the tween service calls on it by name.
class Receiver : public eng::ComponentOf<Receiver> {
 public:
  // The description is built on the first call and shared from then on. The strings given to op
  // are the names that string callbacks such as onStart(owner, "Bump") look up, so renaming one
  // here means changing the tests that pass it.
  static const eng::TypeInfo& Type() {
    static const eng::TypeInfo type = eng::describe<Receiver>("TweenReceiver")
                                          .op("Bump", &Receiver::Bump)
                                          .op("Take", &Receiver::Take)
                                          .op("Add", &Receiver::Add);
    return type;
  }
  int bumps = 0;
  int added = 0;
  // Keeps the values in order of arrival, so a test can check the first and the last one
  // separately.
  std::vector<float> taken;
  void Bump() { ++bumps; }
  void Take(float v) { taken.push_back(v); }
  void Add(int n) { added += n; }
};

// The owner sits on a node of its own, apart from the target, so a test can destroy the tweened
// node while its callbacks still have a living receiver. The members are initialised after the
// base, which is why they can already create nodes.
struct Fixture : EngineFixture {
  eng::Node* target = node("target");
  Receiver* owner = node("owner")->addComponent<Receiver>();
  // Log shared by the helpers below and by callbacks written in the tests; its order is the order
  // in which the callbacks ran.
  std::vector<std::string> events;

  /// A linear value tween 0 -> 10 that logs "u<value>" per update and "complete".
  eng::TweenHandle loggedValue(float seconds = 1) {
    // The callbacks capture this, so the fixture must outlive the tween. std::to_string writes six
    // decimals: the value 5 is logged as "u5.000000".
    return Tweener::value(*target, 0, 10, seconds)
        .ease(Ease::Linear)
        .onUpdate(*owner, [this](float v) { events.push_back("u" + std::to_string(v)); })
        .onComplete(*owner, [this] { events.push_back("complete"); });
  }
  // Matches whole entries, so it suits fixed texts such as "complete"; value entries differ from
  // frame to frame and are counted by updates().
  int count(const std::string& what) const {
    return static_cast<int>(std::count(events.begin(), events.end(), what));
  }
  // Tells updates by their first letter, so any other event logged beside them must not begin with
  // 'u'.
  int updates() const {
    return static_cast<int>(std::count_if(events.begin(), events.end(),
                                          [](const std::string& e) { return e[0] == 'u'; }));
  }
};

}  // namespace

// Runs the same tween through several curves, including ones that overshoot, because the end value
// must not depend on how a curve evaluates at its last point.
TEST(Tweener, LastUpdateDeliversExactlyTheEndValueThenCompletes) {
  const Ease curves[] = {Ease::Linear,  Ease::OutExpo, Ease::OutQuad, Ease::InOutSine,
                         Ease::OutBack, Ease::InBack,  Ease::Spring,  Ease::InOutSmooth};
  for (Ease curve : curves) {
    Fixture f;
    std::vector<float> seen;
    // Starts at -1 so that "not completed yet" differs from "completed before any update", which
    // would give 0.
    int updatesAtComplete = -1;
    Tweener::value(*f.target, 3.0f, 7.3f, 1.0f)
        .ease(curve)
        .onUpdate(*f.owner, [&](float v) { seen.push_back(v); })
        .onComplete(*f.owner, [&] { updatesAtComplete = static_cast<int>(seen.size()); });
    // After 59 of 60 frames the tween has one step left, so a completion seen here would be a
    // frame too early.
    f.frames(59);
    EXPECT_EQ(updatesAtComplete, -1) << "curve " << static_cast<int>(curve);
    f.frames(1);
    ASSERT_EQ(seen.size(), 60u) << "1 s at 60 Hz is 60 updates";
    // Compared exactly: 3 + (7.3 - 3) worked out in floats may miss 7.3f by a rounding step, so
    // the end value has to be delivered as it was given.
    EXPECT_EQ(seen.back(), 7.3f) << "curve " << static_cast<int>(curve);
    EXPECT_EQ(updatesAtComplete, 60) << "on-complete comes after the last update";
    f.frames(10);
    EXPECT_EQ(seen.size(), 60u) << "nothing after completion";
  }
}

// Tweens four properties in different spaces at once. Three of them share one node, which works
// because they are of different kinds and so do not replace each other.
TEST(Tweener, PropertyTweensLandExactlyOnTheirTargets) {
  Fixture f;
  auto* rect = f.node("panel")->addComponent<eng::RectTransform>();
  eng::Node* parent = f.node("parent");
  parent->setLocalPosition({1, 1, 1});
  parent->setLocalScale(Vec3(2));
  eng::Node* child = f.node("child", parent);
  Tweener::moveLocal(*f.target, Vec3(0.1f, 0.2f, 0.3f), 0.5f);
  // The parent stands at 1 with scale 2, so world x -3.7 means local x (-3.7 - 1) / 2 = -2.35. The
  // trip through parent space rounds, hence the tolerance in the checks on the child.
  Tweener::move(*child, Vec3(-3.7f, 2.2f, 9.1f), 0.5f);
  Tweener::scale(*f.target, Vec3(0.3f, 1.7f, 2.9f), 0.5f);
  Tweener::rotateLocal(*f.target, Vec3(10, 20, 30), 0.5f);
  // Lasts 0.3 s, or 18 frames, so it has ended well before the check at frame 30 and must still
  // hold its target.
  Tweener::moveAnchored(*rect, Vec2(15.5f, -40.25f), 0.3f);
  f.frames(30);
  EXPECT_EQ(f.target->localPosition(), Vec3(0.1f, 0.2f, 0.3f));
  EXPECT_NEAR(child->position().x, -3.7f, 1e-5f);
  EXPECT_NEAR(child->position().y, 2.2f, 1e-5f);
  EXPECT_NEAR(child->position().z, 9.1f, 1e-5f);
  EXPECT_EQ(f.target->localScale(), Vec3(0.3f, 1.7f, 2.9f));
  // Angles are read back from a stored rotation, so they come close to the target rather than
  // matching it bit for bit.
  const Vec3 euler = f.target->localEulerAngles();
  EXPECT_NEAR(euler.x, 10, 1e-3f);
  EXPECT_NEAR(euler.y, 20, 1e-3f);
  EXPECT_NEAR(euler.z, 30, 1e-3f);
  EXPECT_EQ(rect->anchoredPosition, Vec2(15.5f, -40.25f));
  EXPECT_FALSE(Tweener::isTweening(*f.target));
}

// Neither tween names a duration or a curve, so the half-time values identify the defaults: 1 -
// 2^-5 = 0.96875 for the exponential, and 1 - 0.5 * 0.5 = 0.75 of the way to 100 for the
// quadratic.
TEST(Tweener, DefaultsAreOneSecondEaseOutExpoAndOutQuadForAnchoredSlides) {
  Fixture f;
  auto* rect = f.target->addComponent<eng::RectTransform>();
  float value = -1;
  Tweener::value(*f.target, 0, 1).onUpdate(*f.owner, [&](float v) { value = v; });
  Tweener::moveAnchored(*rect, Axis::X, 100);
  f.frames(30);
  EXPECT_NEAR(value, 0.96875f, 1e-4f) << "ease-out exponential at half time";
  EXPECT_NEAR(rect->anchoredPosition.x, 75, 1e-3f) << "ease-out quadratic at half time";
  f.frames(29);
  EXPECT_TRUE(Tweener::isTweening(*f.target)) << "one second, not less";
  f.frames(1);
  EXPECT_FALSE(Tweener::isTweening(*f.target));
}

// Starts from a different value on each axis, so an axis overwritten by mistake would show. The x
// angle of -50 reads back as 310, because angles are reported from 0 up to 360.
TEST(Tweener, OneAxisTweensLeaveTheOtherAxes) {
  Fixture f;
  f.target->setLocalPosition({1, 2, 3});
  f.target->setLocalEulerAngles({0, 40, 0});
  std::vector<float> seen;
  Tweener::moveLocal(*f.target, Axis::Z, -4.5f, 0.5f).onUpdate(*f.owner, [&](float z) {
    seen.push_back(z);
  });
  Tweener::rotateLocal(*f.target, Axis::X, -50, 0.5f);
  f.frames(30);
  EXPECT_EQ(f.target->localPosition(), Vec3(1, 2, -4.5f));
  EXPECT_EQ(seen.back(), -4.5f) << "a float receiver gets the named axis";
  EXPECT_NEAR(f.target->localEulerAngles().x, 310, 1e-3f);
  EXPECT_NEAR(f.target->localEulerAngles().y, 40, 1e-3f);
}

TEST(Tweener, RotationsTakeTheShortWayUnlessGivenAnAmount) {
  struct Case {
    const char* what;
    float startY, targetY;
    bool by;
    // Linear half-way points: 310 to 0 is a turn of +50, so 335; 0 to -135 gives -67.5, read as
    // 292.5; a full turn gives 180.
    float midLow, midHigh;  // the y angle read back half-way (linear)
    float endY;
  } cases[] = {
      {"310 to 0 goes up through 335", 310, 0, false, 334, 336, 0},
      {"0 to -135 goes down", 0, -135, false, 292, 293, 225},
      {"a full turn by 360 goes all the way round", 0, 360, true, 179, 181, 0},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.target->setLocalEulerAngles({0, c.startY, 0});
    auto h = Tweener::rotateLocal(*f.target, Axis::Y, c.targetY, 1).ease(Ease::Linear);
    // Makes the 360 an amount to add. As a target it would be the same direction as the start, and
    // the short way there is no turn at all.
    if (c.by) h.by();
    f.frames(30);
    const float mid = f.target->localEulerAngles().y;
    EXPECT_GE(mid, c.midLow) << c.what;
    EXPECT_LE(mid, c.midHigh) << c.what;
    f.frames(30);
    EXPECT_NEAR(f.target->localEulerAngles().y, c.endY, 1e-3f) << c.what;
  }
}

// from() swaps the ends: the node jumps to the given 100 and travels back to the 200 it had. The
// jump must not wait for the delay, or the node would show its old size until then.
TEST(Tweener, FromTweenSnapsAtOnceEvenWhileDelayed) {
  for (float delay : {0.0f, 0.5f}) {
    Fixture f;
    f.target->setLocalScale(Vec3(200));
    Tweener::scale(*f.target, Vec3(100), 0.31f).from().delay(delay);
    EXPECT_EQ(f.target->localScale(), Vec3(100)) << "before any frame, delay " << delay;
    // For a 0.5 s delay this is 29 frames, one short of the start. For no delay the count is -1,
    // and the check after it relies on no frame being run, since a single step would already move
    // the scale off 100.
    f.frames(static_cast<int>(delay * 60) - 1);
    EXPECT_EQ(f.target->localScale(), Vec3(100)) << "while waiting, delay " << delay;
    f.frames(20);
    EXPECT_GT(f.target->localScale().x, 100) << "delay " << delay;
    f.frames(40);
    EXPECT_EQ(f.target->localScale(), Vec3(200)) << "back to the value it had, delay " << delay;
  }
}

// The node's own -90 reads as 270, so the way back from 0 must be taken as a turn of -90, not of
// +270. After 9 frames, 0.15 of 0.31 s, it has turned about -43.5, which reads as roughly 316.
TEST(Tweener, OneAxisFromRotationTurnsBackTheShortWay) {
  Fixture f;
  f.target->setLocalEulerAngles({-90, 0, 0});
  Tweener::rotateLocal(*f.target, Axis::X, 0, 0.31f).from().ease(Ease::Linear);
  EXPECT_NEAR(f.target->localEulerAngles().x, 0, 1e-3f);
  f.frames(9);
  const float x = f.target->localEulerAngles().x;
  EXPECT_GT(x, 300) << "turning from 0 towards -90, not up through 180";
  EXPECT_LT(x, 359);
  f.frames(20);
  EXPECT_NEAR(f.target->localEulerAngles().x, 270, 1e-3f);
}

// For ping-pong the count is in legs, not round trips: at 30 frames a leg, 3 legs take 90 frames
// and an odd count stops at the far end.
TEST(Tweener, LoopsRepeatAndPingPongComesBack) {
  struct Case {
    const char* what;
    Loop loop;
    int count;
    int framesToComplete;  // -1: never
    float endX;            // where the node stands once complete (or after 10 s)
  } cases[] = {
      {"restart 3 plays", Loop::Restart, 3, 90, 1},
      {"ping-pong 2 legs ends at the start", Loop::PingPong, 2, 60, 0},
      {"ping-pong 4 legs ends at the start", Loop::PingPong, 4, 120, 0},
      {"ping-pong 3 legs ends at the far end", Loop::PingPong, 3, 90, 1},
  };
  for (const Case& c : cases) {
    Fixture f;
    int completes = 0;
    Tweener::moveLocal(*f.target, Axis::X, 1, 0.5f)
        .ease(Ease::Linear)
        .loop(c.loop, c.count)
        .onComplete(*f.owner, [&] { ++completes; });
    f.frames(c.framesToComplete - 1);
    EXPECT_EQ(completes, 0) << c.what;
    f.frames(1);
    EXPECT_EQ(completes, 1) << c.what;
    EXPECT_EQ(f.target->localPosition().x, c.endX) << c.what;
    // Two more legs' worth of frames show that on-complete belongs to the whole loop and does not
    // come again.
    f.frames(60);
    EXPECT_EQ(completes, 1) << c.what;
  }
}

TEST(Tweener, PingPongLegsTurnAtTheEnds) {
  Fixture f;
  std::vector<float> seen;
  Tweener::moveLocal(*f.target, Axis::X, 1, 0.5f)
      .ease(Ease::Linear)
      .loop(Loop::PingPong)
      .onUpdate(*f.owner, [&](float x) { seen.push_back(x); });
  f.frames(60);
  // Update n is stored at index n - 1, so index 29 is the last frame of the first leg, 44 is
  // half-way through the second and 59 its end. Both turning points are exact, so no frame is lost
  // or carried over at a turn.
  EXPECT_EQ(seen[29], 1.0f) << "the first leg ends on its exact end";
  EXPECT_NEAR(seen[44], 0.5f, 1e-4f) << "half-way back";
  EXPECT_EQ(seen[59], 0.0f) << "the second leg ends on the start";
}

// Calling loop without a count asks for endless repeats. 600 frames hold 50 plays of 12 frames,
// and one update per frame shows that a restart neither skips nor doubles one.
TEST(Tweener, EndlessLoopsNeverComplete) {
  for (Loop loop : {Loop::Restart, Loop::PingPong}) {
    Fixture f;
    int completes = 0;
    int updates = 0;
    Tweener::scale(*f.target, Axis::Z, 3, 0.2f)
        .ease(Ease::Linear)
        .loop(loop)
        .onUpdate(*f.owner, [&](float) { ++updates; })
        .onComplete(*f.owner, [&] { ++completes; });
    f.frames(600);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(updates, 600);
    EXPECT_TRUE(Tweener::isTweening(*f.target));
  }
}

// The kind is the property, not the axis: a y move ends a running x move. The replaced tween is
// dropped without its on-complete, even once its full second has passed.
TEST(Tweener, ANewTweenOfTheSameKindReplacesTheRunningOne) {
  Fixture f;
  Tweener::moveLocal(*f.target, Axis::X, 10, 1).ease(Ease::Linear).onComplete(*f.owner, [&] {
    f.events.push_back("first done");
  });
  f.frames(30);
  Tweener::moveLocal(*f.target, Axis::Y, 4, 0.5f).ease(Ease::Linear).onComplete(*f.owner, [&] {
    f.events.push_back("second done");
  });
  f.frames(30);
  // The second tween takes over during frame 31, after the first has moved once more, so x stops
  // at 10 * 31 / 60, about 5.17, and not at 5.
  EXPECT_NEAR(f.target->localPosition().x, 10 * 31 / 60.0f, 1e-4f)
      << "x stopped where the first left it in the frame the second started";
  EXPECT_EQ(f.target->localPosition().y, 4);
  f.frames(60);
  EXPECT_EQ(f.events, std::vector<std::string>{"second done"});
}

// Replacement happens when the delay ends, not when the call is made. The start value is read at
// that moment too: the second move runs from 5 to 0, so 15 of its 30 frames leave 2.5.
TEST(Tweener, ADelayedSecondMoveTakesOverOnlyWhenItStarts) {
  Fixture f;
  Tweener::moveLocal(*f.target, Axis::X, 10, 1).ease(Ease::Linear).onComplete(*f.owner, [&] {
    f.events.push_back("first done");
  });
  Tweener::moveLocal(*f.target, Axis::X, 0, 0.5f)
      .delay(0.5f)
      .ease(Ease::Linear)
      .onComplete(*f.owner, [&] { f.events.push_back("second done"); });
  f.frames(29);
  EXPECT_NEAR(f.target->localPosition().x, 10 * 29 / 60.0f, 1e-4f) << "the first still runs";
  f.frames(1);
  EXPECT_NEAR(f.target->localPosition().x, 5, 1e-4f) << "the second starts where the first was";
  f.frames(15);
  EXPECT_NEAR(f.target->localPosition().x, 2.5f, 1e-4f) << "the second alone moves it";
  f.frames(15);
  EXPECT_EQ(f.target->localPosition().x, 0);
  f.frames(60);
  EXPECT_EQ(f.events, std::vector<std::string>{"second done"});
}

TEST(Tweener, OtherKindsOtherNodesAndValueTweensReplaceNothing) {
  Fixture f;
  eng::Node* other = f.node("other");
  // The name is captured by value because the returned callback outlives this helper's parameter;
  // the fixture is captured by reference and lives to the end of the test.
  auto done = [&](const char* name) { return [&f, name] { f.events.push_back(name); }; };
  Tweener::moveLocal(*f.target, Vec3(1), 0.5f).onComplete(*f.owner, done("local"));
  Tweener::move(*f.target, Vec3(2), 0.5f).onComplete(*f.owner, done("world"));
  Tweener::scale(*f.target, Vec3(2), 0.5f).onComplete(*f.owner, done("scale"));
  Tweener::rotate(*f.target, Vec3(0, 90, 0), 0.5f).onComplete(*f.owner, done("rotate"));
  Tweener::moveLocal(*other, Vec3(1), 0.5f).onComplete(*f.owner, done("other node"));
  Tweener::value(*f.target, 0, 1, 0.5f).onComplete(*f.owner, done("value 1"));
  Tweener::value(*f.target, 0, 1, 0.5f).onComplete(*f.owner, done("value 2"));
  f.frames(30);
  // All seven end in the same frame, so the log also fixes the order of completion: the order in
  // which they were started.
  EXPECT_EQ(f.events, (std::vector<std::string>{"local", "world", "scale", "rotate", "other node",
                                                "value 1", "value 2"}));
}

TEST(Tweener, PauseKeepsTheRemainingTime) {
  for (float delay : {0.0f, 0.5f}) {
    Fixture f;
    f.loggedValue(1).delay(delay);
    // Half of the tween's own second, on top of the delay: frame 30 without a delay, frame 60 with
    // one.
    const int half = static_cast<int>(delay * 60) + 30;
    f.frames(half);
    Tweener::pause(*f.target);
    f.frames(100);
    EXPECT_TRUE(Tweener::isPaused(*f.target));
    EXPECT_TRUE(Tweener::isTweening(*f.target));
    // With a delay, the frame in which it runs out already delivers an update at the start value,
    // which makes one more than the 30 that follow.
    EXPECT_EQ(f.updates(), delay > 0 ? 31 : 30) << "delay " << delay;
    Tweener::resume(*f.target);
    EXPECT_FALSE(Tweener::isPaused(*f.target));
    f.frames(29);
    EXPECT_EQ(f.count("complete"), 0) << "delay " << delay;
    f.frames(1);
    EXPECT_EQ(f.count("complete"), 1) << "delay " << delay;
  }
}

// Covers callbacks given as lambdas and by name. A tween belongs to its target node and not to the
// receiver, so losing the receiver silences the callbacks but does not stop the movement.
TEST(Tweener, CallbacksOfADestroyedOwnerNeverRun) {
  Fixture f;
  Receiver* gone = f.node("gone")->addComponent<Receiver>();
  int started = 0, updated = 0, completed = 0;
  Tweener::moveLocal(*f.target, Vec3(1), 0.5f)
      .delay(0.1f)
      .onStart(*gone, [&] { ++started; })
      .onUpdate(*gone, [&](Vec3) { ++updated; })
      .onComplete(*gone, [&] { ++completed; });
  Tweener::scale(*f.target, Vec3(2), 0.5f).onStart(*gone, "Bump").onComplete(*gone, "Add", 1);
  Tweener::value(*f.target, 0, 1, 0.5f).onUpdate(*gone, "Take");
  f.engine.destroy(&gone->node());
  f.frames(60);
  // The lambdas alone can be counted here: the named operations count on the component that has
  // been destroyed, so there is nothing left to read back.
  EXPECT_EQ(started + updated + completed, 0);
  EXPECT_EQ(f.target->localPosition(), Vec3(1)) << "the tween itself still ran";
  EXPECT_EQ(f.target->localScale(), Vec3(2));
}

TEST(Tweener, TweensOfADestroyedNodeAreDroppedSilently) {
  Fixture f;
  auto* rect = f.node("panel")->addComponent<eng::RectTransform>();
  int calls = 0;
  Tweener::moveLocal(*f.target, Vec3(1), 0.5f).onComplete(*f.owner, [&] { ++calls; });
  Tweener::value(*f.target, 0, 1, 0.5f).onUpdate(*f.owner, [&](float) { ++calls; });
  Tweener::delayedCall(*f.target, 0.2f, [&] { ++calls; });
  Tweener::moveAnchored(*rect, Vec2(10), 0.5f).onComplete(*f.owner, [&] { ++calls; });
  f.engine.destroy(f.target);
  // Destroys just the component and leaves its node, since an anchored move depends on the
  // RectTransform itself.
  f.engine.destroy(rect);
  f.frames(1);
  calls = 0;  // the frame of the destroy still runs them
  f.frames(60);
  EXPECT_EQ(calls, 0);
}

TEST(Tweener, CallbacksByNameCallTheOperationWithItsParameter) {
  Fixture f;
  // 0.05 s is three frames, so "Take" receives 2/3, 4/3 and exactly 2. "Add" gets the 7 given
  // here, not a tween value.
  Tweener::value(*f.target, 0, 2, 0.05f)
      .ease(Ease::Linear)
      .onStart(*f.owner, "Bump")
      .onUpdate(*f.owner, "Take")
      .onComplete(*f.owner, "Add", 7);
  f.frames(3);
  EXPECT_EQ(f.owner->bumps, 1);
  ASSERT_EQ(f.owner->taken.size(), 3u);
  EXPECT_NEAR(f.owner->taken[0], 2 / 3.0f, 1e-4f);
  EXPECT_EQ(f.owner->taken[2], 2.0f);
  EXPECT_EQ(f.owner->added, 7);
}

TEST(Tweener, TweensStartedFromCallbacksRunFromTheNextFrame) {
  Fixture f;
  // A chain: each move, on completing, starts the next move of the same kind.
  Tweener::moveLocal(*f.target, Axis::X, 1, 0.5f).onComplete(*f.owner, [&] {
    // Created while the service is in the middle of a frame, so it starts with frame 31, from x =
    // 1. Fifteen frames later it is half-way to 3, which is the 2 checked below.
    Tweener::moveLocal(*f.target, Axis::X, 3, 0.5f).ease(Ease::Linear).onComplete(*f.owner, [&] {
      f.events.push_back("chain done");
    });
  });
  f.frames(30);
  EXPECT_EQ(f.target->localPosition().x, 1);
  EXPECT_TRUE(Tweener::isTweening(*f.target)) << "the second move is waiting to join";
  f.frames(15);
  EXPECT_NEAR(f.target->localPosition().x, 2, 1e-4f);
  f.frames(15);
  EXPECT_EQ(f.target->localPosition().x, 3);
  EXPECT_EQ(f.events, std::vector<std::string>{"chain done"});
}

TEST(Tweener, TweensStoppedFromCallbacksStopAtOnce) {
  struct Case {
    const char* what;
    // Sets up tweens on f.target; returns nothing. The tween under test logs into f.events.
    void (*setUp)(Fixture& f);
    std::vector<std::string> expected;
  } cases[] = {
      {"an update stops its own tween",
       [](Fixture& f) {
         // The callback needs the handle before the chain that returns it has finished. A shared
         // handle is filled in afterwards and stays alive after this set-up returns, where a
         // captured local would be gone. This onUpdate also takes the place of the logging one
         // from loggedValue, so the entries are bare "u".
         auto h = std::make_shared<eng::TweenHandle>();
         *h = f.loggedValue(1).onUpdate(*f.owner, [&f, h](float) {
           f.events.push_back("u");
           if (f.events.size() == 3) h->stop();
         });
       },
       {"u", "u", "u"}},
      {"an on-start stops every tween of its node, itself included",
       [](Fixture& f) { f.loggedValue(1).onStart(*f.owner, [&f] { Tweener::stop(*f.target); }); },
       {}},
      {"an on-complete stops itself and the rest of its node",
       [](Fixture& f) {
         auto h = std::make_shared<eng::TweenHandle>();
         *h = Tweener::value(*f.target, 0, 1, 1 / 60.0f).onComplete(*f.owner, [&f, h] {
           f.events.push_back("first done");
           // The tween is already completing here, so stopping it again must do no harm.
           h->stop();
           Tweener::stop(*f.target);
         });
         f.loggedValue(1);  // later in the list: must not update in this frame
       },
       {"first done"}},
      {"an on-complete stops a tween it has just started",
       [](Fixture& f) {
         Tweener::value(*f.target, 0, 1, 1 / 60.0f).onComplete(*f.owner, [&f] {
           f.events.push_back("first done");
           // Stopped before it has joined the running tweens, so a stop has to reach the waiting
           // ones as well.
           f.loggedValue(1).stop();
         });
       },
       {"first done"}},
  };
  for (const Case& c : cases) {
    Fixture f;
    c.setUp(f);
    // Half a second longer than the logged tweens last, so one that had survived its stop would
    // have added "complete" to the log.
    f.frames(90);
    EXPECT_EQ(f.events, c.expected) << c.what;
    EXPECT_FALSE(Tweener::isTweening(*f.target)) << c.what;
  }
}

// Checks all three parts of the pose whichever one is shaken, so an effect must restore its own
// property and leave the others alone.
TEST(Tweener, ShakesAndPunchesEndExactlyWhereTheyStarted) {
  struct Case {
    const char* what;
    TweenProperty property;
    bool punch;
    Vec3 size;
  } cases[] = {
      {"shake local position", TweenProperty::LocalPosition, false, {0.3f, 0.2f, 0}},
      {"shake world position", TweenProperty::Position, false, {0.3f, 0.3f, 0.3f}},
      {"shake rotation about y", TweenProperty::Rotation, false, {0, 4, 0}},
      {"shake scale z", TweenProperty::Scale, false, {0, 0, 30}},
      {"punch scale", TweenProperty::Scale, true, {0.5f, 0.5f, 0.5f}},
      {"punch local position", TweenProperty::LocalPosition, true, {0, 1, 0}},
      {"punch rotation", TweenProperty::Rotation, true, {0, 0, 15}},
  };
  for (const Case& c : cases) {
    Fixture f;
    eng::Node* parent = f.node("parent");
    parent->setLocalPosition({1, 2, 3});
    eng::Node* n = f.node("shaken", parent);
    n->setLocalPosition({0.25f, -1.5f, 4});
    n->setLocalEulerAngles({10, 320, 30});
    n->setLocalScale(Vec3(200));
    // The starting pose is read back after being set, so the exact checks compare stored values
    // and are free of conversion error from angles.
    const Vec3 position = n->localPosition();
    const eng::Quat rotation = n->localRotation();
    const Vec3 scale = n->localScale();
    bool moved = false;
    auto h = c.punch ? Tweener::punch(*n, c.property, c.size, 0.5f)
                     : Tweener::shake(*n, c.property, c.size, 0.5f);
    h.onUpdate(*f.owner, [&](Vec3) {
      moved |= n->localPosition() != position || n->localRotation() != rotation ||
               n->localScale() != scale;
    });
    f.frames(30);
    EXPECT_TRUE(moved) << c.what;
    EXPECT_FALSE(Tweener::isTweening(*n)) << c.what;
    EXPECT_EQ(n->localPosition(), position) << c.what;
    EXPECT_EQ(n->localRotation(), rotation) << c.what;
    EXPECT_EQ(n->localScale(), scale) << c.what;
  }
}

// A restart catches the node off its resting pose. If each restart took that pose as its start,
// the leftover offsets would add up over 60 restarts and the node would end somewhere else.
TEST(Tweener, AShakeRestartedWhileRunningStillEndsWhereTheFirstStarted) {
  struct Case {
    const char* what;
    TweenProperty property;
    bool punch;  ///< the restarts are punches
    Vec3 size;
  } cases[] = {
      {"rotation about y", TweenProperty::Rotation, false, {0, 4, 0}},
      {"local position", TweenProperty::LocalPosition, false, {0.3f, 0.2f, 0}},
      {"scale, punched while shaking", TweenProperty::Scale, true, {0.5f, 0.5f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fixture f;
    eng::Node* n = f.target;
    n->setLocalPosition({0.25f, -1.5f, 4});
    n->setLocalEulerAngles({320, 0, 0});
    n->setLocalScale(Vec3(2400));
    const Vec3 position = n->localPosition();
    const eng::Quat rotation = n->localRotation();
    const Vec3 scale = n->localScale();
    Tweener::shake(*n, c.property, c.size, 0.5f);
    // Restarted every frame for a second, each restart from wherever the last one had got to.
    for (int i = 0; i < 60; ++i) {
      f.frames(1);
      if (c.punch) {
        Tweener::punch(*n, c.property, c.size, 0.5f);
      } else {
        Tweener::shake(*n, c.property, c.size, 0.5f);
      }
    }
    // The last restart still has its full 0.5 s to run: 30 frames, with one to spare.
    f.frames(31);
    ASSERT_FALSE(Tweener::isTweening(*n));
    EXPECT_EQ(n->localPosition(), position);
    EXPECT_EQ(n->localRotation(), rotation);
    EXPECT_EQ(n->localScale(), scale);
    // Once it is over, a new shake starts from the pose it is in.
    n->setLocalEulerAngles({320, 90, 0});
    // The remembered resting pose must be dropped when the shake ends; otherwise the rotation case
    // would snap back to the y angle of 0 it had before.
    const eng::Quat turned = n->localRotation();
    Tweener::shake(*n, TweenProperty::Rotation, {0, 4, 0}, 0.5f);
    f.frames(31);
    EXPECT_EQ(n->localRotation(), turned);
  }
}

// The allowed offset shrinks evenly from the full strength of 2 to nothing: 1 at frame 30 and just
// the rounding slack at frame 60.
TEST(Tweener, ShakeOffsetsStayWithinTheFadingStrength) {
  Fixture f;
  f.target->setLocalPosition({5, 0, 0});
  float worst = 0;
  int frame = 0;
  Tweener::shake(*f.target, TweenProperty::LocalPosition, Vec3(2, 0, 0), 1)
      .onUpdate(*f.owner, [&](Vec3 p) {
        ++frame;
        const float allowed = 2 * (1 - frame / 60.0f) + 1e-4f;
        // Records how far an offset exceeds its allowance. Offsets within the limit give a
        // negative number, so the maximum stays at 0.
        worst = std::max(worst, std::abs(p.x - 5) - allowed);
        EXPECT_EQ(p.y, 0);
      });
  f.frames(60);
  EXPECT_LE(worst, 0);
}

TEST(Tweener, TimeScaleZeroFreezesGameTimeTweensOnly) {
  Fixture f;
  eng::Node* toast = f.node("toast");
  Tweener::moveLocal(*f.target, Axis::X, 1, 0.5f).ease(Ease::Linear);
  Tweener::moveLocal(*toast, Axis::X, 1, 0.5f).ease(Ease::Linear).realTime();
  eng::Time::setTimeScale(0);
  f.frames(15);
  EXPECT_EQ(f.target->localPosition().x, 0);
  EXPECT_NEAR(toast->localPosition().x, 0.5f, 1e-4f);
  eng::Time::setTimeScale(2);
  // At double speed 15 frames make up the whole 0.5 s for the frozen tween, while the real-time
  // one uses them for its second half at normal speed.
  f.frames(15);
  EXPECT_EQ(f.target->localPosition().x, 1) << "twice as fast once the game runs again";
  EXPECT_EQ(toast->localPosition().x, 1);
}

TEST(Tweener, StopsByHandleAndByNodeIncludingWaitingTweens) {
  Fixture f;
  int calls = 0;
  auto move = Tweener::moveLocal(*f.target, Vec3(1), 0.5f).onComplete(*f.owner, [&] { ++calls; });
  auto scale = Tweener::scale(*f.target, Vec3(2), 0.5f);
  EXPECT_TRUE(move.running());
  // Stopped before its first frame, so the node is left where it was instead of being moved to the
  // target. A handle ends just its own tween, and the scale on the same node goes on.
  move.stop();
  EXPECT_FALSE(move.running());
  EXPECT_TRUE(scale.running());
  f.frames(30);
  EXPECT_EQ(f.target->localPosition(), Vec3(0));
  EXPECT_EQ(f.target->localScale(), Vec3(2));
  EXPECT_EQ(calls, 0);

  // Neither this call nor the delayed rotation has begun, yet both count as tweening and both must
  // be reached by the stop on their node.
  Tweener::delayedCall(*f.target, 0.5f, [&] { ++calls; });
  Tweener::rotate(*f.target, Vec3(0, 90, 0)).delay(1);
  EXPECT_TRUE(Tweener::isTweening(*f.target));
  Tweener::stop(*f.target);
  EXPECT_FALSE(Tweener::isTweening(*f.target));
  // Long enough for the rotation's 1 s delay plus its default 1 s, so a surviving tween would have
  // turned the node.
  f.frames(120);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(f.target->localRotation(), eng::Quat(1, 0, 0, 0));
}

TEST(Tweener, DelayedCallRunsOnceAfterItsDelay) {
  Fixture f;
  int calls = 0;
  // 0.6 s is 36 frames: still silent at 35, called at 36, and not repeated later.
  Tweener::delayedCall(*f.target, 0.6f, [&] { ++calls; });
  f.frames(35);
  EXPECT_EQ(calls, 0);
  f.frames(1);
  EXPECT_EQ(calls, 1);
  f.frames(60);
  EXPECT_EQ(calls, 1);
}

TEST(Tweener, EachEngineHasItsOwnTweens) {
  Fixture outer;
  Tweener::moveLocal(*outer.target, Vec3(1), 0.5f);
  // Declared outside the block so that it outlives the engine it refers to.
  eng::TweenHandle innerTween;
  {
    Fixture inner;  // the most recent engine is the current one
    EXPECT_FALSE(Tweener::isTweening(*outer.target));
    // Loops without end, so it is still active when the block closes, and the handle stops
    // reporting it because its engine is gone. After 30 frames the first lap stands exactly on its
    // end.
    innerTween = Tweener::moveLocal(*inner.target, Vec3(2), 0.5f).loop(Loop::Restart);
    inner.frames(30);
    EXPECT_EQ(inner.target->localPosition(), Vec3(2));
  }
  EXPECT_FALSE(innerTween.running()) << "a handle from a finished engine finds nothing";
  EXPECT_TRUE(Tweener::isTweening(*outer.target));
  // The outer tween needs its full 30 frames, because the frames run on the inner engine did not
  // advance it.
  outer.frames(30);
  EXPECT_EQ(outer.target->localPosition(), Vec3(1));
}
