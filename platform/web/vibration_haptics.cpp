/*
 * Turns a pulse's intensity into a length of vibration, the one thing the browser's call lets it
 * vary.
 */
#include "platform/web/vibration_haptics.h"

#include <algorithm>
#include <cmath>

// vibration.js
extern "C" void closet_vibrate(int milliseconds);

namespace web {

void VibrationHaptics::transient(float intensity, float, bool allowFallback) {
  if (!allowFallback) return;
  const float t = std::clamp(intensity, 0.0f, 1.0f);
  // An intensity of 0.5 gives 10 + 30 * 0.5 = 25 ms; zero still gives 10.
  closet_vibrate(static_cast<int>(std::lround(kShortestMs + (kLongestMs - kShortestMs) * t)));
}

}  // namespace web
