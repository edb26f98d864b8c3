// Page Size lists as the printer receives them: the two-column phone list, the blocks of two
// entries with their compaction, the page header, page ends and new sheets.
#include <gtest/gtest.h>

#include "print/print_options.hpp"
#include "print/record_pieces.hpp"
#include "print_fixture.hpp"
#include "state/which_data.hpp"
#include "support/case_name.hpp"

namespace cardoro {
namespace {

using namespace testing;

// The two columns of a Page Size line: 2 blanks and 37 characters each.
std::string columns(const std::string& left, const std::string& right) {
  return "  " + pad(left, 37) + "  " + pad(right, 37);
}
std::string left_only(const std::string& left) {
  return "  " + pad(left, 37);
}

struct PageSizeTest : PrintTest {
  void use_page_size(int which_data) {
    h.state.print_format = 5;
    h.state.which_data = which_data;
    h.state.excluded_type = which_data <= which_data::kPhoneNameAddress ? "n" : "";
  }
  // Firms 1..n with a 14-character phone each.
  void add_firms(int n) {
    for (int i = 1; i <= n; ++i) add_business("F" + std::to_string(i), firm(i), {}, phone(i));
  }
  static std::string firm(int i) { return "Firm " + std::to_string(i); }
  static std::string phone(int i) { return "(555) 555-" + std::to_string(1000 + i); }
  // Firm i on the phone list: the name, a dot leader and the phone at the right edge.
  static std::string phone_entry(int i) {
    const std::string name = firm(i);
    return name + std::string(37 - name.size() - 14, '.') + phone(i);
  }
};

struct PhoneListCase {
  const char* name;
  const char* title_keys;
  std::string header;  // the header line, empty without a title
  int rows;            // list lines on the page
};

void PrintTo(const PhoneListCase& c, std::ostream* os) {
  *os << c.name << " (keys " << c.title_keys << ")";
}

class PhoneList : public PageSizeTest, public ::testing::WithParamInterface<PhoneListCase> {};

TEST_P(PhoneList, EntriesRunDownTheLeftColumnAndOnDownTheRight) {
  const PhoneListCase& c = GetParam();
  add_firms(60);
  select_all();
  use_page_size(1);
  h.type("3x");
  h.type(c.title_keys);
  h.type("2");  // continuous paper
  run(choose_sequence);
  std::string expected;
  if (!c.header.empty()) expected += feed(1) + line(c.header) + feed(2);
  for (int i = 1; i <= c.rows; ++i) {
    const int right = i + c.rows;
    expected +=
        line(right <= 60 ? columns(phone_entry(i), phone_entry(right)) : left_only(phone_entry(i)));
  }
  // The list ends the page: 58 lines in all are filled up to the sheet's 66.
  expected += feed(8);
  EXPECT_EQ(printed(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Titles, PhoneList,
    ::testing::Values(
        PhoneListCase{"WithoutATitle", "{Enter}", "", 58},
        // "Phone List" is 10 characters, h 5: 37 + 2 - 11 - 5 = 23 blanks before
        // it, 31 - 5 = 26 after.
        PhoneListCase{"UnderATitleOfEvenLength", "Phone List{Enter}",
                      "  12-31-1989" + spaces(23) + "Phone List" + spaces(26) + "Page 1", 54},
        // An odd length rounds h up: "Clients" gives h 4.
        PhoneListCase{"UnderATitleOfOddLength", "Clients{Enter}",
                      "  12-31-1989" + spaces(24) + "Clients" + spaces(27) + "Page 1", 54}),
    CaseName());

TEST_F(PageSizeTest, EscDuringThePhoneListLosesNoComposedLine) {
  add_firms(3);
  select_all();
  use_page_size(1);
  h.type("3x{Enter}2");
  h.type_ahead("{Esc}");
  h.type("n");
  run(choose_sequence);
  EXPECT_EQ(printed(), line(left_only(phone_entry(1))) + feed(65));
  EXPECT_EQ(h.text(14, 4, 13), "Number 1 of 3");
}

TEST_F(PageSizeTest, ANotecardOnThePhoneListShowsStarAndKeyWithoutAPhone) {
  add_person("Ann", "Smith", {}, "(555) 555-1234");
  add_notecard("RECIPES", {"Flour"});
  select({1, 2, 1});
  use_page_size(1);
  h.type("3x{Enter}2");
  run(choose_sequence);
  const std::string ann = "Smith, Ann" + std::string(13, '.') + "(555) 555-1234";
  EXPECT_EQ(printed(),
            line(left_only(ann)) + line(left_only("* RECIPES")) + line(left_only(ann)) + feed(63));
}

TEST_F(PageSizeTest, BlocksAreCompactedColumnByColumn) {
  // The left record has one address line, in the third place; the right one has three.
  add_person("Ann", "Smith", {"", "", "Springfield"}, "(555) 555-1234");
  add_business("ACME", "Acme Tools", {"Box 9", "Dock 4", "Port Town"});
  // An odd count: the last block has only its left column.
  add_business("BETA", "Beta Labs", {"", "Hill Rd", "Lakeside"});
  select_all();
  use_page_size(2);
  h.type("3x{Enter}2");
  run(choose_sequence);
  std::string expected;
  // Which Data 2 leaves the phone out: blanks follow the name.
  expected += line(columns("Smith, Ann", "Acme Tools"));
  expected += line(columns("Springfield", "Box 9"));
  expected += line(columns("", "Dock 4"));
  expected += line(columns("", "Port Town"));
  expected += feed(2);
  expected +=
      line(left_only("Beta Labs")) + line(left_only("Hill Rd")) + line(left_only("Lakeside"));
  expected += feed(66 - 9);
  EXPECT_EQ(printed(), expected);
}

TEST_F(PageSizeTest, ANotecardInANameAddressListShowsItsFirstTwoTextLines) {
  add_person("Ann", "Smith", {"12 Oak St"}, "(555) 555-1234");
  // Chosen by number: the searches would have left it out.
  add_notecard("RECIPES", {"Flour", "Sugar", "Eggs", "Milk"});
  select({1, 2});
  use_page_size(2);
  h.type("3x{Enter}2");
  run(choose_sequence);
  // Only the four lines a name and address take are compacted and printed: the card's name, its
  // blank record piece and its first two text lines.
  const std::string expected = line(columns("Smith, Ann", "* RECIPES")) +
                               line(columns("12 Oak St", "Flour")) + line(columns("", "Sugar"));
  EXPECT_EQ(printed(), expected + feed(63));
}

struct BlockCase {
  const char* name;
  int which_data;
  std::vector<std::string> column;  // the left column after compaction
};

void PrintTo(const BlockCase& c, std::ostream* os) {
  *os << c.name << " (Which Data " << c.which_data << ")";
}

class BlockContents : public PageSizeTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockContents, EmptyPiecesAreRemovedAndTheRestMovesUp) {
  const BlockCase& c = GetParam();
  NameRecord r = name_record("p", "Smith", "Ann", {"12 Oak St"}, "555-1234");
  r.text_lines = {"", "Likes tea", "", "", "", "", ""};
  r.categories = "AB";
  r.date_changed = "010290";
  add(r);
  select_all();
  use_page_size(c.which_data);
  h.type("x{Enter}2");
  run(choose_sequence);
  std::string expected;
  for (const std::string& text : c.column) expected += line(left_only(text));
  expected += feed(66 - static_cast<int>(c.column.size()));
  EXPECT_EQ(printed(), expected);
}

const std::string kAnnWithPhone = "Smith, Ann" + std::string(19, '.') + "555-1234";

INSTANTIATE_TEST_SUITE_P(
    WhichData, BlockContents,
    ::testing::Values(BlockCase{"PhoneNameAndAddress", 3, {kAnnWithPhone, "12 Oak St"}},
                      // The blank record piece of Which Data 4 is removed too.
                      BlockCase{"WithComments", 4, {kAnnWithPhone, "12 Oak St", "Likes tea"}},
                      BlockCase{"WithRecordNumberAndCategories",
                                5,
                                {kAnnWithPhone, "12 Oak St", " Rec# 1  Cat(s): AB  Type: P",
                                 "Likes tea"}},
                      BlockCase{"AllData",
                                6,
                                {kAnnWithPhone, "12 Oak St", " Rec# 1  Cat(s): AB  Type: P",
                                 "Likes tea", "Added: 12-31-89  Changed: 01-02-90"}}),
    CaseName());

struct PageEndCase {
  const char* name;
  int page_eject;
  const char* paper_keys;  // the Paper menu, with a key for each new-sheet prompt
  // What ends a page that holds `lines` lines.
  std::string (*page_end)(int lines);
  int new_sheet_beeps;
};

void PrintTo(const PageEndCase& c, std::ostream* os) {
  *os << c.name << " (page eject " << c.page_eject << ", keys " << c.paper_keys << ")";
}

class BlockPages : public PageSizeTest, public ::testing::WithParamInterface<PageEndCase> {};

TEST_P(BlockPages, ABlockThatDoesNotFitStartsTheNextPage) {
  const PageEndCase& c = GetParam();
  h.state.SetupSettings.page_eject = static_cast<std::int16_t>(c.page_eject);
  for (int i = 1; i <= 20; ++i)
    add_business("F" + std::to_string(i), firm(i),
                 {"Street " + std::to_string(i), "Suite 1", "Town"});
  select_all();
  use_page_size(2);
  h.type("3x");
  h.type("Clients{Enter}");
  h.type(c.paper_keys);
  run(choose_sequence);
  const auto header = [](int page) {
    return feed(1) +
           line("  12-31-1989" + spaces(24) + "Clients" + spaces(27) + "Page " +
                std::to_string(page)) +
           feed(2);
  };
  const auto block = [](int left) {
    return line(columns(firm(left), firm(left + 1))) +
           line(columns("Street " + std::to_string(left), "Street " + std::to_string(left + 1))) +
           line(columns("Suite 1", "Suite 1")) + line(columns("Town", "Town"));
  };
  // 4 header lines and nine 4-line blocks with 2 blank lines between them make 56 lines; a tenth
  // block would need 62.
  std::string expected = header(1);
  for (int b = 0; b < 9; ++b) expected += (b == 0 ? "" : feed(2)) + block(2 * b + 1);
  expected += c.page_end(56);
  expected += header(2) + block(19) + c.page_end(8);
  EXPECT_EQ(printed(), expected);
  EXPECT_EQ(h.terminal.beeps(), c.new_sheet_beeps);
}

INSTANTIATE_TEST_SUITE_P(Ejects, BlockPages,
                         ::testing::Values(
                             // Single sheets: the user is asked for a new page, and a key goes on.
                             PageEndCase{"SingleSheetsAskForTheNextPage", 0, "1x",
                                         [](int lines) { return feed(66 - lines); }, 1},
                             PageEndCase{"ContinuousPaperFeedsToThePageEnd", 0, "2",
                                         [](int lines) { return feed(66 - lines); }, 0},
                             // "Std. Eject": no Paper menu, each page ends with the single byte 12.
                             PageEndCase{"StandardEjectSendsAFormFeed", 12, "",
                                         [](int) { return std::string("\x0c"); }, 0}),
                         CaseName());

TEST_F(PageSizeTest, TheNewSheetPromptWaitsBeforeTheNextPage) {
  // Without a title ten blocks of four lines fill the 58 lines; the eleventh needs a new sheet.
  for (int i = 1; i <= 22; ++i)
    add_business("F" + std::to_string(i), firm(i), {"Street", "Suite", "Town"});
  select_all();
  use_page_size(2);
  h.type("3x{Enter}1");  // single sheets; the prompt finds no key
  run_until_waiting(h, choose_sequence);
  EXPECT_EQ(h.text(7, 2, 28), "Insert new page into printer");
  EXPECT_EQ(h.text(8, 7, 26), "(Push any key to continue)");
  EXPECT_EQ(h.terminal.beeps(), 1);
}

TEST_F(PageSizeTest, QuitInThePaperMenuEndsAsAFinishedList) {
  add_firms(2);
  select_all();
  use_page_size(1);
  h.type("3x{Enter}q");
  run(choose_sequence);
  // Nothing is on the page yet: the page end feeds a whole sheet.
  EXPECT_EQ(printed(), feed(66));
  EXPECT_FALSE(h.printer_sink.is_open);
  EXPECT_EQ(h.printer_sink.opens, 1);
}

struct NamePhoneCase {
  const char* name;
  const char* type;
  const char* key;
  const char* record_name;
  const char* phone;
  int which_data;
  std::string expected;
};

void PrintTo(const NamePhoneCase& c, std::ostream* os) {
  *os << c.name << " (type " << c.type << ", " << c.record_name << ", phone " << c.phone
      << ", Which Data " << c.which_data << ")";
}

class NamePhoneLine : public ::testing::TestWithParam<NamePhoneCase> {};

TEST_P(NamePhoneLine, RunsADotLeaderFromTheNameToThePhone) {
  const NamePhoneCase& c = GetParam();
  Harness h;
  h.state.print_format = 5;
  h.state.which_data = c.which_data;
  h.state.PrintRun.text_width = 37;
  h.state.PrintRun.column_gap = 2;
  h.state.PrintRun.current_column = 1;
  h.state.LineBuffer.current_line = 1;
  h.state.LineBuffer.slots[1] = "";
  h.state.record.record_type = c.type;
  h.state.record.key = c.key;
  h.state.record.name = c.record_name;
  h.state.record.phone = c.phone;
  compose_name_phone_line(h.state);
  EXPECT_EQ(h.state.LineBuffer.slots[1], "  " + c.expected);
  EXPECT_EQ(c.expected.size(), 37u);
}

const char* const kPhone14 = "(555) 123-4567";

INSTANTIATE_TEST_SUITE_P(
    Entries, NamePhoneLine,
    ::testing::Values(
        // "Smith, Ann" is 10 characters: 13 dots reach the 14-character phone.
        NamePhoneCase{"DotsReachThePhone", "p", "Smith", "Ann", kPhone14, 1,
                      "Smith, Ann" + std::string(13, '.') + kPhone14},
        NamePhoneCase{"NameAndAddressLeaveThePhoneOut", "p", "Smith", "Ann", kPhone14, 2,
                      "Smith, Ann" + spaces(27)},
        NamePhoneCase{"NoPhoneNoDots", "p", "Smith", "Ann", "", 1, "Smith, Ann" + spaces(27)},
        // A 30-character name is cut to 22, then one dot and the phone.
        NamePhoneCase{"ALongNameIsCutBeforeOneDot", "b", "CONSOL", "Consolidated Widget Makers Inc",
                      kPhone14, 1, std::string("Consolidated Widget Ma.") + kPhone14},
        NamePhoneCase{"ANameOneShortOfTheCutKeepsTwoDots", "b", "CONSOL", "Consolidated Widget M",
                      kPhone14, 1, std::string("Consolidated Widget M..") + kPhone14},
        NamePhoneCase{"WithoutAPhoneALongNameIsCutBeforeTheLastColumn", "b", "CONSOL",
                      "Consolidated Widget Makers Inc. of Ohio", "", 3,
                      "Consolidated Widget Makers Inc. of O "}),
    CaseName());

TEST(RecordPiece, ShowsCategoriesOnlyWhenThereAreAny) {
  Harness h;
  h.state.print_format = 5;
  h.state.PrintRun.text_width = 37;
  h.state.PrintRun.column_gap = 2;
  h.state.PrintRun.current_column = 0;
  h.state.LineBuffer.current_line = 1;
  h.state.current_record = 7;
  h.state.record.record_type = "p";
  compose_record_piece(h.state);
  EXPECT_EQ(h.state.LineBuffer.slots[1], "  " + pad(" Rec# 7  Type: P", 37));
  h.state.current_record = 100;
  h.state.record.record_type = "n";
  h.state.record.categories = "ABCDEFGH";
  compose_record_piece(h.state);
  // The longest piece: 36 characters.
  EXPECT_EQ(h.state.LineBuffer.slots[1], "   Rec# 100  Cat(s): ABCDEFGH  Type: N ");
}

}  // namespace
}  // namespace cardoro
