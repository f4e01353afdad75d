/*
 * Plays pulses on one controller kept open between them, checking at each pulse that allows the
 * fallback whether it is still attached and looking for another if not.
 */
#include "platform/sdl/controller_haptics.h"

#include <SDL.h>

#include <algorithm>

namespace sdl {

ControllerHaptics::~ControllerHaptics() {
  if (controller_) SDL_GameControllerClose(controller_);
  // SDL counts subsystem starts, so only a successful one is matched with a quit.
  if (subsystem_ == Subsystem::kUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

_SDL_GameController* ControllerHaptics::controller() {
  // A failed start is remembered and not tried again.
  if (subsystem_ == Subsystem::kNotStarted)
    subsystem_ =
        SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0 ? Subsystem::kUp : Subsystem::kFailed;
  if (subsystem_ != Subsystem::kUp) return nullptr;
  if (controller_ && !SDL_GameControllerGetAttached(controller_)) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  for (int i = 0; !controller_ && i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerOpen(i);
    if (c && SDL_GameControllerHasRumble(c)) {
      controller_ = c;
    } else if (c) {
      SDL_GameControllerClose(c);
    }
  }
  return controller_;
}

void ControllerHaptics::transient(float intensity, float sharpness, bool allowFallback) {
  SDL_GameController* c = allowFallback ? controller() : nullptr;
  if (!c) return;
  auto motor = [](float level) {
    // Clamped first, because converting an out-of-range float to Uint16 is undefined; 0.5 gives
    // 32767.
    return static_cast<Uint16>(std::clamp(level, 0.0f, 1.0f) * 0xFFFF);
  };
  SDL_GameControllerRumble(c, motor(intensity), motor(sharpness), kPulseMs);
}

}  // namespace sdl
