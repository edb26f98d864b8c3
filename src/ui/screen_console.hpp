// The 25 x 80 text screen as a model of cells. Every dialogue writes here; the terminal presenter
// shows the visible page to the user.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cardoro {

class Terminal;
class Clock;

struct Cell {
  std::uint8_t ch = ' ';  // a code page 437 byte
  std::uint8_t fg = 7;    // 0..15
  std::uint8_t bg = 0;    // 0..7
  bool operator==(const Cell&) const = default;
};

class ScreenConsole {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;
  // Written as text, this code moves the output position one column left and writes nothing.
  static constexpr char kCursorLeft = 29;

  using Page = std::array<std::array<Cell, kColumns>, kRows>;

  ScreenConsole(Terminal& terminal, Clock& clock);

  // Mode setting: the model is always 25 x 80 colour text with a hidden hardware cursor and free
  // function keys, so there is nothing left to do when the program asks.
  void set_text_mode() {}
  void clear_function_key_texts() {}
  void hide_cursor() {}
  void enable_color() {}

  void clear_screen();
  // Either coordinate may be omitted; the omitted one keeps its value.
  void move_cursor(std::optional<int> row, std::optional<int> column);
  void set_colors(int foreground, int background);
  void set_colors(int foreground, int background, int border);
  void write_text(std::string_view text, bool line_end = false);
  void write_number(long number, bool line_end = false);
  int cursor_row() const { return row_; }
  // Puts one byte into a cell as its glyph, in the current colours, without moving the output
  // position (the key test's character chart; byte 29 cannot be written as text).
  void poke(int row, int column, std::uint8_t ch);
  int cursor_column() const { return column_; }

  // "" at once when no key is waiting, else one key text.
  std::string read_key();
  // The one blocking wait for a key: every "waits for a key" of the program comes here.
  std::string wait_key();
  void beep();
  // Brings the terminal up to date before work that can take time (a save, a search, a sort, a
  // print run), so that the message put up for it shows while the person waits; when nothing has
  // changed since the last picture, nothing is sent.
  void refresh();
  void show_page(int page);

  std::string today_text() const;
  std::string time_text() const;

  // What the presenter and the tests read.
  const Cell& cell(int row, int column) const { return page(visible_page_)[row - 1][column - 1]; }
  int visible_page() const { return visible_page_; }
  int foreground() const { return fg_; }
  int background() const { return bg_; }
  int border_color() const { return border_; }
  // Grows whenever what the visible page shows may have changed.
  std::uint64_t version() const { return version_; }
  Terminal& terminal() { return terminal_; }

 private:
  const Page& page(int n) const { return pages_[n]; }
  void put_char(std::uint8_t ch);
  void step_left();
  void next_row();
  void scroll_up();
  void touch() {
    if (visible_page_ == 0) ++version_;
  }

  Terminal& terminal_;
  Clock& clock_;
  // Page 0 receives all output. Page 1 is never written by the program: while it is visible it
  // holds the last complete picture of page 0, so a screen being composed is never seen.
  std::array<Page, 2> pages_{};
  int visible_page_ = 0;
  int row_ = 1, column_ = 1;
  int fg_ = 7, bg_ = 0, border_ = 0;
  std::uint64_t version_ = 1;
};

// The text written from that row and column on.
inline void write_at(ScreenConsole& screen, int row, int column, std::string_view text) {
  screen.move_cursor(row, column);
  screen.write_text(text);
}

}  // namespace cardoro
