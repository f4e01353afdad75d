#pragma once
// What the engine asks of the platform's sound output. A voice is one clip sounding once (or
// looping) at a volume; the front end mixes its voices and tells when one has ended. Audio runs
// in real time: the time scale does not slow, pause or delay it, exactly as a sound card does
// not wait for the game.
//
// One backend is installed for the run (the front end's); with none installed nothing sounds
// and every voice reads as ended. Main thread only.

#include <cstdint>
#include <string>

#include "engine/asset.h"

namespace eng {

class AudioClip;

/// 0 is never a voice: a start that could not happen.
using VoiceId = std::uint64_t;

struct VoiceRequest {
  AssetRef<AudioClip> clip;  ///< never null
  float volume = 1;          ///< 0..1
  bool loop = false;
  double delaySeconds = 0;  ///< real seconds before it begins to sound
  std::string source;       ///< name of the node playing it, for recordings and messages
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual VoiceId start(const VoiceRequest& request) = 0;
  /// Silences a voice at once; an ended or unknown voice is ignored.
  virtual void stop(VoiceId voice) = 0;
  virtual void setVolume(VoiceId voice, float volume) = 0;
  /// From start (its delay included) until its clip has been heard through once, unless it
  /// loops, or until stopped.
  virtual bool isPlaying(VoiceId voice) const = 0;
};

/// The backend every audio source of the current engine plays through (platform_services.h).
AudioBackend* audioBackend();

}  // namespace eng
