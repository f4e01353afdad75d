// Heap allocations the game's own code makes in a frame that changes nothing new: none. They are
// counted by replacing the global operator new of this test program (the GL driver allocates
// with malloc, which is not counted). An event may allocate (a tween begins, a sequence starts);
// steady frames, drawn or not, may not.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/frame_fingerprint.h"
#include "platform/headless/headless_clock.h"
#include "platform/headless/headless_platform.h"
#include "platform/sdl/gl_renderer.h"
#include "session/game_session.h"
#include "session/level_replay.h"
#include "session/replay_runner.h"
#include "session/replay_script.h"
#include "tests/gl_window.h"
#include "tests/temp_folder.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Every other form of new and delete of the library ends up in these two.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

/// The largest closet, in the game scene, once it has settled: the home icons slide in one after
/// another over the first second and a half, each tween starting (and allocating) as it begins.
class AllocationsPerFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    session_ = headless::boot({data_.path(), {}, 63}, {}, &error);
    ASSERT_TRUE(session_) << error;
    headless::stepFrames(engine(), 120);
  }
  eng::Engine& engine() { return session_->engine(); }
  /// Allocations made by `frame`, run `times` times.
  template <class Frame>
  long allocationsOf(int times, Frame&& frame) {
    const long before = g_allocations.load();
    for (int i = 0; i < times; ++i) frame();
    return g_allocations.load() - before;
  }

  TempFolder data_;
  headless::HeadlessGame session_;
};

}  // namespace

TEST_F(AllocationsPerFrame, TheClosedClosetWaitingForATapAllocatesNothing) {
  // Two seconds: the ad timer counts twice, the UI is laid out every frame.
  EXPECT_EQ(allocationsOf(120, [&] { headless::stepFrames(engine(), 1); }), 0);
  EXPECT_EQ(allocationsOf(10, [&] { eng::frameFingerprint(engine()); }), 0)
      << "the window's check whether anything changed";
}

TEST_F(AllocationsPerFrame, DrawingTheOpenClosetAgainAllocatesNothing) {
  std::string error;
  registerLevelTargets();
  const auto script = replay::parse("tap @closet\nwait 2\n", "open", &error);
  ASSERT_TRUE(script && replay::Runner(*session_).run(*script, "open", &error)) << error;
  PrivateXvfb xvfb;
  GlWindow window;
  ASSERT_TRUE(xvfb.start("1080x1920x24", &error) && window.open(1080, 1920, &error)) << error;
  sdl::GlRenderer renderer;
  {
    const LeaksIgnored compilerCaches;
    ASSERT_TRUE(renderer.init(&error)) << error;
  }
  engine().setScreenSize({1080, 1920});
  const auto draw = [&] { renderer.render(engine(), {1080, 1920}); };
  // The first frames upload the meshes and textures, and the driver compiles its shaders (with
  // LLVM, which allocates with new).
  allocationsOf(5, draw);
  EXPECT_EQ(allocationsOf(10, draw), 0);
}
