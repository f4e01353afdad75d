#pragma once
// The browser's haptics: a phone's plain vibration (the Vibration API, which Android browsers
// have and iPhones do not). A browser has no fine haptics, so only a pulse that allows the plain
// fallback is felt, longer the stronger it is. Main thread only.

#include "engine/haptics.h"

namespace web {

class VibrationHaptics : public eng::Haptics {
 public:
  void transient(float intensity, float sharpness, bool allowFallback) override;

  /// How long a pulse vibrates at the least and at the most intensity.
  static constexpr int kShortestMs = 10;
  static constexpr int kLongestMs = 40;
};

}  // namespace web
