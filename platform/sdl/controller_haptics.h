#pragma once
// The desktop's haptics: a rumble of the first game controller that can rumble. A pulse's
// intensity drives the heavy (low-frequency) motor and its sharpness the light one; with no such
// controller plugged in, a pulse is felt by no one (the session still records it). A controller
// has no fine haptics, so its rumble is the plain fallback: a pulse that allows none is not felt.
// Controllers plugged in while the game runs are found at the next pulse. SDL's controller
// support starts at the first pulse, not with the game: its start-up (the device scan) would
// otherwise delay the first frame for a vibration that may never come.

#include "engine/haptics.h"

struct _SDL_GameController;

namespace sdl {

class ControllerHaptics : public eng::Haptics {
 public:
  ControllerHaptics() = default;
  ~ControllerHaptics() override;
  ControllerHaptics(const ControllerHaptics&) = delete;
  ControllerHaptics& operator=(const ControllerHaptics&) = delete;

  void transient(float intensity, float sharpness, bool allowFallback) override;

  /// How long one transient pulse rumbles.
  static constexpr int kPulseMs = 40;

 private:
  /// The controller to rumble, opened now if none is open; null when there is none.
  _SDL_GameController* controller();

  enum class Subsystem { kNotStarted, kUp, kFailed };
  Subsystem subsystem_ = Subsystem::kNotStarted;  ///< SDL's game-controller subsystem
  _SDL_GameController* controller_ = nullptr;
};

}  // namespace sdl
