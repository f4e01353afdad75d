#pragma once
// Whether anything on screen can change without the player. The scene moves while a tween runs,
// a camera blends, particles fly, an animator or a video plays, something turns every frame or
// the finger is down (or was just lifted). It is still when it does not move and nothing is
// due in the next frame (no sequence steps, no component starts): timed steps do not count, the
// window sleeps until the next one is due (Engine::secondsUntilNextDue) or input comes. What a
// timed step changes on screen shows in the frame fingerprint (engine/frame_fingerprint.h), so a
// step that changes nothing draws nothing: an idle game costs almost nothing.

namespace eng {
class Engine;
}

bool sceneMoves(eng::Engine& engine);
bool sceneIsStill(eng::Engine& engine);
