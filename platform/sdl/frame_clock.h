#pragma once
// The window loop's clock: how much real time a frame took, and a pace of at most 60 frames a
// second. With vsync the swap already waits for the display; without it (Xvfb, some drivers)
// pace() sleeps out the rest of the frame so the loop never spins.

#include <chrono>

#include "engine/frame_clock.h"

namespace sdl {

class FrameClock : public eng::FrameClock {
 public:
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  /// Longest step a frame may take, so a stall (a dragged window, a debugger) is not one leap.
  static constexpr float kMaxStepSeconds = 0.3f;

  /// Real seconds since the previous call (1/60 the first time), capped at kMaxStepSeconds.
  float tick();
  float frameSeconds() override { return tick(); }
  /// Sleeps until 1/60 s after the previous frame's deadline, unless that has passed.
  void pace();

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point last_{};
  Clock::time_point deadline_{};
};

}  // namespace sdl
