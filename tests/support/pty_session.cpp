/*
 * Runs a program on a pseudo-terminal, sends it bytes as a keyboard would and gathers what it
 * draws, or runs it with its output in pipes. PtySession opens the terminal pair and forks; its
 * output is read in read_some alone, which passes each piece to output_ and to the sink. PtyScreen
 * feeds a screen model through that sink, so its waits test the screen after each read, and
 * KeyTestScreen builds on those waits. Once status_ is set the child has been reaped, and its pid
 * gets no more signals.
 */
#include "support/pty_session.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace cardoro::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Reads errno, so nothing that may change it can come between the failed call and this one.
[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void close_on_exec(int fd) {
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Stops at 0 because poll takes a negative timeout as a wait without end.
milliseconds left_until(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? left : milliseconds(0);
}

// The argument and environment vectors of execve, built before fork.
struct ExecVectors {
  // argv and envp point into the strings of args and environment, so neither of those may change
  // once the pointers are taken. Each list ends with the null pointer that execve expects.
  explicit ExecVectors(const Command& command) {
    args.push_back(command.program);
    args.insert(args.end(), command.args.begin(), command.args.end());
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    environment = command.environment;
    // A sanitizer build's settings reach the program under test too.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
      if (const char* value = std::getenv(name))
        environment.push_back(std::string(name) + "=" + value);
    }
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
  }
  std::vector<std::string> args, environment;
  std::vector<char*> argv, envp;
};

// In a forked child: a clean signal state (the test runner may block or ignore signals, and a
// program inherits both across exec) and no core files in the test's directory.
void reset_child_process() {
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  // The call fails for SIGKILL and SIGSTOP, whose handling cannot be changed; that result is
  // ignored.
  for (int s = 1; s < NSIG; ++s) ::signal(s, SIG_DFL);
  const struct rlimit no_core { 0, 0 };
  ::setrlimit(RLIMIT_CORE, &no_core);
}

// Does not return: status 126 means the directory could not be entered, 127 that execve failed.
// execve does not search PATH, so the program must be given as a path.
[[noreturn]] void exec_command(const ExecVectors& vectors, const Command& command) {
  if (!command.directory.empty() && ::chdir(command.directory.c_str()) != 0) ::_exit(126);
  ::execve(vectors.argv[0], vectors.argv.data(), vectors.envp.data());
  ::_exit(127);
}

struct winsize window_size(PtySession::Size size) {
  struct winsize window {};
  window.ws_row = static_cast<unsigned short>(size.rows);
  window.ws_col = static_cast<unsigned short>(size.columns);
  return window;
}

// Gives nothing when waitpid fails or, with WNOHANG, while the child still runs. The callers do
// not ask for stopped children, so a status that is not an exit is a death by signal.
std::optional<ExitStatus> reap(pid_t pid, int options) {
  int raw = 0;
  pid_t got;
  do {
    got = ::waitpid(pid, &raw, options);
  } while (got < 0 && errno == EINTR);
  if (got != pid) return std::nullopt;
  if (WIFEXITED(raw)) return ExitStatus::exit_code(WEXITSTATUS(raw));
  return ExitStatus::killed_by(WTERMSIG(raw));
}

// Waits for the child for at most `timeout`, then kills it.
std::optional<ExitStatus> reap_within(pid_t pid, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Comes before the look at the clock, so a child that has already ended gives its status even
    // with a timeout of 0.
    if (auto status = reap(pid, WNOHANG)) return status;
    if (Clock::now() >= deadline) break;
    ::usleep(5000);
  }
  ::kill(pid, SIGKILL);
  // Leaves no zombie behind. The status is dropped, so the caller sees a timeout as no status.
  reap(pid, 0);
  return std::nullopt;
}

}  // namespace

std::vector<std::string> terminal_environment(const std::string& term, const std::string& lang,
                                              std::vector<std::string> extra) {
  // The list starts from nothing: of the test's own environment, just the sanitizer options added
  // by ExecVectors reach the program.
  std::vector<std::string> environment = {"TERM=" + term, "LANG=" + lang};
  environment.insert(environment.end(), extra.begin(), extra.end());
  return environment;
}

std::string describe(const ExitStatus& status) {
  if (status.exited) return "exit status " + std::to_string(status.code);
  const char* name = ::strsignal(status.signal);
  return "killed by signal " + std::to_string(status.signal) + " (" + (name ? name : "?") + ")";
}

std::string describe(const std::optional<ExitStatus>& status) {
  return status ? describe(*status) : "still running";
}

PtySession::PtySession(const Command& command, Size size) {
  open_terminal(size);
  // Built before start forks, so that the child does not have to allocate memory before exec. The
  // lambda may refer to this local because it runs inside start.
  const ExecVectors vectors(command);
  start([&] { exec_command(vectors, command); });
}

