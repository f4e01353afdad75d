#include "platform/headless/headless_platform.h"

namespace headless {

HeadlessGame boot(const BootOptions& options, AdPolicy ads, std::string* error) {
  HeadlessGame game;
  game.platform_ = std::make_unique<HeadlessPlatform>(ads);
  game.session_ = GameSession::boot(options, game.platform_->frontEnd(), error);
  if (!game.session_) game.platform_.reset();
  return game;
}

}  // namespace headless
