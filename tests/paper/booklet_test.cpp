// The two-sided address book on a duplex printer: a book run of the demo names file, drawn by
// `cardoro --render-pdf --booklet`, read back page by page with poppler's pdftotext, and folded as
// the user folds the printed sheets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "core/program.hpp"
#include "print/print_formats.hpp"
#include "print/print_run.hpp"
#include "records/searches.hpp"
#include "records/selection_sort.hpp"
#include "state/operations.hpp"
#include "state/which_data.hpp"
#include "store/names_file_loader.hpp"
#include "store/setup_file.hpp"
#include "support/case_name.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/pdf_words.hpp"
#include "support/shell_run.hpp"

namespace cardoro::testing {
namespace {

constexpr const char* kTitle = "Family";
constexpr double kLetterMiddle = 8.5 * 72 / 2;

// What one PDF page shows in each half, "left|right": the book page numbers of its footer, the
// title word of the cover, or nothing.
using Pages = std::vector<std::string>;

// The pages as pdftotext -bbox finds their words: a page number stands between two "-" words.
Pages pages_of(const std::string& boxes) {
  Pages pages;
  for (const PdfPage& page : pdf_pages_of_boxes(boxes)) {
    const std::vector<PdfWord>& words = page.words;
    std::string left, right;
    for (std::size_t i = 0; i < words.size(); ++i) {
      const std::string& word = words[i].text;
      const bool number = i > 0 && i + 1 < words.size() && words[i - 1].text == "-" &&
                          words[i + 1].text == "-" && std::regex_match(word, std::regex("[0-9]+"));
      if (number || word == kTitle) (words[i].x_min < kLetterMiddle ? left : right) += word;
    }
    pages.push_back(left + "|" + right);
  }
  return pages;
}

// The printed sheets folded in the middle and stacked, the first outside, as the book is put
// together: pages k and k + 1 of the PDF are the front and back of one sheet, the back turned
// over its long edge, so the back's left half lies behind the front's right half. Returns what the
// halves show in reading order, the empty ones left out.
std::string read_folded(const Pages& pages) {
  struct Halves {
    std::string left, right;
  };
  const auto halves = [](const std::string& page) {
    const auto bar = page.find('|');
    return Halves{page.substr(0, bar), page.substr(bar + 1)};
  };
  std::vector<Halves> fronts, backs;
  for (std::size_t k = 0; k < pages.size(); ++k)
    (k % 2 == 0 ? fronts : backs).push_back(halves(pages[k]));
  backs.resize(fronts.size());
  std::vector<std::string> order;
  for (std::size_t s = 0; s < fronts.size(); ++s) {
    order.push_back(fronts[s].right);
    order.push_back(backs[s].left);
  }
  for (std::size_t s = fronts.size(); s-- > 0;) {
    order.push_back(backs[s].right);
    order.push_back(fronts[s].left);
  }
  std::string read;
  for (const std::string& half : order)
    if (!half.empty()) read += (read.empty() ? "" : " ") + half;
  return read;
}

// A one-sided book's sheets, each folded in the middle with its print inside and nested, the first
// outside: the left halves read first to last, then the right halves last to first, each page
// facing a blank one and the middle two together.
std::string read_one_sided(const Pages& pages) {
  std::vector<std::string> lefts, rights;
  for (const std::string& page : pages) {
    if (page == "|") continue;  // a blank back
    const auto bar = page.find('|');
    lefts.push_back(page.substr(0, bar));
    rights.push_back(page.substr(bar + 1));
  }
  std::string read;
  for (const std::string& half : lefts) read += (read.empty() ? "" : " ") + half;
  for (auto half = rights.rbegin(); half != rights.rend(); ++half) read += " " + *half;
  return read;
}

struct BookletCase {
  const char* name;
  const char* keys;  // from the title to the printer check
  int prompts;       // new sheets and sheets put back
  const char* options;
  Pages pages;
  // The sheets folded and stacked, read in order; none for a book not meant to be folded.
  const char* folded;
  bool one_sided = false;
  std::int16_t lines_per_page = 48;
  std::int16_t page_eject = 0;  // Default
};

void PrintTo(const BookletCase& c, std::ostream* out) {
  *out << c.name;
}

class DuplexBooklet : public ::testing::TestWithParam<BookletCase> {
 protected:
  void SetUp() override {
    if (std::system("command -v pdftotext >/dev/null 2>&1") != 0)
      GTEST_SKIP() << "poppler-utils (pdftotext) is not installed";
  }

