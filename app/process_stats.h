#pragma once
// What the process costs, for `--report`: time since it started, resident memory, CPU time.

namespace stats {

/// Seconds since the kernel started this process (10 ms steps), or -1 when unknown.
double secondsSinceStart();
/// Resident memory (VmRSS) in KiB, or -1 when unknown.
long residentKiB();
/// The most resident memory the process has had (VmHWM) in KiB, or -1 when unknown.
long peakResidentKiB();
/// User and system CPU seconds of the whole process, every thread counted.
double cpuSeconds();
/// User and system CPU seconds of the calling thread alone.
double threadCpuSeconds();

}  // namespace stats
