#pragma once
// Sound through the browser's Web Audio (web_audio.js). Each clip becomes one audio buffer the
// first time it plays and stays for the backend's life; each voice is a buffer source with its
// own gain, started at its delay on the audio clock.
//
// When a voice has ended is decided here, not by the browser: the same silent clock as headless
// keeps each voice's time on the engine's real time, so the game behaves the same whether the
// browser lets the page sound yet or not. Browsers let a page sound only from the end of the
// player's first touch: the sounds of that touch's press are heard then, a little late, older
// short sounds not at all (they would all come at once), and loops (the music) begin then. A
// hidden page is silent until shown again.
// Main thread only.

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/audio_backend.h"
#include "platform/headless/null_audio_backend.h"

namespace web {

class WebAudioBackend : public eng::AudioBackend {
 public:
  /// Null with `why` when the browser has no Web Audio.
  static std::unique_ptr<WebAudioBackend> open(std::string* why);

  eng::VoiceId start(const eng::VoiceRequest& request) override;
  void stop(eng::VoiceId voice) override;
  void setVolume(eng::VoiceId voice, float volume) override;
  bool isPlaying(eng::VoiceId voice) const override { return timing_.isPlaying(voice); }

 private:
  struct Buffer {
    eng::AssetRef<eng::AudioClip> clip;  ///< kept so its address is never reused as a key
    int index;                           ///< the browser's buffer; -1 when it could not be made
  };
  WebAudioBackend() = default;
  int bufferFor(const eng::AssetRef<eng::AudioClip>& clip);

  headless::NullAudioBackend timing_;
  std::unordered_map<const eng::AudioClip*, Buffer> buffers_;
};

}  // namespace web
