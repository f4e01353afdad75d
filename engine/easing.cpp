#include "engine/easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace eng {
namespace {

// The usual "back" overshoot constant: about 10 % past the end.
constexpr float kBack = 1.70158f;

}  // namespace

float ease(Ease curve, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The end points are exact for every curve: the last update of a tween must land on its end.
  if (t == 0.0f) return 0.0f;
  if (t == 1.0f) return 1.0f;
  constexpr float pi = std::numbers::pi_v<float>;
  switch (curve) {
    case Ease::Linear:
      return t;
    case Ease::OutExpo:
      return 1.0f - std::exp2(-10.0f * t);  // would stop a hair short of 1 at t = 1
    case Ease::OutQuad:
      return t * (2.0f - t);
    case Ease::InOutSine:
      return 0.5f * (1.0f - std::cos(pi * t));
    case Ease::OutBack: {
      const float u = t - 1.0f;
      return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
    }
    case Ease::InBack:
      return (kBack + 1.0f) * t * t * t - kBack * t * t;
    case Ease::Spring: {
      const float s = std::sin(t * pi * (0.2f + 2.5f * t * t * t)) * std::pow(1.0f - t, 2.2f) + t;
      return s * (1.0f + 1.2f * (1.0f - t));
    }
    case Ease::InOutSmooth:
      return t * t * (3.0f - 2.0f * t);
  }
  return t;
}

}  // namespace eng
