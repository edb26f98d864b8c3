// The bounds of what a change of the screen can cost in bytes, worked out from the pictures a
// terminal showed before and after it (read through libvterm), for an xterm-like terminal:
//   - the plain full repaint: clear, then every cell in order with its colour changes;
//   - the fewest bytes: only the cells that look different, reached by the cheapest cursor
//     moves, with the cheapest colour changes, and a line or the whole screen erased where that
//     is cheaper.
// The second is what a careful encoder needs, so the presenter's bytes can be judged by it.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace cardoro::testing {
class VirtualTerminal;
}

namespace cardoro::bench {

// A colour as the terminal holds it: -1 its default, 0..255 a palette index, 256 + 0xRRGGBB a
// direct colour.
struct PictureCell {
  std::string glyph = " ";  // UTF-8
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
};

class Picture {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  // A cleared terminal.
  Picture();
  explicit Picture(const testing::VirtualTerminal& terminal);

  const PictureCell& at(int row, int column) const {
    return cells_[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
  }
  PictureCell& at(int row, int column) {
    return cells_[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
  }
  // Cells that look different (a blank's foreground is not seen).
  int changed_cells(const Picture& other) const;

 private:
  std::vector<PictureCell> cells_;
};

// The bytes themselves, so that a terminal fed with them can show that they draw `after`.
std::string plain_repaint(const Picture& after);
// `shown` is what the terminal was sent before: its cursor and colours are where that left them.
std::string fewest(const std::string& shown, const Picture& before, const Picture& after);

}  // namespace cardoro::bench
