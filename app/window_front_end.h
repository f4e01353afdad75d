#pragma once
// The game in a desktop window (platform/sdl): boots a GameSession, draws every frame, plays
// sound when there is an audio device and silently (keeping the same time) when there is none.
//
// With a script the window plays it first, each frame stepped by exactly 1/60 s as headless,
// mouse and script input both reaching the game; `screenshot FILE` writes what the window
// shows. After the script the game quits unless `options.stay`. Without a script it plays until
// the window is closed, each frame stepped by the real time it took (at most 0.1 s).

#include <vector>

#include "app/options.h"
#include "session/replay_script.h"

/// Exit status (app/exit_status.h): 0 when played to the end (or closed), 2 when there is no
/// display, the game cannot boot, or the script fails, 1 when some settings or progress could
/// not be saved (each with a message on stderr).
int runInWindow(const Options& options, const std::vector<replay::Command>* script);
