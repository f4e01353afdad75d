#pragma once
// Input played from code: whatever the replay script (or a test) queues for the next
// frame is handed to the engine when that frame is stepped.

#include "engine/input.h"

namespace eng {

class ScriptedInput : public InputSource {
 public:
  void down(Vec2 p) {
    next_.pointer.push_back({InputFrame::PointerEvent::Down, p});
    last_ = p;
  }
  void move(Vec2 p) {
    next_.pointer.push_back({InputFrame::PointerEvent::Move, p});
    last_ = p;
  }
  void up() { next_.pointer.push_back({InputFrame::PointerEvent::Up, last_}); }
  void focus(bool gained) { next_.focus = gained; }

  void poll(InputFrame& frame) override {
    frame = std::move(next_);
    next_ = {};
  }

 private:
  InputFrame next_;
  Vec2 last_{0};
};

}  // namespace eng
