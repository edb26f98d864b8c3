#include "ui/terminal_signals.hpp"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "state/state.hpp"

namespace cardoro::terminal_signals {

namespace {

// Signal handlers can reach only plain globals.
volatile std::sig_atomic_t g_stop_signal = 0;
volatile std::sig_atomic_t g_resized = 0;
int g_pipe[2] = {-1, -1};

bool g_have_restore = false;
int g_terminal_fd = -1;
struct termios g_saved_modes {};
char g_restore_sequence[256];
std::size_t g_restore_length = 0;

// Every signal whose default action ends the process without a core dump: the program ends as
// Quit does, with the terminal given back. SIGPIPE is not among them (see install()).
constexpr int kStopSignals[] = {SIGINT,    SIGTERM, SIGHUP, SIGUSR1, SIGUSR2,  SIGALRM,
                                SIGVTALRM, SIGPROF, SIGIO,  SIGPWR,  SIGSTKFLT};
// Every signal whose default action ends the process with a core dump; Ctrl-\ (SIGQUIT) among
// them: the user may end the program that way, but not with the terminal left raw.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS,  SIGILL, SIGFPE,  SIGABRT,
                                 SIGQUIT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};
struct sigaction g_previous[NSIG];
bool g_installed = false;

void wake() {
  const int saved_errno = errno;
  const char byte = 1;
  if (g_pipe[1] >= 0) [[maybe_unused]]
    auto ignored = ::write(g_pipe[1], &byte, 1);
  errno = saved_errno;
}

void on_stop(int signal_number) {
  g_stop_signal = signal_number;
  wake();
}

void on_resize(int) {
  g_resized = 1;
  wake();
}

void on_crash(int signal_number) {
  if (g_have_restore) {
    if (g_restore_length > 0) [[maybe_unused]]
      auto ignored = ::write(g_terminal_fd, g_restore_sequence, g_restore_length);
    ::tcsetattr(g_terminal_fd, TCSANOW, &g_saved_modes);
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void handle(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: the key wait must see EINTR
  ::sigaction(signal_number, &action, &g_previous[signal_number]);
}

}  // namespace

void install() {
  if (g_installed) return;
  if (g_pipe[0] < 0) {
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  }
  g_stop_signal = 0;
  g_resized = 0;
  for (int s : kStopSignals) handle(s, on_stop);
  // The real-time signals end the process too; the C library keeps the lowest few for itself,
  // and SIGRTMIN is the first it leaves to programs.
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) handle(s, on_stop);
  for (int s : kCrashSignals) handle(s, on_crash);
  handle(SIGWINCH, on_resize);
  // A printer that is a pipe whose reader has gone must fail the write (and stop the program with
  // its message), not kill the program with the terminal still taken.
  handle(SIGPIPE, SIG_IGN);
  g_installed = true;
}

void uninstall() {
  if (!g_installed) return;
  for (int s : kStopSignals) ::sigaction(s, &g_previous[s], nullptr);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) ::sigaction(s, &g_previous[s], nullptr);
  for (int s : kCrashSignals) ::sigaction(s, &g_previous[s], nullptr);
  ::sigaction(SIGWINCH, &g_previous[SIGWINCH], nullptr);
  ::sigaction(SIGPIPE, &g_previous[SIGPIPE], nullptr);
  g_installed = false;
}

void remember_terminal_modes(int terminal_fd) {
  g_terminal_fd = terminal_fd;
  g_restore_length = 0;
  g_have_restore = ::tcgetattr(terminal_fd, &g_saved_modes) == 0;
}

void set_restore_sequence(const std::string& restore_sequence) {
  const std::size_t length = std::min(restore_sequence.size(), sizeof g_restore_sequence);
  std::memcpy(g_restore_sequence, restore_sequence.data(), length);
  g_restore_length = length;
}

void forget_terminal() {
  g_have_restore = false;
  g_restore_length = 0;
}

int wake_fd() {
  return g_pipe[0];
}

void drain_wake() {
  char buffer[64];
  while (g_pipe[0] >= 0 && ::read(g_pipe[0], buffer, sizeof buffer) > 0) {
  }
}

int stop_signal() {
  return g_stop_signal;
}

void end_if_stopped() {
  if (g_stop_signal == SIGHUP) end_for_closed_terminal();
  if (g_stop_signal != 0) throw Stop::normal_end();
}

void end_for_closed_terminal() {
  throw Stop::terminal_closed();
}

bool take_resize() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

}  // namespace cardoro::terminal_signals
