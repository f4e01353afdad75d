/*
 * Checks how coroutines started on a component wait, nest, stop and get dropped, and how delayed
 * calls made by name keep time. Each test builds a fixture, starts work on its probe, steps frames
 * by hand and then reads the probe's counter or a local of its own. The expected counts rest on 60
 * stepped frames to a second, so 0.5 s is 30 frames. Code before a sequence's first wait has run
 * when `startSequence` returns; the rest needs frames.
 */
#include "engine/sequence.h"

#include <gtest/gtest.h>

#include "engine/scheduler.h"
#include "tests/probe.h"

namespace {

// The wait is taken by value so that it lives in the coroutine's own frame; `p` is only a
// reference and must outlive the sequence.
eng::Sequence waitThenBump(Probe& p, eng::detail::WaitAwaiter wait) {
  co_await std::move(wait);
  ++p.counter;
}

struct Fixture : EngineFixture {
  Probe* probe = node("owner")->addComponent<Probe>();
  /// Frames until the probe's counter moves, at most `limit`.
  int framesUntilBump(int limit = 1000) {
    // Counting starts at 1, so a bump in the very next frame gives 1.
    for (int i = 1; i <= limit; ++i) {
      const int before = probe->counter;
      frames(1);
      if (probe->counter != before) return i;
    }
    return -1;
  }
};

}  // namespace

TEST(Sequence, WaitsInGameAndRealTime) {
  struct Case {
    const char* what;
    // A function, not a ready awaiter, so each wait is made after its case's fixture and time
    // scale are set.
    eng::detail::WaitAwaiter (*wait)();
    float timeScale;
    int frames;  // -1: never within the limit
  } cases[] = {
      {"1 s of game time", [] { return eng::waitSeconds(1); }, 1, 60},
      {"0.5 s of game time at half speed", [] { return eng::waitSeconds(0.5); }, 0.5f, 60},
      {"game time stands still at scale 0", [] { return eng::waitSeconds(0.1); }, 0, -1},
      {"real time goes on at scale 0", [] { return eng::waitRealSeconds(1); }, 0, 60},
      {"one frame", [] { return eng::nextFrame(); }, 1, 1},
      {"zero seconds is the next frame", [] { return eng::waitSeconds(0); }, 1, 1},
  };
  for (const Case& c : cases) {
    Fixture f;
    eng::Time::setTimeScale(c.timeScale);
    f.probe->startSequence(waitThenBump(*f.probe, c.wait()));
    EXPECT_EQ(f.framesUntilBump(200), c.frames) << c.what;
  }
}

TEST(Sequence, EndOfFrameResumesInTheSameFrameAfterUpdates) {
  Fixture f;
  f.probe->onUpdate = [&](Probe& p) {
    if (eng::Time::frameCount() != 1) return;
    // The probe is a parameter because captures would sit in the lambda object, a temporary that
    // is gone when the coroutine resumes.
    p.startSequence([](Probe& self) -> eng::Sequence {
      co_await eng::endOfFrame();
      self.counter += 10;
    }(p));
  };
  f.frames(1);
  EXPECT_EQ(f.probe->counter, 10);
}

TEST(Sequence, StartingRunsAtOnceUpToTheFirstWait) {
  Fixture f;
  f.probe->startSequence([](Probe& p) -> eng::Sequence {
    ++p.counter;
    co_await eng::waitSeconds(1);
    ++p.counter;
  }(*f.probe));
  EXPECT_EQ(f.probe->counter, 1);
}

TEST(Sequence, StoppedByHandleAndByName) {
  Fixture f;
  auto h = f.probe->startSequence(waitThenBump(*f.probe, eng::waitSeconds(0.1)));
  f.probe->startSequence(waitThenBump(*f.probe, eng::waitSeconds(0.1)), "named");
  f.probe->startSequence(waitThenBump(*f.probe, eng::waitSeconds(0.1)), "named");
  f.probe->startSequence(waitThenBump(*f.probe, eng::waitSeconds(0.1)), "other");
  f.probe->stopSequence(h);
  f.probe->stopSequence("named");
  // 0.1 s is 6 frames, so without the two stops all four would have finished by now.
  f.frames(20);
  EXPECT_EQ(f.probe->counter, 1) << "only \"other\" ran to its end";
  EXPECT_FALSE(f.engine.scheduler().isRunning(h));
}

