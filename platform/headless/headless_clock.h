#pragma once
// The headless front end's clock: every frame is exactly 1/60 s of real time.

namespace eng {
class Engine;
}

namespace headless {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

/// Steps the engine `frames` times at 60 Hz.
void stepFrames(eng::Engine& engine, long frames);

/// Whole frames that `seconds` take at 60 Hz (rounded to the nearest frame).
long framesFor(double seconds);

}  // namespace headless
