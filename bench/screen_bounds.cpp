#include "screen_bounds.hpp"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

#include <vterm.h>

#include "support/virtual_terminal.hpp"

namespace cardoro::bench {

namespace {

using testing::TermColor;

constexpr int kRows = Picture::kRows;
constexpr int kColumns = Picture::kColumns;
// A pen setting that nothing has sent yet: whatever the cells ask for must be sent.
constexpr int kUnknown = -2;

int color_code(const TermColor& color) {
  switch (color.kind) {
    case TermColor::kDefault:
      return -1;
    case TermColor::kIndexed:
      return color.index;
    case TermColor::kRgb:
      break;
  }
  return 256 + (color.red << 16) + (color.green << 8) + color.blue;
}

bool is_blank(const PictureCell& cell) {
  return cell.glyph == " ";
}

// A blank shows only its background; reverse video swaps what is shown.
int shown_background(const PictureCell& cell) {
  return cell.reverse ? cell.fg : cell.bg;
}

bool looks_same(const PictureCell& a, const PictureCell& b) {
  if (a.glyph != b.glyph) return false;
  if (is_blank(a)) return a.reverse == b.reverse && shown_background(a) == shown_background(b);
  return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.reverse == b.reverse;
}

std::string csi(const std::string& parameters, char final) {
  return "\x1b[" + parameters + final;
}

// The SGR parameter that sets a colour: 3N, 9N, 38;5;N, 38;2;R;G;B (4N, 10N, 48;5;N, 48;2;R;G;B
// for the background), 39 or 49 for the terminal's own.
std::string color_parameter(int code, bool background) {
  if (code < 0) return background ? "49" : "39";
  if (code < 8) return (background ? "4" : "3") + std::to_string(code);
  if (code < 16) return (background ? "10" : "9") + std::to_string(code - 8);
  if (code < 256) return (background ? "48;5;" : "38;5;") + std::to_string(code);
  const int rgb = code - 256;
  return (background ? "48;2;" : "38;2;") + std::to_string(rgb >> 16) + ";" +
         std::to_string((rgb >> 8) & 255) + ";" + std::to_string(rgb & 255);
}

struct Pen {
  int fg = kUnknown;
  int bg = kUnknown;
  int bold = kUnknown;  // 0 or 1 once sent
  int reverse = kUnknown;
};

// What a cell asks of the pen: everything for a glyph, only what shows for a blank.
struct Need {
  PictureCell cell;
  bool fg, bg, bold;
};

Need need_of(const PictureCell& cell) {
  if (!is_blank(cell)) return {cell, true, true, true};
  return {cell, cell.reverse, !cell.reverse, false};
}

std::string joined(const std::vector<std::string>& parameters) {
  std::string text;
  for (std::size_t i = 0; i < parameters.size(); ++i) text += (i ? ";" : "") + parameters[i];
  return text;
}

// The shortest SGR sequence that gives the pen what the cell needs: the changed parameters alone,
// or a reset (an empty first parameter) followed by what is not the default.
std::string set_pen(Pen& pen, const Need& need) {
  const PictureCell& want = need.cell;
  std::vector<std::string> changed;
  if (need.fg && pen.fg != want.fg) changed.push_back(color_parameter(want.fg, false));
  if (need.bg && pen.bg != want.bg) changed.push_back(color_parameter(want.bg, true));
  if (need.bold && pen.bold != int(want.bold)) changed.push_back(want.bold ? "1" : "22");
  if (pen.reverse != int(want.reverse)) changed.push_back(want.reverse ? "7" : "27");
  if (changed.empty()) return "";
  std::vector<std::string> fresh = {""};
  if (need.fg && want.fg != -1) fresh.push_back(color_parameter(want.fg, false));
  if (need.bg && want.bg != -1) fresh.push_back(color_parameter(want.bg, true));
  if (need.bold && want.bold) fresh.push_back("1");
  if (want.reverse) fresh.push_back("7");
  const std::string by_change = csi(joined(changed), 'm');
  const std::string by_reset = csi(fresh.size() == 1 ? "" : joined(fresh), 'm');
  if (by_reset.size() < by_change.size()) pen = Pen{-1, -1, 0, 0};
  if (need.fg) pen.fg = want.fg;
  if (need.bg) pen.bg = want.bg;
  if (need.bold) pen.bold = want.bold;
  pen.reverse = want.reverse;
  return by_reset.size() < by_change.size() ? by_reset : by_change;
}

std::string shortest(std::initializer_list<std::string> options) {
  return *std::min_element(options.begin(), options.end(),
                           [](const auto& a, const auto& b) { return a.size() < b.size(); });
}

std::string times(int n, const std::string& text) {
  std::string out;
  for (int i = 0; i < n; ++i) out += text;
  return out;
}

// CSI n X, the n left out when it is 1.
std::string relative(int n, char final) {
  return csi(n == 1 ? "" : std::to_string(n), final);
}

struct Cursor {
  bool known = false;
  int row = 1, column = 1;
  // The last write filled column 80: the next glyph goes to the start of the next row.
  bool wrapped = false;
};

// The shortest sequence that moves the cursor: an absolute move, or a horizontal one (carriage
// return, back space, forward, to a column) and a vertical one (line feed, reverse index, up,
// down, to a row).
std::string move_cursor(Cursor& cursor, int row, int column) {
  const Cursor from = cursor;
  cursor = {true, row, column, false};
  const std::string absolute =
      csi(row == 1 && column == 1 ? ""
          : column == 1           ? std::to_string(row)
                                  : std::to_string(row) + ";" + std::to_string(column),
          'H');
  if (!from.known) return absolute;
  if (from.wrapped && row == from.row + 1 && column == 1) {
    cursor = from;  // the next glyph lands there by itself
    return "";
  }
  if (!from.wrapped && from.row == row && from.column == column) return "";
  std::string horizontal;
  const int columns = column - from.column;
  // A move away from a wrapped position starts at the line's start or at a column.
  if (columns != 0 || from.wrapped) {
    const std::string to_column = csi(column == 1 ? "" : std::to_string(column), 'G');
    const std::string by_return = "\r" + (column == 1 ? "" : relative(column - 1, 'C'));
    horizontal = shortest({to_column, by_return});
    if (!from.wrapped && columns > 0) horizontal = shortest({horizontal, relative(columns, 'C')});
    if (!from.wrapped && columns < 0)
      horizontal = shortest({horizontal, relative(-columns, 'D'), times(-columns, "\b")});
  }
  std::string vertical;
  const int rows = row - from.row;
  const std::string to_row = csi(std::to_string(row), 'd');
  if (rows > 0) vertical = shortest({relative(rows, 'B'), to_row, times(rows, "\n")});
  if (rows < 0) vertical = shortest({relative(-rows, 'A'), to_row, times(-rows, "\x1bM")});
  return shortest({absolute, horizontal + vertical});
}

using Row = std::array<PictureCell, kColumns + 1>;  // columns 1..80

struct Encoder {
  Pen pen;
  Cursor cursor;
  std::string out;
};

// Writes cells from..to of the row as glyphs. Runs of one glyph are written out too: curses never
// sends a repeat (REP) in a UTF-8 locale, where it cannot know that a terminal repeats a multi-byte
// character right, so no presenter on curses could reach a bound that counted on it.
void write_cells(Encoder& e, int row, int from, int to, const Row& after) {
  for (int c = from; c <= to; ++c) {
    e.out += move_cursor(e.cursor, row, c) + set_pen(e.pen, need_of(after[c])) + after[c].glyph;
    e.cursor = c == kColumns ? Cursor{true, row, kColumns, true} : Cursor{true, row, c + 1, false};
  }
}

// Puts the cursor on the cell: by a move, or by writing the unchanged cells in between again.
void reach(Encoder& e, int row, int column, const Row& after) {
  if (e.cursor.known && !e.cursor.wrapped && e.cursor.row == row && e.cursor.column < column) {
    Cursor moved = e.cursor;
    const std::size_t move = move_cursor(moved, row, column).size();
    Encoder rewritten = e;
    write_cells(rewritten, row, e.cursor.column, column - 1, after);
    if (rewritten.out.size() - e.out.size() < move) {
      e = rewritten;
      return;
    }
  }
  e.out += move_cursor(e.cursor, row, column);
}

// What reaching the cell would cost from here.
std::size_t reach_cost(const Encoder& e, int row, int column, const Row& after) {
  if (column > kColumns) return 0;
  Encoder moved = e;
  reach(moved, row, column, after);
  return moved.out.size() - e.out.size();
}

// An erase that leaves the cursor where it is.
struct Erase {
  int cursor_column;
  std::string sequence;
};

// The cheapest way found to make the row look like `after`, given what it shows now. A run of
// blanks that must change is written, or erased: to the end of the line, from the start of the
// line, or as so many characters, whichever costs least with the move to what changes next.
Encoder encode_row(Encoder e, int row, Row shown, const Row& after) {
  const auto changed = [&](int c) { return !looks_same(shown[c], after[c]); };
  int c = 1;
  while (c <= kColumns) {
    if (!changed(c)) {
      ++c;
      continue;
    }
    // Reverse video blanks are written: terminals do not agree on what an erase in reverse shows.
    if (!is_blank(after[c]) || after[c].reverse) {
      int end = c;
      while (end + 1 <= kColumns && changed(end + 1) && !is_blank(after[end + 1])) ++end;
      reach(e, row, c, after);
      write_cells(e, row, c, end, after);
      c = end + 1;
      continue;
    }
    // The whole run of blanks that look like this one, and what changes after it.
    int first = c, last = c;
    while (first > 1 && is_blank(after[first - 1]) && looks_same(after[first - 1], after[c]))
      --first;
    while (last < kColumns && is_blank(after[last + 1]) && looks_same(after[last + 1], after[c]))
      ++last;
    int next = last + 1;
    while (next <= kColumns && !changed(next)) ++next;

    Encoder best = e;
    for (int k = c; k <= last; ++k) {
      if (!changed(k)) continue;
      reach(best, row, k, after);
      write_cells(best, row, k, k, after);
    }
    std::size_t best_total = best.out.size() + reach_cost(best, row, next, after);
    std::vector<Erase> erases = {{c, relative(last - c + 1, 'X')}};
    if (last == kColumns) erases.push_back({c, csi("", 'K')});
    if (first == 1) erases.push_back({last, csi("1", 'K')});
    for (const Erase& erase : erases) {
      Encoder erased = e;
      reach(erased, row, erase.cursor_column, after);
      erased.out += set_pen(erased.pen, need_of(after[c])) + erase.sequence;
      const std::size_t total = erased.out.size() + reach_cost(erased, row, next, after);
      if (total < best_total) {
        best = erased;
        best_total = total;
      }
    }
    e = best;
    for (int k = c; k <= last; ++k) shown[k] = after[k];
    c = last + 1;
  }
  return e;
}

Row row_of(const Picture& picture, int row) {
  Row cells;
  for (int c = 1; c <= kColumns; ++c) cells[c] = picture.at(row, c);
  return cells;
}

int pen_color(const VTermColor& color, bool is_default) {
  if (is_default) return -1;
  if (VTERM_COLOR_IS_INDEXED(&color)) return color.indexed.idx;
  return 256 + (color.rgb.red << 16) + (color.rgb.green << 8) + color.rgb.blue;
}

// Where the cursor of a terminal that was sent `shown` stands and what its pen holds: a presenter
// knows both, so the fewest bytes start from there too.
Encoder start_of(const std::string& shown) {
  VTerm* vt = vterm_new(kRows, kColumns);
  vterm_set_utf8(vt, 1);
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  if (!shown.empty()) vterm_input_write(vt, shown.data(), shown.size());
  const VTermState* state = vterm_obtain_state(vt);
  VTermPos position{};
  vterm_state_get_cursorpos(state, &position);
  VTermValue value{};
  Encoder e;
  vterm_state_get_penattr(state, VTERM_ATTR_FOREGROUND, &value);
  e.pen.fg = pen_color(value.color, VTERM_COLOR_IS_DEFAULT_FG(&value.color));
  vterm_state_get_penattr(state, VTERM_ATTR_BACKGROUND, &value);
  e.pen.bg = pen_color(value.color, VTERM_COLOR_IS_DEFAULT_BG(&value.color));
  vterm_state_get_penattr(state, VTERM_ATTR_BOLD, &value);
  e.pen.bold = value.boolean ? 1 : 0;
  vterm_state_get_penattr(state, VTERM_ATTR_REVERSE, &value);
  e.pen.reverse = value.boolean ? 1 : 0;
  // In the last column the cursor may be waiting to wrap, which the terminal does not tell.
  if (position.col < kColumns - 1) e.cursor = {true, position.row + 1, position.col + 1, false};
  vterm_free(vt);
  return e;
}

Encoder encode_rows(Encoder e, const Picture& shown, const Picture& after) {
  for (int r = 1; r <= kRows; ++r) e = encode_row(e, r, row_of(shown, r), row_of(after, r));
  return e;
}

}  // namespace

Picture::Picture() : cells_(static_cast<std::size_t>(kRows * kColumns)) {}

Picture::Picture(const testing::VirtualTerminal& terminal) : Picture() {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      PictureCell& cell = at(r, c);
      cell.glyph = terminal.glyph(r, c);
      cell.fg = color_code(terminal.foreground(r, c));
      cell.bg = color_code(terminal.background(r, c));
      cell.bold = terminal.bold(r, c);
      cell.reverse = terminal.reverse(r, c);
      // Reverse video of two real colours is the same picture as the colours swapped.
      if (cell.reverse && cell.fg >= 0 && cell.bg >= 0) {
        std::swap(cell.fg, cell.bg);
        cell.reverse = false;
      }
    }
  }
}

