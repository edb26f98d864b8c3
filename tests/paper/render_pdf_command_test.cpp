// `cardoro --render-pdf` end to end: the real binary writes the PDF, and poppler's tools, which
// know nothing of this program, read its pages and text back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/case_name.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/pdf_words.hpp"
#include "support/shell_run.hpp"

namespace cardoro::testing {
namespace {

// Each test has its own temporary directory, where the program and poppler's tools run as shell
// commands. A test first calls render(), or writes print.pdf through shell(), and only then asks
// text(), info() or word_place(), which all read that one file.
class RenderPdfCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The status is 0 only when both tools are found. Skipping in SetUp also keeps the test's body
    // from running.
    if (std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") !=
        0) {
      GTEST_SKIP() << "poppler-utils (pdftotext, pdfinfo) is not installed";
    }
  }

  // For files the test process writes itself; the commands run inside the directory and use bare
  // names.
  std::string path(const std::string& name) const { return dir_.path() + "/" + name; }

  // Runs a shell command in the temporary directory, with its output and errors kept.
  CommandRun shell(const std::string& command) const { return run_command(command, dir_.path()); }

  // The file names are fixed, so a second call in a test replaces the first PDF. The options go to
  // the shell unquoted, which splits "--paper a4" into two arguments.
  CommandRun render(const std::string& stream, const std::string& options) const {
    write_file(path("LPT1.PRN"), stream);
    return shell(std::string("'") + CARDORO_BINARY + "' --render-pdf LPT1.PRN -o print.pdf " +
                 options);
  }

  // The lone dash sends the text to standard output. Only that output is returned, so the tests
  // check the status of render() first.
  std::string text() const { return shell("pdftotext -layout print.pdf -").out; }
  std::string info() const { return shell("pdfinfo print.pdf").out; }

  // Where poppler finds a word: its left edge and top in points, from the sheet's top left.
  std::pair<double, double> word_place(const std::string& word) const {
    for (const PdfPage& page : pdf_pages_of_boxes(shell("pdftotext -bbox print.pdf -").out))
      for (const PdfWord& found : page.words)
        if (found.text == word) return {found.x_min, found.y_min};
    // A word not found gets an x left of the sheet, far from the 18 points or more that the test
    // expects.
    return {-1, -1};
  }

  TempDir dir_;
};

TEST_F(RenderPdfCommand, WritesEachSheetAsALetterPageWithItsTextSelectable) {
  const CommandRun run =
      render("Name      Street\r\nSmith     1 High St\f\xc9\xcd\xbb caf\x82\f", "");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string pages = info();
  // Two form feeds give two pages: nothing follows the last one, so it opens no third. The blanks
  // are those pdfinfo puts between its label and the value.
  EXPECT_NE(pages.find("Pages:           2"), std::string::npos) << pages;
  EXPECT_NE(pages.find("612 x 792 pts"), std::string::npos) << pages;
  const std::string shown = text();
  EXPECT_NE(shown.find("Name"), std::string::npos) << shown;
  // Column 1 a quarter inch in, column 11 an inch further; the second line a sixth of an inch
  // (12 points) below the first, whose cell starts at the top edge.
  const auto name = word_place("Name");
  const auto street = word_place("Street");
  const auto high = word_place("High");
  // At 72 points an inch the margin is 18 points and a pica column 7.2, so Street in column 11
  // starts at 18 + 72 = 90, and High, two columns on, at 104.4.
  EXPECT_NEAR(name.first, 18, 0.1);
  EXPECT_NEAR(street.first, 90, 0.1);
  EXPECT_NEAR(high.first, 90 + 2 * 7.2, 0.1);
  EXPECT_NEAR(name.second, 0, 1);
  // The difference of two tops is checked, so an equal shift of both boxes would not matter.
  EXPECT_NEAR(high.second - street.second, 12, 0.1);
  EXPECT_NE(shown.find("╔═╗ café"), std::string::npos) << shown;
  EXPECT_EQ(run.err, "");
}

TEST_F(RenderPdfCommand, A4PaperAndTheSixtySeventhLineOnTheNextSheet) {
  std::string stream;
  // The lines are numbered so that the text read back tells where the sheet broke. 71 is one more
  // than an A4 sheet holds.
  for (int line = 1; line <= 71; ++line) stream += "line " + std::to_string(line) + "\r\n";
  ASSERT_EQ(render(stream, "--paper a4").status, 0);
  const std::string a4 = info();
  EXPECT_NE(a4.find("595.276 x 841.89 pts"), std::string::npos) << a4;
  // A4's continuous form is the 70 whole lines that fit its height.
  EXPECT_NE(a4.find("Pages:           2"), std::string::npos) << a4;
  ASSERT_EQ(render(stream, "").status, 0);
  EXPECT_NE(info().find("Pages:           2"), std::string::npos);
  // Letter also gives two pages, 66 lines and 5, so the count alone would not tell the two papers
  // apart; the place of the break does.
  const std::string shown = text();
  const auto sheet_break = shown.find('\f');
  ASSERT_NE(sheet_break, std::string::npos);
  EXPECT_LT(shown.find("line 66"), sheet_break);
  EXPECT_GT(shown.find("line 67"), sheet_break);
}

