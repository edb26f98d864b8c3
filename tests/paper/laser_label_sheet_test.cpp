// Laser labels three across, drawn for a laser printer, land on the common sheet of 30 labels:
// 2 5/8 x 1 inch, three across with 1/8 inch between them, a 1/2 inch top margin and 3/16 inch
// side margins on Letter paper.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "demo_print_run.hpp"
#include "pdf_reading.hpp"
#include "store/setup_file.hpp"
#include "support/harness.hpp"

namespace cardoro::testing {
namespace {

constexpr double kPoints = 72;  // per inch
constexpr double kLabelWidth = 2.625 * kPoints;
constexpr double kLabelHeight = 1 * kPoints;
constexpr double kColumnGap = 0.125 * kPoints;
constexpr double kTopMargin = 0.5 * kPoints;
constexpr double kSideMargin = 0.1875 * kPoints;
constexpr int kColumns = 3, kRows = 10;

// The label under a point, by the sheet's pitch (a label and the gap to its right); none when
// the point is off the labels' columns and rows.
std::pair<int, int> label_at(double x, double y) {
  const int column = static_cast<int>(std::floor((x - kSideMargin) / (kLabelWidth + kColumnGap)));
  const int row = static_cast<int>(std::floor((y - kTopMargin) / kLabelHeight));
  if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return {-1, -1};
  return {row, column};
}

class LaserLabelSheet : public PdfTest {
 protected:
  Harness h;
  RenderedPdf pdf;
};

TEST_F(LaserLabelSheet, ThirtyLabelsThreeAcrossFillOneSheetEachWordInsideItsLabel) {
  install_demo_names_file(h);
  // The Laser label width (2 5/8) and the "Default" page eject.
  h.write_file("SETUP.ZD0", encode_setup_file({7, 1, 0, 1, 1, 40, 4, 48}));
  // 3 Up Labels of records 1 to 30 by number, up to F1; in key order (1); the printer check;
  // the left margin answered with Enter.
  std::string keys = "32";
  for (int record = 1; record <= 30; ++record) keys += std::to_string(record) + "{Enter}";
  keys += "{F1}1x{Enter}";
  const std::string stream = print_from_main_menu(h, keys);
  ASSERT_EQ(pdf.render(stream, "--laser"), 0) << pdf.errors();

  EXPECT_EQ(pdf.page_count(), 1);
  const PageSize size = pdf.page_size();
  EXPECT_NEAR(size.width, 612, 0.01);
  EXPECT_NEAR(size.height, 792, 0.01);
  std::set<std::pair<int, int>> labels_with_text;
  const auto words = pdf.words();
  for (const PdfWord& word : words) {
    const auto [row, column] =
        label_at((word.x_min + word.x_max) / 2, (word.y_min + word.y_max) / 2);
    ASSERT_GE(row, 0) << word.text << " at " << word.x_min << ", " << word.y_min;
    const double left = kSideMargin + column * (kLabelWidth + kColumnGap);
    const double top = kTopMargin + row * kLabelHeight;
    EXPECT_GE(word.x_min, left) << word.text;
    EXPECT_LE(word.x_max, left + kLabelWidth) << word.text;
    EXPECT_GE(word.y_min, top) << word.text;
    EXPECT_LE(word.y_max, top + kLabelHeight) << word.text;
    labels_with_text.insert({row, column});
  }
  EXPECT_EQ(labels_with_text.size(), 30u);
}

}  // namespace
}  // namespace cardoro::testing
