#pragma once

#include <sys/types.h>

#include <optional>

// What /proc/PID/stat says of a process.
struct ProcessStat {
  pid_t parent = -1;
  double cpuSeconds = 0; // processor time used so far, user and system, as top shows it
};

// None once the process has ended and been waited for.
std::optional<ProcessStat> processStat(pid_t pid);

// The time its threads have run so far, in seconds, to the nanosecond as the scheduler
// counts it (/proc/PID/task/*/schedstat); none where the kernel does not count it.
std::optional<double> runSeconds(pid_t pid);
