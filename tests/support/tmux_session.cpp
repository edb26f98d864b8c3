/*
 * Controls a private tmux server by running a short-lived tmux client for each action, all of them
 * through the method tmux, which throws when the client does not exit with 0. The constructor
 * configures the server and opens the session in one client call, then learns the socket's path
 * for the later cleanup. Keys go in with send-keys. The waiting methods capture the pane again and
 * again, since tmux is never asked to announce a change.
 */
#include "support/tmux_session.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "support/pty_session.hpp"

namespace cardoro::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Serves both the search for tmux and the PATH given to it, so an unset or empty PATH gets the
// same fallback in both places.
std::string search_path() {
  const char* path = std::getenv("PATH");
  return path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
}

std::string find_tmux() {
  std::stringstream dirs(search_path());
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry in PATH means the current directory, so "/bin::/usr/bin" tries /bin/tmux,
    // ./tmux and /usr/bin/tmux.
    const std::string candidate = (dir.empty() ? "." : dir) + "/tmux";
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  throw std::runtime_error("tmux is not installed");
}

// tmux's own environment, which the server hands on to the pane. A tmux around the test run
// (TMUX) and the developer's locale stay out; UTF-8 makes tmux pass the glyphs through.
std::vector<std::string> tmux_environment() {
  std::vector<std::string> environment = {"PATH=" + search_path(), "LANG=C.UTF-8"};
  if (const char* home = std::getenv("HOME")) environment.push_back(std::string("HOME=") + home);
  return environment;
}

// The process number keeps test programs running side by side apart, and the counter keeps
// sessions within one of them apart: process 4242 gets cardoro-test-4242-1, then
// cardoro-test-4242-2.
std::string unique_server_name() {
  static std::atomic<int> counter{0};
  return "cardoro-test-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

TmuxSession::TmuxSession(const Options& options) : server_(unique_server_name()), target_("main") {
  // LC_ALL and LC_CTYPE would override LANG, so they are cleared in the pane before the program
  // starts.
  const std::string command =
      "unset LC_ALL LC_CTYPE; export TERM=tmux-256color LANG=C.UTF-8; " + options.command;
  // Each ";" argument ends one tmux command. The options come before new-session so that the pane
  // is created with them, and in the same call because a server without sessions exits by default.
  // With the status line off, a height of 25 gives the program all 25 rows; remain-on-exit keeps
  // the last picture and the exit status readable after the program ends.
  std::vector<std::string> args = {
      "start-server", ";",
      // tmux otherwise holds a lone Esc for half a second, waiting for the rest of a sequence.
      "set", "-g", "escape-time", "0", ";",                   //
      "set", "-g", "default-terminal", "tmux-256color", ";",  //
      "set", "-g", "default-shell", "/bin/sh", ";",           //
      "set", "-g", "status", "off", ";",                      //
      "set", "-g", "remain-on-exit", "on", ";",               //
      "new-session", "-d", "-s", target_,                     //
      "-x", std::to_string(options.width), "-y", std::to_string(options.height)};
  if (!options.directory.empty()) {
    args.push_back("-c");
    args.push_back(options.directory);
  }
  // The command must be the last argument, after the options of new-session.
  args.push_back(command);
  // When a constructor throws, the destructor does not run, so the server has to be stopped here.
  try {
    tmux(args);
    // Only a running server can answer this, so the path is kept for shut_down.
    socket_ = pane_format("#{socket_path}");
  } catch (...) {
    // The server may be up even though the session could not start.
    shut_down();
    throw;
  }
}

TmuxSession::~TmuxSession() {
  shut_down();
}

// Called from the destructor and from a failed constructor, so it must not throw. In the second
// case socket_ may still be empty, and no file is removed.
void TmuxSession::shut_down() noexcept {
  try {
    tmux({"kill-server"});
  } catch (const std::exception&) {
    // Already gone.
  }
  // The server leaves its socket behind.
  if (!socket_.empty()) ::unlink(socket_.c_str());
}

std::string TmuxSession::tmux(const std::vector<std::string>& args) const {
  // Looked up once per process; if the search throws, the next call searches again.
  static const std::string program = find_tmux();
  Command command;
  command.program = program;
  // These options belong to the client and must precede the tmux command: UTF-8 output, the
  // private server's name, and no configuration file.
  command.args = {"-u", "-L", server_, "-f", "/dev/null"};
  command.args.insert(command.args.end(), args.begin(), args.end());
  command.environment = tmux_environment();
  const CapturedRun run = run_captured(command, false, std::chrono::milliseconds(10000));
  // A run without a status also differs from exit code 0, so it throws too.
  if (run.status != ExitStatus::exit_code(0))
    throw std::runtime_error("tmux " + args.front() + ": " + describe(run.status) + ": " + run.err);
  return run.out;
}

void TmuxSession::send_keys(const std::vector<std::string>& names) {
  std::vector<std::string> args = {"send-keys", "-t", target_};
  args.insert(args.end(), names.begin(), names.end());
  tmux(args);
}

void TmuxSession::send_text(std::string_view text) {
  // With -l, "Enter" is typed as five letters instead of pressing the key.
  tmux({"send-keys", "-t", target_, "-l", std::string(text)});
}

void TmuxSession::send_bytes(std::string_view bytes) {
  std::vector<std::string> args = {"send-keys", "-t", target_, "-H"};
  for (char ch : bytes) {
    char hex[4];
    // Each byte becomes its own two-digit argument: ESC [ A is sent as 1b 5b 41. Without the cast,
    // a byte such as 0xc3 could be sign-extended and print as ffffffc3, cut to fit the buffer.
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(ch));
    args.emplace_back(hex);
  }
  tmux(args);
}

std::string TmuxSession::capture(bool colours) const {
  std::vector<std::string> args = {"capture-pane", "-p", "-t", target_};
  if (colours) args.push_back("-e");
  return tmux(args);
}

std::vector<std::string> TmuxSession::rows() const {
  // Row 1 of the screen is element 0 here, unlike the 1-based row of wait_for_row.
  std::vector<std::string> rows;
  std::stringstream lines(capture());
  std::string line;
  while (std::getline(lines, line)) rows.push_back(line);
  return rows;
}

bool TmuxSession::wait_until(const std::function<bool(const std::string& pane)>& done,
                             std::chrono::milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Tested before the deadline, so even a zero timeout looks at the pane once. A capture takes
    // time itself, so the wait can outlast the timeout, and a failing tmux throws rather than
    // giving false.
    if (done(capture())) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

bool TmuxSession::wait_for(std::string_view text, std::chrono::milliseconds timeout) const {
  // Rows are separated by newlines in the capture, so a text that wraps onto the next row is not
  // found.
  return wait_until([&](const std::string& pane) { return pane.find(text) != std::string::npos; },
                    timeout);
}

bool TmuxSession::wait_for_row(int row, std::string_view text,
                               std::chrono::milliseconds timeout) const {
  return wait_until(
      [&](const std::string& pane) {
        std::stringstream lines(pane);
        std::string line;
        for (int r = 1; std::getline(lines, line); ++r)
          if (r == row) return line.find(text) != std::string::npos;
        // A capture with too few rows counts as not yet, and polling goes on.
        return false;
      },
      timeout);
}

std::string TmuxSession::pane_format(const std::string& format) const {
  // The client ends its answer with a newline, which would spoil comparisons such as with "1".
  std::string value = tmux({"display-message", "-p", "-t", target_, format});
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

}  // namespace cardoro::testing
