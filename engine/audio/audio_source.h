#pragma once
// Plays sounds on a node through the installed AudioBackend (audio_backend.h).
//
// A source has one main clip, played by play() / playDelayed() and cut off by the next play(),
// and any number of one-shots layered over it (playOneShot), which never loop and are not cut
// off by play(). isPlaying() is true while the main clip or any one-shot still sounds: from the
// call (a delay included) until the clip has been heard through once, or for ever when looping,
// or until stop(). Sound runs in real time, so delays and lengths are real seconds whatever the
// time scale.
//
// With `playOnAwake` the clip starts each time the source becomes active and enabled. A source
// that is disabled, deactivated or destroyed stops all its voices; one that is not active and
// enabled does not start any.

#include <vector>

#include "engine/asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio_backend.h"
#include "engine/component.h"

namespace eng {

class AudioSource : public ComponentOf<AudioSource> {
 public:
  static const TypeInfo& Type();
  ~AudioSource() override;

  AssetRef<AudioClip> clip;
  float volume = 1;  ///< 0..1; setVolume() also changes what is sounding now
  bool loop = false;
  bool playOnAwake = true;

  void play();
  /// As play(), but the clip begins after `seconds` of real time.
  void playDelayed(float seconds);
  /// Stops the main clip and every one-shot.
  void stop();
  /// Layers `oneShot` at `volumeScale` times the source's volume; ignores a null clip.
  void playOneShot(AssetRef<AudioClip> oneShot, float volumeScale = 1);
  bool isPlaying() const;
  void setVolume(float v);

 protected:
  void onEnable() override;
  void onDisable() override;

 private:
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  VoiceId startVoice(const AssetRef<AudioClip>& what, float vol, bool looping, double delay);

  VoiceId main_ = 0;
  std::vector<OneShot> oneShots_;
};

}  // namespace eng
