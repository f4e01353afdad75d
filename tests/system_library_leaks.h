#pragma once
// The window tests drive X, Mesa's GL driver and D-Bus through SDL. Those libraries keep
// one-time allocations for the life of a process, some made from code SDL unloads again, so the
// leak checker cannot even name them to suppress them. Where a test opens a window, leak
// checking is off for the game it starts and for what the test itself allocates from then on;
// address and undefined-behaviour errors are still caught.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

/// Put before a command that starts the game in a window.
inline constexpr const char* kWindowGameEnv = "ASAN_OPTIONS=detect_leaks=0 ";

/// Called by an in-process test before it opens a window.
inline void ignoreSystemLibraryLeaks() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
}
