/*
 * Steps the engine a frame at a time and checks what an audio source sends to a headless backend,
 * which records what was played and counts the voices still sounding. The tests build a fixture,
 * start clips of silence on a source, then measure how many frames it sounds or read the backend's
 * records. Time is counted in frames at 60 a second, so a 1 s clip is 60 frames whatever the time
 * scale.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include "engine/time.h"
#include "platform/headless/null_audio_backend.h"
#include "tests/probe.h"

namespace {

struct Fixture : EngineFixture {
  headless::NullAudioBackend audio;
  Fixture() { engine.setPlatform({.audio = &audio}); }
  // The backend goes before the engine's scene, whose sources still stop their voices.
  ~Fixture() { engine.setPlatform({}); }

  eng::AudioSource* source(const char* name = "speaker") {
    auto* s = node(name)->addComponent<eng::AudioSource>();
    s->clip = eng::AudioClip::silence(1.0, 8000, "click");
    return s;
  }
  /// Frames stepped until the source stops playing, at most `limit` (-1: still playing).
  int framesPlaying(const eng::AudioSource& s, int limit = 1000) {
    // The check comes before the step, so a source that is already silent gives 0. Nothing is
    // checked after the last step: a source that falls silent exactly on frame `limit` still gives
    // -1.
    for (int i = 0; i < limit; ++i) {
      if (!s.isPlaying()) return i;
      frames(1);
    }
    return -1;
  }
};

}  // namespace

TEST(AudioSource, PlaysForTheClipsLengthInRealTime) {
  struct Case {
    const char* what;
    double clipSeconds;
    float timeScale;
    float delay;
    bool loop;
    int frames;  // -1: still playing after the limit
  } cases[] = {
      {"1 s clip", 1.0, 1, 0, false, 60},
      {"0.25 s clip", 0.25, 1, 0, false, 15},
      {"time scale 0 does not hold sound back", 1.0, 0, 0, false, 60},
      {"time scale 2 does not hurry it", 1.0, 2, 0, false, 60},
      {"a delay counts before the clip", 1.0, 1, 0.5f, false, 90},
      {"a delay is real time too", 1.0, 0, 0.5f, false, 90},
      {"looping never ends", 0.1, 1, 0, true, -1},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.frames(3);  // not at the very start of the clock
    eng::Time::setTimeScale(c.timeScale);
    auto* s = f.source();
    s->clip = eng::AudioClip::silence(c.clipSeconds);
    s->loop = c.loop;
    s->playDelayed(c.delay);
    // The 0.1 s looping clip lasts 6 frames, so 600 frames would have ended it many times over if
    // it did not repeat.
    EXPECT_EQ(f.framesPlaying(*s, 600), c.frames) << c.what;
  }
}

TEST(AudioSource, PlayCutsOffItsOwnClipButNotOneShots) {
  Fixture f;
  auto* s = f.source();
  // The voice lasts 120 frames. The click starts at frame 30 and ends at 90, so the checks at 30,
  // 90 and 120 find two voices, one and none.
  s->playOneShot(eng::AudioClip::silence(2.0, 8000, "voice"), 0.5f);
  f.frames(30);
  s->play();
  s->play();
  EXPECT_EQ(f.audio.playingCount(), 2);  // the one-shot and the second play
  f.frames(60);
  EXPECT_TRUE(s->isPlaying()) << "the one-shot still sounds";
  EXPECT_EQ(f.audio.playingCount(), 1);
  f.frames(30);
  EXPECT_FALSE(s->isPlaying());

  // The record keeps plays that were cut off too: one voice and two clicks, though at most two
  // sounded together.
  ASSERT_EQ(f.audio.played().size(), 3u);
  EXPECT_EQ(f.audio.played()[0].clip, "voice");
  EXPECT_FLOAT_EQ(f.audio.played()[0].volume, 0.5f);
  EXPECT_EQ(f.audio.played()[1].clip, "click");
  EXPECT_EQ(f.audio.played()[1].source, "speaker");
  EXPECT_EQ(f.audio.played()[1].frame, 30);
}

TEST(AudioSource, StopEndsEverythingItPlays) {
  Fixture f;
  auto* s = f.source();
  s->loop = true;
  s->play();
  s->playOneShot(s->clip);
  s->stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_EQ(f.audio.playingCount(), 0);
}

TEST(AudioSource, DestroyedOrDisabledSourceStopsItsVoices) {
  struct Case {
    const char* what;
    void (*end)(Fixture&, eng::AudioSource&);
  } cases[] = {
      {"node destroyed", [](Fixture& f, eng::AudioSource& s) { f.engine.destroy(&s.node()); }},
      {"component destroyed", [](Fixture& f, eng::AudioSource& s) { f.engine.destroy(&s); }},
      {"disabled", [](Fixture&, eng::AudioSource& s) { s.setEnabled(false); }},
      {"node deactivated", [](Fixture&, eng::AudioSource& s) { s.node().setActive(false); }},
  };
  for (const Case& c : cases) {
    Fixture f;
    auto* s = f.source();
    s->loop = true;
    s->play();
    s->playOneShot(s->clip);
    c.end(f, *s);
    // One frame lets a destroyed node or component go, and is far too short for the 1 s clip to
    // run out by itself.
    f.frames(1);
    EXPECT_EQ(f.audio.playingCount(), 0) << c.what;
  }
}

TEST(AudioSource, InactiveSourcePlaysNothing) {
  Fixture f;
  auto* s = f.source();
  s->node().setActive(false);
  s->play();
  s->playOneShot(s->clip);
  EXPECT_FALSE(s->isPlaying());
  EXPECT_TRUE(f.audio.played().empty());
}

TEST(AudioSource, PlayOnAwakeStartsWhenTheNodeJoinsTheScene) {
  for (bool playOnAwake : {true, false}) {
    Fixture f;
    auto tree = std::make_unique<eng::Node>("music");
    auto* s = tree->addComponent<eng::AudioSource>();
    s->clip = eng::AudioClip::silence(1.0);
    s->playOnAwake = playOnAwake;
    // The fields are set while the tree is still outside the scene, so joining is what starts the
    // sound; no frame is stepped before the check.
    f.engine.scene().adopt(std::move(tree));
    EXPECT_EQ(s->isPlaying(), playOnAwake);
  }
}

TEST(AudioSource, VolumeReachesWhatIsSounding) {
  Fixture f;
  auto* s = f.source();
  s->volume = 0.8f;
  s->play();
  s->playOneShot(s->clip, 0.5f);
  // The one-shot keeps its own factor of 0.5: it starts at 0.8 * 0.5 = 0.4 and drops to 0.2 * 0.5
  // = 0.1. The records hold the starting volumes, volumeOf the current ones.
  s->setVolume(0.2f);
  const auto& played = f.audio.played();
  ASSERT_EQ(played.size(), 2u);
  EXPECT_FLOAT_EQ(played[0].volume, 0.8f);
  EXPECT_FLOAT_EQ(played[1].volume, 0.4f);
  EXPECT_FLOAT_EQ(f.audio.volumeOf(1), 0.2f);
  EXPECT_FLOAT_EQ(f.audio.volumeOf(2), 0.1f);
}

TEST(AudioSource, WithoutABackendNothingPlaysAndNothingBreaks) {
  EngineFixture f;
  auto* s = f.node("speaker")->addComponent<eng::AudioSource>();
  s->clip = eng::AudioClip::silence(1.0);
  s->play();
  s->playOneShot(s->clip);
  EXPECT_FALSE(s->isPlaying());
  s->stop();
}
