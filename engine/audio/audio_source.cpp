/*
 * Turns play, stop and volume calls into voices on the installed backend, keeping just their ids:
 * main_ for the main clip and oneShots_ for the layered ones. Both kinds start through startVoice,
 * and every method looks the backend up afresh and copes with there being none.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"

namespace eng {

const TypeInfo& AudioSource::Type() {
  static const TypeInfo type = describe<AudioSource>("AudioSource")
                                   .field("clip", &AudioSource::clip)
                                   .field("volume", &AudioSource::volume)
                                   .field("loop", &AudioSource::loop)
                                   .field("playOnAwake", &AudioSource::playOnAwake)
                                   .op("Play", &AudioSource::play)
                                   .op("Stop", &AudioSource::stop);
  return type;
}

AudioSource::~AudioSource() { stop(); }

// Returns 0 when there is no clip, no backend or the source is inactive, so callers can store or
// test the result directly.
VoiceId AudioSource::startVoice(const AssetRef<AudioClip>& what, float vol, bool looping,
                                double delay) {
  AudioBackend* backend = audioBackend();
  if (!what || !backend) return 0;
  if (!isActiveAndEnabled()) {
    Log::dev("AudioSource on '" + node().name + "' is not active and enabled; nothing plays");
    return 0;
  }
  return backend->start(
      {what, std::clamp(vol, 0.0f, 1.0f), looping, std::max(0.0, delay), node().name});
}

void AudioSource::play() { playDelayed(0); }

void AudioSource::playDelayed(float seconds) {
  // The old voice must stop before main_ is overwritten, since its id is then lost. It stays
  // stopped even if the new start is refused.
  if (AudioBackend* backend = audioBackend(); backend && main_) backend->stop(main_);
  main_ = startVoice(clip, volume, loop, seconds);
}

void AudioSource::stop() {
  AudioBackend* backend = audioBackend();
  if (backend) {
    if (main_) backend->stop(main_);
    for (const OneShot& s : oneShots_) backend->stop(s.voice);
  }
  // Ids are forgotten even without a backend, so a second stop() does nothing.
  main_ = 0;
  oneShots_.clear();
}

void AudioSource::playOneShot(AssetRef<AudioClip> oneShot, float volumeScale) {
  AudioBackend* backend = audioBackend();
  // Ended one-shots are dropped here, which keeps the list from growing with each sound played.
  if (backend)
    std::erase_if(oneShots_, [&](const OneShot& s) { return !backend->isPlaying(s.voice); });
  if (VoiceId v = startVoice(oneShot, volume * volumeScale, false, 0))
    oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
  const AudioBackend* backend = audioBackend();
  if (!backend) return false;
  if (main_ && backend->isPlaying(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(),
                     [&](const OneShot& s) { return backend->isPlaying(s.voice); });
}

void AudioSource::setVolume(float v) {
  volume = std::clamp(v, 0.0f, 1.0f);
  AudioBackend* backend = audioBackend();
  if (!backend) return;
  if (main_) backend->setVolume(main_, volume);
  // Each one-shot keeps its own scale: at volume 0.5, one played at scale 0.5 sounds at 0.25.
  for (const OneShot& s : oneShots_)
    backend->setVolume(s.voice, std::clamp(volume * s.scale, 0.0f, 1.0f));
}

void AudioSource::onEnable() {
  if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stop(); }

}  // namespace eng
