// Every print format of the demo names file, printed by the program and drawn by the software
// printer: each page of the PDF holds the lines its sheet of the printer stream asks for.
//
// The sheets are worked out here from the bytes alone, as the printer would feed its paper: a
// line ends at LF, a form feed ends the sheet, and on continuous paper the 67th line starts the
// next one. pdftotext -layout keeps neither the blank lines between printed lines nor the exact
// blanks between words, so the lines are compared in order with each run of blanks as one; where
// each line and column lands is pinned with pdftotext -bbox in the position tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "demo_print_run.hpp"
#include "pdf_reading.hpp"
#include "store/setup_file.hpp"
#include "support/case_name.hpp"
#include "support/harness.hpp"
#include "text/cp437.hpp"

namespace cardoro::testing {
namespace {

constexpr std::size_t kContinuousSheetLines = 66;

using Page = std::vector<std::string>;  // UTF-8 lines

// The sheets a printer stream asks for on continuous Letter paper, each line as UTF-8.
std::vector<Page> sheets_of(const std::string& stream) {
  std::vector<std::vector<std::u32string>> sheets(1);
  std::u32string line;
  std::size_t column = 0;
  bool line_started = false;
  // The paper stands at the top of a sheet it reached by running past the last line.
  bool ran_onto_sheet = false;
  const auto end_line = [&] {
    sheets.back().push_back(line);
    line.clear();
    column = 0;
    line_started = false;
    if (sheets.back().size() == kContinuousSheetLines) {
      sheets.emplace_back();
      ran_onto_sheet = true;
    }
  };
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(stream[i]);
    if (byte == '\n') {
      end_line();
    } else if (byte == '\r') {
      column = 0;
    } else if (byte == '\f') {
      if (line_started) end_line();
      if (!(ran_onto_sheet && sheets.back().empty())) sheets.emplace_back();
      ran_onto_sheet = false;
    } else if (byte == 0x1b) {
      ++i;  // the streams here send only codes without parameters
    } else if (byte >= 32) {
      if (line.size() <= column) line.resize(column + 1, U' ');
      line[column++] = cp437_to_unicode(byte);
      line_started = true;
      ran_onto_sheet = false;
    }
  }
  if (line_started) end_line();
  // Blank lines fed past the last sheet's end print nothing on the next one: no page.
  const auto inked = [](const std::vector<std::u32string>& sheet) {
    return std::any_of(sheet.begin(), sheet.end(), [](const std::u32string& text) {
      return text.find_first_not_of(U' ') != std::u32string::npos;
    });
  };
  if (sheets.size() > 1 && !inked(sheets.back())) sheets.pop_back();

  std::vector<Page> pages;
  for (const auto& sheet : sheets) {
    Page page;
    for (const std::u32string& text : sheet) {
      std::string utf8;
      for (const char32_t c : text) append_utf8(utf8, c);
      page.push_back(utf8);
    }
    pages.push_back(page);
  }
  return pages;
}

// The lines that hold text, each with its runs of blanks as one blank and none at its ends.
Page printed_lines(const Page& lines) {
  Page out;
  for (const std::string& text : lines) {
    std::string squeezed;
    for (const char c : text) {
      if (c == ' ' && (squeezed.empty() || squeezed.back() == ' ')) continue;
      squeezed += c;
    }
    if (!squeezed.empty() && squeezed.back() == ' ') squeezed.pop_back();
    if (!squeezed.empty()) out.push_back(squeezed);
  }
  return out;
}

Page split_lines(const std::string& text) {
  Page lines;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string piece = text.substr(start, end - start);
    // pdftotext ends each page with a form feed.
    if (!piece.empty() && piece.back() == '\f') piece.pop_back();
    lines.push_back(piece);
    start = end + 1;
  }
  return lines;
}

struct FormatCase {
  const char* name;
  SetupSettings settings;
  // From the main menu's Print to the end of the run.
  const char* keys;
  // Text of the record or notecard of code page 437 glyphs, as the PDF must give it back.
  const char* glyphs;
};

void PrintTo(const FormatCase& c, std::ostream* out) {
  *out << c.name;
}

// The starter settings: page eject "Default", 3 inch labels.
constexpr SetupSettings kStarter = {7, 1, 0, 3, 1, 40, 4, 48};
constexpr SetupSettings kStarterWithStandardEject = {7, 1, 12, 3, 1, 40, 4, 48};

