#pragma once
// A sound held in memory: interleaved 16-bit samples (8-bit sources are widened on load), one or
// two channels, any sample rate. Clips are immutable once built and shared by every source that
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
  /// A silent clip of about `seconds` (whole sample frames), for tests and placeholders.
  static std::shared_ptr<const AudioClip> silence(double seconds, int sampleRate = 8000,
                                                  std::string path = {});

  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  /// Sample frames per channel.
  long samples() const { return static_cast<long>(data_.size()) / channels_; }
  double lengthSeconds() const { return static_cast<double>(samples()) / sampleRate_; }
  const std::vector<std::int16_t>& interleaved() const { return data_; }

 private:
  AudioClip() = default;
  std::vector<std::int16_t> data_;
  int channels_ = 1;
  int sampleRate_ = 1;
};

}  // namespace eng
