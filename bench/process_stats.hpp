// What the kernel knows about a process: the CPU it has used, its peak resident memory, how often
// it was woken, and the cost of starting and ending one.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace cardoro::bench {

// Nanoseconds the process has run on a CPU (its threads' schedstat), or -1 when the kernel does
// not keep it.
long long cpu_nanoseconds(pid_t pid);
// User and system time in clock ticks (/proc/PID/stat).
long long cpu_ticks(pid_t pid);
long long tick_nanoseconds();
// The CPU time the process has used, in seconds: the schedstat figure, else the tick count.
double cpu_seconds(pid_t pid);
// Voluntary plus involuntary context switches: each is a wake-up or a preemption.
long long context_switches(pid_t pid);
// Peak resident set size in KiB (VmHWM).
long long peak_resident_kib(pid_t pid);
// Memory of the process that no other process shares or could load again from a file: its
// anonymous pages (heap, stacks, copied-on-write data), in KiB, from /proc/PID/smaps_rollup.
long long anonymous_kib(pid_t pid);

struct FinishedRun {
  double seconds = 0;      // from fork to the reaped exit
  long long peak_kib = 0;  // ru_maxrss of the child
  double cpu_seconds = 0;  // user and system time of the child and of the children it waited for
  int status = -1;         // as wait4 gives it
};
// Runs the program with the arguments, output to /dev/null, and waits for it; `environment`
// (NAME=VALUE) is set for it on top of this process's own.
FinishedRun run_to_exit(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment = {});

// A process that does nothing but block in poll() until it is killed: the floor of any wait.
class BlockedProcess {
 public:
  BlockedProcess();
  ~BlockedProcess();
  BlockedProcess(const BlockedProcess&) = delete;
  BlockedProcess& operator=(const BlockedProcess&) = delete;
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int write_end_ = -1;
};

}  // namespace cardoro::bench
