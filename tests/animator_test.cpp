/*
 * Checks keyframe animation from a single track up to the state machine that plays clips on a
 * node. Most tests take the same small animator from a helper, start a state by name or by
 * trigger, run frames at 60 a second, and read back the node's local transform and the current
 * state. Triggers act only when a frame runs, whereas a direct play changes the state at once. The
 * last two tests go through the declared fields instead, copying an animator's data and feeding it
 * malformed values.
 */
#include "engine/media/animator.h"

#include <gtest/gtest.h>

#include "tests/log_capture.h"
#include "tests/probe.h"

namespace {

using eng::Vec3;

// Compares axis by axis without wrapping angles, so an expected angle must be written the way the
// node returns it: 359.9999 would not match 0.
void expectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

// A chain that falls and a stand that shakes: the two kinds of animator the closets carry.
eng::Animator* makeAnimator(EngineFixture& f) {
  // The node is filled in before the scene adopts it, so the animator already has its states by
  // then. Adopting moves the ownership, not the node, so the returned pointer stays valid as long
  // as the scene keeps it.
  auto tree = std::make_unique<eng::Node>("stand");
  auto* a = tree->addComponent<eng::Animator>();
  // A clip lists its name, whether it loops, then its tracks, position before rotation. An empty
  // track has no keys to play.
  a->clips = {
      {"fall", false, {{0, {0, 0, 0}}, {1, {0, -2, 0}}}, {{0, {0, 0, 0}}, {1, {0, 0, 90}}}, {}},
      {"shake", false, {}, {{0, {0, 0, 0}}, {0.25f, {0, 10, 0}}, {0.5f, {0, 0, 0}}}, {}},
      {"spin", true, {}, {{0, {0, 0, 0}}, {1, {0, 180, 0}}}, {}},
  };
  // A state is a name, its clip and the state that follows when the clip ends. "Idle" plays
  // nothing, and "anim" has no follower, so it holds its last key.
  a->states = {
      {"Idle", "", ""}, {"anim", "fall", ""}, {"Shake", "shake", "Idle"}, {"Spin", "spin", ""}};
  // From, trigger, to; an empty "from" matches any state.
  a->transitions = {{"Idle", "Shake", "Shake"}, {"", "Stop", "Idle"}};
  f.engine.scene().adopt(std::move(tree));
  return a;
}

}  // namespace

// At time 2, for instance, the value is midway between the keys at 1.5 and 2.5, so z is (-2 + 8) /
// 2 = 3. Times before the first key or after the last give that key's value, and a lone key gives
// its value at any time.
TEST(AnimationClip, TracksInterpolateLinearlyAndHoldAtTheEnds) {
  const std::vector<eng::TransformKey> track = {
      {0.5f, {0, 0, 0}}, {1.5f, {2, 4, -2}}, {2.5f, {2, 4, 8}}};
  struct Case {
    float time;
    Vec3 value;
  } cases[] = {
      {0, {0, 0, 0}}, {0.5f, {0, 0, 0}}, {1, {1, 2, -1}}, {1.5f, {2, 4, -2}},
      {2, {2, 4, 3}}, {2.5f, {2, 4, 8}}, {9, {2, 4, 8}},
  };
  for (const Case& c : cases) expectNear(eng::sampleTrack(track, c.time), c.value, "track");
  expectNear(eng::sampleTrack({{1, {5, 5, 5}}}, 0.2f), {5, 5, 5}, "one key");
}

// The clip lasts 1 s: 30 frames reach its middle, and 60 more run half a second past its end.
TEST(Animator, PlayShowsTheStatesClipOnTheLocalTransform) {
  EngineFixture f;
  auto* a = makeAnimator(f);
  EXPECT_EQ(a->currentState(), "Idle");
  a->play("anim");
  EXPECT_EQ(a->currentState(), "anim");
  f.frames(30);
  expectNear(a->node().localPosition(), {0, -1, 0}, "half way down");
  expectNear(a->node().localEulerAngles(), {0, 0, 45}, "half way round");
  f.frames(60);
  expectNear(a->node().localPosition(), {0, -2, 0}, "holds the last key");
  EXPECT_EQ(a->currentState(), "anim") << "no next state: it stays";
}