class PrintFormatsInPdf : public PdfCaseTest<FormatCase> {
 protected:
  // The demo names file with a record whose texts use letters and box glyphs of code page 437
  // and a notecard of their codes, printed in the program's dialogue.
  std::string print_demo_names(const FormatCase& c) {
    NameRecord glyphs;
    glyphs.record_type = "p";
    glyphs.key = utf8_to_cp437("Ångström");
    glyphs.name = utf8_to_cp437("Zoë");
    glyphs.phone = "(555) 010-4370";
    glyphs.address_lines[0] = utf8_to_cp437("╔═╗ Straße 5 ½");
    glyphs.address_lines[1] = utf8_to_cp437("╚═╝ Malmö");
    glyphs.text_lines[0] = utf8_to_cp437("Ñandú ¿¡ αß ░▒▓");
    // The codes of a frame's corner and edges and of an e with an acute accent.
    NameRecord codes;
    codes.record_type = "n";
    codes.key = "Frame codes";
    codes.text_lines[0] = "201 205 205 187 130";
    install_demo_names_file(h, {glyphs, codes});
    h.write_file("SETUP.ZD0", encode_setup_file(c.settings));
    return print_from_main_menu(h, c.keys);
  }

  Harness h;
  RenderedPdf pdf;
};

TEST_P(PrintFormatsInPdf, EachPageHoldsTheLinesOfItsSheet) {
  const std::string stream = print_demo_names(GetParam());
  ASSERT_FALSE(stream.empty());
  ASSERT_EQ(pdf.render(stream), 0) << pdf.errors();
  const std::vector<Page> sheets = sheets_of(stream);
  ASSERT_EQ(pdf.page_count(), static_cast<int>(sheets.size()));
  std::string all_text;
  for (std::size_t k = 0; k < sheets.size(); ++k) {
    const std::string page = pdf.page_text(static_cast<int>(k + 1));
    EXPECT_EQ(printed_lines(split_lines(page)), printed_lines(sheets[k])) << "page " << k + 1;
    all_text += page;
  }
  EXPECT_NE(all_text.find(GetParam().glyphs), std::string::npos) << all_text;
}

// The keys name the Format, then Which Data where it is asked, the Selection (8 Every Record,
// 6 All Names, 7 Notecards), the Sequence (1 Last Name/Key), "x" at the printer check, and the
// format's own questions.
INSTANTIATE_TEST_SUITE_P(
    DemoNames, PrintFormatsInPdf,
    ::testing::Values(
        // The label formats leave the notecards out.
        FormatCase{"OneUpLabels", kStarter, "181x", "╔═╗ Straße 5 ½"},
        FormatCase{"TwoUpLabels", kStarter, "281x", "╚═╝ Malmö"},
        FormatCase{"ThreeUpLabels", kStarter, "381x", "Zoë Ångström"},
        // A left margin of 2, labels an inch and a half high.
        FormatCase{"CustomLabels", kStarter, "C81x2{Enter}1.5{Enter}", "╔═╗ Straße 5 ½"},
        // Phone, name and address, untitled, no preview, printed (y) on one side (1) of
        // continuous paper (2).
        FormatCase{"AddressBookOneSide", kStarter, "A381{Enter}ny12x", "╚═╝ Malmö"},
        // With the comments, under a title, both sides (2): four times new paper or the back.
        FormatCase{"AddressBookBothSides", kStarter, "A481Friends{Enter}ny2xxxxx",
                   "Ñandú ¿¡ αß ░▒▓"},
        // Telephone/Name under a title, on continuous paper.
        FormatCase{"PageSizePhoneList", kStarter, "5181xTelephones{Enter}2", "Ångström, Zoë"},
        // Name/Address, untitled; the page eject of its own asks for no paper.
        FormatCase{"PageSizeNamesAndAddresses", kStarterWithStandardEject, "5261x{Enter}",
                   "╔═╗ Straße 5 ½"},
        // All data on 3 x 5 cards.
        FormatCase{"FileCardsOfAllData", kStarter, "6681x2", "Ñandú ¿¡ αß ░▒▓"},
        // The codes of the notecards, one of them a line feed ("Send by 10 December").
        FormatCase{"PrinterCodesOfTheNotecards", kStarter, "S71x", "╔══╗é"}),
    CaseName{});

}  // namespace
}  // namespace cardoro::testing
