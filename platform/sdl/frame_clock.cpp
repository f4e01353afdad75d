#include "platform/sdl/frame_clock.h"

#include <algorithm>
#include <thread>

namespace sdl {
namespace {
constexpr auto kFrame = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
    std::chrono::duration<double>(FrameClock::kFrameSeconds));
}

float FrameClock::tick(float longest) {
  const Clock::time_point now = Clock::now();
  const float seconds = last_ == Clock::time_point{}
                            ? kFrameSeconds
                            : std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return std::min(seconds, std::max(longest, kMaxStepSeconds));
}

void FrameClock::pace() {
  const Clock::time_point now = Clock::now();
  deadline_ += kFrame;
  // Behind by more than a frame (a slow frame, a hidden window): start counting from now
  // rather than rushing frames to catch up.
  if (deadline_ + kFrame < now) deadline_ = now;
  if (deadline_ > now) std::this_thread::sleep_until(deadline_);
}

}  // namespace sdl
