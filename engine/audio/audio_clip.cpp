/*
 * Builds clips through factories that check the layout first and return null on a bad one, so a
 * finished clip has one or two channels and a positive rate to divide by. A clip fills either
 * data_ or encoded_, and frames_ holds its length in both cases.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace eng {

std::shared_ptr<const AudioClip> AudioClip::fromSamples(std::vector<std::int16_t> interleaved,
                                                        int channels, int sampleRate,
                                                        std::string path) {
  // The channel range is tested first, so the remainder never divides by zero.
  if (channels < 1 || channels > 2 || sampleRate <= 0 || interleaved.size() % channels != 0)
    return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  // Counted before the move empties the vector: 6 samples in 2 channels make 3 frames.
  clip->frames_ = static_cast<long>(interleaved.size()) / channels;
  clip->data_ = std::move(interleaved);
  clip->channels_ = channels;
  clip->sampleRate_ = sampleRate;
  clip->path = std::move(path);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::fromVorbis(std::vector<std::uint8_t> stream,
                                                       int channels, int sampleRate, long frames,
                                                       std::string path) {
  if (channels < 1 || channels > 2 || sampleRate <= 0 || frames < 0 || stream.empty())
    return nullptr;
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->encoded_ = std::move(stream);
  clip->frames_ = frames;
  clip->channels_ = channels;
  clip->sampleRate_ = sampleRate;
  clip->path = std::move(path);
  return clip;
}

std::shared_ptr<const AudioClip> AudioClip::silence(double seconds, int sampleRate,
                                                    std::string path) {
  // Half a second at 8000 Hz gives 4000 frames; a negative length gives an empty clip.
  const auto frames = static_cast<size_t>(std::lround(std::max(0.0, seconds) * sampleRate));
  return fromSamples(std::vector<std::int16_t>(frames, 0), 1, sampleRate, std::move(path));
}

}  // namespace eng
