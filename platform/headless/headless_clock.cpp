#include "platform/headless/headless_clock.h"

#include <cmath>

#include "engine/engine.h"

namespace headless {

void stepFrames(eng::Engine& engine, long frames) {
  for (long i = 0; i < frames && !engine.quitRequested(); ++i) engine.step(kFrameSeconds);
}

long framesFor(double seconds) { return std::lround(seconds * 60.0); }

}  // namespace headless
