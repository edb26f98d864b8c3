// Print runs of two sheets and more, printed by the program and drawn by the software printer on
// continuous paper and laser sheets, Letter and A4: every sheet's first line stands where the first
// sheet's does, and no word lies outside its sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "demo_print_run.hpp"
#include "pdf_reading.hpp"
#include "store/setup_file.hpp"
#include "support/case_name.hpp"
#include "support/harness.hpp"

namespace cardoro::testing {
namespace {

constexpr double kFirstLineTolerance = 0.5;  // points
// cairo and poppler round positions to a few thousandths of a point.
constexpr double kEdgeTolerance = 0.02;

constexpr std::int16_t kDefaultEject = 0;
constexpr std::int16_t kStandardEject = 12;
// A custom code other than 12 is no eject to an ESC/P printer: the forms run on by their length.
constexpr std::int16_t kCustomEject = 13;

struct RunCase {
  const char* name;
  std::int16_t page_eject;
  std::int16_t label_width;  // Setup's choice: 1 is the laser sheet's 2 5/8 inch
  // From the main menu's Print to the end of the run.
  const char* keys;
  // Whether the run ejects each sheet, so that every sheet begins as the first does.
  bool sheets_alike;
};

void PrintTo(const RunCase& c, std::ostream* out) {
  *out << c.name;
}

struct Rendering {
  const char* options;
  double width, height;  // points
};

constexpr Rendering kRenderings[] = {{"", 612, 792},
                                     {"--laser", 612, 792},
                                     {"--paper a4", 595.276, 841.89},
                                     {"--paper a4 --laser", 595.276, 841.89}};

class SheetRunsInPdf : public PdfCaseTest<RunCase> {
 protected:
  Harness h;
};

TEST_P(SheetRunsInPdf, EverySheetStartsAsTheFirstAndHoldsItsWords) {
  const RunCase& c = GetParam();
  install_demo_names_file(h);
  h.write_file("SETUP.ZD0", encode_setup_file({7, 1, c.page_eject, c.label_width, 1, 40, 4, 48}));
  const std::string stream = print_from_main_menu(h, c.keys);
  ASSERT_FALSE(stream.empty());
  for (const Rendering& rendering : kRenderings) {
    SCOPED_TRACE(rendering.options);
    RenderedPdf pdf;
    ASSERT_EQ(pdf.render(stream, rendering.options), 0) << pdf.errors();
    const int pages = pdf.page_count();
    EXPECT_GE(pages, 2);
    std::map<int, double> first_line;  // page: the top of its highest word
    for (const PdfWord& word : pdf.words()) {
      EXPECT_GE(word.x_min, -kEdgeTolerance) << word.text << " on page " << word.page;
      EXPECT_GE(word.y_min, -kEdgeTolerance) << word.text << " on page " << word.page;
      EXPECT_LE(word.x_max, rendering.width + kEdgeTolerance)
          << word.text << " on page " << word.page;
      EXPECT_LE(word.y_max, rendering.height + kEdgeTolerance)
          << word.text << " on page " << word.page;
      const auto [at, added] = first_line.try_emplace(word.page, word.y_min);
      if (!added) at->second = std::min(at->second, word.y_min);
    }
    if (!c.sheets_alike) continue;
    ASSERT_EQ(static_cast<int>(first_line.size()), pages) << "a page without text";
    for (const auto& [page, top] : first_line)
      EXPECT_NEAR(top, first_line.begin()->second, kFirstLineTolerance) << "page " << page;
  }
}

// The demo names file holds 32 names. The keys name the Format, Which Data where it is asked,
// the Selection (8 Every Record), the Sequence (1 Last Name/Key), "x" at the printer check, and
// the format's own questions: laser labels ask the left margin (Enter), Page Size a title (Enter)
// and, with the Default eject, the paper (2 continuous); the book its title, no preview, print,
// one side, and with the Default eject the paper.
INSTANTIATE_TEST_SUITE_P(
    DemoNames, SheetRunsInPdf,
    ::testing::Values(
        RunCase{"OneUpLaserLabelsDefaultEject", kDefaultEject, 1, "181x{Enter}", true},
        RunCase{"OneUpLaserLabelsStdEject", kStandardEject, 1, "181x{Enter}", true},
        RunCase{"TwoUpLaserLabelsDefaultEject", kDefaultEject, 1, "281x{Enter}", true},
        RunCase{"TwoUpLaserLabelsStdEject", kStandardEject, 1, "281x{Enter}", true},
        RunCase{"ThreeUpLaserLabelsDefaultEject", kDefaultEject, 1, "381x{Enter}", true},
        RunCase{"ThreeUpLaserLabelsStdEject", kStandardEject, 1, "381x{Enter}", true},
        RunCase{"OneUpLaserLabelsCustomEject", kCustomEject, 1, "181x{Enter}", false},
        RunCase{"PageSizeNamesAndAddressesDefaultEject", kDefaultEject, 3, "5261x{Enter}2", true},
        RunCase{"PageSizeNamesAndAddressesStdEject", kStandardEject, 3, "5261x{Enter}", true},
        RunCase{"PageSizeNamesAndAddressesCustomEject", kCustomEject, 3, "5261x{Enter}", false},
        RunCase{"AddressBookDefaultEject", kDefaultEject, 3, "A381{Enter}ny12x", true},
        RunCase{"AddressBookStdEject", kStandardEject, 3, "A381{Enter}ny1x", true},
        RunCase{"AddressBookCustomEject", kCustomEject, 3, "A381{Enter}ny1x", false},
        // Cards follow each other on continuous card stock, 13 lines each, with no eject between
        // them: on 11-inch forms they cannot all begin alike.
        RunCase{"SmallFileCards", kDefaultEject, 3, "6281x1", false},
        RunCase{"LargeFileCardsStdEject", kStandardEject, 3, "6281x2", false}),
    CaseName{});

}  // namespace
}  // namespace cardoro::testing