// The shake lasts 0.5 s with its peak at 0.25 s, so after the frame that takes the trigger, 15
// frames reach the peak and 15 more the end.
TEST(Animator, TriggersTakeTransitionsAndAreUsedUp) {
  EngineFixture f;
  auto* a = makeAnimator(f);
  a->setTrigger("Shake");
  f.frames(1);
  EXPECT_EQ(a->currentState(), "Shake");
  EXPECT_FALSE(a->isTriggerSet("Shake"));
  f.frames(15);
  expectNear(a->node().localEulerAngles(), {0, 10, 0}, "peak of the shake");
  f.frames(15);
  EXPECT_EQ(a->currentState(), "Idle") << "a finished clip moves on to its next state";

  // A trigger no transition can use stays set instead of being dropped. One transition is taken
  // per frame: the first frame uses up "Stop", and "Shake" has to wait for the next.
  a->play("anim");
  a->setTrigger("Shake");  // no transition from "anim" takes it
  f.frames(5);
  EXPECT_EQ(a->currentState(), "anim");
  EXPECT_TRUE(a->isTriggerSet("Shake"));
  a->setTrigger("Stop");  // from any state
  f.frames(1);
  EXPECT_EQ(a->currentState(), "Idle");
  f.frames(1);
  EXPECT_EQ(a->currentState(), "Shake") << "the waiting trigger fires once back in Idle";

  // Cleared before a frame runs, the trigger has no effect, although "Idle" would have taken it.
  a->play("Idle");
  a->setTrigger("Shake");
  a->resetTrigger("Shake");
  f.frames(1);
  EXPECT_EQ(a->currentState(), "Idle");
}

// After 1.5 s of a 1 s clip, playback is 0.5 s into its second pass: half of 180 degrees.
TEST(Animator, LoopingClipWraps) {
  EngineFixture f;
  auto* a = makeAnimator(f);
  a->play("Spin");
  f.frames(90);
  expectNear(a->node().localEulerAngles(), {0, 90, 0}, "half way through the second turn");
}

// The current state survives a wrong name, and the single warning gives both the node and the
// state asked for.
TEST(Animator, UnknownStateIsReportedAndIgnored) {
  EngineFixture f;
  auto* a = makeAnimator(f);
  LogCapture log;
  a->play("Jump");
  EXPECT_EQ(a->currentState(), "Idle");
  ASSERT_EQ(log.of(eng::LogLevel::Warn).size(), 1u);
  EXPECT_EQ(log.of(eng::LogLevel::Warn)[0], "Animator on 'stand' has no state \"Jump\"");
}

// Each field is read from one animator and set on an empty one. The checks afterwards pick values
// from different depths, down to a single key inside a track, to show that nested records survive
// the trip.
TEST(Animator, StatesAndClipsAreDeclaredFields) {
  EngineFixture f;
  auto* a = makeAnimator(f);
  auto* b = f.node("copy")->addComponent<eng::Animator>();
  const eng::TypeInfo& type = eng::Animator::Type();
  for (const char* name : {"clips", "states", "transitions"}) {
    std::string why;
    const eng::FieldInfo* field = type.field(name);
    ASSERT_TRUE(field) << name;
    EXPECT_TRUE(field->set(*b, field->get(*a), &why)) << name << ": " << why;
  }
  ASSERT_EQ(b->clips.size(), 3u);
  EXPECT_EQ(b->clips[2].name, "spin");
  EXPECT_TRUE(b->clips[2].loop);
  EXPECT_EQ(b->clips[0].rotation[1].value, Vec3(0, 0, 90));
  EXPECT_EQ(b->states[2].next, "Idle");
  EXPECT_EQ(b->transitions[1].trigger, "Stop");
}

TEST(Animator, MalformedRecordsNameTheMember) {
  using eng::FieldList;
  using eng::FieldValue;
  // Takes the time as a field value rather than a number, so that a case can put text there.
  auto key = [](FieldValue time) { return FieldValue(FieldList{time, FieldList{0.0, 1.0, 2.0}}); };
  struct Case {
    const char* what;
    FieldValue value;
    const char* why;
  } cases[] = {
      {"not a list", FieldValue(3.0), "expected a list"},
      {"too few members", FieldValue(FieldList{FieldList{std::string("fall"), false}}),
       "expected a list of 5 values"},
      {"a key's time is text",
       FieldValue(
           FieldList{FieldList{std::string("fall"), false, FieldList{key(std::string("soon"))},
                               FieldList{}, FieldList{}}}),
       "position: time: expected a number"},
  };
  // The message leads to the fault by member name, outermost first: "position", then "time". The
  // clip "keep" is there beforehand to show that a value is decoded completely before it replaces
  // the old one.
  for (const Case& c : cases) {
    EngineFixture f;
    auto* a = f.node("a")->addComponent<eng::Animator>();
    a->clips = {{"keep", false, {}, {}, {}}};
    std::string why;
    EXPECT_FALSE(eng::Animator::Type().field("clips")->set(*a, c.value, &why)) << c.what;
    EXPECT_EQ(why, c.why) << c.what;
    ASSERT_EQ(a->clips.size(), 1u) << c.what << ": a failed decode leaves the field as it was";
  }
}
