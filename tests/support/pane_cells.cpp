#include "support/pane_cells.hpp"

#include <sstream>

#include "support/tmux_session.hpp"

namespace cardoro::testing {

namespace {

void apply_sgr(const std::string& parameters, PaneCell& pen) {
  std::stringstream codes(parameters.empty() ? "0" : parameters);
  std::string item;
  while (std::getline(codes, item, ';')) {
    const int code = item.empty() ? 0 : std::stoi(item);
    if (code == 0) {
      pen.fg = 39;
      pen.bg = 49;
    } else if ((code >= 30 && code <= 37) || code == 39 || (code >= 90 && code <= 97)) {
      pen.fg = code;
    } else if ((code >= 40 && code <= 47) || code == 49 || (code >= 100 && code <= 107)) {
      pen.bg = code;
    }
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
    } else if (ch == 0x1b && i + 1 < captured.size() && captured[i + 1] == '[') {
      std::size_t end = i + 2;
      while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7e)) ++end;
      if (end < captured.size() && captured[end] == 'm')
        apply_sgr(captured.substr(i + 2, end - i - 2), pen);
      i = end + 1;
    } else {
      std::size_t length = ch < 0x80 ? 1 : ch < 0xE0 ? 2 : ch < 0xF0 ? 3 : 4;
      PaneCell cell = pen;
      cell.glyph = captured.substr(i, length);
      rows.back().push_back(cell);
      i += length;
    }
  }
  return rows;
}

bool is_black_on_white(const PaneCells& cells, int row, int column) {
  if (row < 1 || row > static_cast<int>(cells.size())) return false;
  const auto& line = cells[row - 1];
  if (column < 1 || column > static_cast<int>(line.size())) return false;
  const PaneCell& cell = line[column - 1];
  return cell.fg == 30 && cell.bg == 47;
}

bool wait_for_cursor(const TmuxSession& tmux, int row, int column) {
  return tmux.wait_until([&](const std::string&) {
    return is_black_on_white(parse_pane(tmux.capture(true)), row, column);
  });
}

}  // namespace cardoro::testing
