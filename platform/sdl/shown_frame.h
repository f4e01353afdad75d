#pragma once
// What a screen shows, so that a front end draws a frame only when its picture changed: the
// game's frame fingerprint (none while the scene moves by itself: then every frame is drawn),
// the ads drawn over it and the surface's size. A timer that changes nothing on screen (the
// level's ad timer) costs no frame. The ads' picture is made again only when an ad came or went,
// or while a full-screen one counts down. The window and the page both draw through it.
// Main thread only.

#include <cstdint>
#include <optional>

#include "engine/math.h"
#include "platform/sdl/screen_picture.h"

namespace eng {
class Engine;
}

namespace sdl {

class SimulatedAdNetwork;

class ShownFrame {
 public:
  /// Whether the frame now in `engine` and `ads` has to be drawn at `size`. `moves`: the scene
  /// moves by itself (or a script plays), so the frame is drawn without a fingerprint.
  bool needsDrawing(eng::Engine& engine, SimulatedAdNetwork& ads, eng::IVec2 size, bool moves);
  /// The ads' picture as of the last needsDrawing().
  const ScreenPicture& adsPicture() const { return adsPicture_; }
  /// The frame of the last needsDrawing() is now on screen.
  void drawn();
  /// The screen no longer shows what was drawn (a window uncovered, a drawing context lost):
  /// the next frame is drawn whatever it holds.
  void forget() { shown_.reset(); }

 private:
  struct Look {
    std::optional<std::uint64_t> game;  ///< none when the scene moved
    std::uint64_t ads = 0;
    eng::IVec2 size{0};
  };
  Look next_;
  std::optional<Look> shown_;
  ScreenPicture adsPicture_;
  std::uint64_t adsPictureChanges_ = ~std::uint64_t{0};
};

}  // namespace sdl
