/*
 * Steps the engine by a fixed time, checking for a quit before each frame.
 */
#include "platform/headless/headless_clock.h"

#include "engine/engine.h"

namespace headless {

void stepFrames(eng::Engine& engine, long frames) {
  for (long i = 0; i < frames && !engine.quitRequested(); ++i) engine.step(kFrameSeconds);
}

}  // namespace headless
