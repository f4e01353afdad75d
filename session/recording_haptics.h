#pragma once
// Every haptic pulse the game asks for, recorded in order for the state dump and the tests, then
// passed on to the front end's haptics (if it has any).

#include <vector>

#include "engine/haptics.h"

class RecordingHaptics : public eng::Haptics {
 public:
  struct Pulse {
    long frame;  ///< the engine's frame count when it was asked for (0 with no engine)
    float intensity;
    float sharpness;
    bool allowFallback;
  };

  explicit RecordingHaptics(eng::Haptics* device = nullptr) : device_(device) {}

  void transient(float intensity, float sharpness, bool allowFallback) override;

  const std::vector<Pulse>& pulses() const { return pulses_; }

 private:
  eng::Haptics* device_;
  std::vector<Pulse> pulses_;
};