int Picture::changed_cells(const Picture& other) const {
  int count = 0;
  for (std::size_t i = 0; i < cells_.size(); ++i)
    if (!looks_same(cells_[i], other.cells_[i])) ++count;
  return count;
}

std::string plain_repaint(const Picture& after) {
  Pen pen;
  std::string out = set_pen(pen, need_of(PictureCell{})) + csi("", 'H') + csi("2", 'J');
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const PictureCell& cell = after.at(r, c);
      out += set_pen(pen, {cell, true, true, true}) + cell.glyph;
    }
  }
  return out;
}

std::string fewest(const std::string& shown, const Picture& before, const Picture& after) {
  const Encoder start = start_of(shown);
  const Encoder changed_only = encode_rows(start, before, after);

  // Or clear the screen to the background most of its blanks have, and write the rest.
  std::map<int, int> blanks;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c)
      if (is_blank(after.at(r, c)) && !after.at(r, c).reverse) ++blanks[after.at(r, c).bg];
  if (blanks.empty()) return changed_only.out;
  const int background = std::max_element(blanks.begin(), blanks.end(), [](auto& a, auto& b) {
                           return a.second < b.second;
                         })->first;
  PictureCell blank;
  blank.bg = background;
  Encoder cleared = start;
  cleared.out = set_pen(cleared.pen, need_of(blank)) + csi("", 'H') + csi("2", 'J');
  cleared.cursor = {true, 1, 1, false};
  Picture clear_screen;
  for (int r = 1; r <= kRows; ++r)
    for (int c = 1; c <= kColumns; ++c) clear_screen.at(r, c) = blank;
  cleared = encode_rows(cleared, clear_screen, after);
  return cleared.out.size() < changed_only.out.size() ? cleared.out : changed_only.out;
}

}  // namespace cardoro::bench
