// A person at the real program: cardoro started in a data directory in its own tmux server at
// 80 x 25, driven screen by screen. Every step waits for the screen it needs before it types (the
// field editor drops keys typed before its field shows), and a step whose screen does not come
// throws, naming the step and showing the pane as it was.
#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/harness.hpp"
#include "support/pane_cells.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {

// The row of the questions asked on the title panel, and where the search and record-number
// questions take their answers.
inline constexpr int kPromptRow = 7;
inline constexpr int kWhichKeyField = 13, kWhichCategoryField = 18, kWhichRecField = 14;

struct JourneyStepFailed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Journey {
 public:
  struct Options {
    std::string term = "tmux-256color";
    std::string lang = "C.UTF-8";
    std::string arguments;  // for the binary, such as "--keytest"
    // A shell command run in the pane once the program has ended and its status shows, such as
    // one that prints the terminal modes the program left.
    std::string then = {};
    // Shell assignments for the program alone, such as "NO_COLOR=1".
    std::string environment = {};
  };

  // Starts the program in `directory`; the pane stays after it ends, with its exit status.
  explicit Journey(const std::string& directory);
  Journey(const std::string& directory, const Options& options);

  TmuxSession& tmux() { return tmux_; }

  // The screen now.
  PaneCells screen() const;
  std::string text_at(int row, int column, int length) const;
  std::string dump() const { return tmux_.capture(); }

  // Waits until the cells from row, column read `text`.
  void wait_for_text(int row, int column, std::string_view text) const;
  // Waits until the text shows anywhere.
  void wait_for(std::string_view text) const;
  // Waits until the field editor's cursor stands at row, column.
  void wait_for_cursor_at(int row, int column) const;
  // Waits until the screen is as `done` says; `what` names it when it does not come.
  void wait_until(std::string_view what, const std::function<bool(const PaneCells&)>& done,
                  std::chrono::milliseconds timeout = std::chrono::milliseconds(5000)) const;

  // Waits until a page of the data directory's help file shows: its nine lines on rows 5 to 13
  // at column 7, and the key wait below them.
  void wait_for_help_page(int page) const;

  // Keys by tmux's names ("Enter", "Escape", "F1", "BSpace", "Up", "Space", ...), or text.
  void press(const std::string& key) { tmux_.send_keys({key}); }
  void type(std::string_view text) { tmux_.send_text(text); }

  // The opening help page, left with a key: the main menu shows.
  void start();
  // Waits until the menu of this title (or any menu) takes its answer: its field's cursor shows.
  void wait_for_menu(std::string_view title = "") const;
  // Waits for the menu, then answers with the key.
  void in_menu(std::string_view title, const std::string& key);
  // Waits for the field at row, column, types the text and ends the field with the key.
  void answer(int row, int column, std::string_view text, const std::string& end_key = "Enter");
  // Types an answer that the program refuses, ends it with Enter and waits for the same field to
  // be asked again, showing `asked_again_with` (underscores, or the refused value) with its
  // cursor at the start.
  void answer_refused(int row, int column, std::string_view text,
                      std::string_view asked_again_with);
  // Waits for "(Push any key to continue)" on the row and presses a key.
  void push_any_key(int row, const std::string& key = "Space");
  // Quit in the main menu; waits until the program has ended with status 0.
  void quit();

  // A file of the data directory, as bytes.
  std::string file(const std::string& name) const;

  static constexpr int kMenuTitleRow = 7, kMenuTitleColumn = 21;

 private:
  std::string directory_;
  TmuxSession tmux_;
};

// A data directory of its own, made ready by `install`, and the program started in it and past
// its opening page: the main menu shows.
class JourneyFromMainMenu {
 public:
  explicit JourneyFromMainMenu(const std::function<void(const std::string&)>& install,
                               const Journey::Options& options = {});
  const std::string& dir() const { return dir_.path(); }
  Journey& user() { return user_; }

 private:
  struct Installed {
    Installed(const std::string& dir, const std::function<void(const std::string&)>& install) {
      install(dir);
    }
  };
  TempDir dir_;
  Installed installed_;
  Journey user_;
};

// Today's date as the program shows it (MM-DD-YYYY) and stamps it (MMDDYY); the journeys run the
// program in UTC.
std::string today_text();
std::string today_stamp();

}  // namespace cardoro::testing
