#pragma once
// Haptics for the headless front end: nothing is felt, every pulse is recorded, in the order
// asked, for the replay's state dump and the tests.

#include <vector>

#include "engine/haptics.h"

namespace headless {

class RecordingHaptics : public eng::Haptics {
 public:
  struct Pulse {
    long frame;  ///< the engine's frame count when it was asked for (0 with no engine)
    float intensity;
    float sharpness;
    bool allowFallback;
  };

  void transient(float intensity, float sharpness, bool allowFallback) override;

  const std::vector<Pulse>& pulses() const { return pulses_; }

 private:
  std::vector<Pulse> pulses_;
};

}  // namespace headless
