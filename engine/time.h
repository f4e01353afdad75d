#pragma once
// Game time (scaled by the time scale) and real time of the running engine. The headless front
// end advances exactly 1/60 s per frame.

namespace eng {

struct TimeState {
  double time = 0;      ///< game seconds since start
  double realTime = 0;  ///< real seconds since start
  float deltaTime = 0;  ///< game seconds of this frame
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  long frameCount = 0;  ///< frames stepped so far; the first frame is 1
  double fixedAccumulator = 0;
};

/// Reads the time of the current engine (Engine::current()).
struct Time {
  static constexpr float fixedDeltaTime = 0.02f;
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double realtimeSinceStartup();
  static float timeScale();
  static void setTimeScale(float scale);
  static long frameCount();
};

}  // namespace eng
