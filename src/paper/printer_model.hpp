// The software printer's model of an Epson ESC/P printer: a byte stream in, sheets of positioned
// text out. It knows nothing of PDF or cairo, so every position it works out can be tested alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cardoro::paper {

enum class PaperSize { Letter, A4 };

struct PrinterSetup {
  PaperSize paper = PaperSize::Letter;
  // A laser printer's text area: half an inch down, 60 lines on Letter; no continuous paper.
  bool laser = false;
  // Shifts everything on the sheet, in inches.
  double offset_x = 0;
  double offset_y = 0;
  // The sheets are the sides of a book folded in the middle: each is centred across its sheet, so
  // that front and back meet at the fold, and a side longer than a laser sheet's text area is
  // drawn smaller to fit that sheet rather than spilled onto another.
  bool booklet = false;
};

// Characters of one line that share their attributes and follow each other without a gap. All
// lengths are inches from the sheet's top left corner.
struct TextRun {
  double x = 0;         // the left edge of the first character's cell
  double top = 0;       // the top of the line's cell; the drawer puts the baseline below it
  double advance = 0;   // the width of each character's cell
  std::u32string text;  // one glyph per cell
  bool bold = false;    // emphasised or double struck
  bool italic = false;
  bool underline = false;
  // The height of the line's cell: the line spacing, no taller than at 6 lines an inch, and no
  // lower than the sheet's bottom edge. The type is drawn to fill it.
  double height = 1.0 / 6;

  double right() const { return x + static_cast<double>(text.size()) * advance; }
};

struct Sheet {
  std::vector<TextRun> runs;
};

struct PrintOut {
  double sheet_width = 0;   // inches
  double sheet_height = 0;  // inches
  std::vector<Sheet> sheets;
  // What the printer passed over or changed, once each, in the order met.
  std::vector<std::string> notes;
};

double sheet_width(PaperSize paper);
double sheet_height(PaperSize paper);

PrintOut interpret_printer_stream(std::string_view bytes, const PrinterSetup& setup);

}  // namespace cardoro::paper
