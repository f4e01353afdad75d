#pragma once
// Easing curves: each maps the progress t of a tween (0..1) to the share of the way covered.
// Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; the "back" and spring curves
// overshoot in between. Progress outside 0..1 is clamped.

namespace eng {

enum class Ease {
  Linear,
  OutExpo,  ///< the tween service's default: fast start, long settle
  OutQuad,  ///< UI slides of an anchored position
  InOutSine,
  OutBack,      ///< overshoots the end a little, then settles
  InBack,       ///< pulls back a little first, then goes
  Spring,       ///< overshoots and rings out
  InOutSmooth,  ///< smoothstep: 3t^2 - 2t^3
};

float ease(Ease curve, float t);

}  // namespace eng