PtySession::PtySession(const std::function<int()>& body, Size size) {
  open_terminal(size);
  start([&] {
    const int code = body();
    // _exit does not flush stdio buffers, so text that body printed would be lost without this.
    // Leaving through _exit keeps the child from running the test process's exit handlers.
    std::fflush(nullptr);
    ::_exit(code);
  });
}

PtySession::~PtySession() {
  // A child not yet reaped is killed and waited for, so that it does not outlive the session.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    reap(pid_, 0);
  }
  close_fd(master_);
  close_fd(slave_);
}

void PtySession::open_terminal(Size size) {
  const struct winsize window = window_size(size);
  if (::openpty(&master_, &slave_, nullptr, nullptr, &window) != 0) fail("openpty");
  // Programs started by other sessions would otherwise inherit these descriptors and hold the
  // terminal open after this session has closed it.
  close_on_exec(master_);
  close_on_exec(slave_);
  // Taken before the fork, so these are the modes from before the program could change them.
  if (::tcgetattr(slave_, &initial_modes_) != 0) fail("tcgetattr");
}

void PtySession::start(const std::function<void()>& child) {
  pid_ = ::fork();
  if (pid_ < 0) {
    // The destructor does not run when a constructor throws, so the descriptors are closed here.
    // close may overwrite errno, which fail needs for its message.
    const int error = errno;
    close_fd(master_);
    close_fd(slave_);
    errno = error;
    fail("fork");
  }
  if (pid_ == 0) {
    reset_child_process();
    ::close(master_);
    // The terminal becomes the child's controlling terminal, so that Ctrl-C typed on it and the
    // window size changes reach the program as signals.
    if (::login_tty(slave_) != 0) ::_exit(125);
    // The functions passed by both constructors end in _exit; the exit below keeps one that
    // returns from running on as a second copy of the test.
    child();
    ::_exit(0);
  }
}

void PtySession::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      fail("write to the terminal");
    }
    // The terminal may take fewer bytes than offered: if 4 of 10 are taken, the next round starts
    // at the fifth.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Reads one piece of at most 4096 bytes. A timeout, an interrupted poll and a failed read all give
// false, so callers that must go on waiting check their own condition and deadline.
bool PtySession::read_some(milliseconds timeout) {
  pollfd watched{master_, POLLIN, 0};
  const int ready = ::poll(&watched, 1, static_cast<int>(timeout.count()));
  if (ready <= 0 || !(watched.revents & POLLIN)) return false;
  char buffer[4096];
  const ssize_t n = ::read(master_, buffer, sizeof buffer);
  if (n <= 0) return false;
  const std::string_view piece(buffer, static_cast<std::size_t>(n));
  output_.append(piece);
  if (sink_) sink_(piece);
  return true;
}

// Each piece starts the quiet time anew, but not the limit: with 20 and 1000 ms, a pause of 20 ms
// ends the call, and steady output ends it after 1000 ms. Returns just what came in during this
// call.
std::string PtySession::read_quiet(milliseconds quiet, milliseconds limit) {
  const std::size_t before = output_.size();
  const auto deadline = Clock::now() + limit;
  while (Clock::now() < deadline && read_some(std::min(quiet, left_until(deadline)))) {
  }
  return output_.substr(before);
}

bool PtySession::read_until(const std::function<bool()>& done, milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  // Tested before the first read as well, so output that has already arrived counts, and a
  // condition met by the last read wins over the deadline.
  while (!done()) {
    if (Clock::now() >= deadline) return false;
    read_some(left_until(deadline));
  }
  return true;
}

void PtySession::resize(Size size) {
  const struct winsize window = window_size(size);
  // The kernel tells the terminal's foreground process group of a changed size with SIGWINCH.
  if (::ioctl(master_, TIOCSWINSZ, &window) != 0) fail("TIOCSWINSZ");
}

void PtySession::send_signal(int signal_number) {
  if (pid_ > 0 && !status_) ::kill(pid_, signal_number);
}

// Keeps reading while it waits, because a program whose output fills the terminal's buffer would
// block and not reach its end. After the child has been reaped, further calls return the stored
// status at once.
std::optional<ExitStatus> PtySession::wait_exit(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!status_) {
    status_ = reap(pid_, WNOHANG);
    if (status_) {
      // What it wrote just before the end may still be on its way through the terminal.
      read_quiet(milliseconds(20), milliseconds(1000));
      break;
    }
    if (Clock::now() >= deadline) break;
    // Waits in slices of at most 10 ms, so that an exit without output is noticed soon.
    read_some(std::min(milliseconds(10), left_until(deadline)));
  }
  return status_;
}

struct termios PtySession::modes() const {
  struct termios now {};
  // The parent keeps slave_ open until the session is destroyed, so the modes can be read even
  // after the program has ended.
  if (::tcgetattr(slave_, &now) != 0) fail("tcgetattr");
  return now;
}

