#pragma once
// What the browser tests (web/tests) read of the running game through the page's
// `tidyCloset` object (debug_hook.js): the state dump, and where a named target of the replay
// script ("@closet", "@storage:0") is on the screen. It only reads: nothing here changes the
// game, so it ships with the page.

class GameSession;

namespace web {

/// The session the hook reads, for as long as the page lives.
void exposeToDebugHook(GameSession& session);

}  // namespace web
