/*
 * Runs particle systems frame by frame in a test engine and checks when they play, how many
 * particles are out and where those are. Times turn into frame counts at 60 frames per second of
 * unscaled time. Each play or new cycle adds a burst of count particles to those still living.
 */
#include "engine/media/particle_system.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/time.h"
#include "tests/probe.h"

namespace {

eng::ParticleSystem* makeSystem(EngineFixture& f, float duration, float lifetime, bool looping) {
  auto tree = std::make_unique<eng::Node>("smoke");
  auto* ps = tree->addComponent<eng::ParticleSystem>();
  // Has to be set before adopt below, which starts a system that plays on awake.
  ps->playOnAwake = false;
  ps->duration = duration;
  ps->lifetime = lifetime;
  ps->looping = looping;
  ps->count = 8;
  f.engine.scene().adopt(std::move(tree));
  return ps;
}

}  // namespace

TEST(ParticleSystem, PlaysForItsDurationAndItsParticlesLiveTheirLifetime) {
  // A system counts as alive while it plays or has particles out, so the later end decides: a 1 s
  // cycle with 0.5 s particles ends at frame 60, a 0.5 s cycle with 2 s particles at frame 120.
  struct Case {
    const char* what;
    float duration, lifetime, timeScale;
    int playingFrames, aliveFrames;  // -1: beyond the 300 frames looked at
  } cases[] = {
      {"1 s cycle, 0.5 s particles", 1, 0.5f, 1, 60, 60},
      {"0.5 s cycle, 2 s particles", 0.5f, 2, 1, 30, 120},
      {"game time: half speed takes twice as long", 1, 0.5f, 0.5f, 120, 120},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    eng::Time::setTimeScale(c.timeScale);
    auto* ps = makeSystem(f, c.duration, c.lifetime, false);
    ps->play();
    EXPECT_EQ(ps->particleCount(), 8) << c.what;
    int playing = -1, alive = -1;
    for (int i = 0; i < 300 && (playing < 0 || alive < 0); ++i) {
      // Looking before the frame runs makes i the number of frames already played.
      if (playing < 0 && !ps->isPlaying()) playing = i;
      if (alive < 0 && !ps->isAlive()) alive = i;
      f.frames(1);
    }
    EXPECT_EQ(playing, c.playingFrames) << c.what;
    EXPECT_EQ(alive, c.aliveFrames) << c.what;
  }
}

TEST(ParticleSystem, ParticlesFlyOutAtTheirSpeed) {
  EngineFixture f;
  auto* ps = makeSystem(f, 1, 1, false);
  ps->speed = 3;
  ps->node().setPosition({1, 2, 3});
  ps->play();
  f.frames(30);
  for (const eng::Particle& p : ps->particles()) {
    // 30 frames are 0.5 s, and 0.5 s at speed 3 is 1.5 units from the node.
    EXPECT_NEAR(glm::length(p.position - eng::Vec3(1, 2, 3)), 1.5f, 1e-3f);
    EXPECT_NEAR(p.age, 0.5f, 1e-4f);
  }
}

TEST(ParticleSystem, LoopingBurstsEveryCycleUntilStopped) {
  EngineFixture f;
  auto* ps = makeSystem(f, 0.5f, 0.75f, true);
  ps->play();
  // The second burst starts at frame 30, while the first lives until frame 45, so 8 + 8 particles
  // are out.
  f.frames(31);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 16) << "the first burst is still out with the second";
  ps->stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isAlive());
  // One second outlasts the 0.75 s lifetime of the second burst too.
  f.frames(60);
  EXPECT_EQ(ps->particleCount(), 0) << "no new burst after stop";
  ps->play();
  ps->clear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());
}

TEST(ParticleSystem, PlayOnAwakeAndReplay) {
  EngineFixture f;
  auto tree = std::make_unique<eng::Node>("ice");
  auto* ps = tree->addComponent<eng::ParticleSystem>();
  ps->count = 4;
  f.engine.scene().adopt(std::move(tree));
  EXPECT_TRUE(ps->isPlaying());
  f.frames(10);
  ps->play();  // a second tap splinters again
  EXPECT_EQ(ps->particleCount(), 8);
}
