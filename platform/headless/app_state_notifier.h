#pragma once
// The app-state notifier of the simulated ad networks. Like a phone's ad service it tells its
// listeners of every change between background and foreground on a thread of its own, never on
// the main thread. report() waits until every listener has heard the change, so what they hand
// to the main thread is queued before the next frame in every run.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/ad_service.h"

namespace headless {

class AppStateNotifier {
 public:
  using Listener = std::function<void(eng::AppState)>;

  AppStateNotifier();
  /// Stops the thread; no listener runs after it.
  ~AppStateNotifier();
  AppStateNotifier(const AppStateNotifier&) = delete;
  AppStateNotifier& operator=(const AppStateNotifier&) = delete;

  void subscribe(Listener listener);
  /// Main thread: tells every listener, on the notifier's thread, and returns when they are done.
  /// A listener must not wait for the main thread.
  void report(eng::AppState state);

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Listener> listeners_;
  std::optional<eng::AppState> pending_;  ///< reported and not yet delivered
  bool stop_ = false;
  std::thread thread_;  ///< last: starts once the members above exist
};

}  // namespace headless
