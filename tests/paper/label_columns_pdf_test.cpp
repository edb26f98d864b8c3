// Three labels across, wider than the sheet, printed by the program and drawn by the software
// printer: the sheet is condensed by one factor, so every line of a label starts where the label
// does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <utility>

#include "demo_print_run.hpp"
#include "pdf_reading.hpp"
#include "store/setup_file.hpp"
#include "support/case_name.hpp"
#include "support/harness.hpp"
#include "text/cp437.hpp"

namespace cardoro::testing {
namespace {

constexpr double kColumnOne = 18;  // points: a quarter inch
constexpr double kTolerance = 0.5;
constexpr int kColumnGap = 3;

struct WidthCase {
  const char* name;
  std::int16_t label_width;  // Setup's choice
  int characters;            // of one label's line
};

void PrintTo(const WidthCase& c, std::ostream* out) {
  *out << c.name;
}

class LabelColumnsInPdf : public PdfCaseTest<WidthCase> {
 protected:
  Harness h;
};

TEST_P(LabelColumnsInPdf, EveryLineOfALabelStartsWhereTheLabelDoes) {
  const WidthCase& c = GetParam();
  install_demo_names_file(h);
  h.write_file("SETUP.ZD0", encode_setup_file({7, 1, 0, c.label_width, 1, 40, 4, 48}));
  // 3 Up Labels of every record in key order.
  const std::string stream = print_from_main_menu(h, "381x");
  for (const char* options : {"", "--paper a4"}) {
    SCOPED_TRACE(options);
    RenderedPdf pdf;
    ASSERT_EQ(pdf.render(stream, options), 0) << pdf.errors();
    // Page and label column: the left edge of each of its lines.
    std::map<std::pair<int, int>, std::map<double, double>> starts;
    for (const PdfWord& word : pdf.words()) {
      const double characters = static_cast<double>(utf8_to_cp437(word.text).size());
      const double advance = (word.x_max - word.x_min) / characters;
      const int column = static_cast<int>(
          std::floor((word.x_min - kColumnOne) / (advance * (c.characters + kColumnGap)) + 0.01));
      auto& lines = starts[{word.page, column}];
      const auto [at, added] = lines.try_emplace(word.y_min, word.x_min);
      if (!added) at->second = std::min(at->second, word.x_min);
    }
    ASSERT_EQ(starts.size(), 3u);
    for (const auto& [label, lines] : starts) {
      const double first = lines.begin()->second;
      for (const auto& [top, left] : lines)
        EXPECT_NEAR(left, first, kTolerance) << "column " << label.second << " at " << top;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Widths, LabelColumnsInPdf,
                         ::testing::Values(WidthCase{"ThreeInches", 3, 28},
                                           WidthCase{"ThreeAndAHalfInches", 6, 33},
                                           WidthCase{"FourInches", 4, 38},
                                           WidthCase{"FiveInches", 5, 48}),
                         CaseName{});

}  // namespace
}  // namespace cardoro::testing
