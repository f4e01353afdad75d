#pragma once
// The one sound manager of the run: every sound effect, the background music, the appreciation
// voice lines and every haptic pulse go through it, and it applies the player's settings to them
// (GlobalValues: IsSoundOn for effects, door sounds and voice lines, IsBgMusicOn for the music,
// IsVibrationOn for haptics). The loading scene creates it; its node survives every scene change,
// and every other component reaches it through `instance`, the newest one created.
//
// Effects play on `soundsAudioSource`. While that source is busy, a new effect is layered on a
// temporary node of the current scene (a DestroyAudioSource removes it once the sound has ended),
// except that an item drop always takes the effects source over and a basket selection is
// dropped. Door sounds cut each other off on `doorsAudioSource`; so do voice lines on
// `pimsaAudioSource`. Turning the sound setting off only blocks new sounds; turning the music off
// stops the music at once (the settings panel calls PlayBackgroundMusic).

#include <vector>

#include "engine/asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/component.h"
#include "feedback/sound_type.h"

namespace eng {
class AudioSource;
}

class SoundManager : public eng::ComponentOf<SoundManager> {
 public:
  static const eng::TypeInfo& Type();

  /// The sound manager of the run, or none before the loading scene made one.
  static inline eng::Handle<SoundManager> instance;

  // One clip per SoundType, named like it.
  eng::AssetRef<eng::AudioClip> click, coins, star, doorsOpen, doorsClose, closetClick, boxSlideOut,
      hanger, itemPlacing, basketSelection, levelComplete, smokeEffect, breakIce, refusal;

  eng::Handle<eng::AudioSource> doorsAudioSource;
  /// Its clip and looping come from content.
  eng::Handle<eng::AudioSource> musicAudioSource;
  eng::Handle<eng::AudioSource> soundsAudioSource;
  eng::Handle<eng::AudioSource> pimsaAudioSource;
  /// One voice line per appreciation entry of the scene animations, in the same order.
  std::vector<eng::AssetRef<eng::AudioClip>> pimsaClips;

  /// A sound effect, unless the sound setting is off (see the file comment for busy sources).
  void PlaySound(SoundType soundType);
  /// A door sound on the doors source, cutting off the one before; unless the sound is off.
  void PlayDoorsSound(SoundType soundType);
  /// Starts (true) or stops (false) the music source.
  void PlayBackgroundMusic(bool isBgMusicActive);
  /// Voice line `index` after 0.5 s of real time, cutting off a line still playing; unless the
  /// sound is off. An index without a clip plays nothing.
  void Appreciate(int index);
  /// One transient haptic (both in 0..1, plain vibration allowed as a fallback), unless the
  /// vibration setting is off.
  void Vibrate(float intensity, float sharpness);

  /// The clip of a sound type.
  eng::AssetRef<eng::AudioClip> GetAudioClip(SoundType soundType) const;

 protected:
  void awake() override;
  void start() override;

 private:
  /// A new node in the current scene with a source that does not play by itself.
  eng::AudioSource* GetAudioSource();
};