TEST(Sequence, DroppedWhenTheOwnerIsDestroyedOrDeactivatedMidWait) {
  for (bool destroy : {true, false}) {
    Fixture f;
    // A local rather than the probe's counter, so it can be read after the probe is destroyed.
    int after = 0;
    f.probe->startSequence([](int& out) -> eng::Sequence {
      co_await eng::waitSeconds(0.5);
      ++out;
    }(after));
    f.frames(10);
    if (destroy) {
      f.engine.destroy(&f.probe->node());
    } else {
      f.probe->node().setActive(false);
    }
    f.frames(60);
    EXPECT_EQ(after, 0) << (destroy ? "destroyed" : "deactivated");
    EXPECT_EQ(f.engine.scheduler().runningCount(), 0);
  }
}

TEST(Sequence, AwaitingAnotherRunsItAsAChild) {
  Fixture f;
  std::vector<std::string> steps;
  auto child = [](std::vector<std::string>& s) -> eng::Sequence {
    s.push_back("child start");
    co_await eng::waitSeconds(0.5);
    s.push_back("child end");
  };
  f.probe->startSequence([](std::vector<std::string>& s, decltype(child) c) -> eng::Sequence {
    s.push_back("parent start");
    co_await c(s);
    s.push_back("parent end");
  }(steps, child));
  EXPECT_EQ(steps, (std::vector<std::string>{"parent start", "child start"}));
  // One frame short of 0.5 s; the next ends the child and resumes the parent in the same frame.
  f.frames(29);
  EXPECT_EQ(steps.size(), 2u);
  f.frames(1);
  EXPECT_EQ(steps,
            (std::vector<std::string>{"parent start", "child start", "child end", "parent end"}));
}

TEST(Sequence, StartedFromInsideARunningSequenceIsStagedNotLost) {
  Fixture f;
  f.probe->startSequence([](Probe& p) -> eng::Sequence {
    co_await eng::nextFrame();
    p.startSequence(waitThenBump(p, eng::waitSeconds(0.25)));
    // Adding 100 here and 1 in the inner sequence shows in one number which of them has run.
    p.counter += 100;
  }(*f.probe));
  f.frames(1);
  EXPECT_EQ(f.probe->counter, 100);
  f.frames(15);
  EXPECT_EQ(f.probe->counter, 101);
}

TEST(DelayedCall, RunsByNameOnceRepeatedAndCancelled) {
  Fixture f;
  f.probe->invoke("Bump", 0.5f);
  f.frames(29);
  EXPECT_EQ(f.probe->counter, 0);
  f.frames(1);
  EXPECT_EQ(f.probe->counter, 1);
  f.frames(60);
  EXPECT_EQ(f.probe->counter, 1);

  f.probe->counter = 0;
  f.probe->invokeRepeating("Bump", 0.05f, 0.25f);
  EXPECT_TRUE(f.probe->isInvoking("Bump"));
  // That is 48 frames, with calls at 3, 18, 33 and 48.
  f.frames(3 + 15 * 3);  // first at 0.05 s, then 0.3, 0.55, 0.8
  EXPECT_EQ(f.probe->counter, 4);
  f.probe->cancelInvoke("Bump");
  EXPECT_FALSE(f.probe->isInvoking("Bump"));
  f.frames(60);
  EXPECT_EQ(f.probe->counter, 4);
}

TEST(DelayedCall, NeverRunsOnADestroyedOwner) {
  Fixture f;
  f.probe->invoke("Bump", 0.1f);
  // Taken while the probe exists, since the raw pointer cannot be tested after the destroy.
  eng::Handle<Probe> h(f.probe);
  f.engine.destroy(&f.probe->node());
  f.frames(30);
  EXPECT_FALSE(h);
}
