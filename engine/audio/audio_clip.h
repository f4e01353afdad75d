#pragma once
// A sound held in memory, one or two channels at any sample rate: either interleaved 16-bit
// samples (8-bit sources are widened on load), or an Ogg Vorbis stream kept as it was read
// (encoded()), which a player decodes when it first plays it and whose length is known from the
// stream without decoding it. Clips are immutable once built and shared by every source that
// plays them. `samples()` counts sample frames (one per channel per instant), so
// lengthSeconds() == samples() / sampleRate().

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset.h"

namespace eng {

class AudioClip : public Asset {
 public:
  static constexpr AssetKind kAssetKind = AssetKind::AudioClip;
  AssetKind kind() const override { return kAssetKind; }

  /// A clip from interleaved samples; null when the layout makes no sense (channels not 1 or 2,
  /// rate not positive, a sample count that is not a whole number of frames).
  static std::shared_ptr<const AudioClip> fromSamples(std::vector<std::int16_t> interleaved,
                                                      int channels, int sampleRate,
                                                      std::string path = {});
  /// A clip of an Ogg Vorbis stream of `frames` sample frames; null when the layout makes no
  /// sense (as fromSamples) or `frames` is negative.
  static std::shared_ptr<const AudioClip> fromVorbis(std::vector<std::uint8_t> stream, int channels,
                                                     int sampleRate, long frames,
                                                     std::string path = {});
  /// A silent clip of about `seconds` (whole sample frames), for tests and placeholders.
  static std::shared_ptr<const AudioClip> silence(double seconds, int sampleRate = 8000,
                                                  std::string path = {});

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  /// Sample frames per channel.
  long samples() const { return frames_; }
  double lengthSeconds() const { return static_cast<double>(samples()) / sampleRate_; }
  /// The samples; empty for an encoded clip.
  const std::vector<std::int16_t>& interleaved() const { return data_; }
  /// The Ogg Vorbis stream of an encoded clip; empty for one of samples.
  const std::vector<std::uint8_t>& encoded() const { return encoded_; }

 private:
  AudioClip() = default;
  std::vector<std::int16_t> data_;
  std::vector<std::uint8_t> encoded_;
  long frames_ = 0;
  int channels_ = 1;
  int sampleRate_ = 1;
};

}  // namespace eng
