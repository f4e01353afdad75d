#pragma once
// How much real time a frame takes: exactly 1/60 s headless, the measured time in a window.

namespace eng {

class FrameClock {
 public:
  virtual ~FrameClock() = default;
  /// Real seconds from the previous frame to this one.
  virtual float frameSeconds() = 0;
};

}  // namespace eng
