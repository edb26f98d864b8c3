// The cells of a tmux pane captured with its colours (capture-pane -e): each cell's glyph and its
// foreground and background as SGR colour numbers (30..37 / 40..47, 39 / 49 for the default).
#pragma once

#include <string>
#include <vector>

namespace cardoro::testing {

class TmuxSession;

struct PaneCell {
  std::string glyph;  // UTF-8
  int fg = 39;
  int bg = 49;
};

using PaneCells = std::vector<std::vector<PaneCell>>;

PaneCells parse_pane(const std::string& captured_with_colours);

// True when the cell (1-based row and column) is black on white: the program's cursor cell and
// highlights.
bool is_black_on_white(const PaneCells& cells, int row, int column);

// Waits until the field editor's cursor (a black-on-white cell) stands at row, column: the field is
// shown and takes keys from then on.
bool wait_for_cursor(const TmuxSession& tmux, int row, int column);

}  // namespace cardoro::testing
