#pragma once
// The end-of-run line the baseline programs print with --report, in the shape of the game's own
// --report line, so bench/side_by_side.py reads all three alike.

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace baseline {

inline double cpuSeconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

inline long peakResidentKiB() {
  long kib = -1;
  if (FILE* f = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "VmHWM:", 6) == 0) kib = std::atol(line + 6);
    std::fclose(f);
  }
  return kib;
}

/// "NAME: N frames; peak resident memory M MB; CPU P s, main thread T s", on stderr.
inline void printReport(const char* name, int drawn) {
  std::fprintf(stderr,
               "%s: %d frames; peak resident memory %.1f MB; CPU %.3f s, main thread %.3f s\n",
               name, drawn, static_cast<double>(peakResidentKiB()) / 1024.0,
               cpuSeconds(CLOCK_PROCESS_CPUTIME_ID), cpuSeconds(CLOCK_THREAD_CPUTIME_ID));
}

}  // namespace baseline
