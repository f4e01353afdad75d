/*
 * Logs each pulse with its frame before passing it on, so the record is the same with or without a
 * device.
 */
#include "session/recording_haptics.h"

#include "engine/engine.h"

void RecordingHaptics::transient(float intensity, float sharpness, bool allowFallback) {
  const long frame = eng::Engine::exists() ? eng::Engine::current().time().frameCount : 0;
  pulses_.push_back({frame, intensity, sharpness, allowFallback});
  if (device_) device_->transient(intensity, sharpness, allowFallback);
}
