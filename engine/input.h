#pragma once
// The primary pointer (the mouse, or the first finger) and app focus, as a front end reports
// them. A front end fills an InputFrame before each step; the engine turns it into the state
// the game reads during that frame.

#include <optional>
#include <vector>

#include "engine/math.h"

namespace eng {

/// What happened since the last frame, in order.
struct InputFrame {
  struct PointerEvent {
    enum Kind { Down, Move, Up } kind;
    Vec2 position;  ///< screen pixels, origin bottom-left
  };
  std::vector<PointerEvent> pointer;
  std::optional<bool> focus;  ///< set when the app gained (true) or lost (false) focus
  bool quit = false;
};

/// The pointer as the game sees it during one frame.
struct PointerState {
  Vec2 position{0};
  bool held = false;      ///< the pointer is down
  bool wentDown = false;  ///< it went down this frame
  bool wentUp = false;    ///< it was released this frame
};

/// Something that produces input once per frame: a window, a script.
class InputSource {
 public:
  virtual ~InputSource() = default;
  virtual void poll(InputFrame& frame) = 0;
};

/// Reads the pointer of the current engine.
struct Input {
  static const PointerState& pointer();
};

}  // namespace eng
