/*
 * Swaps the queue out under the lock and runs it unlocked, so running work may post more without
 * deadlock.
 */
#include "platform/headless/main_thread_executor.h"

namespace headless {

void MainThreadExecutor::post(std::function<void()> work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(work));
}

void MainThreadExecutor::runQueued() {
  std::vector<std::function<void()>> due;
  {
    std::lock_guard lock(mutex_);
    due.swap(queue_);
  }
  for (auto& work : due) work();
}

}  // namespace headless
