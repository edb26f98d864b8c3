#include "ui/command_printer.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "state/state.hpp"
#include "ui/terminal_signals.hpp"

extern char** environ;

namespace cardoro {

namespace {

// The stop line stays one line on an 80-column terminal's worth of width: a long command or log
// line is cut, and a control character (a tab, an escape sequence) is shown as a blank.
std::string one_line_piece(std::string_view text, std::size_t limit) {
  std::string out;
  for (char ch : text) {
    if (ch == '\n') break;
    out += static_cast<unsigned char>(ch) < 32 || ch == 127 ? ' ' : ch;
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > limit) out = out.substr(0, limit - 3) + "...";
  return out;
}

constexpr std::size_t kCommandWidth = 40;
constexpr std::size_t kLogLineWidth = 100;

constexpr std::string_view kPrinterReset = "\x1b@";

// What a printer holds of codes sent one after another: an ESC @ sets back everything before it.
void keep_from_last_reset(std::string& codes) {
  const std::size_t reset = codes.rfind(kPrinterReset);
  if (reset != std::string::npos) codes.erase(0, reset);
}

// Whether the command's process group is gone. Polled rather than waited for, so that a command
// that ignores SIGTERM cannot hold the program.
bool reaped_within(pid_t child, std::chrono::milliseconds limit) {
  const auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    int status = 0;
    const pid_t done = ::waitpid(child, &status, WNOHANG);
    if (done == child || (done < 0 && errno == ECHILD)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

}  // namespace

CommandPrinterSink::~CommandPrinterSink() {
  if (pipe_fd_ >= 0) ::close(pipe_fd_);
  end_child();
  if (log_fd_ >= 0) ::close(log_fd_);
}

void CommandPrinterSink::end_child() {
  if (child_ <= 0) return;
  const pid_t child = child_;
  child_ = -1;
  // The command leads a session of its own, so its whole group (lp and what it started) goes.
  ::kill(-child, SIGTERM);
  if (reaped_within(child, std::chrono::milliseconds(2000))) return;
  ::kill(-child, SIGKILL);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

void CommandPrinterSink::open() {
  if (opened_) return;
  // The log is created through the directory like the data files, never through a link planted
  // in its place; a FIFO there would hold the open, so it is opened without waiting and refused.
  // It is its owner's only when made, as the data files are: what the command says can name
  // what was printed.
  log_fd_ =
      ::openat(directory_fd_, kLogName,
               O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (log_fd_ < 0) throw stop_for_errno(errno, kLogName);
  struct stat info {};
  if (::fstat(log_fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
    const Stop stop = S_ISREG(info.st_mode) ? stop_for_errno(errno, kLogName)
                                            : file_stop("Not a regular file", kLogName);
    ::close(log_fd_);
    log_fd_ = -1;
    throw stop;
  }
  log_start_ = info.st_size;
  opened_ = true;
  run_resets_ = after_escape_ = false;
}

void CommandPrinterSink::start_command() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) {
    const int error = errno;
    ::close(log_fd_);
    log_fd_ = -1;
    opened_ = false;
    throw stop_for_errno(error, kLogName);
  }

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  // It runs in the data directory, beside its log, wherever the program was started from.
  ::posix_spawn_file_actions_addfchdir_np(&actions, directory_fd_);
  // Input from the pipe, output and errors into the log, nothing else of the program's: the
  // terminal stays the program's alone.
  ::posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
  ::posix_spawn_file_actions_adddup2(&actions, log_fd_, 1);
  ::posix_spawn_file_actions_adddup2(&actions, log_fd_, 2);
  ::posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // A session of its own has no controlling terminal, so the command cannot read or take over
  // the program's. The program ignores SIGPIPE, which an exec would pass on: the command gets
  // the default back, and no blocked signals.
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigset_t none;
  sigemptyset(&none);
  ::posix_spawnattr_setsigdefault(&attributes, &defaults);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  char shell[] = "/bin/sh";
  char dash_c[] = "-c";
  char* argv[] = {shell, dash_c, command_.data(), nullptr};
  std::vector<std::string> environment = print_command_environment(environ, program_path_, layout_);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t child = -1;
  const int error = ::posix_spawn(&child, shell, &actions, &attributes, argv, envp.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  ::close(ends[0]);
  if (error != 0) {
    ::close(ends[1]);
    stop_with(std::string("cannot run /bin/sh: ") + condition_text(error));
  }
  child_ = child;
  pipe_fd_ = ends[1];
  send(codes_in_force_);
}

void CommandPrinterSink::write(std::string_view bytes) {
  if (setup_run()) {
    codes_in_force_.append(bytes);
    keep_from_last_reset(codes_in_force_);
    return;
  }
  if (child_ <= 0) start_command();
  for (char byte : bytes) {
    if (after_escape_ && byte == kPrinterReset[1]) run_resets_ = true;
    after_escape_ = byte == kPrinterReset[0];
  }
  send(bytes);
}

void CommandPrinterSink::send(std::string_view bytes) {
  while (!bytes.empty()) {
    // A command that has stopped reading without ending holds the write; a stop signal still ends
    // the program as it does at a key.
    if (terminal_signals::stop_signal() != 0) {
      ::close(pipe_fd_);
      pipe_fd_ = -1;
      end_child();
      terminal_signals::end_if_stopped();
    }
    const ssize_t n = ::write(pipe_fd_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(pipe_fd_);
      pipe_fd_ = -1;
      stop_after(wait_for_child(), "stopped reading");
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void CommandPrinterSink::close() {
  if (!opened_) return;
  opened_ = false;
  const bool codes_only = setup_run();
  layout_ = paper::RunLayout{};
  if (codes_only) {
    ::close(log_fd_);
    log_fd_ = -1;
    return;
  }
  // A run that sent nothing is still a job, as it was on the printer.
  if (child_ <= 0) start_command();
  if (run_resets_) codes_in_force_.clear();
  ::close(pipe_fd_);
  pipe_fd_ = -1;
  const Ending ending = wait_for_child();
  if (WIFEXITED(ending.status) && WEXITSTATUS(ending.status) == 0) {
    ::close(log_fd_);
    log_fd_ = -1;
    return;
  }
  stop_after(ending, "");
}

CommandPrinterSink::Ending CommandPrinterSink::wait_for_child() {
  Ending ending;
  while (child_ > 0) {
    const pid_t done = ::waitpid(child_, &ending.status, 0);
    if (done == child_) {
      child_ = -1;
      ending.ran = true;
      break;
    }
    if (errno != EINTR) {
      child_ = -1;
      break;
    }
    // A command that never ends after its input has ended (a spooler waiting on a printer) is
    // left to a stop signal.
    if (terminal_signals::stop_signal() != 0) {
      end_child();
      terminal_signals::end_if_stopped();
    }
  }
  return ending;
}

std::string CommandPrinterSink::first_log_line() const {
  char buffer[512];
  const ssize_t n = ::pread(log_fd_, buffer, sizeof buffer, log_start_);
  if (n <= 0) return "";
  return one_line_piece(std::string_view(buffer, static_cast<std::size_t>(n)), kLogLineWidth);
}

void CommandPrinterSink::stop_after(const Ending& ending, std::string_view when_it_succeeded) {
  std::string why = first_log_line();
  if (why.empty()) {
    if (!ending.ran)
      why = "ended";
    else if (WIFSIGNALED(ending.status))
      why = "killed by signal " + std::to_string(WTERMSIG(ending.status));
    else if (WEXITSTATUS(ending.status) != 0)
      why = "exit status " + std::to_string(WEXITSTATUS(ending.status));
    else
      why = when_it_succeeded;
  }
  stop_with(why);
}

void CommandPrinterSink::stop_with(std::string_view why) {
  opened_ = false;
  if (log_fd_ >= 0) ::close(log_fd_);
  log_fd_ = -1;
  const std::string command = one_line_piece(command_, kCommandWidth);
  Stop stop("Device not ready (" + command + ": " + std::string(why) + ")", 1);
  stop.kind = Stop::Kind::FileCondition;
  stop.error = ENXIO;
  stop.file = command_;
  throw stop;
}

}  // namespace cardoro
