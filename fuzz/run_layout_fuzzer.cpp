// The environment of a --print-to command as any text, and a printer stream as any bytes,
// through the layout reader and the label placement: a layout read is within its bounds, and
// every glyph placed stands inside its label's rectangle less the margin, on no more sheets than
// the labels need.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "paper/label_placement.hpp"
#include "paper/printer_model.hpp"
#include "paper/run_layout.hpp"

using namespace cardoro::paper;
using cardoro::fuzzing::expect;

namespace {

constexpr double kEpsilon = 1e-6;

// Three across and four down, a small sheet so that runs fill several.
LabelTemplate small_sheet() {
  LabelTemplate t;
  t.brand = "Fuzz";
  t.part = "12";
  t.paper = "US-Letter";
  t.sheet_width = 8.5;
  t.sheet_height = 11;
  for (int row = 0; row < 4; ++row)
    for (int column = 0; column < 3; ++column)
      t.labels.push_back({0.2 + column * 2.75, 0.5 + row * 2.5, 2.5, 1.5, 0.1});
  return t;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The variables' values, one a line in the order of their names, up to a NUL; an empty line
  // leaves its variable unset. The stream follows the NUL.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\0');
  const std::string_view values = input.substr(0, end);
  const std::string_view stream =
      end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  const std::vector<std::string>& names = run_layout_variable_names();
  std::vector<std::string> given(names.size());
  std::vector<bool> set(names.size(), false);
  std::size_t start = 0;
  for (std::size_t k = 0; k < names.size() && start <= values.size(); ++k) {
    std::size_t stop = values.find('\n', start);
    if (stop == std::string_view::npos) stop = values.size();
    given[k] = std::string(values.substr(start, stop - start));
    set[k] = !given[k].empty();
    start = stop + 1;
  }
  std::string problem;
  const RunLayout layout = read_run_layout(
      [&](const char* name) -> const char* {
        for (std::size_t k = 0; k < names.size(); ++k)
          if (names[k] == name && set[k]) return given[k].c_str();
        return nullptr;
      },
      problem);
  if (layout.format == RunFormat::Unknown) {
    expect(!problem.empty(), "a layout refused without a word");
    return 0;
  }
  expect(problem.empty(), "a layout read with a problem");
  if (!layout.places_labels()) return 0;
  expect(layout.across >= 1 && layout.width >= 1 && layout.lines >= 1 &&
             layout.row_lines >= layout.lines && layout.left_margin >= 0,
         "a label layout outside its bounds");

  const LabelTemplate sheet = small_sheet();
  const PrintOut out = interpret_printer_stream(stream, PrinterSetup{});
  LabelPlacer placer(sheet, layout, out.sheet_height);
  std::vector<Sheet> placed;
  for (const Sheet& s : out.sheets)
    for (Sheet& done : placer.place(s)) placed.push_back(std::move(done));
  for (Sheet& done : placer.finish()) placed.push_back(std::move(done));
  const std::size_t labels = placer.label_count();
  expect(placed.size() == std::max<std::size_t>(1, (labels + 11) / 12),
         "not as many sheets as the labels need");
  for (const Sheet& s : placed) {
    for (const TextRun& run : s.runs) {
      expect(!run.text.empty() && run.advance > 0, "a run of nothing");
      const bool inside =
          std::any_of(sheet.labels.begin(), sheet.labels.end(), [&](const LabelBox& box) {
            return run.x >= box.x + box.margin - kEpsilon &&
                   run.right() <= box.x + box.width - box.margin + kEpsilon &&
                   run.top >= box.y + box.margin - kEpsilon &&
                   run.top <= box.y + box.height - box.margin + kEpsilon;
          });
      expect(inside, "a glyph outside every label's margin");
    }
  }
  return 0;
}
