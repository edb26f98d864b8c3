/*
 * Plays a person at the real program in a tmux pane: a step waits until the screen shows what it
 * expects, then presses keys. The waits for a position, a menu, the cursor or a help page go
 * through wait_until(), which polls captures of the pane and throws JourneyStepFailed with the
 * picture when time runs out. start() leaves the opening page and must come before steps that
 * expect a menu; quit() relies on the exit status that the shell line of start_command() prints.
 */
#include "support/journey.hpp"

#include <ctime>
#include <thread>
#include <utility>

#include "support/e2e_files.hpp"
#include "text/cp437.hpp"

namespace cardoro::testing {

namespace {

// The environment text goes unquoted right before the binary, so assignments in it hold for the
// program alone. The echo must follow the binary at once, since $? would otherwise be the status
// of another command.
std::string start_command(const Journey::Options& options) {
  std::string command = "export TERM=" + shell_quote(options.term) +
                        " LANG=" + shell_quote(options.lang) + " TZ=UTC; " +
                        (options.environment.empty() ? "" : options.environment + " ") +
                        shell_quote(CARDORO_BINARY);
  if (!options.arguments.empty()) command += " " + options.arguments;
  command += "; echo \"exit=$?\"; ";
  if (!options.then.empty()) command += options.then + "; ";
  // The shell stays, so that the pane keeps what the program left and its exit status.
  return command + "exec sleep 600";
}

constexpr std::string_view kMenuPrompt = "Enter desired value:";
// The prompt is 20 characters long: from column 9 it ends at 28, and the field starts at 30.
constexpr int kMenuPromptColumn = 9, kMenuFieldColumn = 30;

// Uses UTC because the program is started with TZ=UTC; local time could give another day. The
// result must fit in 15 characters and the closing null.
std::string date_format(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[16];
  std::strftime(text, sizeof text, format, &utc);
  return text;
}

}  // namespace

Journey::Journey(const std::string& directory) : Journey(directory, Options{}) {}

Journey::Journey(const std::string& directory, const Options& options)
    : directory_(directory), tmux_({.command = start_command(options), .directory = directory}) {}

PaneCells Journey::screen() const {
  return parse_pane(tmux_.capture(true));
}

std::string Journey::text_at(int row, int column, int length) const {
  return testing::text_at(screen(), row, column, length);
}

void Journey::wait_until(std::string_view what, const std::function<bool(const PaneCells&)>& done,
                         std::chrono::milliseconds timeout) const {
  // A screen counts once it has settled: the program draws a picture in more than one write, and
  // a capture may fall between them.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::string before;
  for (;;) {
    std::string now = tmux_.capture(true);
    // Two equal captures in a row count as settled. The picture is tested before the deadline, so
    // one that settled during the last sleep still passes.
    if (now == before && done(parse_pane(now))) return;
    if (std::chrono::steady_clock::now() >= deadline)
      throw JourneyStepFailed(std::string(what) + " did not show:\n" + tmux_.capture());
    // Looks again sooner while the picture is still changing.
    std::this_thread::sleep_for(std::chrono::milliseconds(now == before ? 20 : 5));
    before = std::move(now);
  }
}

void Journey::wait_for_text(int row, int column, std::string_view text) const {
  // Cells hold one glyph each: the text is compared glyph by glyph.
  int glyphs = 0;
  // Counts the bytes that do not continue a UTF-8 sequence: "é" is C3 A9, and only C3 counts,
  // giving one glyph.
  for (unsigned char ch : text) glyphs += (ch & 0xC0) != 0x80;
  wait_until(
      "\"" + std::string(text) + "\" at row " + std::to_string(row) + ", column " +
          std::to_string(column),
      [&](const PaneCells& cells) { return testing::text_at(cells, row, column, glyphs) == text; });
}

void Journey::wait_for(std::string_view text) const {
  if (!tmux_.wait_for(text))
    throw JourneyStepFailed("\"" + std::string(text) + "\" did not show:\n" + tmux_.capture());
}

void Journey::wait_for_cursor_at(int row, int column) const {
  // The cursor is recognised as a highlighted cell.
  wait_until("the cursor at row " + std::to_string(row) + ", column " + std::to_string(column),
             [&](const PaneCells& cells) { return is_highlighted(cells, row, column); });
}

void Journey::wait_for_help_page(int page) const {
  constexpr std::size_t kPageBytes = 342, kLineBytes = 38;
  constexpr int kFirstLineRow = 5, kLines = 9;
  // Pages count from 1 and hold nine lines of 38 bytes, 342 in all, without line breaks: page 2
  // starts at byte 342. Each code page 437 byte is one glyph, so a line fills 38 cells.
  const std::string record = file("HELP.ZD1").substr((page - 1) * kPageBytes, kPageBytes);
  wait_until("help page " + std::to_string(page), [&](const PaneCells& cells) {
    if (testing::text_at(cells, 16, 7, 26) != "(Push any key to continue)") return false;
    for (int line = 0; line < kLines; ++line)
      if (testing::text_at(cells, kFirstLineRow + line, 7, static_cast<int>(kLineBytes)) !=
          cp437_to_utf8(record.substr(line * kLineBytes, kLineBytes)))
        return false;
    return true;
  });
}

void Journey::start() {
  wait_for_text(16, 7, "(Push any key to continue)");
  press("Space");
  wait_for_menu("Main Menu");
}

void Journey::wait_for_menu(std::string_view title) const {
  // The menu takes keys once its field's cursor shows after "Enter desired value:", whose row
  // depends on the length of the list.
  wait_until("the menu \"" + std::string(title) + "\"", [&](const PaneCells& cells) {
    // An empty title accepts whichever menu is showing.
    if (!title.empty() && testing::text_at(cells, kMenuTitleRow, kMenuTitleColumn,
                                           static_cast<int>(title.size())) != title)
      return false;
    for (int r = kMenuTitleRow + 2; r <= 23; ++r)
      if (testing::text_at(cells, r, kMenuPromptColumn, static_cast<int>(kMenuPrompt.size())) ==
          kMenuPrompt)
        return is_highlighted(cells, r, kMenuFieldColumn);
    return false;
  });
}

void Journey::in_menu(std::string_view title, const std::string& key) {
  wait_for_menu(title);
  press(key);
}

void Journey::answer(int row, int column, std::string_view text, const std::string& end_key) {
  // Waits for the field before typing, because the program's field editor discards keys typed
  // ahead of it.
  wait_for_cursor_at(row, column);
  if (!text.empty()) type(text);
  if (!end_key.empty()) press(end_key);
}

void Journey::answer_refused(int row, int column, std::string_view text,
                             std::string_view asked_again_with) {
  answer(row, column, text, "");
  // Taken into the field first, so that the field seen below is the one asked anew.
  wait_for_cursor_at(row, column + static_cast<int>(text.size()));
  press("Enter");
  wait_for_text(row, column, asked_again_with);
  wait_for_cursor_at(row, column);
}

void Journey::push_any_key(int row, const std::string& key) {
  wait_for_text(row, 7, "(Push any key to continue)");
  press(key);
}

void Journey::quit() {
  in_menu("Main Menu", "q");
  // Another exit status prints a different number, so this wait fails then too.
  wait_for("exit=0");
}

std::string Journey::file(const std::string& name) const {
  return read_file(directory_ + "/" + name);
}

JourneyFromMainMenu::JourneyFromMainMenu(const std::function<void(const std::string&)>& install,
                                         const Journey::Options& options)
    : installed_(dir_.path(), install), user_(dir_.path(), options) {
  user_.start();
}

std::string today_text() {
  return date_format("%m-%d-%Y");
}

// The same day as today_text() in six digits: 12-31-1989 becomes 123189.
std::string today_stamp() {
  return date_format("%m%d%y");
}

}  // namespace cardoro::testing
