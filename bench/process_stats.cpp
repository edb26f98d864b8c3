/*
 * Takes figures about a process from Linux's /proc text files, and from wait4 for a child that it
 * runs to its end. Files with one "Name: value" per line go through a shared line search, while
 * the single line of stat is cut after the command name. CPU time comes from the nanosecond counts
 * of the threads, with clock ticks as the fallback. The /proc readers need a process that has not
 * been reaped yet, which is why a finished run is measured by the call that reaps it.
 */
#include "process_stats.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace cardoro::bench {

namespace {

std::string proc_path(pid_t pid, const std::string& name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

// The number after "Name:" in the /proc/PID file, or -1.
long long proc_field(pid_t pid, const std::string& file, const std::string& name) {
  std::ifstream status(proc_path(pid, file));
  std::string line;
  while (std::getline(status, line)) {
    // The colon is part of the match, so a longer name with the same beginning is passed over.
    // stoll skips the padding and stops at the unit: "VmHWM:    5120 kB" gives 5120.
    if (line.rfind(name + ":", 0) == 0) return std::stoll(line.substr(name.size() + 1));
  }
  return -1;
}

long long status_field(pid_t pid, const std::string& name) {
  return proc_field(pid, "status", name);
}

// The state letter of /proc/PID/stat: R running, S sleeping, ...
char process_state(pid_t pid) {
  std::ifstream stat(proc_path(pid, "stat"));
  std::string line;
  std::getline(stat, line);
  // The command name stands in parentheses and may itself hold spaces or ")", so only the last ")"
  // ends it. In "12 (a) b) S 1" the letter two places after it is S.
  const auto close = line.rfind(')');
  return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

}  // namespace

long long cpu_nanoseconds(pid_t pid) {
  // Every thread counts: a library may have started one.
  long long total = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator(proc_path(pid, "task"), error)) {
    std::ifstream schedstat(task.path() / "schedstat");
    long long on_cpu = -1;
    // The first number in schedstat is the time on the CPU. One unreadable thread makes the whole
    // result -1, since a partial sum would look like a real figure.
    if (!(schedstat >> on_cpu)) return -1;
    total += on_cpu;
  }
  return error ? -1 : total;
}

long long cpu_ticks(pid_t pid) {
  std::ifstream stat(proc_path(pid, "stat"));
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  // Skipping ") " leaves the state letter as the first word, hence the count from 3 below.
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  long long utime = 0, stime = 0;
  // After the name, the state is field 3; utime and stime are fields 14 and 15.
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) utime = std::stoll(field);
    if (n == 15) stime = std::stoll(field);
  }
  return utime + stime;
}

long long tick_nanoseconds() {
  // At 100 ticks a second this is 10,000,000.
  return 1000000000LL / ::sysconf(_SC_CLK_TCK);
}

double cpu_seconds(pid_t pid) {
  const long long ns = cpu_nanoseconds(pid);
  return ns >= 0 ? static_cast<double>(ns) * 1e-9
                 : static_cast<double>(cpu_ticks(pid) * tick_nanoseconds()) * 1e-9;
}

long long context_switches(pid_t pid) {
  return status_field(pid, "voluntary_ctxt_switches") +
         status_field(pid, "nonvoluntary_ctxt_switches");
}

long long peak_resident_kib(pid_t pid) {
  return status_field(pid, "VmHWM");
}

long long anonymous_kib(pid_t pid) {
  return proc_field(pid, "smaps_rollup", "Anonymous");
}

FinishedRun run_to_exit(const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment) {
  std::vector<char*> args;
  // execv wants a null-terminated array of non-const pointers; these borrow the caller's strings,
  // which outlive the call.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
      ::dup2(null, STDIN_FILENO);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
    }
    for (const std::string& setting : environment) ::putenv(const_cast<char*>(setting.c_str()));
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  FinishedRun run;
  struct rusage usage {};
  int status = 0;
  // A signal can interrupt the wait, so it is repeated. The usage filled in covers this child, not
  // earlier ones.
  while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.peak_kib = usage.ru_maxrss;
  const auto seconds = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  run.cpu_seconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.status = status;
  return run;
}

BlockedProcess::BlockedProcess() {
  int never[2];
  if (::pipe(never) != 0) throw std::runtime_error("pipe failed");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::close(never[1]);
    // Without a timeout poll returns only for an event or a signal, and the loop then blocks
    // again, so the child never runs on into the caller's code.
    pollfd watched{never[0], POLLIN, 0};
    for (;;) ::poll(&watched, 1, -1);
  }
  // The writing end stays open here, so that the child's poll never sees the pipe end.
  ::close(never[0]);
  write_end_ = never[1];
  // Its start is not part of the wait: it counts from when it sleeps in poll().
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (process_state(pid_) != 'S' && std::chrono::steady_clock::now() < deadline) ::usleep(1000);
}

BlockedProcess::~BlockedProcess() {
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  ::close(write_end_);
}

}  // namespace cardoro::bench
