#pragma once
// Input for the headless front end: whatever the replay script (or a test) queues for the next
// frame is handed to the engine when that frame is stepped.

#include "engine/input.h"

namespace headless {

class ScriptedInput : public eng::InputSource {
 public:
  void down(eng::Vec2 p) { next_.pointer.push_back({eng::InputFrame::PointerEvent::Down, p}); last_ = p; }
  void move(eng::Vec2 p) { next_.pointer.push_back({eng::InputFrame::PointerEvent::Move, p}); last_ = p; }
  void up() { next_.pointer.push_back({eng::InputFrame::PointerEvent::Up, last_}); }
  void focus(bool gained) { next_.focus = gained; }

  void poll(eng::InputFrame& frame) override {
    frame = std::move(next_);
    next_ = {};
  }

 private:
  eng::InputFrame next_;
  eng::Vec2 last_{0};
};

}  // namespace headless
