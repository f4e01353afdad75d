#pragma once
// Every sound the game starts, recorded in order for the state dump, then passed on to the front
// end's audio backend, which does the sounding and keeps the time.

#include <string>
#include <vector>

#include "engine/audio_backend.h"

class RecordingAudio : public eng::AudioBackend {
 public:
  struct Played {
    long frame;          ///< the engine's frame count when it was started
    std::string clip;    ///< the clip's resource path
    std::string source;  ///< the node that played it
  };

  explicit RecordingAudio(eng::AudioBackend& output) : output_(output) {}

  eng::VoiceId start(const eng::VoiceRequest& request) override;
  void stop(eng::VoiceId voice) override { output_.stop(voice); }
  void setVolume(eng::VoiceId voice, float volume) override { output_.setVolume(voice, volume); }
  bool isPlaying(eng::VoiceId voice) const override { return output_.isPlaying(voice); }

  const std::vector<Played>& played() const { return played_; }

 private:
  eng::AudioBackend& output_;
  std::vector<Played> played_;
};
