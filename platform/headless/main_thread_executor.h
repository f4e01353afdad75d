#pragma once
// Work handed to the main thread from any thread, run there in the order it was handed over.
// The ad networks drain it once a frame: what is posted during a frame, or while the queue is
// being run, waits for the next frame.

#include <functional>
#include <mutex>
#include <vector>

namespace headless {

class MainThreadExecutor {
 public:
  /// Any thread.
  void post(std::function<void()> work);
  /// Main thread: runs what was posted before this call.
  void runQueued();

 private:
  std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

}  // namespace headless
