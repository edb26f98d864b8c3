// A printer stream as any bytes, through the software printer and its PDF drawer: no sheet more
// than the stream's line and form feeds ask for, no glyph that is not a byte of the stream, every
// glyph inside the sheet, a stream cut anywhere (inside an escape sequence above all) draws a
// beginning of what the whole stream draws, each glyph where the whole stream puts it, and the
// stream read in small pieces draws just what it draws whole.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "paper/booklet.hpp"
#include "paper/module_runs.hpp"
#include "paper/pdf_drawer.hpp"
#include "paper/printer_model.hpp"

using namespace cardoro;
using namespace cardoro::paper;
using fuzzing::expect;

namespace {

constexpr double kEpsilon = 1e-6;
// The printer's margins at the sheet's sides, where no glyph may stand.
constexpr double kSideMargin = 0.25;

struct Glyph {
  std::size_t sheet;
  double top;
  char32_t glyph;
  bool operator==(const Glyph&) const = default;
};

std::vector<Glyph> glyphs(const PrintOut& out) {
  std::vector<Glyph> all;
  for (std::size_t s = 0; s < out.sheets.size(); ++s)
    for (const TextRun& run : out.sheets[s].runs)
      for (char32_t c : run.text) all.push_back({s, run.top, c});
  return all;
}

void check_sheets(const PrintOut& out, std::string_view stream, const PrinterSetup& setup) {
  expect(
      out.sheet_width == sheet_width(setup.paper) && out.sheet_height == sheet_height(setup.paper),
      "a sheet of another size than the paper");
  std::size_t feeds = 0, printable = 0;
  for (unsigned char byte : stream) {
    if (byte == '\n' || byte == '\v' || byte == '\f') ++feeds;
    if (byte >= 32) ++printable;
  }
  expect(!out.sheets.empty(), "no sheet came out");
  expect(out.sheets.size() <= feeds + 1, "more sheets than the line and form feeds ask for");
  std::size_t drawn = 0;
  for (const Sheet& sheet : out.sheets) {
    for (const TextRun& run : sheet.runs) {
      expect(!run.text.empty(), "a run of no glyphs");
      expect(std::isfinite(run.x) && std::isfinite(run.top) && std::isfinite(run.advance) &&
                 run.advance > 0,
             "a run at no position or of no width");
      expect(run.x >= kSideMargin - kEpsilon &&
                 run.right() <= out.sheet_width - kSideMargin + kEpsilon,
             "a glyph outside the sheet's width");
      expect(run.top >= 0, "a glyph above the sheet");
      expect(run.height > 0 && run.top + run.height <= out.sheet_height + kEpsilon,
             "a glyph below the sheet");
      drawn += run.text.size();
    }
  }
  expect(drawn <= printable, "more glyphs than the stream has characters");
  // Each note names a code or a control byte, once.
  expect(out.notes.size() <= 256 + 32 + 1, "a note repeated");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte picks the paper, the printer and how far past the last ESC the stream is cut.
  const std::uint8_t pick = data[0];
  PrinterSetup setup;
  setup.laser = (pick & 1) != 0;
  setup.paper = (pick & 2) != 0 ? PaperSize::A4 : PaperSize::Letter;
  // As --booklet does: its sheets centred and fitted, then put in the duplex order.
  setup.booklet = (pick & 4) != 0;
  const std::string_view stream(reinterpret_cast<const char*>(data + 1), size - 1);

  PrintOut out = interpret_printer_stream(stream, setup);
  check_sheets(out, stream, setup);

  const std::size_t escape = stream.rfind('\x1b');
  const std::size_t cut_at =
      escape == std::string_view::npos ? stream.size() / 2 : escape + 1 + (pick >> 3) % 4;
  const std::string_view cut = stream.substr(0, std::min(cut_at, stream.size()));
  const PrintOut cut_out = interpret_printer_stream(cut, setup);
  check_sheets(cut_out, cut, setup);
  const std::vector<Glyph> whole = glyphs(out), begun = glyphs(cut_out);
  // A book side is fitted to its sheet as a whole, so a cut one may stand larger.
  expect(begun.size() <= whole.size() &&
             (setup.booklet ? std::equal(begun.begin(), begun.end(), whole.begin(),
                                         [](const Glyph& a, const Glyph& b) {
                                           return a.sheet == b.sheet && a.glyph == b.glyph;
                                         })
                            : std::equal(begun.begin(), begun.end(), whole.begin())),
         "a cut stream drew what the whole stream does not, or elsewhere");
  expect(cut_out.sheets.size() <= out.sheets.size(), "a cut stream put out more sheets");

  PrintOut pieces_out;
  PrintOutCollector collector(pieces_out);
  const std::size_t piece = 1 + (pick >> 5);
  std::string_view rest = stream;
  interpret_printer_stream(
      [&](char* buffer, std::size_t size) {
        const std::size_t n = std::min({size, piece, rest.size()});
        rest.copy(buffer, n);
        rest.remove_prefix(n);
        return n;
      },
      setup, collector);
  expect(pieces_out.sheets.size() == out.sheets.size() && glyphs(pieces_out) == whole &&
             pieces_out.notes == out.notes,
         "the stream read in pieces drew other than the whole stream");

  if ((pick & 4) != 0) {
    const std::size_t sheets = out.sheets.size();
    arrange_for_duplex(out);
    expect(out.sheets.size() >= sheets && out.sheets.size() <= 2 * sheets,
           "the duplex order lost a sheet or added more than a back to each");
    std::u32string before, after;
    for (const Glyph& g : whole) before += g.glyph;
    for (const Glyph& g : glyphs(out)) after += g.glyph;
    expect(before == after, "the duplex order changed what is drawn");
  }
  try {
    PdfDocument pdf(
        out.sheet_width, out.sheet_height,
        [](void*, const unsigned char*, std::size_t) { return 0; }, nullptr);
    std::vector<cardoro_pdf_run> runs;
    for (const Sheet& sheet : out.sheets) {
      module_runs(sheet, runs);
      pdf.draw_sheet(runs.data(), runs.size());
    }
    pdf.end();
  } catch (const std::exception& fault) {
    fuzzing::fail(std::string("the drawer failed: ") + fault.what());
  }
  return 0;
}
