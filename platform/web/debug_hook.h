#pragma once
// What the browser tests (web/tests) read of the running game through the page's
// `tidyCloset` object (debug_hook.js): the state dump, and where a named target of the replay
// script ("@closet", "@storage:0") is on the screen, with "@button:NAME" (the UI button on the node
// of that name, as the script's `press NAME` finds it) and the ads' "@ad:close" (the full-screen
// ad's close button) and "@ad:banner". It only reads: nothing here changes the game, so it ships
// with the page.

class GameSession;
namespace sdl {
class SimulatedAdNetwork;
}

namespace web {

/// The session and ads the hook reads, for as long as the page lives.
void exposeToDebugHook(GameSession& session, const sdl::SimulatedAdNetwork& ads);

}  // namespace web
