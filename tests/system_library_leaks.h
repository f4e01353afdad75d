#pragma once
// The window tests drive X, Mesa's GL driver and D-Bus through SDL. Those libraries keep
// one-time allocations for the life of a process, some made from code SDL unloads again, so the
// leak checker cannot even name them to suppress them. Where a test opens a window, leak
// checking is off for the game it starts and for what the test itself allocates from then on;
// address and undefined-behaviour errors are still caught.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

/// Put before a command that starts the game in a window. A test display has no D-Bus session
/// bus, and without an address D-Bus starts one through the X server: SDL's video start-up then
/// forks dbus-launch while the game's start-up threads allocate, and a child forked from a
/// sanitized process whose allocator another thread holds never gets past its first malloc, so
/// the game waited on it for good. An address where no bus is makes SDL go on without one.
inline constexpr const char* kWindowGameEnv =
    "ASAN_OPTIONS=detect_leaks=0 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent ";

/// Called by an in-process test before it opens a window.
inline void ignoreSystemLibraryLeaks() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();
#endif
}
