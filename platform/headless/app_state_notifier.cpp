/*
 * One mutex and one condition variable carry a handshake both ways: report() fills pending_ and
 * sleeps until run() has called the listeners and emptied it.
 */
#include "platform/headless/app_state_notifier.h"

namespace headless {

AppStateNotifier::AppStateNotifier() : thread_([this] { run(); }) {}

AppStateNotifier::~AppStateNotifier() {
  {
    // The lock ends before join(), because run() needs the mutex to wake and see stop_.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void AppStateNotifier::subscribe(Listener listener) {
  std::lock_guard lock(mutex_);
  listeners_.push_back(std::move(listener));
}

void AppStateNotifier::report(eng::AppState state) {
  std::unique_lock lock(mutex_);
  pending_ = state;
  changed_.notify_all();
  changed_.wait(lock, [this] { return !pending_; });
}

void AppStateNotifier::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || pending_; });
    if (stop_) return;
    const eng::AppState state = *pending_;
    // Called unlocked, so a listener may subscribe another; report() is still waiting.
    const std::vector<Listener> listeners = listeners_;
    lock.unlock();
    for (const Listener& listener : listeners) listener(state);
    lock.lock();
    // Emptied only after the last listener returns, since this is what releases report().
    pending_.reset();
    changed_.notify_all();
  }
}

}  // namespace headless
