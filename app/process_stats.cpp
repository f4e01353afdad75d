/*
 * Measures the running process from what Linux tells about it: two files under /proc/self for
 * start time and memory, and the CPU clocks for time used. Each call reads afresh and keeps
 * nothing between calls.
 */
#include "app/process_stats.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace stats {

double secondsSinceStart() {
  std::ifstream in("/proc/self/stat");
  std::string line;
  if (!std::getline(in, line)) return -1;
  // The command name may hold spaces; the fields counted here start after its ')'.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  // The text after ')' begins at field 3, so this skips fields 3 to 21 and leaves field 22, the
  // start time in clock ticks since boot.
  for (int i = 3; i < 22 && fields >> field; ++i) {
  }
  long long startTicks = 0;
  if (!(fields >> startTicks)) return -1;
  timespec boot{};
  clock_gettime(CLOCK_BOOTTIME, &boot);
  const double now = static_cast<double>(boot.tv_sec) + static_cast<double>(boot.tv_nsec) * 1e-9;
  return now - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

namespace {

long statusKiB(const std::string& field) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(field.size()));
  return -1;
}

double seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

long residentKiB() { return statusKiB("VmRSS:"); }

long peakResidentKiB() { return statusKiB("VmHWM:"); }

double cpuSeconds() { return seconds(CLOCK_PROCESS_CPUTIME_ID); }

double threadCpuSeconds() { return seconds(CLOCK_THREAD_CPUTIME_ID); }

}  // namespace stats
