#pragma once
// The desktop's haptics: a rumble of the first game controller that can rumble. A pulse's
// intensity drives the heavy (low-frequency) motor and its sharpness the light one; with no such
// controller plugged in, a pulse is felt by no one (the session still records it). A controller
// has no fine haptics, so its rumble is the plain fallback: a pulse that allows none is not felt.
// Controllers plugged in while the game runs are found at the next pulse.

#include "engine/haptics.h"

struct _SDL_GameController;

namespace sdl {

class ControllerHaptics : public eng::Haptics {
 public:
  ControllerHaptics();
  ~ControllerHaptics() override;
  ControllerHaptics(const ControllerHaptics&) = delete;
  ControllerHaptics& operator=(const ControllerHaptics&) = delete;

  void transient(float intensity, float sharpness, bool allowFallback) override;

  /// How long one transient pulse rumbles.
  static constexpr int kPulseMs = 40;

 private:
  /// The controller to rumble, opened now if none is open; null when there is none.
  _SDL_GameController* controller();

  bool subsystem_ = false;  ///< the game-controller subsystem could be started
  _SDL_GameController* controller_ = nullptr;
};

}  // namespace sdl
