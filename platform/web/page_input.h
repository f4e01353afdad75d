#pragma once
// Input of the browser front end: the first finger on the canvas (a phone), else the mouse's left
// button (a desktop browser), and the page's visibility as the app's focus, merged with what a
// replay script queued for the same frame (the script's events first). Positions become engine
// screen pixels: device pixels of the canvas, origin bottom-left.
//
// The browser's handlers queue what happened; the engine takes the collected frame through
// poll(). Every touch on the canvas is taken by the game, so the page neither scrolls nor zooms
// and no mouse events are made up from it. Each event also wakes the page's loop, which sleeps
// while the game is still. Main thread only.

#include <functional>

#include "engine/input.h"

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;

namespace eng {
class ScriptedInput;
}

namespace web {

class WebCanvas;

class PageInput : public eng::InputSource {
 public:
  /// `script` (may be null) is read every frame; both outlive this. `wake` is called after each
  /// event was queued.
  PageInput(const WebCanvas& canvas, eng::ScriptedInput* script, std::function<void()> wake);
  ~PageInput() override;
  PageInput(const PageInput&) = delete;
  PageInput& operator=(const PageInput&) = delete;

  /// The page was hidden (false) or shown again (true).
  void focusChanged(bool visible) { next_.focus = visible; }

  void poll(eng::InputFrame& frame) override;

 private:
  static int onTouch(int type, const EmscriptenTouchEvent* e, void* self);
  static int onMouse(int type, const EmscriptenMouseEvent* e, void* self);
  void add(eng::InputFrame::PointerEvent::Kind kind, long cssX, long cssY);

  const WebCanvas& canvas_;
  eng::ScriptedInput* script_;
  const std::function<void()> wake_;
  eng::InputFrame next_;
  long finger_ = -1;  ///< the touch that is the pointer; -1 when none is down
  bool mouseHeld_ = false;
  eng::Vec2 last_{0};  ///< where the pointer was last seen, for a release off the canvas
};

}  // namespace web
