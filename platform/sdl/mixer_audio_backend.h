#pragma once
// Sound through SDL_mixer. Each clip becomes one Mix_Chunk in the device's format the first
// time it plays (an Ogg Vorbis clip is decoded then) and stays cached for the backend's life. A
// voice waits out its delay in the backend (update() starts it once the engine's real clock has
// passed it), then sounds on a mixer channel; more channels are allocated when all are busy.
//
// SDL_mixer reports a finished channel on its audio thread: the callback only bumps that
// channel's atomic counter, and the main thread compares it with the count the voice started
// at, so a channel reused by a later voice never ends the wrong one.
//
// Every call is also passed to an optional recorder (the session's silent backend) so the
// replay's state dump lists the same sounds as headless. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio_backend.h"

struct Mix_Chunk;

namespace sdl {

/// Keeps SDL's audio subsystem up while it lives, so that it stays up between a backend that
/// could not open the device and the next: SDL shuts the subsystem down when its last user lets
/// go, and that waits for SDL's device-watching thread, some 100 ms after a failed open. The
/// window holds one for the whole run, so a machine without sound pays nothing for it before
/// the first frame. Main thread only.
class AudioSubsystem {
 public:
  AudioSubsystem();
  ~AudioSubsystem();
  AudioSubsystem(const AudioSubsystem&) = delete;
  AudioSubsystem& operator=(const AudioSubsystem&) = delete;

 private:
  bool up_;
};

class MixerAudioBackend : public eng::AudioBackend {
 public:
  /// Opens the audio device; null with `why` when there is none. At most one is open at a time.
  static std::unique_ptr<MixerAudioBackend> open(eng::AudioBackend* recorder, std::string* why);
  ~MixerAudioBackend() override;

  /// Starts delayed voices that are due and forgets ended ones; once per frame.
  void update();
  /// Seconds until a delayed voice is due to start (0 when one is due already); infinity when
  /// none waits.
  double secondsUntilNextStart() const;

  eng::VoiceId start(const eng::VoiceRequest& request) override;
  void stop(eng::VoiceId voice) override;
  void setVolume(eng::VoiceId voice, float volume) override;
  bool isPlaying(eng::VoiceId voice) const override;

 private:
  struct Voice {
    eng::VoiceId id;
    eng::AssetRef<eng::AudioClip> clip;
    float volume;
    bool loop;
    double startsAt;        ///< engine real seconds
    int channel = -1;       ///< -1 while waiting out its delay
    bool failed = false;    ///< its clip could not be played when its delay was over
    unsigned finishes = 0;  ///< the channel's finish count when this voice began on it
    eng::VoiceId recorded = 0;
  };
  struct Chunk;

  explicit MixerAudioBackend(eng::AudioBackend* recorder);
  Voice* find(eng::VoiceId voice);
  bool ended(const Voice& v) const;
  /// Puts `v` on a free channel; false when the clip cannot be played.
  bool begin(Voice& v);
  Mix_Chunk* chunkFor(const eng::AssetRef<eng::AudioClip>& clip);

  eng::AudioBackend* recorder_;
  std::vector<Voice> voices_;
  std::unordered_map<const eng::AudioClip*, std::unique_ptr<Chunk>> chunks_;
  int channels_ = 0;
  eng::VoiceId next_ = 1;
};

}  // namespace sdl