  // The whole demo names file in key order as an address book of all data, with the starter
  // settings: 48 lines a page and 8 lines an entry, so its 36 records fill 6 pages on 3 sides.
  std::string print_book(const BookletCase& c) {
    std::FILE* report = std::fopen("/dev/null", "w");
    create_demo_names_file(h.data_dir(), report);
    std::fclose(report);
    h.write_file("SETUP.ZD0",
                 encode_setup_file({7, 1, c.page_eject, 3, 1, 40, 4, c.lines_per_page}));
    State& state = h.state;
    load_data_files(state);
    state.current_operation = operation::kPrint;
    state.print_format = print_format::kAddressBook;
    state.which_data = which_data::kAllData;
    state.search_text = "a";
    search_by_type(state);
    state.sort_field = 1;
    sort_selection(state);
    state.status_text = "Print, Address Book";
    h.type(c.keys);
    for (int n = 0; n < c.prompts; ++n) h.type("x");
    run_print(state);
    EXPECT_EQ(h.terminal.keys_left(), 0u);
    return h.printer_sink.bytes;
  }

  std::string shell(const std::string& command) const {
    const CommandRun run = run_command(command, h.dir());
    EXPECT_EQ(run.status, 0) << command << "\n" << run.err;
    return run.out;
  }

  Harness h;
};

TEST_P(DuplexBooklet, EachPdfPageHoldsTheSideThatGoesThere) {
  const BookletCase& c = GetParam();
  write_file(h.dir() + "/LPT1.PRN", print_book(c));
  shell(std::string("'") + CARDORO_BINARY + "' --render-pdf LPT1.PRN -o book.pdf " + c.options);
  const std::string boxes = shell("pdftotext -bbox book.pdf -");
  const Pages pages = pages_of(boxes);
  EXPECT_EQ(pages, c.pages);
  if (c.folded) {
    EXPECT_EQ(c.one_sided ? read_one_sided(pages) : read_folded(pages), c.folded);
  }
  if (std::string(c.options).find("--booklet") == std::string::npos) return;
  // Each side's frame is centred on its sheet, so that front and back meet at the fold.
  for (const PdfPage& page : pdf_pages_of_boxes(boxes)) {
    if (page.words.empty()) continue;
    double left = page.width, right = 0;
    for (const PdfWord& word : page.words) {
      left = std::min(left, word.x_min);
      right = std::max(right, word.x_max);
    }
    EXPECT_NEAR((left + right) / 2, kLetterMiddle, 0.5);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Books, DuplexBooklet,
    ::testing::Values(
        // The odd sides carry the higher page on the left and the next side on their backs; the
        // third side's sheet has a blank back.
        BookletCase{
            "BothSides", "{Enter}ny2x", 2, "--booklet", {"6|1", "2|5", "4|3"}, "1 2 3 4 5 6"},
        // The cover is a sheet of its own: the first side must not land on its back.
        BookletCase{"BothSidesWithACover",
                    "Family{Enter}ny2x",
                    3,
                    "--booklet",
                    {"|Family", "|", "6|1", "2|5", "4|3"},
                    "Family 1 2 3 4 5 6"},
        // Without the option the sheets stay as sent, and the first side stands behind the
        // cover: the folded book reads backwards.
        BookletCase{"AsSentWithoutTheOption",
                    "Family{Enter}ny2x",
                    3,
                    "",
                    {"|Family", "6|1", "2|5", "4|3"},
                    "Family 6 5 4 3 2 1"},
        // A one-sided book asks for a new sheet after every side: each has a blank back.
        BookletCase{"OneSideOnSingleSheets",
                    "{Enter}ny11x",
                    2,
                    "--booklet",
                    {"1|6", "|", "2|5", "|", "3|4"},
                    "1 2 3 4 5 6",
                    true},
        // 56 lines a page make sides of 63 lines, longer than a laser sheet's 60: each is drawn
        // smaller on its own sheet.
        BookletCase{"BothSidesOfFiftySixLinesOnLaserSheets",
                    "{Enter}ny2x",
                    2,
                    "--booklet --laser",
                    {"6|1", "2|5", "4|3"},
                    "1 2 3 4 5 6",
                    false,
                    56},
        // 64 lines a page make sides of 71 lines, longer than the form: the Std. Eject's form feed
        // ends each (the Default eject feeds no blank lines after a side of more than 59).
        BookletCase{"BothSidesOfSixtyFourLinesOnLaserSheets",
                    "{Enter}ny2x",
                    2,
                    "--booklet --laser",
                    {"6|1", "2|5", "4|3"},
                    "1 2 3 4 5 6",
                    false,
                    64,
                    12}),
    CaseName{});

}  // namespace
}  // namespace cardoro::testing
