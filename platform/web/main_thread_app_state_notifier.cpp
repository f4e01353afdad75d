// The browser build's AppStateNotifier (platform/headless/app_state_notifier.h), chosen at build
// time in place of the one with a thread of its own: a page has no thread to spare (threads in
// WebAssembly need a cross-origin isolated page, which a plain web host does not give), so
// report() tells the listeners at once, on the main thread. They hand each change to the
// main-thread executor, as they must on a phone, so what they do still waits for the next frame.

#include "platform/headless/app_state_notifier.h"

namespace headless {

AppStateNotifier::AppStateNotifier() = default;
AppStateNotifier::~AppStateNotifier() = default;

void AppStateNotifier::subscribe(Listener listener) { listeners_.push_back(std::move(listener)); }

void AppStateNotifier::report(eng::AppState state) {
  const std::vector<Listener> listeners = listeners_;  // a listener may subscribe another
  for (const Listener& listener : listeners) listener(state);
}

}  // namespace headless
