#pragma once
// Input of the window front end: the window's mouse (left button), the first finger on a touch
// screen and the window's focus, merged with what a replay script queued for the same frame
// (the script's events first). Positions become engine screen pixels: drawable pixels, origin
// bottom-left.
//
// pump() drains SDL's queue once per frame, before the engine steps; the engine then takes the
// collected frame through poll(). Main thread only.

#include <utility>

#include "engine/input.h"

union SDL_Event;

namespace eng {
class ScriptedInput;
}

namespace sdl {

class Window;

class WindowInput : public eng::InputSource {
 public:
  /// `script` (may be null) is read every frame; both outlive this.
  WindowInput(const Window& window, eng::ScriptedInput* script);

  /// Takes every pending SDL event.
  void pump();
  /// Sleeps until an event arrives or `milliseconds` pass (below 0: no limit), then takes every
  /// pending one.
  void waitForEvents(int milliseconds);
  /// Any thread: ends a waitForEvents now (work was handed to the main thread).
  static void wake();

  /// The window was closed (or the app asked to quit); also reported to the engine.
  bool quitAsked() const { return quit_; }
  /// Whether the window's picture was lost or its size changed since the last call: it must be
  /// drawn again even if the game shows the same frame.
  bool takeRedrawNeeded() { return std::exchange(redrawNeeded_, false); }

  void poll(eng::InputFrame& frame) override;

 private:
  void take(const SDL_Event& e);
  /// Window points (mouse) to engine pixels.
  eng::Vec2 fromWindow(int x, int y) const;
  /// Normalised touch coordinates (0..1 from the top left) to engine pixels.
  eng::Vec2 fromTouch(float x, float y) const;

  const Window& window_;
  eng::ScriptedInput* script_;
  eng::InputFrame next_;
  bool mouseHeld_ = false;
  long long finger_ = -1;  ///< the finger that is the pointer; -1 when none is down
  bool quit_ = false;
  bool redrawNeeded_ = false;
};

}  // namespace sdl