PtyScreen::PtyScreen(const Command& command, PtySession::Size size)
    : screen_(size.rows, size.columns), pty_(command, size) {
  // Output written before this point waits in the terminal, as nothing has called read_some yet,
  // so the model misses none of it. The sink holds this object's address, so the object must stay
  // where it is.
  pty_.on_output([this](std::string_view bytes) { screen_.feed(bytes); });
}

bool PtyScreen::wait_for_row(int row, std::string_view text, milliseconds timeout) {
  return pty_.read_until([&] { return screen_.row_text(row).find(text) != std::string::npos; },
                         timeout);
}

bool PtyScreen::wait_for(std::string_view text, milliseconds timeout) {
  return pty_.read_until(
      [&] {
        for (int row = 1; row <= screen_.rows(); ++row)
          if (screen_.row_text(row).find(text) != std::string::npos) return true;
        return false;
      },
      timeout);
}

void PtyScreen::resize(PtySession::Size size) {
  // What was drawn for the old size goes to the old size.
  pty_.read_quiet(milliseconds(0));
  // The model changes before the program hears of the new size, so the redraw meets a screen that
  // already has it.
  screen_.resize(size.rows, size.columns);
  pty_.resize(size);
}

Command key_test_command(const std::string& term, const std::string& lang,
                         std::vector<std::string> extra_environment) {
  Command command;
  command.args = {"--keytest"};
  command.environment = terminal_environment(term, lang, std::move(extra_environment));
  return command;
}

namespace {
constexpr std::string_view kLastKeyLabel = "Last key: ";
}

bool KeyTestScreen::ready(milliseconds timeout) {
  // The picture is drawn top to bottom; the end of the bottom row's text comes last.
  return wait_for_row(25, "PgUp, PgDn", timeout);
}

bool KeyTestScreen::press(std::string_view bytes, std::string_view shown, milliseconds timeout) {
  write(bytes);
  // Looks for the label followed by the name. A row that already reads so ends the wait at once.
  return wait_for_row(kLastKeyRow, std::string(kLastKeyLabel) + std::string(shown), timeout);
}

std::string KeyTestScreen::last_key() const {
  const std::string row = screen().row_text(kLastKeyRow);
  const std::size_t at = row.find(kLastKeyLabel);
  if (at == std::string::npos) return "";
  // Cuts the blanks that pad the row: "Last key: F1   " gives "F1".
  std::string shown = row.substr(at + kLastKeyLabel.size());
  while (!shown.empty() && shown.back() == ' ') shown.pop_back();
  return shown;
}

CapturedRun run_captured(const Command& command, bool input_is_terminal, milliseconds timeout) {
  int out[2], err[2];
  // Close-on-exec keeps the pipes' own descriptors from the program; the copies that dup2 makes on
  // 0, 1 and 2 do not carry the flag and stay open.
  if (::pipe2(out, O_CLOEXEC) != 0) fail("pipe");
  if (::pipe2(err, O_CLOEXEC) != 0) fail("pipe");
  int input = -1, terminal_master = -1;
  if (input_is_terminal) {
    if (::openpty(&terminal_master, &input, nullptr, nullptr, nullptr) != 0) fail("openpty");
    close_on_exec(terminal_master);
  } else {
    input = ::open("/dev/null", O_RDONLY);
    if (input < 0) fail("open /dev/null");
  }
  close_on_exec(input);
  const ExecVectors vectors(command);
  const pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    reset_child_process();
    ::dup2(input, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(err[1], STDERR_FILENO);
    exec_command(vectors, command);
  }
  ::close(out[1]);
  ::close(err[1]);
  ::close(input);

  CapturedRun run;
  const auto deadline = Clock::now() + timeout;
  // Both pipes are watched together, as a program blocked on a full error pipe would not finish
  // its output either.
  pollfd watched[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open_pipes = 2;
  while (open_pipes > 0 && Clock::now() < deadline) {
    if (::poll(watched, 2, static_cast<int>(left_until(deadline).count())) <= 0) continue;
    for (int i = 0; i < 2; ++i) {
      // POLLHUP counts too, since it can come without POLLIN once the writer is gone; the read
      // that then gives 0 closes the pipe.
      if (watched[i].fd < 0 || !(watched[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      const ssize_t n = ::read(watched[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
      } else {
        ::close(watched[i].fd);
        // poll ignores an entry with a negative descriptor, so the finished pipe no longer wakes
        // the loop.
        watched[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (auto& w : watched)
    if (w.fd >= 0) ::close(w.fd);
  if (terminal_master >= 0) ::close(terminal_master);
  // The end of its output does not mean the program has ended. The extra 100 ms leaves time to
  // reap it even when the deadline has passed; after that it is killed and the status stays empty.
  run.status = reap_within(pid, left_until(deadline) + milliseconds(100));
  return run;
}

}  // namespace cardoro::testing
