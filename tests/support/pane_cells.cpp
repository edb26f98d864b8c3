/*
 * Turns a tmux capture with escape sequences into a grid of cells and answers questions about it.
 * parse_pane walks the bytes once with a pen that carries the current colours, attributes and
 * character set; SGR sequences change the pen, and each glyph is stored with a copy of it. The
 * lookups go through cell_at, so a position outside the captured text reads as a blank.
 * wait_for_cursor repeats capture, parse and test until the cell has the cursor's colours.
 */
#include "support/pane_cells.hpp"

#include <sstream>

#include "support/tmux_session.hpp"

namespace cardoro::testing {

namespace {

// Applies the codes to the pen in order: "0;1;37;44" resets it, then gives bold, fg 37 and bg 44.
// Codes not listed here leave the pen as it is.
void apply_sgr(const std::string& parameters, PaneCell& pen) {
  std::vector<int> codes;
  std::stringstream items(parameters.empty() ? "0" : parameters);
  std::string item;
  while (std::getline(items, item, ';')) codes.push_back(item.empty() ? 0 : std::stoi(item));
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0) {
      // Shift out and shift in switch the character set, not SGR, so a reset must carry it over.
      const bool line_drawing = pen.line_drawing;
      pen = PaneCell{};
      pen.line_drawing = line_drawing;
    } else if (code == 1) {
      pen.bold = true;
    } else if (code == 22) {
      pen.bold = false;
    } else if (code == 7) {
      pen.reverse = true;
    } else if (code == 27) {
      pen.reverse = false;
    } else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      // A colour of the 256-colour palette: kept as 256 + its index.
      (code == 38 ? pen.fg : pen.bg) = 256 + codes[i + 2];
      // Skips the 5 and the index, so that they are not read as codes of their own: the last
      // number of 38;5;1 would otherwise turn on bold.
      i += 2;
    } else if ((code >= 30 && code <= 37) || code == 39 || (code >= 90 && code <= 97)) {
      pen.fg = code;
    } else if ((code >= 40 && code <= 47) || code == 49 || (code >= 100 && code <= 107)) {
      pen.bg = code;
    }
  }
}

// The glyphs a terminal shows for the characters of its line-drawing set, the ones curses uses
// for boxes and arrows.
std::string line_drawing_glyph(char ch) {
  switch (ch) {
    case 'q':
      return "─";
    case 'x':
      return "│";
    case 'l':
      return "┌";
    case 'k':
      return "┐";
    case 'm':
      return "└";
    case 'j':
      return "┘";
    case 't':
      return "├";
    case 'u':
      return "┤";
    case 'w':
      return "┬";
    case 'v':
      return "┴";
    case 'n':
      return "┼";
    case '+':
      return "→";
    case ',':
      return "←";
    case '-':
      return "↑";
    case '.':
      return "↓";
    case '0':
      return "█";
    case 'a':
      return "▒";
    case '`':
      return "◆";
    case '~':
      return "·";
    default:
      return std::string(1, ch);
  }
}

}  // namespace

PaneCells parse_pane(const std::string& captured) {
  PaneCells rows(1);
  PaneCell pen;
  for (std::size_t i = 0; i < captured.size();) {
    const unsigned char ch = static_cast<unsigned char>(captured[i]);
    if (ch == '\n') {
      rows.emplace_back();
      ++i;
    } else if (ch == 0x0e || ch == 0x0f) {
      // Shift out selects the line-drawing set, shift in the normal one.
      pen.line_drawing = ch == 0x0e;
      ++i;
    } else if (ch == 0x1b && i + 1 < captured.size() && captured[i + 1] == '[') {
      // A sequence ends at its first byte from 0x40 to 0x7e. Those that end in something other
      // than m are passed over without a cell.
      std::size_t end = i + 2;
      while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7e)) ++end;
      if (end < captured.size() && captured[end] == 'm')
        apply_sgr(captured.substr(i + 2, end - i - 2), pen);
      i = end + 1;
    } else {
      // The lead byte gives the length of the UTF-8 sequence, so the three bytes of "─" make one
      // cell.
      std::size_t length = ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
      PaneCell cell = pen;
      cell.glyph = captured.substr(i, length);
      if (pen.line_drawing && length == 1) cell.glyph = line_drawing_glyph(captured[i]);
      rows.back().push_back(cell);
      i += length;
    }
  }
  return rows;
}

PaneCell cell_at(const PaneCells& cells, int row, int column) {
  PaneCell blank;
  blank.glyph = " ";
  if (row < 1 || row > static_cast<int>(cells.size())) return blank;
  const auto& line = cells[row - 1];
  if (column < 1 || column > static_cast<int>(line.size())) return blank;
  return line[column - 1];
}

std::string text_at(const PaneCells& cells, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) text += cell_at(cells, row, c).glyph;
  return text;
}

bool is_black_on_white(const PaneCells& cells, int row, int column) {
  const PaneCell cell = cell_at(cells, row, column);
  return cell.fg == 30 && cell.bg == 47;
}

bool is_highlighted(const PaneCells& cells, int row, int column) {
  return is_black_on_white(cells, row, column) || cell_at(cells, row, column).reverse;
}

bool wait_for_cursor(const TmuxSession& tmux, int row, int column) {
  // The text handed to the predicate is not used: the test needs colours, so it takes a capture of
  // its own.
  return tmux.wait_until([&](const std::string&) {
    return is_black_on_white(parse_pane(tmux.capture(true)), row, column);
  });
}

}  // namespace cardoro::testing
