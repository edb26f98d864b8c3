// A run of laser labels printed from the screen program into a real spooler: CUPS with a queue
// of cups-pdf, which writes what it prints as a PDF. What comes out of the queue must hold the
// same words at the same places, on the same paper, as the PDF the software printer makes from
// the very bytes the run sent.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/program.hpp"
#include "store/data_directory.hpp"
#include "support/cups_spooler.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/journey.hpp"
#include "support/pdf_words.hpp"

namespace cardoro::testing {
namespace {

constexpr int kLeftMarginField = 34;
// The starter settings with the label width "Laser (2 5/8)".
const std::string kLaserLabelSettings = "7,1,0,1,1,40,4,48\r\n";
// The options that keep a Letter PDF on Letter paper at its own scale: without them CUPS prints
// on the queue's default paper (A4 for this queue), and shrinks the page to fit or centres it.
const std::string kLetterOptions = "-o media=Letter -o print-scaling=none";

// A word as poppler's pdftotext -bbox finds it: its text and its box in points from the page's
// top left.
struct Word {
  std::string text;
  double left = 0, top = 0, right = 0, bottom = 0;
  double middle() const { return (top + bottom) / 2; }
};

struct Page {
  double width = 0, height = 0;
  std::vector<Word> words;
};

void PrintTo(const Word& w, std::ostream* out) {
  *out << '"' << w.text << "\" at " << w.left << ".." << w.right << ", " << w.top << ".."
       << w.bottom;
}

std::vector<Page> pages_of(const std::string& pdf) {
  const ShellResult boxes = run_shell("pdftotext -bbox " + shell_quote(pdf) + " -");
  if (boxes.status != 0) throw std::runtime_error("pdftotext failed: " + boxes.output);
  std::vector<Page> pages;
  for (const PdfPage& found : pdf_pages_of_boxes(boxes.output)) {
    Page page{found.width, found.height, {}};
    for (const PdfWord& w : found.words)
      page.words.push_back({w.text, w.x_min, w.y_min, w.x_max, w.y_max});
    // The spooler's converters may write the words in another order.
    std::sort(page.words.begin(), page.words.end(), [](const Word& a, const Word& b) {
      return std::tie(a.text, a.top, a.left) < std::tie(b.text, b.top, b.left);
    });
    pages.push_back(page);
  }
  return pages;
}

void install_demo_laser_labels(const std::string& dir) {
  DataDirectory data(dir);
  std::FILE* quiet = std::fopen("/dev/null", "w");
  create_demo_names_file(data, quiet);
  std::fclose(quiet);
  write_file(dir + "/SETUP.ZD0", kLaserLabelSettings);
}

// Why the spooler or the PDF reader cannot run here, or "" when both can.
std::string journey_unavailable() {
  const std::string unavailable = CupsSpooler::unavailable();
  if (!unavailable.empty()) return unavailable;
  if (run_shell("command -v pdftotext").status != 0)
    return "poppler-utils (pdftotext) is not installed";
  return "";
}

// 3 Up Labels of the records the Selection menu's `selection` picks, by key, at the default left
// margin, and the program's end; the command must have handed the run to the spooler.
void print_three_up_labels(Journey& user, const std::string& selection) {
  user.in_menu("Main Menu", "6");
  user.in_menu("Format", "3");
  user.in_menu("Selection", selection);
  user.in_menu("Sequence", "1");
  user.wait_for_text(8, 7, "Check printer loaded with forms.");
  user.push_any_key(12);
  user.wait_for_text(kPromptRow, 2, "Left Margin Spaces (default=1): ");
  user.answer(kPromptRow, kLeftMarginField, "");
  user.wait_for_text(Journey::kMenuTitleRow, Journey::kMenuTitleColumn, "Main Menu");
  user.quit();
  EXPECT_NE(user.file("PRINTER.LOG").find("request id is "), std::string::npos)
      << user.file("PRINTER.LOG");
}

TEST(CupsJourney, LaserLabelsComeOutOfTheQueueWhereTheSoftwarePrinterPutsThem) {
  const std::string unavailable = journey_unavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  TempDir spool_folder;
  CupsSpooler cups(spool_folder.path());
  // The run's bytes are kept on their way, for the software printer's own PDF of them. The
  // program is named as the README names it, through the variable the screen program sets.
  const std::string print_command = "tee run.prn | \"$CARDORO\" --render-pdf --laser | lp -h " +
                                    shell_quote(cups.socket()) + " -d " + CupsSpooler::kQueue +
                                    " " + kLetterOptions;
  JourneyFromMainMenu journey(install_demo_laser_labels,
                              {.arguments = "--print-to " + shell_quote(print_command)});
  print_three_up_labels(journey.user(), "8");  // Every Record

  const std::vector<std::string> printed = cups.wait_for_printed(std::chrono::seconds(60));
  ASSERT_EQ(printed.size(), 1u) << cups.logs();
  const std::string direct = journey.dir() + "/direct.pdf";
  const ShellResult rendered =
      run_shell(shell_quote(CARDORO_BINARY) + " --render-pdf --laser " +
                shell_quote(journey.dir() + "/run.prn") + " -o " + shell_quote(direct));
  ASSERT_EQ(rendered.status, 0) << rendered.output;

  const std::vector<Page> expected = pages_of(direct);
  const std::vector<Page> spooled = pages_of(printed[0]);
  std::size_t words = 0;
  for (const Page& page : expected) words += page.words.size();
  // The demo names file's labels, not two empty pages that would match each other.
  ASSERT_GT(words, 100u);
  ASSERT_EQ(spooled.size(), expected.size()) << cups.logs();
  for (std::size_t p = 0; p < expected.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_NEAR(spooled[p].width, 612, 0.5);
    EXPECT_NEAR(spooled[p].height, 792, 0.5);
    ASSERT_EQ(spooled[p].words.size(), expected[p].words.size());
    std::vector<std::string> misplaced;
    for (std::size_t w = 0; w < expected[p].words.size(); ++w) {
      const Word& want = expected[p].words[w];
      const Word& got = spooled[p].words[w];
      // The font that the spooler's converters embed again gives poppler other ascent and
      // descent figures, so a word's box grows or shrinks a little about the same line of text.
      if (got.text != want.text || std::abs(got.left - want.left) > 0.5 ||
          std::abs(got.right - want.right) > 0.5 || std::abs(got.middle() - want.middle()) > 1.5)
        misplaced.push_back(::testing::PrintToString(want) + " came out as " +
                            ::testing::PrintToString(got));
    }
    EXPECT_EQ(misplaced.size(), 0u) << "the first: " << (misplaced.empty() ? "" : misplaced[0]);
  }
}

// Avery L7160 as its maker measures it, in points: 21 labels of 63.5 x 38.1 mm on A4, three
// across and seven down, and the 5 point margin that glabels keeps inside each.
constexpr double kA4Width = 595.28, kA4Height = 841.89;
constexpr double kL7160Width = 181.4, kL7160Height = 108, kL7160Margin = 5;
constexpr double kL7160Left = 21.2, kL7160Top = 43.9, kL7160Across = 187.2, kL7160Down = 108;

TEST(CupsJourney, LabelsOnAvery7160ComeOutOfAnA4QueueEachWordInsideItsLabel) {
  const std::string unavailable = journey_unavailable();
  if (!unavailable.empty()) GTEST_SKIP() << unavailable;
  TempDir spool_folder;
  CupsSpooler cups(spool_folder.path());
  // All a person types: the program tells the renderer the run's layout.
  const std::string print_command = "\"$CARDORO\" --render-pdf --labels L7160 | lp -h " +
                                    shell_quote(cups.socket()) + " -d " + CupsSpooler::kQueue +
                                    " -o media=A4 -o print-scaling=none";
  JourneyFromMainMenu journey(install_demo_laser_labels,
                              {.arguments = "--print-to " + shell_quote(print_command)});
  print_three_up_labels(journey.user(), "6");  // All Names

  const std::vector<std::string> printed = cups.wait_for_printed(std::chrono::seconds(60));
  ASSERT_EQ(printed.size(), 1u) << cups.logs();
  const std::vector<Page> spooled = pages_of(printed[0]);
  ASSERT_FALSE(spooled.empty()) << cups.logs();
  std::size_t words = 0;
  for (std::size_t p = 0; p < spooled.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    EXPECT_NEAR(spooled[p].width, kA4Width, 0.5);
    EXPECT_NEAR(spooled[p].height, kA4Height, 0.5);
    for (const Word& word : spooled[p].words) {
      ++words;
      const int column =
          static_cast<int>(std::floor(((word.left + word.right) / 2 - kL7160Left) / kL7160Across));
      const int row = static_cast<int>(std::floor((word.middle() - kL7160Top) / kL7160Down));
      ASSERT_TRUE(column >= 0 && column < 3 && row >= 0 && row < 7)
          << ::testing::PrintToString(word);
      const double left = kL7160Left + column * kL7160Across + kL7160Margin;
      const double top = kL7160Top + row * kL7160Down + kL7160Margin;
      // As above, the spooler's fonts move a word's top and bottom a little about its line.
      EXPECT_GE(word.left, left - 0.5) << ::testing::PrintToString(word);
      EXPECT_LE(word.right, left + kL7160Width - 2 * kL7160Margin + 0.5)
          << ::testing::PrintToString(word);
      EXPECT_GE(word.top, top - 1.5) << ::testing::PrintToString(word);
      EXPECT_LE(word.bottom, top + kL7160Height - 2 * kL7160Margin + 1.5)
          << ::testing::PrintToString(word);
    }
  }
  // The demo names file's labels, not empty sheets.
  EXPECT_GT(words, 100u);
}

}  // namespace
}  // namespace cardoro::testing
