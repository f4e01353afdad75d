/*
 * Filters each frame's pointer events, handing a press that began on an ad to the ad network and
 * the rest to the game.
 */
#include "platform/sdl/ad_touch_shield.h"

#include <vector>

#include "platform/sdl/simulated_ad_network.h"

namespace sdl {

using Pointer = eng::InputFrame::PointerEvent;

void AdTouchShield::poll(eng::InputFrame& frame) {
  inner_.poll(frame);
  std::vector<Pointer> game;
  for (const Pointer& e : frame.pointer) {
    if (e.kind == Pointer::Down && owner_ == Owner::None) {
      owner_ = ads_.covers(e.position) ? Owner::Ad : Owner::Game;
      pressedAt_ = e.position;
    }
    if (owner_ != Owner::Ad) game.push_back(e);
    if (e.kind != Pointer::Up) continue;
    if (owner_ == Owner::Ad) ads_.click(pressedAt_, e.position);
    // Cleared after the release was routed, so the Up still goes to the side that owned the press.
    owner_ = Owner::None;
  }
  frame.pointer = std::move(game);
}

}  // namespace sdl
