// Drives a program in tmux the way a user meets it: a private tmux server (its own socket and no
// configuration file), one detached window of a fixed size, keys sent by name or as bytes, and
// the pane read back as text. The server is killed when the session ends, whatever happened.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "support/shell_run.hpp"

namespace cardoro::testing {

class TmuxSession {
 public:
  struct Options {
    // A shell command, run by the pane's shell in `directory` (empty: the test's own) with TERM
    // and LANG=C.UTF-8 exported.
    std::string command;
    std::string directory;
    int width = 80;
    int height = 25;
  };

  explicit TmuxSession(const Options& options);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Keys by tmux's names: "F1", "Up", "IC", "DC", "Escape", "BSpace", "M-1", "Enter", ...
  void send_keys(const std::vector<std::string>& names);
  // Text sent as it is, without key names.
  void send_text(std::string_view text);
  // Bytes sent exactly, whatever they are (UTF-8 of a character, a raw escape sequence).
  void send_bytes(std::string_view bytes);

  // The pane's rows as text; with `colours`, with the escape sequences of its colours too.
  std::string capture(bool colours = false) const;
  std::vector<std::string> rows() const;
  // Polls the pane (its capture) until `done` holds or the timeout passes.
  bool wait_until(const std::function<bool(const std::string& pane)>& done,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
  // Polls the pane until the text shows or the timeout passes.
  bool wait_for(std::string_view text,
                std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
  // Waits until a row (1-based) contains the text.
  bool wait_for_row(int row, std::string_view text,
                    std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;
  // A tmux format about the pane, such as "#{alternate_on}" or "#{pane_dead_status}".
  std::string pane_format(const std::string& format) const;

  const std::string& server() const { return server_; }

 private:
  // Runs tmux on this server with the arguments; its standard output, or a runtime_error.
  std::string tmux(const std::vector<std::string>& args) const;
  void shut_down() noexcept;

  std::string server_;
  std::string target_;
  std::string socket_;
};

}  // namespace cardoro::testing
