/*
 * Runs a program as a child process, collects what it prints, and picks from that the line that
 * explains a failure. A failed start is reported like a failed run, in status and output, so
 * failure_line serves both; only a pipe that cannot be made throws.
 */
#include "exchange/sync_tool.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "exchange/text_lines.hpp"
#include "state/stop.hpp"

extern char** environ;

namespace cardoro {

namespace {

// Sole owner of a descriptor, with -1 for none. Copying is deleted because two owners would close
// the same number twice.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() { reset(); }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

}  // namespace

ToolRun run_tool(const std::vector<std::string>& argv) {
  int ends[2];
  // Close-on-exec keeps the pipe's own ends out of the child; the copies dup2 makes on 1 and 2
  // stay open there.
  if (::pipe2(ends, O_CLOEXEC) != 0) throw stop_for_errno(errno, argv[0]);
  Descriptor reading(ends[0]), writing(ends[1]);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, writing.get(), 1);
  posix_spawn_file_actions_adddup2(&actions, writing.get(), 2);
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself rather than setting errno.
  const int error = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Must come before the reading: while this process holds a writing end, read never reports end
  // of file.
  writing.reset();
  ToolRun run;
  if (error != 0) {
    run.status = 127;
    run.output = argv[0] + ": " + condition_text(error);
    return run;
  }
  char buffer[4096];
  // Read to the end before waiting, since a child blocked on a full pipe would never exit.
  for (;;) {
    const ssize_t n = ::read(reading.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Exit status 1 stays 1; death by signal 9 gives 137.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

bool is_noise_line(std::string_view line) {
  return line.find("RuntimeWarning") != std::string_view::npos ||
         line.find("Enable tracemalloc") != std::string_view::npos;
}

namespace {

// The line as a clause of the summary's sentence: without its blanks and its own full stop.
std::string as_clause(std::string_view line) {
  // Trimmed again after the full stops go: "failed . " becomes "failed ." and then "failed".
  line = trim_blanks(line);
  while (line.ends_with('.')) line.remove_suffix(1);
  return std::string(trim_blanks(line));
}

}  // namespace

std::string failure_line(const ToolRun& run) {
  const std::vector<std::string> lines = split_text_lines(run.output);
  for (const std::string& line : lines) {
    if (line.starts_with("error: ")) return as_clause(line.substr(7));
    // vdirsyncer's word for a round it refuses to start (a pair not yet discovered).
    if (line.starts_with("critical: ")) return as_clause(line.substr(10));
  }
  // Searched from the end.
  for (auto line = lines.rbegin(); line != lines.rend(); ++line)
    if (!trim_blanks(*line).empty() && !is_noise_line(*line)) return as_clause(*line);
  return "exit status " + std::to_string(run.status);
}

}  // namespace cardoro
