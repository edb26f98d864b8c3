/*
 * Draws a fixed screen with a 16 by 16 chart of all byte values, then loops over the keys: each
 * one is turned into a name and its codes, added to a short log and shown again as the last key.
 * The frame is drawn once and draw_log repaints only its own rows, so draw_frame has to come
 * first. Two Esc in a row leave the loop.
 */
#include "ui/key_test.hpp"

#include <deque>
#include <string>

#include "ui/keys.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

namespace {

constexpr int kNormalFg = 7, kNormalBg = 1;
constexpr int kChartRow = 5, kChartColumn = 3;
constexpr int kLogRow = 5, kLogColumn = 45, kLogLines = 16;

void normal(ScreenConsole& s) {
  s.set_colors(kNormalFg, kNormalBg);
}
void inverse(ScreenConsole& s) {
  s.set_colors(0, 7);
}

std::string padded(std::string text, std::size_t width) {
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

// A key name in code page 437: the name is UTF-8 only for typed characters, whose byte is the key.
std::string shown_name(const std::string& key_text) {
  if (!is_extended(key_text) && static_cast<unsigned char>(key_text[0]) >= 127) return key_text;
  return key_name(key_text);
}

void draw_frame(ScreenConsole& s) {
  normal(s);
  s.clear_screen();
  s.show_page(1);
  inverse(s);
  write_at(s, 1, 1, padded(" Cardoro key test", 79));
  normal(s);
  write_at(s, 2, 3, "Press keys: each shows as the program reads it. Esc twice in a row ends.");
  write_at(s, 4, kChartColumn, "Code page 437");
  write_at(s, 4, kLogColumn, "Keys read");
  const char* hex = "0123456789ABCDEF";
  s.move_cursor(kChartRow, kChartColumn + 3);
  for (int c = 0; c < 16; ++c) s.write_text(std::string{hex[c], ' '});
  // Each cell holds the byte row * 16 + column: r = 11 and c = 3 give 179, poked at row 17, column
  // 12.
  for (int r = 0; r < 16; ++r) {
    write_at(s, kChartRow + 1 + r, kChartColumn, std::string{hex[r], '_', ' '});
    // Poked cell by cell: written as text, byte 29 would move the output position instead.
    for (int c = 0; c < 16; ++c)
      s.poke(kChartRow + 1 + r, kChartColumn + 3 + 2 * c, static_cast<std::uint8_t>(r * 16 + c));
  }
  for (int row = kLogRow; row < kLogRow + kLogLines + 1; ++row) write_at(s, row, 42, "\xb3");
  inverse(s);
  write_at(s, 25, 1,
           padded(" F1..F10 (or Alt+1..Alt+0), arrows, Ins, Del, Home, End, PgUp, PgDn", 79));
  normal(s);
  s.show_page(0);
}

void draw_log(ScreenConsole& s, const std::deque<std::string>& log, const std::string& last) {
  normal(s);
  // All the log's lines are written each time, blank ones too, and padded to column 79, so that a
  // shorter text wipes the longer one before it.
  for (int i = 0; i < kLogLines; ++i) {
    const std::string line = i < static_cast<int>(log.size()) ? log[i] : "";
    write_at(s, kLogRow + 1 + i, kLogColumn, padded(line, 80 - kLogColumn));
  }
  write_at(s, 23, 3, "Last key: ");
  inverse(s);
  s.write_text(padded(last, 40));
  normal(s);
}

}  // namespace

void run_key_test(ScreenConsole& screen) {
  draw_frame(screen);
  std::deque<std::string> log;
  std::string previous;
  draw_log(screen, log, "");
  for (;;) {
    const std::string key_text = screen.wait_key();
    if (key_text.empty()) continue;
    const std::string line = shown_name(key_text) + "  (" + key_codes(key_text) + ")";
    log.push_back(line);
    if (log.size() > static_cast<std::size_t>(kLogLines)) log.pop_front();
    draw_log(screen, log, line);
    // Tested after the drawing, so the second Esc still shows in the log. Esc, a, Esc goes on,
    // because previous then holds the a.
    if (key_text == key::Esc && previous == key::Esc) return;
    previous = key_text;
  }
}

}  // namespace cardoro
