#pragma once
// The headless front end's clock: every frame is exactly 1/60 s of real time.

#include "engine/frame_clock.h"

namespace eng {
class Engine;
}

namespace headless {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

/// Steps the engine `frames` times at 60 Hz.
void stepFrames(eng::Engine& engine, long frames);

/// Every frame exactly 1/60 s.
class HeadlessClock : public eng::FrameClock {
 public:
  float frameSeconds() override { return kFrameSeconds; }
};

}  // namespace headless
