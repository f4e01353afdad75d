#pragma once
// Keeps the game from being touched through the window's ads. Each press belongs to what it
// went down on: a press on an ad (anywhere while a full-screen ad is up, or on the banner) goes
// to the ad network, which closes the ad when it is released on the close button, and the game
// sees none of it; a press on the game stays the game's to its release, even if an ad comes up
// meanwhile. Pointer moves between presses reach the game; focus and quit pass untouched.

#include "engine/input.h"

namespace sdl {

class SimulatedAdNetwork;

class AdTouchShield : public eng::InputSource {
 public:
  /// Both outlive the shield.
  AdTouchShield(eng::InputSource& inner, SimulatedAdNetwork& ads) : inner_(inner), ads_(ads) {}

  void poll(eng::InputFrame& frame) override;

 private:
  eng::InputSource& inner_;
  SimulatedAdNetwork& ads_;
  enum class Owner { None, Game, Ad } owner_ = Owner::None;  ///< of the press going on
  eng::Vec2 pressedAt_{0};
};

}  // namespace sdl
