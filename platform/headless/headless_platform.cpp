/*
 * Builds the platform before the session that borrows its services, and returns an empty game when
 * the session fails to boot.
 */
#include "platform/headless/headless_platform.h"

#include "session/state_dump.h"

namespace headless {

HeadlessGame boot(const BootOptions& options, AdPolicy ads, std::string* error) {
  HeadlessGame game;
  game.platform_ = std::make_unique<HeadlessPlatform>(ads);
  game.session_ = GameSession::boot(options, game.platform_->frontEnd(), error);
  if (!game.session_) {
    game.platform_.reset();
    return game;
  }
  // The platform lives on the heap, so this reference stays good when `game` is moved.
  replay::StateDump::addSection(
      "adService", [&ads = game.platform_->ads()](eng::JsonWriter& w) { ads.writeState(w); });
  return game;
}

}  // namespace headless
