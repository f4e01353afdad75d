/*
 * Collects SDL events into a pending frame that the engine fetches once per step. pump() and
 * waitForEvents() pass events to take(), which converts positions and appends to next_; poll()
 * merges next_ behind the script's input and empties it. The held button, the tracked finger and
 * the quit flag live outside next_, so they last across frames.
 */
#include "platform/sdl/window_input.h"

#include <SDL.h>

#include "engine/scripted_input.h"
#include "platform/sdl/window.h"

namespace sdl {

using Pointer = eng::InputFrame::PointerEvent;

WindowInput::WindowInput(const Window& window, eng::ScriptedInput* script)
    : window_(window), script_(script) {}

eng::Vec2 WindowInput::fromWindow(int x, int y) const {
  const eng::Vec2 points(window_.windowSize());
  const eng::Vec2 pixels(window_.drawableSize());
  // A window without area would make the scale below divide by zero.
  if (points.x <= 0 || points.y <= 0) return {0, 0};
  const eng::Vec2 scale = pixels / points;
  // SDL counts y down from the top, the engine up from the bottom. In a 540x960 window with a
  // 1080x1920 drawable, the point (100, 60) becomes (200, 1800).
  return {static_cast<float>(x) * scale.x, (points.y - static_cast<float>(y)) * scale.y};
}

eng::Vec2 WindowInput::fromTouch(float x, float y) const {
  const eng::Vec2 pixels(window_.drawableSize());
  return {x * pixels.x, (1.0f - y) * pixels.y};
}

void WindowInput::take(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.windowID != window_.id()) break;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) next_.focus = true;
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) next_.focus = false;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
          e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
        redrawNeeded_ = true;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (down == mouseHeld_) break;  // a release after the press went to another window
      mouseHeld_ = down;
      next_.pointer.push_back(
          {down ? Pointer::Down : Pointer::Up, fromWindow(e.button.x, e.button.y)});
      break;
    }
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      next_.pointer.push_back({Pointer::Move, fromWindow(e.motion.x, e.motion.y)});
      break;
    case SDL_FINGERDOWN:
      if (finger_ != -1) break;  // only the first finger is the pointer
      finger_ = e.tfinger.fingerId;
      next_.pointer.push_back({Pointer::Down, fromTouch(e.tfinger.x, e.tfinger.y)});
      break;
    case SDL_FINGERMOTION:
      if (e.tfinger.fingerId != finger_) break;
      next_.pointer.push_back({Pointer::Move, fromTouch(e.tfinger.x, e.tfinger.y)});
      break;
    case SDL_FINGERUP:
      if (e.tfinger.fingerId != finger_) break;
      // The next finger to go down becomes the pointer; one already resting on the screen stays
      // ignored until it is lifted and pressed again.
      finger_ = -1;
      next_.pointer.push_back({Pointer::Up, fromTouch(e.tfinger.x, e.tfinger.y)});
      break;
    default:
      break;
  }
}

void WindowInput::pump() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) take(e);
}

void WindowInput::waitForEvents(int milliseconds) {
  SDL_Event e;
  // The wait has already removed this event from SDL's queue, so it must be taken here; pump()
  // would not see it.
  if (milliseconds < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, milliseconds)) take(e);
  pump();
}

void WindowInput::wake() {
  // take() ignores this event type, so it ends the wait and changes no input.
  SDL_Event e{};
  e.type = SDL_USEREVENT;
  SDL_PushEvent(&e);
}

void WindowInput::poll(eng::InputFrame& frame) {
  frame = {};
  if (script_) script_->poll(frame);
  frame.pointer.insert(frame.pointer.end(), next_.pointer.begin(), next_.pointer.end());
  // When the window's focus is unset, the script's value stands.
  if (next_.focus) frame.focus = next_.focus;
  // quit_ is not cleared, so later frames report the quit too.
  frame.quit = frame.quit || quit_;
  next_ = {};
}

}  // namespace sdl
