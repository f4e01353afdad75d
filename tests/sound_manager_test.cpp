/*
 * Drives the sound manager through a feedback fixture that records started clips and haptic
 * pulses, and checks which audio source takes a sound, at what volume and under which setting.
 * Most tests build a fixture with the music silenced, ask for sounds, step frames and read the
 * record. Overlap is the central matter: depending on its kind, a sound that finds its source busy
 * is layered on a temporary node, cuts off the one before or is dropped. The settings are global,
 * so a test sets those it depends on, and frames must be stepped before delayed or ended sounds
 * show.
 */
#include "feedback/sound_manager.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/tweener.h"
#include "feedback/animations.h"
#include "tests/feedback_fixture.h"
#include "values/global_values.h"

namespace {

// Length of a test clip in frames. Tests step one frame less to stay inside a clip and a few more
// to be past its end.
constexpr int kClipFrames = 18;  // FeedbackFixture::kClipSeconds

// Counts root nodes by name, adding each comparison as 0 or 1. A layered node hung beneath another
// node would not be counted.
int layeredNodes(eng::Engine& engine) {
  int n = 0;
  for (const auto& root : engine.scene().roots()) n += root->name == "layered sound";
  return n;
}

/// A started sound manager with the music off, so that only effects are recorded.
struct Sounds : FeedbackFixture {
  // The initializer creates the manager before the constructor body runs, but it starts in the
  // first frame. The music setting therefore has to be off before that frame is stepped, or the
  // music would join the recorded sounds.
  SoundManager* sm = soundManager();
  Sounds() {
    GlobalValues::setIsBgMusicOn(false);
    frames(1);
  }
};

TEST(SoundManager, ABusyEffectsSourceLayersOtherEffectsOnATemporaryNode) {
  Sounds f;
  f.sm->PlaySound(SoundType::click);
  f.sm->PlaySound(SoundType::coins);
  ASSERT_EQ(f.played(), (std::vector<std::string>{"click", "coins"}));
  EXPECT_EQ(f.starts("click")[0].source, "Sounds");
  EXPECT_EQ(f.starts("coins")[0].source, "layered sound");
  EXPECT_EQ(f.audio.playingCount(), 2);
  // 17 frames leave the 18-frame clip sounding; the 3 further ones bring it to 20, past the end
  // and the clean-up of the node.
  f.frames(kClipFrames - 1);
  EXPECT_EQ(layeredNodes(f.engine), 1);  // still sounding
  f.frames(3);                           // ended, and a physics step has come
  EXPECT_EQ(layeredNodes(f.engine), 0);
}

// Repeats come 2 frames apart, far less than a clip's 18, so the source is busy at each call and
// the sound has to replace what plays there instead of being layered.
TEST(SoundManager, ItemPlacingAlwaysTakesTheEffectsSource) {
  Sounds f;
  f.sm->PlaySound(SoundType::click);
  for (int i = 0; i < 3; ++i) {
    f.sm->PlaySound(SoundType::itemPlacing);
    f.frames(2);
  }
  EXPECT_EQ(f.starts("itemPlacing").size(), 3u);
  for (const auto& p : f.starts("itemPlacing")) EXPECT_EQ(p.source, "Sounds");
  EXPECT_EQ(layeredNodes(f.engine), 0);
  EXPECT_EQ(f.audio.playingCount(), 1);  // each cut off the one before, the click too
}

// A selection sound that meets a busy source is neither layered nor queued: nothing is recorded
// for it, and it is heard again once the click has ended.
TEST(SoundManager, BasketSelectionIsDroppedWhileTheEffectsSourceIsBusy) {
  Sounds f;
  f.sm->PlaySound(SoundType::click);
  f.sm->PlaySound(SoundType::basketSelection);
  EXPECT_TRUE(f.starts("basketSelection").empty());
  EXPECT_EQ(layeredNodes(f.engine), 0);
  f.frames(kClipFrames + 1);
  f.sm->PlaySound(SoundType::basketSelection);  // idle now
  ASSERT_EQ(f.starts("basketSelection").size(), 1u);
  EXPECT_EQ(f.starts("basketSelection")[0].source, "Sounds");
}

TEST(SoundManager, EveryTypePlaysItsOwnClipAtItsVolume) {
  const std::pair<SoundType, const char*> types[] = {
      {SoundType::click, "click"},
      {SoundType::coins, "coins"},
      {SoundType::star, "star"},
      {SoundType::doorsOpen, "doorsOpen"},
      {SoundType::doorsClose, "doorsClose"},
      {SoundType::closetClick, "closetClick"},
      {SoundType::boxSlideOut, "boxSlideOut"},
      {SoundType::hanger, "hanger"},
      {SoundType::itemPlacing, "itemPlacing"},
      {SoundType::basketSelection, "basketSelection"},
      {SoundType::levelComplete, "levelComplete"},
      {SoundType::smokeEffect, "smokeEffect"},
      {SoundType::breakIce, "breakIce"},
      {SoundType::refusal, "refusal"},
  };
  for (auto [type, clip] : types) {
    // A fresh fixture for each type gives it an idle source and an empty record, so the first
    // entry is the sound under test.
    Sounds f;
    f.sm->PlaySound(type);
    ASSERT_EQ(f.played(), std::vector<std::string>{clip});
    EXPECT_FLOAT_EQ(f.audio.played()[0].volume, type == SoundType::hanger ? 0.2f : 0.8f) << clip;
  }
  // Layered, the hanger is quiet too.
  Sounds f;
  f.sm->PlaySound(SoundType::click);
  f.sm->PlaySound(SoundType::hanger);
  EXPECT_FLOAT_EQ(f.starts("hanger")[0].volume, 0.2f);
}

TEST(SoundManager, DoorSoundsAndVoiceLinesCutOffTheirPredecessor) {
  Sounds f;
  f.sm->PlayDoorsSound(SoundType::doorsOpen);
  f.sm->PlayDoorsSound(SoundType::doorsClose);
  f.sm->Appreciate(0);
  f.sm->Appreciate(2);
  EXPECT_EQ(f.played(), (std::vector<std::string>{"doorsOpen", "doorsClose", "voice0", "voice2"}));
  // Four sounds were started but two still play: the second door sound and the second voice line,
  // as doors and voices cut off their own kind and not each other.
  EXPECT_EQ(f.audio.playingCount(), 2);
  EXPECT_DOUBLE_EQ(f.starts("voice2")[0].delaySeconds, 0.5);
  f.sm->Appreciate(3);  // no such line
  EXPECT_EQ(f.audio.played().size(), 4u);
}

TEST(SoundManager, EachSettingGatesWhatItShould) {
  struct Case {
    const char* what;
    void (*set)(bool);
    std::function<void(Sounds&)> act;  // one sound or one pulse with the setting on
    // A refusal gives both a sound and a pulse, so its two cases run the same action and differ in
    // which record is counted.
    bool pulse = false;                // counts the pulses only, not the sounds
  } cases[] = {
      {"effect", GlobalValues::setIsSoundOn, [](Sounds& f) { f.sm->PlaySound(SoundType::coins); }},
      {"door sound", GlobalValues::setIsSoundOn,
       [](Sounds& f) { f.sm->PlayDoorsSound(SoundType::doorsOpen); }},
      {"voice line", GlobalValues::setIsSoundOn, [](Sounds& f) { f.sm->Appreciate(1); }},
      {"doors closing", GlobalValues::setIsSoundOn,
       [](Sounds& f) { f.animations->CloseCloset(nullptr, false, nullptr, false, {}); }},
      {"haptic", GlobalValues::setIsVibrationOn, [](Sounds& f) { f.sm->Vibrate(0.85f, 0.05f); },
       true},
      {"haptic of a refusal", GlobalValues::setIsVibrationOn,
       [](Sounds& f) { f.animations->BasketShake(nullptr); }, true},
      {"sound of a refusal", GlobalValues::setIsSoundOn,
       [](Sounds& f) { f.animations->BasketShake(nullptr); }},
  };
  for (const Case& c : cases) {
    for (bool on : {true, false}) {
      // The setting is changed after the manager has started, so the gate must be read when the
      // sound or pulse is asked for, not once at the start.
      Sounds f;
      c.set(on);
      c.act(f);
      // Leaves time for sounds that an animation starts later than its call. The count must then
      // be exactly one, so a doubled sound fails as well.
      f.frames(60);
      const size_t out = c.pulse ? f.haptics.pulses().size() : f.audio.played().size();
      EXPECT_EQ(out, on ? 1u : 0u) << c.what << (on ? " with the setting on" : " with it off");
    }
  }
}

TEST(SoundManager, HapticsAskForATransientWithFallback) {
  Sounds f;
  f.sm->Vibrate(0.3f, 0.05f);
  ASSERT_EQ(f.haptics.pulses().size(), 1u);
  EXPECT_FLOAT_EQ(f.haptics.pulses()[0].intensity, 0.3f);
  EXPECT_FLOAT_EQ(f.haptics.pulses()[0].sharpness, 0.05f);
  EXPECT_TRUE(f.haptics.pulses()[0].allowFallback);
}

TEST(SoundManager, MusicFollowsItsSetting) {
  for (bool on : {true, false}) {
    // The plain fixture is used because Sounds would switch the music off. The setting is written
    // before the first frame, where the manager decides whether to start the music.
    FeedbackFixture f;
    GlobalValues::setIsBgMusicOn(on);
    SoundManager* sm = f.soundManager();
    f.frames(1);  // started
    EXPECT_EQ(sm->musicAudioSource->isPlaying(), on);
    // The direct call starts the music even in the round where the setting is off.
    sm->PlayBackgroundMusic(true);
    EXPECT_TRUE(sm->musicAudioSource->isPlaying());
    sm->PlayBackgroundMusic(false);  // the toggle stops it at once
    EXPECT_FALSE(sm->musicAudioSource->isPlaying());
  }
}

// The setting gates new sounds; a clip already started is left to play out.
TEST(SoundManager, SoundOffDoesNotStopWhatIsPlaying) {
  Sounds f;
  f.sm->PlaySound(SoundType::levelComplete);
  GlobalValues::setIsSoundOn(false);
  EXPECT_TRUE(f.sm->soundsAudioSource->isPlaying());
}

// A second manager takes over the instance pointer but does not remove the first: both nodes stay
// alive and are kept across scenes.
TEST(SoundManager, TheNewestIsTheInstanceAndOutlivesScenes) {
  FeedbackFixture f;
  SoundManager* first = f.soundManager();
  SoundManager* second = f.soundManager();
  EXPECT_EQ(SoundManager::instance.get(), second);
  EXPECT_TRUE(f.engine.scene().isKeptAcrossScenes(&first->node()));
  EXPECT_TRUE(f.engine.scene().isKeptAcrossScenes(&second->node()));
}

TEST(SoundManager, ButtonsPlayEffectsByName) {
  Sounds f;
  // The operation is looked up by its name and takes the sound type as a plain integer, so
  // renaming the method would break this call.
  EXPECT_TRUE(f.sm->callOperation("PlaySound", static_cast<int>(SoundType::star)));
  EXPECT_EQ(f.played(), std::vector<std::string>{"star"});
}

TEST(SoundManager, ClipOnceThroughTheTweenServicePlaysAfterItsDelay) {
  Sounds f;
  eng::Node* storage = f.node("Storage");
  eng::Tweener::playClipOnce(*storage, f.sm->boxSlideOut, 0.6f);
  // The 0.6 s delay ends between frames 35 and 37, so the clip is absent at the first check and
  // present at the second.
  f.frames(35);
  EXPECT_TRUE(f.starts("boxSlideOut").empty());
  f.frames(2);
  ASSERT_EQ(f.starts("boxSlideOut").size(), 1u);
  EXPECT_EQ(f.starts("boxSlideOut")[0].source, "Storage");
  eng::Tweener::playClipOnce(*storage, f.sm->boxSlideOut, 0.5f);
  // Stopping the node's tweens before the 0.5 s are over drops the pending clip, and the count
  // stays at the one from before.
  eng::Tweener::stop(*storage);  // cancelled like any delayed call
  f.frames(60);
  EXPECT_EQ(f.starts("boxSlideOut").size(), 1u);
}

}  // namespace
