// The SDL_mixer sound backend on SDL's disk audio driver (a real mixer and audio thread, the
// output going to a file): voices end when heard through, delays are waited out, busy
// channels make more, and every start is also recorded.

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <thread>

#include "engine/audio/audio_clip.h"
#include "engine/audio/ogg_file.h"
#include "platform/headless/null_audio_backend.h"
#include "platform/sdl/mixer_audio_backend.h"
#include "tests/probe.h"
#include "tests/temp_folder.h"

namespace {

class MixerAudio : public ::testing::Test, public EngineFixture {
 protected:
  void SetUp() override {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", (folder_.path() / "out.raw").c_str(), 1);
    std::string why;
    mixer_ = sdl::MixerAudioBackend::open(&recorder_, &why);
    ASSERT_TRUE(mixer_) << why;
  }
  void TearDown() override { mixer_.reset(); }

  /// Lets the audio thread play for `seconds` of wall time while the engine steps along.
  void play(double seconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      frames(1);
      mixer_->update();
      std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
  }

  static eng::VoiceRequest request(double seconds, bool loop = false, double delay = 0) {
    // 8 kHz mono: the backend has to convert it to the device's format.
    eng::VoiceRequest r{eng::AudioClip::silence(seconds, 8000, "test/clip"), 1.0f, loop, delay,
                        "probe"};
    return r;
  }

  TempFolder folder_;
  headless::NullAudioBackend recorder_;
  std::unique_ptr<sdl::MixerAudioBackend> mixer_;
};

}  // namespace

TEST_F(MixerAudio, VoicePlaysUntilHeardThroughLoopsUntilStopped) {
  const eng::VoiceId once = mixer_->start(request(0.1));
  const eng::VoiceId looping = mixer_->start(request(0.1, true));
  ASSERT_NE(once, 0u);
  EXPECT_TRUE(mixer_->isPlaying(once));
  EXPECT_EQ(Mix_Playing(-1), 2);
  play(0.6);
  EXPECT_FALSE(mixer_->isPlaying(once));
  EXPECT_TRUE(mixer_->isPlaying(looping));
  mixer_->stop(looping);
  EXPECT_FALSE(mixer_->isPlaying(looping));
  EXPECT_EQ(Mix_Playing(-1), 0);
  EXPECT_EQ(recorder_.played().size(), 2u);
  EXPECT_EQ(recorder_.playingCount(), 0) << "a stop reaches the recorder too";
}

// The shipped sounds are Ogg Vorbis: SDL_mixer decodes one when it first plays.
TEST_F(MixerAudio, AnOggVorbisClipPlaysAndEndsWhenHeardThrough) {
  std::string error;
  auto clip = eng::loadOgg(CLOSET_SOURCE_DIR "/content/sounds/click.ogg", &error, "sounds/click");
  ASSERT_TRUE(clip) << error;
  const eng::VoiceId v = mixer_->start({clip, 1.0f, false, 0, "probe"});
  ASSERT_NE(v, 0u) << "the stream could not be decoded";
  EXPECT_TRUE(mixer_->isPlaying(v));
  EXPECT_EQ(Mix_Playing(-1), 1);
  play(0.4);  // the click lasts 0.06 s
  EXPECT_FALSE(mixer_->isPlaying(v));
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(MixerAudio, DelayedVoiceSoundsOnlyAfterItsDelay) {
  const eng::VoiceId v = mixer_->start(request(0.1, false, 0.3));
  EXPECT_TRUE(mixer_->isPlaying(v)) << "waiting out a delay counts as playing";
  frames(6);  // 0.1 s of engine time
  mixer_->update();
  EXPECT_EQ(Mix_Playing(-1), 0);
  frames(18);
  mixer_->update();
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_TRUE(mixer_->isPlaying(v));
  mixer_->stop(v);
  const eng::VoiceId stoppedEarly = mixer_->start(request(0.1, false, 1));
  mixer_->stop(stoppedEarly);
  frames(120);
  mixer_->update();
  EXPECT_EQ(Mix_Playing(-1), 0) << "a voice stopped in its delay never sounds";
}

TEST_F(MixerAudio, MoreVoicesThanChannelsAllGetOneAndReusedChannelsEndTheRightVoice) {
  // Voices long enough to be still sounding when counted, however slowly a loaded machine (or a
  // sanitizer build) starts forty of them.
  std::vector<eng::VoiceId> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(mixer_->start(request(1.5)));
  for (eng::VoiceId v : voices) EXPECT_NE(v, 0u);
  EXPECT_EQ(Mix_Playing(-1), 40);
  play(2.0);
  // The channels of the ended voices are free again; new voices on them are not taken for the
  // old ones that ended there.
  const eng::VoiceId fresh = mixer_->start(request(1, true));
  play(0.2);
  EXPECT_TRUE(mixer_->isPlaying(fresh));
  for (eng::VoiceId v : voices) EXPECT_FALSE(mixer_->isPlaying(v));
}
