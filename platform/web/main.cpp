// closet in a browser page: the page's script calls main() once the game's code and content
// have arrived; from then on the game plays its frames from the browser's events (WebGame).

#include <string>

#include "platform/web/debug_hook.h"
#include "platform/web/web_game.h"
#include "session/level_replay.h"

// page.js
extern "C" void closet_page_failed(const char* message);

int main() {
  registerLevelTargets();
  // Lives as long as the page: the browser, not main(), ends the game.
  auto* game = new web::WebGame();
  std::string error;
  if (!game->start(&error)) {
    closet_page_failed(error.c_str());
    return 1;
  }
  web::exposeToDebugHook(game->session(), game->ads());
  return 0;
}
