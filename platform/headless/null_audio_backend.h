#pragma once
// Sound output for the headless front end: nothing is heard, but every voice keeps the time a
// real one would. It reads the running engine's real clock (exactly 1/60 s a frame headless), so
// a voice started in frame N with a 1 s clip plays through frame N+59 and has ended in frame
// N+60; looping voices play until stopped. Every start is recorded for the replay's state dump.

#include <string>
#include <vector>

#include "engine/audio_backend.h"

namespace headless {

class NullAudioBackend : public eng::AudioBackend {
 public:
  /// One start, in the order asked.
  struct Played {
    long frame;          ///< the engine's frame count when it was started
    std::string clip;    ///< the clip's resource path
    std::string source;  ///< the node that played it
    float volume;
    double delaySeconds;
    bool loop;
  };

  eng::VoiceId start(const eng::VoiceRequest& request) override;
  void stop(eng::VoiceId voice) override;
  void setVolume(eng::VoiceId voice, float volume) override;
  bool isPlaying(eng::VoiceId voice) const override;

  const std::vector<Played>& played() const { return played_; }
  /// Voices sounding (or waiting out their delay) now.
  int playingCount() const;
  /// The volume a voice plays at now; 0 for one that has ended.
  float volumeOf(eng::VoiceId voice) const;

 private:
  struct Voice {
    eng::VoiceId id;
    double endsAt;  ///< real seconds; infinity when looping
    float volume;
  };
  const Voice* find(eng::VoiceId voice) const;
  static double now();

  std::vector<Voice> voices_;
  std::vector<Played> played_;
  eng::VoiceId next_ = 1;
};

}  // namespace headless
