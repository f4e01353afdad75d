/*
 * Plays each voice on two sides at once: timing_ gives it its number and decides whether it is
 * still playing, while the browser makes the sound under the same number. Starting, stopping and
 * volume changes therefore go to timing_ and then to the browser. A clip's samples reach the
 * browser through bufferFor(), which hands them over once and remembers the buffer's index.
 */
#include "platform/web/web_audio_backend.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/ogg_file.h"
#include "engine/log.h"

// web_audio.js
extern "C" {
int closet_audio_open();
int closet_audio_buffer(const std::int16_t* interleaved, int frames, int channels, int rate);
void closet_audio_play(unsigned voice, int buffer, float volume, int loop, double delaySeconds);
void closet_audio_stop(unsigned voice);
void closet_audio_volume(unsigned voice, float volume);
}

namespace web {
namespace {

/// Voices are counted from 1; the browser's side knows them by the low 32 bits, which a run
/// never wraps.
unsigned inBrowser(eng::VoiceId voice) { return static_cast<unsigned>(voice); }

float clampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

}  // namespace

std::unique_ptr<WebAudioBackend> WebAudioBackend::open(std::string* why) {
  if (!closet_audio_open()) {
    if (why) *why = "this browser has no Web Audio";
    return nullptr;
  }
  return std::unique_ptr<WebAudioBackend>(new WebAudioBackend());
}

// Failures are remembered too: a clip that cannot be decoded or has no frames is stored with -1,
// so neither the decoding nor the warning is repeated at its next start.
int WebAudioBackend::bufferFor(const eng::AssetRef<eng::AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it == buffers_.end()) {
    // An Ogg Vorbis clip is decoded here, once: not every browser decodes Vorbis itself.
    std::vector<std::int16_t> decoded;
    std::string why;
    const std::vector<std::int16_t>* samples = &clip->interleaved();
    if (!clip->encoded().empty())
      samples = eng::decodeOgg(*clip, decoded, &why) ? &decoded : nullptr;
    if (!samples) eng::Log::warn("Sound not played: " + why);
    // The samples of all channels are counted together: 2000 interleaved values in stereo are 1000
    // frames.
    const int frames = samples ? static_cast<int>(samples->size()) / clip->channels() : 0;
    const int index = frames > 0 ? closet_audio_buffer(samples->data(), frames, clip->channels(),
                                                       clip->sampleRate())
                                 : -1;
    it = buffers_.emplace(clip.get(), Buffer{clip, index}).first;
  }
  return it->second.index;
}

eng::VoiceId WebAudioBackend::start(const eng::VoiceRequest& request) {
  const eng::VoiceId voice = timing_.start(request);
  // Without a buffer the voice still has its number and its time in timing_; it is just not heard.
  if (const int buffer = bufferFor(request.clip); buffer >= 0)
    closet_audio_play(inBrowser(voice), buffer, clampVolume(request.volume), request.loop,
                      request.delaySeconds);
  return voice;
}

void WebAudioBackend::stop(eng::VoiceId voice) {
  timing_.stop(voice);
  // The browser may never have been given this voice, if its clip has no buffer.
  closet_audio_stop(inBrowser(voice));
}

void WebAudioBackend::setVolume(eng::VoiceId voice, float volume) {
  timing_.setVolume(voice, volume);
  closet_audio_volume(inBrowser(voice), clampVolume(volume));
}

}  // namespace web
