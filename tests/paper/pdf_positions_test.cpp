// Where the software printer's PDF puts a word, as pdftotext -bbox finds it, and how many pages of
// which size pdfinfo counts: the lines and columns of the printer, its sheets and its paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "pdf_reading.hpp"
#include "support/case_name.hpp"

namespace cardoro::testing {
namespace {

constexpr double kPoints = 72;  // per inch
// Column 1 of the printer stands a quarter inch in from the sheet's left edge.
constexpr double kColumnOne = 0.25 * kPoints;
constexpr double kLetterWidth = 612, kLetterHeight = 792;
constexpr double kA4Width = 595.276, kA4Height = 841.89;
// pdftotext's box starts at the glyph's origin and the top of the line's cell; cairo and poppler
// round positions to a few thousandths of a point.
constexpr double kTolerance = 0.02;

std::string lines(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "x\r\n";
  return text;
}

std::string spaces(int count) {
  return std::string(static_cast<std::size_t>(count), ' ');
}

struct PositionCase {
  const char* name;
  std::string stream;  // holds the one word "Word"
  const char* options;
  int page;
  double left;  // points from the sheet's left edge
  double top;   // points from the sheet's top edge
  int pages;
  double width = kLetterWidth;
  double height = kLetterHeight;
};

void PrintTo(const PositionCase& c, std::ostream* out) {
  *out << c.name;
}

class PdfPositions : public PdfCaseTest<PositionCase> {
 protected:
  RenderedPdf pdf;
};

TEST_P(PdfPositions, TheWordIsOnItsPageAtItsLineAndColumn) {
  const PositionCase& c = GetParam();
  ASSERT_EQ(pdf.render(c.stream, c.options), 0) << pdf.errors();
  EXPECT_EQ(pdf.page_count(), c.pages);
  const PageSize size = pdf.page_size();
  EXPECT_NEAR(size.width, c.width, 0.01);
  EXPECT_NEAR(size.height, c.height, 0.01);
  const auto words = pdf.words();
  const auto word =
      std::find_if(words.begin(), words.end(), [](const PdfWord& w) { return w.text == "Word"; });
  ASSERT_NE(word, words.end());
  EXPECT_EQ(word->page, c.page);
  EXPECT_NEAR(word->x_min, c.left, kTolerance);
  EXPECT_NEAR(word->y_min, c.top, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PdfPositions,
    ::testing::Values(
        PositionCase{"LineKIsKSixthsOfAnInchBelowTheFirst", lines(40) + "Word", "", 1, kColumnOne,
                     40 * kPoints / 6, 1},
        PositionCase{"PicaColumnsAreTenthsOfAnInch", spaces(37) + "Word", "", 1,
                     kColumnOne + 37 * kPoints / 10, 0, 1},
        PositionCase{"CondensedColumnsAre17Point14ToTheInch", "\x0f" + spaces(37) + "Word", "", 1,
                     kColumnOne + 37 * kPoints * 7 / 120, 0, 1},
        PositionCase{"EliteColumnsAreTwelfthsOfAnInch", "\x1bM" + spaces(37) + "Word", "", 1,
                     kColumnOne + 37 * kPoints / 12, 0, 1},
        PositionCase{"Esc0MakesEightLinesAnInch",
                     "\x1b"
                     "0" +
                         lines(16) + "Word",
                     "", 1, kColumnOne, 16 * kPoints / 8, 1},
        PositionCase{"AFormFeedStartsANewPage", "a\r\nb\f" + lines(2) + "Word", "", 2, kColumnOne,
                     2 * kPoints / 6, 2},
        PositionCase{"TwoFormFeedsPutOutABlankPage", "a\f\fWord", "", 3, kColumnOne, 0, 3},
        PositionCase{"TheSixtySixthLineIsTheSheetsLast", lines(65) + "Word", "", 1, kColumnOne,
                     65 * kPoints / 6, 1},
        PositionCase{"TheSixtySeventhLineStartsTheNextSheet", lines(66) + "Word", "", 2, kColumnOne,
                     0, 2},
        // The paper already stands at the top of the next sheet: the form feed makes no blank one.
        PositionCase{"AFormFeedAfterTheSixtySixthLineEndMakesNoBlankPage", lines(66) + "\fWord", "",
                     2, kColumnOne, 0, 2},
        PositionCase{"AFormFeedOnTheSixtySixthLineEndsThatSheet", lines(65) + "x\fWord", "", 2,
                     kColumnOne, 0, 2},
        PositionCase{"AnA4SheetHoldsOneElevenInchForm", lines(66) + "Word", "--paper a4", 2,
                     kColumnOne, 0, 2, kA4Width, kA4Height},
        PositionCase{"EscCGivesAnA4SheetSeventyLines", "\033C\x46" + lines(69) + "Word",
                     "--paper a4", 1, kColumnOne, 69 * kPoints / 6, 1, kA4Width, kA4Height},
        PositionCase{"ALaserSheetsFirstLineIsHalfAnInchDown", "Word", "--laser", 1, kColumnOne,
                     kPoints / 2, 1},
        PositionCase{"ALaserSheetsSixtyFirstLineStartsTheNextSheet", lines(60) + "Word", "--laser",
                     2, kColumnOne, kPoints / 2, 2},
        PositionCase{"AnOffsetShiftsEverything", lines(3) + spaces(2) + "Word",
                     "--offset 0.5,-0.25", 1, kColumnOne + 0.5 * kPoints + 2 * kPoints / 10,
                     3 * kPoints / 6 - 0.25 * kPoints, 1}),
    CaseName{});

}  // namespace
}  // namespace cardoro::testing
