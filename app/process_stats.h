#pragma once
// What the process costs, for `--report`: time since it started, resident memory, CPU time.

namespace stats {

/// Seconds since the kernel started this process (10 ms steps), or -1 when unknown.
double secondsSinceStart();
/// Resident memory (VmRSS) in KiB, or -1 when unknown.
long residentKiB();
/// User and system CPU seconds of the whole process, every thread counted.
double cpuSeconds();

}  // namespace stats
