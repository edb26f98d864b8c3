// The software printer's model: where each character of a printer stream lands, on which sheet,
// and what it passes over.
#include "paper/printer_model.hpp"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "support/case_name.hpp"
#include "text/cp437.hpp"

namespace cardoro::paper {
namespace {

using namespace std::string_literals;

// Positions are in inches and come from sums of fractions such as 5.0 / 6, so they are compared
// within this distance and not for equality.
constexpr double kTolerance = 1e-6;
// Epson's condensed pica: 17.14 characters to the inch.
constexpr double kCondensedPica = 7.0 / 120;

// A copy of what the tests ask about one character: the index of its sheet, counted from 0, its
// place on that sheet in inches, and the attributes of the run it belongs to.
struct Placed {
  std::size_t sheet = 0;
  double x = 0;
  double top = 0;
  // Inches from this character to the next, so it shows the pitch in force, condensing and double
  // width included: 0.1 for plain pica.
  double advance = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;
};

// The first cell that shows `glyph`, searching the sheets in order.
std::optional<Placed> find_glyph(const PrintOut& out, char32_t glyph) {
  for (std::size_t s = 0; s < out.sheets.size(); ++s) {
    for (const TextRun& run : out.sheets[s].runs) {
      for (std::size_t i = 0; i < run.text.size(); ++i) {
        if (run.text[i] == glyph) {
          // A run stores one x and one advance for all its characters, so the place of character i
          // is worked out: in a run at 0.25 with advance 0.1, the character with index 4 stands at
          // 0.65.
          return Placed{s,
                        run.x + static_cast<double>(i) * run.advance,
                        run.top,
                        run.advance,
                        run.bold,
                        run.italic,
                        run.underline};
        }
      }
    }
  }
  // No sheet shows the glyph. The table tests assert that there is a value before they read it.
  return std::nullopt;
}

// Every glyph drawn, in the order drawn.
std::string drawn_text(const PrintOut& out) {
  // Runs and sheets are joined with nothing between them, so it makes no difference to the result
  // whether a code in the stream splits a line into several runs.
  std::string text;
  for (const Sheet& sheet : out.sheets) {
    for (const TextRun& run : sheet.runs) {
      for (char32_t c : run.text) append_utf8(text, c);
    }
  }
  return text;
}

// The default line leaves ink on the paper and ends with the head at column 0, so lines(65) + "Z"
// puts the Z on the 66th line. Passing "\r\n" gives lines without ink, which laser paper treats
// differently at the end of its text area.
std::string lines(int count, const std::string& line = "x\r\n") {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

// Only the laser flag differs from the default setup. The cases expect a text area that starts
// half an inch down and holds 60 lines on Letter: 10 inches at six lines an inch.
PrinterSetup laser() {
  PrinterSetup setup;
  setup.laser = true;
  return setup;
}

// The same paper serves both feeds: continuous forms stay 11 inches long unless ESC C says
// otherwise, while the laser area follows the sheet's own length.
PrinterSetup a4(bool laser = false) {
  PrinterSetup setup;
  setup.paper = PaperSize::A4;
  setup.laser = laser;
  return setup;
}

// The paper keeps the default feed, so a side that has to be drawn smaller is fitted to the full
// 11 inches, against the 10 inches of laser_booklet().
PrinterSetup continuous_booklet() {
  PrinterSetup setup;
  setup.booklet = true;
  return setup;
}

PrinterSetup laser_booklet() {
  PrinterSetup setup = laser();
  setup.booklet = true;
  return setup;
}

// ---- Where a character lands

struct PositionCase {
  const char* name;
  // A plain literal turned into a std::string ends at its first NUL, so a stream with a zero byte
  // in it needs the s suffix or an explicit length. Without one the case would silently test a
  // shorter stream.
  std::string bytes;  // the stream; its one 'Z' is the character looked at
  PrinterSetup setup;
  // The expected place is in inches from the top left corner of the sheet, with the quarter inch
  // of left margin and any offset already counted in.
  double x;
  double top;
  double advance;
};

// Inside cardoro::paper a bare testing:: finds cardoro::testing, the home of CaseName.
// GoogleTest's own names therefore need the leading colons.
class PrinterPositions : public ::testing::TestWithParam<PositionCase> {};

TEST_P(PrinterPositions, PutTheCharacterAtItsColumnAndLine) {
  const PositionCase& c = GetParam();
  const auto placed = find_glyph(interpret_printer_stream(c.bytes, c.setup), U'Z');
  // The checks below read through the optional, so a missing Z has to end the test here.
  ASSERT_TRUE(placed.has_value());
  EXPECT_NEAR(placed->x, c.x, kTolerance);
  EXPECT_NEAR(placed->top, c.top, kTolerance);
  EXPECT_NEAR(placed->advance, c.advance, kTolerance);
  // The streams of this table are all shorter than a sheet. A Z on a later sheet could have the
  // right x and top and still be wrong.
  EXPECT_EQ(placed->sheet, 0u);
}

const PrinterSetup kLetter;
// The two numbers move the print right by 0.1 inch and up by 0.05. The second column of the second
// line then stands at 0.25 + 0.1 + 0.1 across and 1/6 - 0.05 down.
const PrinterSetup kShifted{PaperSize::Letter, false, 0.1, -0.05};

// Expected x is 0.25 plus the widths of the columns before the Z, each at the pitch it was printed
// in; top is the line feeds times the spacing. With ESC M, SI, "ab", DC2 the two letters take 1/20
// inch each, so Z stands at 0.35 with an advance of 1/12: condensed print is kept apart from the
// pitch it narrows. ESC is written \033 before a digit or a letter from A to F, because a hex
// escape would swallow that character, while an octal one stops after three digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterPositions,
    ::testing::Values(
        PositionCase{"FirstLineStartsAtTheTopEdgeAQuarterInchIn", "Z", kLetter, 0.25, 0, 0.1},
        PositionCase{"LineKIsKSixthsBelowTheFirst", lines(5) + "Z", kLetter, 0.25, 5.0 / 6, 0.1},
        PositionCase{"PicaColumnsAreTenthsOfAnInch", "abcdZ", kLetter, 0.25 + 4 / 10.0, 0, 0.1},
        PositionCase{"EliteColumnsAreTwelfths", "\x1bMabcdZ", kLetter, 0.25 + 4 / 12.0, 0,
                     1 / 12.0},
        PositionCase{"CondensedPicaColumnsAre17Point14PerInch", "\017abcdZ", kLetter,
                     0.25 + 4 * kCondensedPica, 0, kCondensedPica},
        PositionCase{"EscSiIsCondensedToo", "\x1b\017abcdZ", kLetter, 0.25 + 4 * kCondensedPica, 0,
                     kCondensedPica},
        PositionCase{"CondensedEliteColumnsAreTwentiethsOfAnInch", "\x1bM\017abcdZ", kLetter,
                     0.25 + 4 / 20.0, 0, 1 / 20.0},
        PositionCase{"Dc2EndsCondensed", "\017ab\x12Z", kLetter, 0.25 + 2 * kCondensedPica, 0, 0.1},
        PositionCase{"Dc2ReturnsToTheEliteInForceBeforeSi", "\x1bM\017ab\x12Z", kLetter,
                     0.25 + 2 / 20.0, 0, 1 / 12.0},
        PositionCase{"EscPReturnsToPica", "\x1bM\x1bPZ", kLetter, 0.25, 0, 0.1},
        PositionCase{"EscPKeepsCondensedPrint", "\x1bM\017\x1bPZ", kLetter, 0.25, 0,
                     kCondensedPica},
        PositionCase{"MasterSelectSetsElite", "\x1b!\001abZ", kLetter, 0.25 + 2 / 12.0, 0,
                     1 / 12.0},
        PositionCase{"MasterSelectSetsCondensedElite", "\x1b!\005abZ", kLetter, 0.25 + 2 / 20.0, 0,
                     1 / 20.0},
        PositionCase{"MasterSelectSetsDoubleWidth", "\x1b!\040abZ", kLetter, 0.25 + 0.4, 0, 0.2},
        PositionCase{"MasterSelectZeroIsPica", "\017\x1bM\x1b!\000abZ"s, kLetter, 0.25 + 0.2, 0,
                     0.1},
        PositionCase{"Esc0GivesEightLinesPerInch", "\0330" + lines(8) + "Z", kLetter, 0.25, 1.0,
                     0.1},
        PositionCase{"Esc1IsSevenSeventySecondths", "\0331" + lines(2) + "Z", kLetter, 0.25,
                     14 / 72.0, 0.1},
        PositionCase{"Esc2ReturnsToSixLinesPerInch", "\0330\0332" + lines(3) + "Z", kLetter, 0.25,
                     0.5, 0.1},
        PositionCase{"Esc3CountsTwoHundredSixteenths", "\0333\x12" + lines(3) + "Z", kLetter, 0.25,
                     3 * 18 / 216.0, 0.1},
        PositionCase{"EscACountsSeventySecondths", "\033A\x09" + lines(2) + "Z", kLetter, 0.25,
                     18 / 72.0, 0.1},
        PositionCase{"CarriageReturnOverprintsTheLine", "abc\rZ", kLetter, 0.25, 0, 0.1},
        PositionCase{"BackspaceStepsBackAColumn", "abc\bZ", kLetter, 0.25 + 0.2, 0, 0.1},
        PositionCase{"TabGoesToTheNextStopOfEight", "abc\tZ", kLetter, 0.25 + 0.8, 0, 0.1},
        PositionCase{"TabFromAStopGoesToTheNext", "abcdefgh\tZ", kLetter, 0.25 + 1.6, 0, 0.1},
        PositionCase{"VerticalTabMovesDownALine", "a\v\rZ", kLetter, 0.25, 1.0 / 6, 0.1},
        PositionCase{"LineFeedKeepsNoColumn", "abc\nZ", kLetter, 0.25, 1.0 / 6, 0.1},
        PositionCase{"EscWDoublesTheWidth", "\x1bW\001abZ", kLetter, 0.25 + 0.4, 0, 0.2},
        PositionCase{"SoDoublesTheWidthForOneLine", "\016ab\r\nabZ", kLetter, 0.25 + 0.2, 1.0 / 6,
                     0.1},
        PositionCase{"EscAtResetsPitchAndSpacing", "\x1bM\0330\x1b@" + lines(1) + "aZ", kLetter,
                     0.35, 1.0 / 6, 0.1},
        PositionCase{"LaserTextStartsHalfAnInchDown", "Z", laser(), 0.25, 0.5, 0.1},
        PositionCase{"OffsetShiftsEverything", "\nbZ", kShifted, 0.25 + 0.1 + 0.1, 1.0 / 6 - 0.05,
                     0.1}),
    testing::CaseName{});

// ---- Which sheet a line lands on

struct SheetCase {
  const char* name;
  std::string bytes;  // its one 'Z' is the character looked at, if any
  PrinterSetup setup;
  std::size_t sheets;
  // Counted from 0. In a case without a Z this field and the next are filled with 0 and not
  // checked.
  std::size_t z_sheet;
  // On laser paper the first line of a sheet has its top at 0.5, the start of the text area, and
  // on continuous paper at 0.
  double z_top;
};

class PrinterSheets : public ::testing::TestWithParam<SheetCase> {};

TEST_P(PrinterSheets, StartANewSheetWhereThePaperEnds) {
  const SheetCase& c = GetParam();
  const PrintOut out = interpret_printer_stream(c.bytes, c.setup);
  EXPECT_EQ(out.sheets.size(), c.sheets);
  const auto placed = find_glyph(out, U'Z');
  // Cases without a Z ask only how many sheets come out, so they must leave before the assertion
  // that a Z was found.
  if (c.bytes.find('Z') == std::string::npos) return;
  ASSERT_TRUE(placed.has_value());
  EXPECT_EQ(placed->sheet, c.z_sheet);
  EXPECT_NEAR(placed->top, c.z_top, kTolerance);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterSheets,
    ::testing::Values(
        SheetCase{"SixtySixLinesFillOneSheet", lines(65) + "Z", kLetter, 1, 0, 65.0 / 6},
        SheetCase{"TheSixtySeventhLineStartsTheNextSheet", lines(66) + "Z", kLetter, 2, 1, 0},
        SheetCase{"ContinuousPaperRunsOnIntoTheNextSheet", lines(66) + "\r\n\r\nZ", kLetter, 2, 1,
                  2.0 / 6},
        SheetCase{"FormFeedStartsANewSheet", "a\fZ", kLetter, 2, 1, 0},
        SheetCase{"FormFeedAfterTheLastLineMakesNoBlankSheet", lines(66) + "\f", kLetter, 1, 0, 0},
        SheetCase{"FormFeedAfterTheLastLineThenText", lines(66) + "\fZ", kLetter, 2, 1, 0},
        SheetCase{"FormFeedAtTheEndMakesNoBlankSheet", "a\f", kLetter, 1, 0, 0},
        SheetCase{"TwoFormFeedsEjectABlankSheet", "a\f\fZ", kLetter, 3, 2, 0},
        SheetCase{"AnEmptyStreamIsOneBlankSheet", "", kLetter, 1, 0, 0},
        SheetCase{"EscCSetsThePageLengthInLines", "\033C\x0a" + lines(10) + "Z", kLetter, 2, 1, 0},
        SheetCase{"EscCZeroSetsThePageLengthInInches", "\033C\x00\x02"s + lines(12) + "Z", kLetter,
                  2, 1, 0},
        SheetCase{"AFormLongerThanTheSheetInLinesEndsWhereThePaperDoes",
                  "\033C\x64" + lines(66) + "Z", kLetter, 2, 1, 0},
        SheetCase{"AFormLongerThanTheSheetInInchesEndsWhereThePaperDoes",
                  "\033C\x00\x16"s + lines(66) + "Z", kLetter, 2, 1, 0},
        SheetCase{"AFormLongerThanTheLaserAreaEndsWhereTheAreaDoes", "\033C\x50" + lines(60) + "Z",
                  laser(), 2, 1, 0.5},
        SheetCase{"APageLengthOfNoLinesIsIgnored", "\0333\000\033C\005\0332"s + lines(5) + "Z",
                  kLetter, 1, 0, 5.0 / 6},
        SheetCase{"ASpacingLongerThanTheFormLandsWithinTheNextSheet", "\033C\000\001\033A\220\nZ"s,
                  kLetter, 2, 1, 0},
        SheetCase{"LaserHoldsSixtyLines", lines(59) + "Z", laser(), 1, 0, 0.5 + 59.0 / 6},
        SheetCase{"LaserTextPastSixtyLinesStartsANewSheet", lines(60) + "Z", laser(), 2, 1, 0.5},
        SheetCase{"LaserDropsBlankLinesPastTheArea", lines(60) + lines(6, "\r\n") + "\f", laser(),
                  1, 0, 0},
        SheetCase{"LaserTextAfterDroppedBlankLinesIsOnTheFirstLine",
                  lines(60) + lines(6, "\r\n") + "Z", laser(), 2, 1, 0.5},
        // Ten rows of labels and the blank lines that fill the form: the next form's own blank
        // line is kept.
        SheetCase{"LaserBlankLinesPastTheAreaAreDroppedOnlyToTheFormsEnd",
                  lines(59) + lines(7, "\r\n") + "\r\nZ", laser(), 2, 1, 0.5 + 1.0 / 6},
        SheetCase{"LaserTextBelowTheAreaStartsTheNextSheet", lines(60) + "\r\nZ", laser(), 2, 1,
                  0.5},
        SheetCase{"TheFormAfterLinesPastTheLaserAreaStartsASheetOfItsOwn",
                  lines(62) + lines(4, "\r\n") + "Z", laser(), 3, 2, 0.5},
        SheetCase{"LinesPastTheLaserAreaKeepTheirPlacesInTheirForm", lines(61) + "\r\nZ", laser(),
                  2, 1, 0.5 + 2.0 / 6},
        SheetCase{"AnA4LaserAreaHoldsSixtyFourLines", lines(64) + "Z", a4(true), 2, 1, 0.5},
        SheetCase{"ContinuousFormsOnA4AreElevenInches", lines(66) + "Z", a4(), 2, 1, 0},
        SheetCase{"EscCGivesAnA4FormItsSeventyLines", "\033C\x46" + lines(69) + "Z", a4(), 1, 0,
                  69.0 / 6},
        SheetCase{"EightLinesAnInchPutEightyEightOnASheet", "\0330" + lines(87) + "Z", kLetter, 1,
                  0, 87.0 / 8},
        SheetCase{"ABookSideLongerThanTheAreaStaysOnItsSheetDrawnSmaller", lines(62) + "Z",
                  laser_booklet(), 1, 0, 0.5 + 62.0 / 6 * 10 / (63.0 / 6)},
        SheetCase{"ABookSideEndsWhereTheBlankLinesFillingItsFormDo",
                  lines(63) + lines(3, "\r\n") + "Z", laser_booklet(), 2, 1, 0.5},
        SheetCase{"ABookSideLongerThanItsFormGoesOnToTheFormFeed", lines(70) + "Z\f",
                  laser_booklet(), 1, 0, 0.5 + 70.0 / 6 * 10 / (71.0 / 6)},
        SheetCase{"ABookSideLongerThanItsFormEndsAtTheFormFeed", lines(70) + "\fZ", laser_booklet(),
                  2, 1, 0.5},
        SheetCase{"ABookSideLongerThanContinuousPaperIsDrawnSmaller", lines(70) + "Z\f",
                  continuous_booklet(), 1, 0, 70.0 / 6 * 11 / (71.0 / 6)},
        SheetCase{"ABookSideRunsAtMostTwoForms", lines(140) + "Z", continuous_booklet(), 2, 1,
                  8.0 / 6}),
    testing::CaseName{});

struct LineCellCase {
  const char* name;
  std::string spacing;  // the code that sets the line spacing
  // A line belongs to the sheet if its top does, so the count is rounded up: at 5/216 inch, 11
  // inches make 475.2 lines, and the 476th still starts on the sheet, at 475 * 5/216 = 10.995.
  int lines;            // lines of a full sheet at that spacing
};

class PrinterLineCells : public ::testing::TestWithParam<LineCellCase> {};

TEST_P(PrinterLineCells, TheLastLineOfAFullSheetEndsInsideIt) {
  const LineCellCase& c = GetParam();
  // The Z after the full sheet must open a second one. Together with the count of runs on the
  // first, this shows that the case's number of lines is exact, neither one too many nor one too
  // few.
  const PrintOut out = interpret_printer_stream(c.spacing + lines(c.lines) + "Z", {});
  ASSERT_EQ(out.sheets.size(), 2u);
  ASSERT_EQ(out.sheets[0].runs.size(), static_cast<std::size_t>(c.lines));
  for (const TextRun& run : out.sheets[0].runs) {
    // The last line's cell is cut at the sheet's edge but must keep some height. At 7/72 inch the
    // 114th line starts at 10.986, which leaves it about 0.014.
    EXPECT_GT(run.height, 0);
    // Wide spacing does not make the characters taller: at 200/216 inch a line the cell still ends
    // at a sixth of an inch.
    EXPECT_LE(run.height, 1.0 / 6 + kTolerance);
    EXPECT_LE(run.top + run.height, out.sheet_height + kTolerance) << run.top;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterLineCells,
    ::testing::Values(LineCellCase{"SixAnInch", "", 66}, LineCellCase{"EightAnInch", "\0330", 88},
                      LineCellCase{"SevenSeventySecondths", "\0331", 114},
                      LineCellCase{"FiveTwoHundredSixteenths", "\0333\x05", 476},
                      LineCellCase{"WiderThanASixth", "\0333\xc8", 12}),
    testing::CaseName{});

// The table tests above are registered under Cases/PrinterSheets, so this plain test can use the
// bare suite name without mixing two fixtures in one suite.
TEST(PrinterSheets, AFormCutToTheSheetIsNotedOnce) {
  // Each ESC C asks for 100 lines, 16.7 inches at the default spacing, on an 11 inch sheet. The
  // last "a" is a literal of its own because it is a hex digit and would otherwise be read as part
  // of \x64.
  const PrintOut out = interpret_printer_stream("\033C\x64" + lines(70) +
                                                    "\033C\x64"
                                                    "a",
                                                {});
  // The whole list is compared, so a repeated note fails the test just as a missing or an
  // unexpected one does.
  EXPECT_EQ(out.notes,
            std::vector<std::string>{"a page length longer than the sheet was cut to the sheet"});
}

TEST(PrinterSheetSize, LetterByDefaultAndA4OnRequest) {
  const PrintOut letter = interpret_printer_stream("a", {});
  // 8.5 and 11 have exact binary forms and can be compared as doubles. The A4 sizes are converted
  // from millimetres and need the tolerance.
  EXPECT_DOUBLE_EQ(letter.sheet_width, 8.5);
  EXPECT_DOUBLE_EQ(letter.sheet_height, 11);
  PrinterSetup a4;
  a4.paper = PaperSize::A4;
  const PrintOut out = interpret_printer_stream("a", a4);
  EXPECT_NEAR(out.sheet_width, 210 / 25.4, kTolerance);
  EXPECT_NEAR(out.sheet_height, 297 / 25.4, kTolerance);
}

// ---- What is passed over

struct PassedOverCase {
  const char* name;
  // Most codes stand between an "a" and a "b", with printable bytes as parameters where the code
  // allows it. Taking too few bytes would draw a parameter, and taking too many would lose the
  // "b".
  std::string bytes;
  std::string drawn;
  std::string note;  // "" when nothing is passed over
};

class PrinterPassesOver : public ::testing::TestWithParam<PassedOverCase> {};

TEST_P(PrinterPassesOver, CodesAndTheirParametersWithoutDrawingThem) {
  const PassedOverCase& c = GetParam();
  const PrintOut out = interpret_printer_stream(c.bytes, {});
  EXPECT_EQ(drawn_text(out), c.drawn);
  if (c.note.empty()) {
    EXPECT_TRUE(out.notes.empty());
  } else {
    // A list of exactly one note, which also covers a code that is sent several times.
    EXPECT_EQ(out.notes, std::vector<std::string>{c.note});
  }
}

// The counts come low byte first. ESC K with 3 and 0 takes three columns of one byte, XYZ; ESC *
// in mode 33 with 2 and 0 takes two columns of three bytes, six in all. ESC ( reads its letter,
// then a count of 1, then that one byte. Explicit string lengths keep the NULs and must be changed
// along with the bytes. In the last case the blank after \xbb ends the hex escape before the "c",
// and the expected text has no blank for it.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterPassesOver,
    ::testing::Values(
        PassedOverCase{"AdvanceTakesOneByte",
                       "a\x1bJ"
                       "Ab",
                       "ab", "passed over: ESC J"},
        PassedOverCase{"AbsolutePositionTakesTwo", "a\x1b$AAb", "ab", "passed over: ESC $"},
        PassedOverCase{"TypefaceTakesOne",
                       "a\x1bk"
                       "Ab",
                       "ab", "passed over: ESC k"},
        PassedOverCase{"BitImageTakesItsColumns", std::string("a\x1bK\x03\x00XYZb", 9), "ab",
                       "passed over: ESC K"},
        PassedOverCase{"Mode33BitImageTakesThreeBytesAColumn",
                       std::string("a\x1b*\x21\x02\x00XYZXYZb", 13), "ab", "passed over: ESC *"},
        PassedOverCase{"ExtendedCodesTakeTheirCount", std::string("a\x1b(U\x01\x00\012b", 8), "ab",
                       "passed over: ESC ("},
        PassedOverCase{"TabStopsRunToANul", std::string("a\033D\x08\x10\000b", 7), "ab",
                       "passed over: ESC D"},
        PassedOverCase{"AnUnknownCodeTakesNone", "a\x1b~b", "ab", "passed over: ESC ~"},
        PassedOverCase{"EachCodeIsListedOnce",
                       "a\x1bJ"
                       "A\x1bJ"
                       "Ab",
                       "ab", "passed over: ESC J"},
        PassedOverCase{"OtherControlBytesArePassedOver", "a\007b", "ab",
                       "passed over: control byte 0x07"},
        PassedOverCase{"KnownCodesDrawNoParameters",
                       "\x1b-1a\x1bW1b\033C\x00\x05\033A\x0c\0333Xc\x1b!Ad"s, "abcd", ""},
        PassedOverCase{"HighBytesAreCodePage437", "\xc9\xcd\xbb caf\x82", "╔═╗café", ""}),
    testing::CaseName{});

struct CutCase {
  const char* name;
  std::string bytes;
};

class PrinterCutStream : public ::testing::TestWithParam<CutCase> {};

// Whatever part of a sequence has already arrived must not be drawn, and the missing rest must not
// cost a character or add a sheet.
TEST_P(PrinterCutStream, EndsCleanlyInsideAnEscapeSequence) {
  const PrintOut out = interpret_printer_stream(GetParam().bytes, {});
  EXPECT_EQ(drawn_text(out), "ab");
  EXPECT_EQ(out.sheets.size(), 1u);
}

// Each stream stops at a different point of the parsing: before the code letter, before a
// parameter, or inside data whose length is already known. The bit image announces five columns
// and delivers two, X and Y, which must not show up as text.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrinterCutStream,
    ::testing::Values(CutCase{"AfterEsc", "ab\x1b"}, CutCase{"BeforeAParameter", "ab\x1b-"},
                      CutCase{"BeforeTheInchesOfEscC", std::string("ab\033C\x00", 5)},
                      CutCase{"InsideBitImageData", std::string("ab\x1b*\x00\x05\x00XY", 9)},
                      CutCase{"InsideTabStops", "ab\033D\x01\x02"},
                      CutCase{"InsideAnExtendedCount", "ab\x1b(U\x01"}),
    testing::CaseName{});

// ---- Attributes and fitting

struct Attributes {
  char32_t glyph;
  bool bold, italic, underline;
};

// The helper returns void because ASSERT_TRUE leaves the function with a plain return. A missing
// glyph ends this helper and skips the remaining letters, but not the test that called it.
void expect_attributes(const PrintOut& out, std::initializer_list<Attributes> expected) {
  for (const Attributes& e : expected) {
    const auto placed = find_glyph(out, e.glyph);
    ASSERT_TRUE(placed.has_value());
    // The glyphs asked for are ASCII capitals, so the cast keeps them whole and a failure names
    // the letter.
    EXPECT_EQ(placed->bold, e.bold) << static_cast<char>(e.glyph);
    EXPECT_EQ(placed->italic, e.italic) << static_cast<char>(e.glyph);
    EXPECT_EQ(placed->underline, e.underline) << static_cast<char>(e.glyph);
  }
}

TEST(PrinterAttributes, FollowTheirCodesOnAndOff) {
  // Each capital is printed right after the code it checks, so it shows the state that code left.
  // The underline switch is sent once as the byte 1 and once as the digit 0, and both forms must
  // count. Before the I, ESC E turns bold on again so that ESC @ has something to reset.
  const PrintOut out = interpret_printer_stream(
      "\033EA\033FB\x1bGC\x1bHD\0334E\0335F\x1b-\x01G\x1b-0H\033E\x1b@I", {});
  expect_attributes(out, {{U'A', true, false, false},
                          {U'B', false, false, false},
                          {U'C', true, false, false},
                          {U'D', false, false, false},
                          {U'E', false, true, false},
                          {U'F', false, false, false},
                          {U'G', false, false, true},
                          {U'H', false, false, false},
                          {U'I', false, false, false}});
}

TEST(PrinterAttributes, MasterSelectSetsEachOfThemAtOnce) {
  // Bits 3 and 4 (emphasised, double strike) are bold, 6 italic, 7 underline; 0 clears them all.
  const PrintOut out = interpret_printer_stream(
      "\x1b!\x08J\x1b!\x10K\x1b!\x40L\x1b!\x80M\x1b!\xd8N\x1b!\x00O\x1b!\x02P"s, {});
  // N follows 0xd8, which is 128 + 64 + 16 + 8: underline, italic and both kinds of bold at once.
  // O follows 0 and must have lost them all, since the code replaces the earlier state and does
  // not add to it.
  expect_attributes(out, {{U'J', true, false, false},
                          {U'K', true, false, false},
                          {U'L', false, true, false},
                          {U'M', false, false, true},
                          {U'N', true, true, true},
                          {U'O', false, false, false},
                          {U'P', false, false, false}});
  // The last parameter, 2, sets only bit 1. It gives P no attribute but leaves this one note.
  EXPECT_EQ(out.notes, std::vector<std::string>{
                           "proportional print (ESC ! with bit 1) was printed at fixed pitch"});
}

// Bold shows while either of the two is on, so they have to be remembered separately. With a
// single flag, ESC H would already make the B plain although emphasis is still in force.
TEST(PrinterAttributes, EmphasisAndDoubleStrikeEndApart) {
  const PrintOut out = interpret_printer_stream("\033E\033GA\033HB\033FC", {});
  expect_attributes(
      out, {{U'A', true, false, false}, {U'B', true, false, false}, {U'C', false, false, false}});
}

// Compared letter for letter with the model's note, so a change of wording there has to be made
// here too.
const std::string kCondensedNote =
    "lines wider than the sheet were condensed to fit, all lines of the sheet alike";

// A hundred pica characters need 10 inches where the sheet has 8, from 0.25 to 8.25. The factor is
// 0.8, and the advance falls from 0.1 to 0.08.
TEST(PrinterFitting, ASheetWithAWideLineIsCondensedAllAlikeAndSaidOnce) {
  const std::string wide(100, 'x');
  const PrintOut out =
      interpret_printer_stream(wide + "\r\n" + wide + "\r\n" + std::string(50, ' ') + "Z", {});
  ASSERT_EQ(out.sheets.size(), 1u);
  const TextRun& first = out.sheets[0].runs.front();
  EXPECT_NEAR(first.x, 0.25, kTolerance);
  EXPECT_NEAR(first.right(), 8.25, kTolerance);
  EXPECT_EQ(out.notes, std::vector<std::string>{kCondensedNote});
  // The short line keeps its column: condensed by the same factor.
  const auto z = find_glyph(out, U'Z');
  EXPECT_NEAR(z->advance, 0.08, kTolerance);
  // The 50 blanks before the Z shrink as well: it stands at 4.25 and not at 5.25, so columns still
  // line up between wide and narrow lines.
  EXPECT_NEAR(z->x, 0.25 + 50 * 0.08, kTolerance);
}

// The factor goes down and does not come back up: 100 columns bring the advance to 0.08, and 160
// columns, 16 inches in the 8 available, bring it to 0.05. The short sheets after each of them
// keep that pitch although they would fit at 0.1.
TEST(PrinterFitting, LaterSheetsKeepTheNarrowestFactorTheRunHasNeeded) {
  const PrintOut out = interpret_printer_stream(
      std::string(100, 'x') + "\fabcZ\f" + std::string(160, 'y') + "\fabcQ", {});
  ASSERT_EQ(out.sheets.size(), 4u);
  // Still 0.08 although a later sheet needs 0.05: a narrower factor is not carried back to the
  // sheets before it.
  EXPECT_NEAR(out.sheets[0].runs.front().advance, 0.08, kTolerance);
  EXPECT_NEAR(find_glyph(out, U'Z')->advance, 0.08, kTolerance);
  EXPECT_NEAR(out.sheets[2].runs.front().advance, 0.05, kTolerance);
  EXPECT_NEAR(find_glyph(out, U'Q')->advance, 0.05, kTolerance);
}

// The middle of the print must fall on 4.25, half of 8.5. The two letters "xy" are 0.2 inch wide
// and so run from 4.15 to 4.35, while the hundred z are first condensed to 8 inches.
TEST(PrinterBooklet, EverySheetIsCentredAcross) {
  const PrintOut out =
      interpret_printer_stream("   abc\fxy\f" + std::string(100, 'z'), laser_booklet());
  ASSERT_EQ(out.sheets.size(), 3u);
  for (const Sheet& sheet : out.sheets) {
    ASSERT_EQ(sheet.runs.size(), 1u);
    EXPECT_NEAR((sheet.runs[0].x + sheet.runs[0].right()) / 2, 4.25, kTolerance);
  }
  // Condensed to the sheet's room, and centred there.
  EXPECT_NEAR(out.sheets[2].runs[0].x, 0.25, kTolerance);
}

// Both sides have 63 lines, 10.5 inches for the 10 of the laser area, so each is scaled down, yet
// the note may appear just once for the whole run.
TEST(PrinterBooklet, ASideDrawnSmallerIsSaidOnce) {
  const PrintOut out = interpret_printer_stream(lines(63) + "\f" + lines(63), laser_booklet());
  EXPECT_EQ(out.sheets.size(), 2u);
  EXPECT_EQ(out.notes, std::vector<std::string>{
                           "a form longer than the text area was drawn smaller to fit its sheet"});
}

// The limit itself: 80 characters of 0.1 inch fill the 8 inches exactly. A rounding error in the
// sum of the widths must not count as too wide, or ordinary full lines would be condensed and
// noted.
TEST(PrinterFitting, EightyPicaColumnsFitLetterAsTheyAre) {
  const PrintOut out = interpret_printer_stream(std::string(80, 'x'), {});
  EXPECT_NEAR(out.sheets[0].runs.front().advance, 0.1, kTolerance);
  EXPECT_TRUE(out.notes.empty());
}

}  // namespace
}  // namespace cardoro::paper