TEST_F(RenderPdfCommand, ReadsStandardInputAndListsWhatItPassedOverOnce) {
  // The 0x40 after each ESC J is its parameter and must not be drawn. The literals are split
  // because b and c are hex digits that \x40 would swallow.
  write_file(path("stream.prn"),
             "a\x1bJ\x40"
             "b\x1bJ\x40"
             "c\x07\r\n");
  const CommandRun run =
      shell(std::string("'") + CARDORO_BINARY +
            "' --render-pdf - < stream.prn > print.pdf; cat print.pdf >/dev/null");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(text().find("abc"), std::string::npos);
  // The notes come in the order first met, ESC J once although sent twice, and on standard error,
  // apart from the PDF on standard output.
  EXPECT_EQ(run.err, "cardoro: passed over: ESC J\ncardoro: passed over: control byte 0x07\n");
}

TEST_F(RenderPdfCommand, AWideLineIsCondensedOntoTheSheetAndSaidSo) {
  const CommandRun run = render(std::string(60, 'a') + " " + std::string(59, 'z') + "\r\n", "");
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.err,
            "cardoro: lines wider than the sheet were condensed to fit, all lines of the sheet "
            "alike\n");
  EXPECT_NE(text().find(std::string(59, 'z')), std::string::npos);
}

// fontconfig, told to know only the fonts of one folder: the machine's own fonts play no part. Its
// rule for synthetic faces stays, as Debian's configuration has it: that rule calls the match for
// an oblique oblique even when the file found is upright.
class RenderPdfFonts : public RenderPdfCommand {
 protected:
  CommandRun render_with_fonts(const std::vector<std::string>& font_files) const {
    shell("mkdir -p fonts cache");
    for (const std::string& file : font_files) shell("cp '" + file + "' fonts/");
    write_file(path("fonts.conf"),
               "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
               "<fontconfig><dir>" +
                   path("fonts") + "</dir><cachedir>" + path("cache") +
                   "</cachedir><include ignore_missing=\"yes\">"
                   "/etc/fonts/conf.d/90-synthetic.conf</include></fontconfig>\n");
    // Each of the four faces: regular, bold (ESC E), italic (ESC 4), bold italic.
    write_file(path("LPT1.PRN"),
               "plain \x1b"
               "Ebold \x1b"
               "4both \x1b"
               "Fitalic\x1b"
               "5\r\n");
    return shell("FONTCONFIG_FILE='" + path("fonts.conf") + "' '" + CARDORO_BINARY +
                 "' --render-pdf LPT1.PRN -o print.pdf");
  }
};

constexpr const char* kRegularFace = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

TEST_F(RenderPdfFonts, FacesTheMachineLacksAreDrawnFromTheRegularOne) {
  const CommandRun run = render_with_fonts({kRegularFace});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::string shown = text();
  EXPECT_NE(shown.find("plain bold both italic"), std::string::npos) << shown;
  // Only the one face is embedded: bold and slant are cairo's, not another font's.
  const std::string fonts = shell("pdffonts print.pdf").out;
  EXPECT_NE(fonts.find("DejaVuSansMono"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("Oblique"), std::string::npos) << fonts;
  EXPECT_EQ(fonts.find("Bold"), std::string::npos) << fonts;
}

// The PDF of the run before stays as it was, with no piece of the new one beside it.
TEST_F(RenderPdfFonts, WithoutTheTypefaceItStopsNamingThePackage) {
  write_file(path("print.pdf"), "the run before");
  const CommandRun run = render_with_fonts({});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("cannot find the font DejaVu Sans Mono (install fonts-dejavu-core)"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(read_file(path("print.pdf")), "the run before");
  EXPECT_EQ(shell("ls -A").out, "LPT1.PRN\ncache\nfonts\nfonts.conf\nprint.pdf\n");
}

struct UsageCase {
  const char* name;
  const char* options;
  // 2 for a command line that is refused, 1 for a file that cannot be read.
  int status;
  const char* message;
};

// Takes shell() and the temporary directory from the fixture, and with them its SetUp, so these
// cases are skipped as well where poppler is absent.
class RenderPdfUsage : public RenderPdfCommand, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(RenderPdfUsage, RefusesWithAReason) {
  const UsageCase& c = GetParam();
  const CommandRun run = shell(std::string("'") + CARDORO_BINARY + "' --render-pdf " + c.options);
  EXPECT_EQ(run.status, c.status);
  // rfind from position 0 can match only at the start, so the message is a prefix and whatever
  // follows it, such as the reason a file could not be read, is left open.
  EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
}

// Neither a.prn nor b.prn exists, yet TwoFiles expects 2 and not 1: the arguments are judged
// before a file is opened.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderPdfUsage,
    ::testing::Values(
        UsageCase{"UnknownPaper", "--paper b5", 2, "cardoro: --paper needs letter or a4\n"},
        UsageCase{"OffsetWithoutComma", "--offset 1", 2, "cardoro: --offset needs X,Y"},
        UsageCase{"OutputWithoutName", "-o", 2, "cardoro: -o needs the name of the PDF file\n"},
        UsageCase{"TwoFiles", "a.prn b.prn", 2, "cardoro: --render-pdf reads one file\n"},
        UsageCase{"MissingFile", "absent.prn -o x.pdf", 1, "cardoro: cannot read absent.prn: "}),
    CaseName{});

}  // namespace
}  // namespace cardoro::testing
