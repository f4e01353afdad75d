/*
 * Turns the canvas's touch and mouse callbacks into pointer events and holds them until the engine
 * polls. The browser calls the static handlers with the object as user data; add() converts a
 * position to engine pixels, queues the event in next_ and wakes the loop. poll() then hands out
 * the queue after the script's events and empties it.
 */
#include "platform/web/page_input.h"

#include <emscripten/html5.h>

#include "engine/scripted_input.h"
#include "platform/web/web_canvas.h"

namespace web {

using Pointer = eng::InputFrame::PointerEvent;

// The browser keeps the raw `this`, so the object must stay at its address until the destructor
// unregisters it.
PageInput::PageInput(const WebCanvas& canvas, eng::ScriptedInput* script,
                     std::function<void()> wake)
    : canvas_(canvas), script_(script), wake_(std::move(wake)) {
  const char* target = WebCanvas::kSelector;
  emscripten_set_touchstart_callback(target, this, false, onTouch);
  emscripten_set_touchmove_callback(target, this, false, onTouch);
  emscripten_set_touchend_callback(target, this, false, onTouch);
  emscripten_set_touchcancel_callback(target, this, false, onTouch);
  emscripten_set_mousedown_callback(target, this, false, onMouse);
  emscripten_set_mousemove_callback(target, this, false, onMouse);
  // A button let go anywhere ends the press, also off the canvas.
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, onMouse);
}

PageInput::~PageInput() {
  const char* target = WebCanvas::kSelector;
  emscripten_set_touchstart_callback(target, nullptr, false, nullptr);
  emscripten_set_touchmove_callback(target, nullptr, false, nullptr);
  emscripten_set_touchend_callback(target, nullptr, false, nullptr);
  emscripten_set_touchcancel_callback(target, nullptr, false, nullptr);
  emscripten_set_mousedown_callback(target, nullptr, false, nullptr);
  emscripten_set_mousemove_callback(target, nullptr, false, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, false, nullptr);
}

// CSS y runs down from the top, engine y up from the bottom: at scale 2 and a drawable height of
// 1600, CSS (100, 50) becomes (200, 1500).
void PageInput::add(Pointer::Kind kind, long cssX, long cssY) {
  const eng::Vec2 scale = canvas_.pixelsPerCssPixel();
  const float height = static_cast<float>(canvas_.drawableSize().y);
  last_ = {static_cast<float>(cssX) * scale.x, height - static_cast<float>(cssY) * scale.y};
  next_.pointer.push_back({kind, last_});
  wake_();
}

int PageInput::onTouch(int type, const EmscriptenTouchEvent* e, void* data) {
  auto* self = static_cast<PageInput*>(data);
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    // The list also holds fingers that merely rest on the screen.
    if (!t.isChanged) continue;
    if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
      if (self->finger_ != -1) continue;  // only the first finger is the pointer
      self->finger_ = t.identifier;
      self->add(Pointer::Down, t.targetX, t.targetY);
    } else if (t.identifier == self->finger_) {
      if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
        self->add(Pointer::Move, t.targetX, t.targetY);
      } else {  // ended, or cancelled by the system (a gesture of its own, an incoming call)
        // Frees the slot for the next touchstart. A second finger already down does not take over,
        // since its start was skipped.
        self->finger_ = -1;
        self->add(Pointer::Up, t.targetX, t.targetY);
      }
    }
  }
  return 1;  // taken: no scrolling, zooming or made-up mouse events
}

int PageInput::onMouse(int type, const EmscriptenMouseEvent* e, void* data) {
  auto* self = static_cast<PageInput*>(data);
  // Moves count with no button held too, and keep last_ current for the release below.
  if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    self->add(Pointer::Move, e->targetX, e->targetY);
    return 0;
  }
  if (e->button != 0) return 0;
  const bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
  if (down == self->mouseHeld_) return 0;  // a release of a press that began elsewhere
  self->mouseHeld_ = down;
  if (down) {
    self->add(Pointer::Down, e->targetX, e->targetY);
  } else {
    // The release is heard on the window, so its target coordinates are not the canvas's; the
    // press ends at the last known position instead.
    self->next_.pointer.push_back({Pointer::Up, self->last_});
    self->wake_();
  }
  return down ? 1 : 0;  // a press on the canvas selects no text
}

void PageInput::poll(eng::InputFrame& frame) {
  frame = {};
  if (script_) script_->poll(frame);
  frame.pointer.insert(frame.pointer.end(), next_.pointer.begin(), next_.pointer.end());
  if (next_.focus) frame.focus = next_.focus;
  next_ = {};
}

}  // namespace web
