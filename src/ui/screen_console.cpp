/*
 * Keeps a text screen in memory as cells of character and colours, and hands it to the terminal
 * when a key is read, on a beep or on refresh. Writing changes page 0 at the output position with
 * the current colours, wrapping and scrolling as it goes. Page 1 is a copy that can stay visible
 * while page 0 is composed. Rows and columns count from 1, the cell arrays from 0.
 */
#include "ui/screen_console.hpp"

#include <algorithm>
#include <cstdio>

#include "ui/clock.hpp"
#include "ui/terminal.hpp"

namespace cardoro {

ScreenConsole::ScreenConsole(Terminal& terminal, Clock& clock)
    : terminal_(terminal), clock_(clock) {}

void ScreenConsole::clear_screen() {
  const Cell blank{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  for (auto& row : pages_[0]) row.fill(blank);
  row_ = 1;
  column_ = 1;
  touch();
}

void ScreenConsole::move_cursor(std::optional<int> row, std::optional<int> column) {
  // A missing argument keeps the present row or column, and a value out of range goes to the
  // nearest edge: row 0 becomes 1.
  if (row) row_ = std::clamp(*row, 1, kRows);
  if (column) column_ = std::clamp(*column, 1, kColumns);
}

void ScreenConsole::set_colors(int foreground, int background) {
  // The masks keep the foreground in 0 to 15 and the background in 0 to 7; a foreground of 17
  // becomes 1.
  fg_ = foreground & 15;
  bg_ = background & 7;
}

void ScreenConsole::set_colors(int foreground, int background, int border) {
  set_colors(foreground, background);
  border_ = border & 7;
}

void ScreenConsole::scroll_up() {
  auto& cells = pages_[0];
  // Rows 1..24 move up by one; row 25 never scrolls.
  for (int r = 0; r < kRows - 2; ++r) cells[r] = cells[r + 1];
  cells[kRows - 2].fill(Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  touch();
}

// From row 23 the output goes to row 24; from row 24 or 25 the text moves up instead.
void ScreenConsole::next_row() {
  column_ = 1;
  if (row_ <= kRows - 2) {
    ++row_;
  } else {
    // A line end, or a move past column 80, on row 24 or 25 scrolls and stays on row 24.
    scroll_up();
    row_ = kRows - 1;
  }
}

void ScreenConsole::step_left() {
  if (column_ > 1) {
    --column_;
  } else if (row_ > 1) {
    --row_;
    column_ = kColumns;
  }
}

// Writing in the last column moves on at once, not at the next character, so a text that exactly
// fills a row has already ended it. The cursor-left byte only moves the position and leaves the
// cells as they are.
void ScreenConsole::put_char(std::uint8_t ch) {
  if (ch == static_cast<std::uint8_t>(kCursorLeft)) {
    step_left();
    return;
  }
  pages_[0][row_ - 1][column_ - 1] =
      Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  touch();
  if (column_ == kColumns) {
    next_row();
  } else {
    ++column_;
  }
}

// Sets one cell and leaves the output position alone, so it neither wraps nor scrolls, and every
// byte is stored as a character. A position off the screen is ignored, not clamped as in
// move_cursor.
void ScreenConsole::poke(int row, int column, std::uint8_t ch) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return;
  pages_[0][row - 1][column - 1] =
      Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)};
  touch();
}

void ScreenConsole::write_text(std::string_view text, bool line_end) {
  const int room = kColumns - column_ + 1;
  // At column 70 there is room for 11 characters, so a text of 12 starts on the next row. From
  // column 1 a new row would not help, and put_char wraps the text instead.
  if (static_cast<int>(text.size()) > room && column_ != 1) next_row();
  for (char ch : text) put_char(static_cast<std::uint8_t>(ch));
  if (line_end) next_row();
}

void ScreenConsole::write_number(long number, bool line_end) {
  // The sign position is always filled and a blank follows the digits: 5 gives " 5 " and -5 gives
  // "-5 ".
  std::string text = number < 0 ? "-" : " ";
  text += std::to_string(number < 0 ? -number : number);
  text += ' ';
  write_text(text, line_end);
}

std::string ScreenConsole::read_key() {
  terminal_.present(*this);
  return terminal_.poll_key();
}

std::string ScreenConsole::wait_key() {
  terminal_.present(*this);
  return terminal_.wait_key();
}

void ScreenConsole::refresh() {
  terminal_.present(*this);
}

void ScreenConsole::beep() {
  terminal_.present(*this);
  terminal_.beep();
}

void ScreenConsole::show_page(int page) {
  const int wanted = page == 1 ? 1 : 0;
  // A repeated call for page 1 must not copy again, or the half-composed page 0 would replace the
  // picture being kept.
  if (wanted == visible_page_) return;
  // Page 1 keeps the last complete picture while page 0 is composed unseen.
  if (wanted == 1) pages_[1] = pages_[0];
  visible_page_ = wanted;
  ++version_;
}

std::string ScreenConsole::today_text() const {
  return date_text(clock_.now());
}

std::string ScreenConsole::time_text() const {
  const LocalTime t = clock_.now();
  char text[16];
  // Each part has at least two digits, so 9:05:07 gives "09:05:07"; the remainders bound the
  // length so that the text fits the buffer.
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour % 100, t.minute % 100, t.second % 100);
  return text;
}

}  // namespace cardoro
