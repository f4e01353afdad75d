#pragma once
// Input of the window front end: the window's mouse (left button), the first finger on a touch
// screen and the window's focus, merged with what a replay script queued for the same frame
// (the script's events first). Positions become engine screen pixels: drawable pixels, origin
// bottom-left.
//
// pump() drains SDL's queue once per frame, before the engine steps; the engine then takes the
// collected frame through poll(). Main thread only.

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
  /// Sleeps until an event arrives or `milliseconds` pass, then takes it (a hidden window).
  void waitForEvents(int milliseconds);

  /// The window was closed (or the app asked to quit); also reported to the engine.
  bool quitAsked() const { return quit_; }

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
};

}  // namespace sdl
