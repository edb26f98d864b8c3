// The cells of a tmux pane captured with its colours (capture-pane -e): each cell's glyph and its
// foreground and background as SGR colour numbers (30..37 / 40..47, 90..97 / 100..107 for the
// bright ones, 39 / 49 for the default), bold and reverse video. Cells a program drew in the
// terminal's line-drawing set (shift out, as curses does without UTF-8) read as the box glyphs
// the terminal shows for them.
#pragma once

#include <string>
#include <vector>

namespace cardoro::testing {

class TmuxSession;

struct PaneCell {
  std::string glyph;  // UTF-8
  int fg = 39;
  int bg = 49;
  bool bold = false;
  bool reverse = false;
  bool line_drawing = false;  // drawn from the line-drawing set
};

using PaneCells = std::vector<std::vector<PaneCell>>;

PaneCells parse_pane(const std::string& captured_with_colours);

// The cell at a 1-based row and column; a blank cell where the capture has none (tmux leaves out
// the blanks at the end of a row).
PaneCell cell_at(const PaneCells& cells, int row, int column);
// The glyphs of `length` cells from row, column, in UTF-8.
std::string text_at(const PaneCells& cells, int row, int column, int length);

// True when the cell (1-based row and column) is black on white: the program's cursor cell and
// highlights.
bool is_black_on_white(const PaneCells& cells, int row, int column);

// True when the cell stands out as the program's highlights do: black on white, or in reverse
// video on a terminal without colours.
bool is_highlighted(const PaneCells& cells, int row, int column);

// Waits until the field editor's cursor (a black-on-white cell) stands at row, column: the field is
// shown and takes keys from then on.
bool wait_for_cursor(const TmuxSession& tmux, int row, int column);

}  // namespace cardoro::testing
