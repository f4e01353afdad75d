#pragma once
// How the guiding hand moves, shared by the tutorial's guides and the hint's: a tap pulses the
// hand from 1 to kPulseScale and back (kPulseSeconds a way) over a ripple that grows from
// kRippleStart to 1 every kRippleSeconds; a swipe presses at its start (the hand shrinks in
// kPressSeconds) and then drags for kDragSeconds.

namespace hand_motion {

constexpr float kPulseScale = 0.75f;
constexpr float kPulseSeconds = 0.75f;
constexpr float kRippleStart = 0.1f;
constexpr float kRippleSeconds = 1.5f;
constexpr float kPressSeconds = 0.25f;
constexpr float kDragSeconds = 0.75f;

}  // namespace hand_motion
