#pragma once
// Whether anything on screen can change without the player: no tween running, no camera blend,
// no particles in flight, no sequence stepping every frame, the finger up. Timed steps do not
// count: the window sleeps until the next one is due (Scheduler::secondsUntilNextDue). The window
// front end draws a still scene only a few times a second and wakes at once on input, so an idle
// game costs almost nothing.

namespace eng {
class Engine;
}

bool sceneIsStill(eng::Engine& engine);
