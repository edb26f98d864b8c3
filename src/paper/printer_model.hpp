// The software printer's model of an Epson ESC/P printer: a byte stream in, sheets of positioned
// text out. It knows nothing of PDF or cairo, so every position it works out can be tested alone.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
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

// Where the printer puts each sheet as it comes out, so that only the sheet in the printer is
// held, however long the stream.
class SheetSink {
 public:
  virtual ~SheetSink() = default;
  // The sheets in order, each once; the first comes out only once the stream has marked it.
  virtual void sheet(Sheet&& sheet) = 0;
  // What the printer passed over or changed, once each, when first met.
  virtual void note(const std::string& text) = 0;
};

// Keeps every sheet and note in a PrintOut, for a stream known to be short.
class PrintOutCollector final : public SheetSink {
 public:
  explicit PrintOutCollector(PrintOut& out) : out_(out) {}
  void sheet(Sheet&& sheet) override { out_.sheets.push_back(std::move(sheet)); }
  void note(const std::string& text) override { out_.notes.push_back(text); }

 private:
  PrintOut& out_;
};

// Fills `buffer` with up to `size` bytes of the stream and returns how many; 0 at its end.
using ByteSource = std::function<std::size_t(char* buffer, std::size_t size)>;

// A printer's line buffer holds a few hundred characters. Past these bounds the rest of a line, or
// of a sheet printed over and over, is dropped (said once), so that a stream without line ends
// cannot make the printer hold more than a few megabytes.
inline constexpr std::size_t kLineCharacterLimit = 1024;
inline constexpr std::size_t kSheetCharacterLimit = 65536;

// Reads the stream from `source` in pieces and hands each sheet to `sink` as it ends. What the
// source or the sink throws passes through.
void interpret_printer_stream(const ByteSource& source, const PrinterSetup& setup, SheetSink& sink);

PrintOut interpret_printer_stream(std::string_view bytes, const PrinterSetup& setup);

}  // namespace cardoro::paper
