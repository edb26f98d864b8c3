// A sheet filled to its last line at each line spacing the software printer carries out: pdftotext
// finds every line on it, the last one drawn whole above the bottom edge.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>

#include "pdf_reading.hpp"
#include "support/case_name.hpp"

namespace cardoro::testing {
namespace {

constexpr double kLetterHeight = 792;  // points
// cairo and poppler round positions to a few thousandths of a point.
constexpr double kTolerance = 0.02;

struct FullSheetCase {
  const char* name;
  std::string spacing;  // the code that sets the line spacing
  int lines;            // on an 11-inch form at that spacing
};

void PrintTo(const FullSheetCase& c, std::ostream* out) {
  *out << c.name;
}

class FullSheetInPdf : public PdfCaseTest<FullSheetCase> {
 protected:
  RenderedPdf pdf;
};

TEST_P(FullSheetInPdf, EveryLineIsFoundAndTheLastEndsAboveTheEdge) {
  const FullSheetCase& c = GetParam();
  std::string stream = c.spacing;
  // Descenders on every line: the part of a glyph that would fall past the edge first.
  for (int line = 1; line <= c.lines; ++line) stream += "gjpq" + std::to_string(line) + "\r\n";
  ASSERT_EQ(pdf.render(stream), 0) << pdf.errors();
  EXPECT_EQ(pdf.page_count(), 1);
  std::set<std::string> found;
  for (const PdfWord& word : pdf.words()) {
    EXPECT_EQ(word.page, 1) << word.text;
    EXPECT_LE(word.y_max, kLetterHeight + kTolerance) << word.text;
    found.insert(word.text);
  }
  EXPECT_EQ(found.size(), static_cast<std::size_t>(c.lines));
  EXPECT_EQ(found.count("gjpq" + std::to_string(c.lines)), 1u);
}

INSTANTIATE_TEST_SUITE_P(Spacings, FullSheetInPdf,
                         ::testing::Values(FullSheetCase{"SixLinesAnInch", "", 66},
                                           FullSheetCase{"EightLinesAnInch",
                                                         "\x1b"
                                                         "0",
                                                         88},
                                           // 20/216 inch: 16/216 inch are left below the
                                           // 119th line's top, and it is drawn shorter.
                                           FullSheetCase{"TwentyTwoHundredSixteenths",
                                                         "\x1b"
                                                         "3\x14",
                                                         119}),
                         CaseName{});

}  // namespace
}  // namespace cardoro::testing
