/*
 * Checks the list from which the user picks one of the selected records. A names file is built in
 * memory and on disk, show() feeds scripted keys to the list, and the tests read back the screen,
 * the beeps and the state. The list is drawn from KeyIndex through SelectionList, while a chosen
 * record is read from the files, so both must hold the same slots. The page and highlighted line
 * stay in the state between calls, and several tests call show() twice to rely on that.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/selection_list.hpp"
#include "state/operations.hpp"
#include "store/data_record.hpp"
#include "store/index_file.hpp"
#include "store/index_maintenance.hpp"
#include "support/case_name.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::CaseName;
using testing::Harness;

// Foreground and background, matching the settings made in the fixture's constructor.
const std::pair<int, int> kNormal{7, 1};
// The highlight bar and the hint line use these colours, so highlighted_line() can find the bar by
// colour alone.
const std::pair<int, int> kInverse{0, 7};
// 34 columns wide on the screen, 44 to 77, though longer in bytes because of the arrows.
const std::string kHint = "Select Items with ↓↑ or SEL letter";

std::string blanks(std::size_t n) {
  return std::string(n, ' ');
}

// A names file on disk and in KeyIndex, and a selection of its slots, as the main menu hands it to
// the list after a search and the sort.
struct SelectionListTest : ::testing::Test {
  Harness h;
  std::string data, index;

  // The list opens on the page after list_page_end, so 0 means the first page, and highlight_line
  // 1 puts the bar on its top line. Both are set here as for a new selection.
  SelectionListTest() {
    h.state.SetupSettings.foreground_color = 7;
    h.state.SetupSettings.background_color = 1;
    h.state.CategoryTable.code(1) = "A";
    h.state.CategoryTable.description(1) = "Alpha";
    h.state.status_text = "Change, Last Name/Key =K, 3 Recs";
    h.state.current_operation = operation::kChange;
    h.state.list_page_end = 0;
    h.state.highlight_line = 1;
  }

  // Appends one slot to data, index and KeyIndex together, so the three stay in step. The files
  // themselves are not written until select_all().
  void add(const std::string& type, const std::string& key, const std::string& name,
           const std::string& categories = "") {
    NameRecord record;
    record.record_type = type;
    record.key = key;
    record.name = name;
    record.categories = categories;
    record.date_added = "010189";
    record.date_changed = "99";
    data += encode_data_record(record);
    IndexEntry entry{type + categories, key, ""};
    // A personal record stores the last name as its key, but the index joins both names: "Adams"
    // and "Ann" become "Adams♦Ann".
    if (is_personal(record)) entry.key = key + std::string(1, key_separator) + name;
    index += encode_index_entry(entry);
    // The count is raised first, so the first record lands in slot 1.
    h.state.KeyIndex[++h.state.RecordCount] = entry;
  }
  // `count` business records Key01, Key02, ..., all selected in slot order.
  void names(int count) {
    // The zero keeps every key five characters wide up to Key99, which is the width key_on_line()
    // reads.
    for (int n = 1; n <= count; ++n) add("b", (n < 10 ? "Key0" : "Key") + std::to_string(n), "Co");
    select_all();
  }
  // Must come after the last add(), since it writes the collected bytes out and takes the
  // selection from the record count. Position p holds slot p, so positions and record numbers are
  // the same in these tests.
  void select_all() {
    h.write_file("DATA.ZD0", data);
    h.write_file("INDEX.ZD0", index);
    h.state.selection_count = h.state.RecordCount;
    for (int p = 1; p <= h.state.RecordCount; ++p)
      h.state.SelectionList[p] = static_cast<std::int16_t>(p);
  }
  // Shows the list with these keys; true when it returned, false when it was still waiting for a
  // key after the last one.
  bool show(std::string_view keys) {
    // Running out of keys is how a test looks at the list while it is still open: the script
    // throws a Stop, and the screen and state stay as they were. Any other message is a failure.
    h.type(keys);
    try {
      show_selection_list(h.state);
      return true;
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.message, testing::ScriptedTerminal::kOutOfKeys);
      return false;
    }
  }
  // Rows 3..22 that hold a line, by its letter in column 7.
  int lines_shown() const {
    // Counts from "a" down and ends at the first row without its expected letter, or after the 20
    // rows of a full page.
    int lines = 0;
    while (lines < 20 && h.text(3 + lines, 7, 1) == std::string(1, char('a' + lines))) ++lines;
    return lines;
  }
  std::string key_on_line(int line) const { return h.text(line + 2, 10, 5); }
  // Returns 0 when no line is highlighted, and fails the test when two are, as happens if the old
  // bar is not taken back after a move.
  int highlighted_line() const {
    int found = 0;
    for (int line = 1; line <= 20; ++line)
      if (h.colors(line + 2, 7) == kInverse) {
        EXPECT_EQ(found, 0) << "two lines highlighted\n" << h.dump();
        found = line;
      }
    return found;
  }
};

// One record of each kind, to see the whole screen: headings, lines, hint, status line, categories
// and legend.
TEST_F(SelectionListTest, TheListScreen) {
  add("p", "Adams", "Ann", "AB");
  add("b", "Acme Tools", "Acme Tools Inc", "");
  add("n", "Agenda", "", "C");
  select_all();
  // Cleared first, so that the true found afterwards must come from F1.
  h.state.editor.quit_flag = false;
  EXPECT_TRUE(show("{F1}"));
  EXPECT_TRUE(h.state.editor.quit_flag);
  EXPECT_EQ(h.state.records_read_count, 0);
  EXPECT_EQ(h.screen().visible_page(), 0);

  EXPECT_EQ(h.text(1, 1, 49), blanks(5) + "SEL    Name/Key       Rec#  Type  Categories");
  EXPECT_EQ(h.text(3, 1, 45), blanks(6) + "a  Adams♦Ann" + blanks(11) + " 1   P    AB" + blanks(4));
  EXPECT_EQ(h.text(4, 1, 45), blanks(6) + "b  Acme Tools" + blanks(10) + " 2   B" + blanks(10));
  EXPECT_EQ(h.text(5, 1, 45), blanks(6) + "c  Agenda" + blanks(14) + " 3   N    C" + blanks(5));
  EXPECT_EQ(h.text(6, 7, 30), blanks(30));
  // The first line is one highlighted bar from its letter to its categories.
  for (int column = 7; column <= 41; ++column) EXPECT_EQ(h.colors(3, column), kInverse) << column;
  // The bar ends with the categories: "AB" stands in columns 40 and 41, so column 42 is back to
  // normal.
  EXPECT_EQ(h.colors(3, 42), kNormal);
  EXPECT_EQ(h.colors(4, 7), kNormal);

  EXPECT_EQ(h.text(23, 44, 34), kHint);
  EXPECT_EQ(h.colors(23, 44), kInverse);
  EXPECT_EQ(h.colors(23, 77), kInverse);
  // "More..." would stand here if entries followed the page.
  EXPECT_EQ(h.text(23, 25, 7), blanks(7));
  EXPECT_EQ(h.text(25, 1, 32), "Change, Last Name/Key =K, 3 Recs");
  EXPECT_EQ(h.text(7, 57, 11), "Categories:");
  EXPECT_EQ(h.text(8, 59, 1), "A");

  // The legend offers F1 to quit, and no F2 for a single page.
  EXPECT_EQ(h.text(4, 60, 7), "  F1   ");
  EXPECT_EQ(h.text(5, 60, 7), " Quit  ");
  // The place of F2 in the legend stays blank, since three entries fit on one page.
  EXPECT_EQ(h.text(4, 72, 7), blanks(7));
  // So that F1 at a later question of the operation beeps instead of opening help.
  EXPECT_EQ(h.state.legend.help_key_count, 0);
}

// Numbers are aligned at their right end in column 31: " 7" starts in column 30 and " 100" in
// column 28. The type follows in column 35 and the categories from column 40, so eight codes end
// in column 47, the last one compared.
TEST_F(SelectionListTest, TheNumberEndsUnderRecAndTheTypeIsACapital) {
  struct Case {
    int record;
    IndexEntry entry;
    std::string expected;  // columns 7..47
  };
  const std::vector<Case> cases = {
      {7, {"pAB", "Smith\4John", ""}, "g  Smith♦John" + blanks(10) + " 7   P    AB" + blanks(6)},
      {42, {"bC", "Big Co", ""}, "g  Big Co" + blanks(13) + " 42   B    C" + blanks(7)},
      {100, {"nABCDEFGH", "Notes", ""}, "g  Notes" + blanks(13) + " 100   N    ABCDEFGH"},
      // Deleted after the list was built: no key, type "D".
      {9, {"d", "", ""}, "g" + blanks(22) + " 9   D" + blanks(12)},
  };
  for (const Case& c : cases) {
    h.state.KeyIndex[c.record] = c.entry;
    h.state.current_record = static_cast<std::int16_t>(c.record);
    h.screen().clear_screen();
    print_list_line(h.state, 7);
    EXPECT_EQ(h.text(9, 7, 41), c.expected) << c.record;
    EXPECT_EQ(h.screen().cursor_row(), 10);  // the line is ended
  }
}

// A selection of one leaves nothing to choose, so the record is read at once. The quit flag is
// tried both ways because this path must leave it as it was.
TEST_F(SelectionListTest, OneRecordIsOpenedWithoutAList) {
  names(1);
  for (const bool quit_before : {false, true}) {
    h.state.editor.quit_flag = quit_before;
    // Zeroed so that the 1 below has to come from the call, also in the second round.
    h.state.current_record = 0;
    EXPECT_TRUE(show(""));  // it waits for no key
    EXPECT_EQ(h.state.current_record, 1);
    EXPECT_EQ(h.state.record.key, "Key01");
    EXPECT_EQ(h.state.editor.quit_flag, quit_before);
    EXPECT_EQ(h.text(1, 6, 3), "   ");
  }
}

// keys are typed after a first Down. more tells whether entries follow the page shown, which is
// not the same as having several pages: the last of three has none after it.
struct PageCase {
  const char* name;
  int count;
  std::string keys;
  int first_entry;  // on line "a"
  int lines;
  bool more;
};

void PrintTo(const PageCase& c, std::ostream* os) {
  *os << c.name << " (" << c.count << " entries, keys " << c.keys << ")";
}

struct SelectionListPages : SelectionListTest, ::testing::WithParamInterface<PageCase> {};

TEST_P(SelectionListPages, F2ShowsTheNextPageAndTheFirstAfterTheLast) {
  const PageCase& c = GetParam();
  names(c.count);
  EXPECT_FALSE(show("{Down}" + c.keys));
  const auto key = [](int n) { return (n < 10 ? "Key0" : "Key") + std::to_string(n); };
  EXPECT_EQ(lines_shown(), c.lines) << h.dump();
  EXPECT_EQ(key_on_line(1), key(c.first_entry));
  EXPECT_EQ(key_on_line(c.lines), key(c.first_entry + c.lines - 1));
  // A short page must wipe the longer one it replaces; going from 20 lines to 1 would otherwise
  // leave b to t on the screen.
  if (c.lines < 20) {
    EXPECT_EQ(h.text(c.lines + 3, 7, 20), blanks(20)) << "lines of the page before";
  }
  EXPECT_EQ(h.text(23, 25, 7), c.more ? "More..." : blanks(7));
  // The legend depends on the total and not on what follows, since F2 on the last page still works
  // and leads back to the first.
  EXPECT_EQ(h.text(4, 72, 7), c.count > 20 ? "  F2   " : blanks(7));
  EXPECT_EQ(h.text(5, 72, 7), c.count > 20 ? " More  " : blanks(7));
  // Each new page starts on its first line.
  EXPECT_EQ(highlighted_line(), c.keys.empty() ? 2 : 1);
  // list_page_start counts the entries before the page and list_page_end is the last one on it:
  // the third page of 45 has 40 and 45.
  EXPECT_EQ(h.state.list_page_start, c.first_entry - 1);
  EXPECT_EQ(h.state.list_page_end, c.first_entry + c.lines - 1);
}

// The sizes sit at the edges: 20 just fills a page, 21 puts one entry on a second, and 45 makes
// two full pages and one of five.
INSTANTIATE_TEST_SUITE_P(
    SelectionList, SelectionListPages,
    ::testing::Values(PageCase{"TwentyEntriesFillOnePage", 20, "", 1, 20, false},
                      PageCase{"F2OnTheOnlyPageStaysOnIt", 20, "{F2}", 1, 20, false},
                      PageCase{"TwentyOneEntriesSayMore", 21, "", 1, 20, true},
                      PageCase{"F2ShowsTheLastEntryAlone", 21, "{F2}", 21, 1, false},
                      PageCase{"F2AfterTheLastPageShowsTheFirst", 21, "{F2}{F2}", 1, 20, true},
                      PageCase{"F2ShowsAFullSecondPage", 45, "{F2}", 21, 20, true},
                      PageCase{"F2TwiceShowsAShortThirdPage", 45, "{F2}{F2}", 41, 5, false},
                      PageCase{"F2ThriceComesBackToTheFirstOfThree", 45, "{F2}{F2}{F2}", 1, 20,
                               true}),
    CaseName());

// Keys typed at the list, and the page line they end on.
struct KeysCase {
  // line is counted within the page shown, from 1, so the same struct serves the first page and
  // later ones.
  const char* name;
  std::string keys;
  int line;
};

void PrintTo(const KeysCase& c, std::ostream* os) {
  *os << c.name << " (keys " << c.keys << ")";
}

struct SelectionListArrows : SelectionListTest, ::testing::WithParamInterface<KeysCase> {};

TEST_P(SelectionListArrows, ArrowsMoveTheHighlightAndWrapAroundThePage) {
  names(3);
  EXPECT_FALSE(show(GetParam().keys));
  EXPECT_EQ(highlighted_line(), GetParam().line) << h.dump();
  EXPECT_EQ(h.state.highlight_line, GetParam().line);
  // current_record follows the bar as it moves, before anything is chosen. It equals the line here
  // because the three slots are listed in order on the first page.
  EXPECT_EQ(h.state.current_record, GetParam().line);
  EXPECT_EQ(h.terminal.beeps(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    SelectionList, SelectionListArrows,
    ::testing::Values(KeysCase{"NoKeyLeavesTheFirstLine", "", 1},
                      KeysCase{"DownGoesToTheNextLine", "{Down}", 2},
                      KeysCase{"DownFromTheLastLineWrapsToTheFirst", "{Down}{Down}{Down}", 1},
                      KeysCase{"UpFromTheFirstLineWrapsToTheLast", "{Up}", 3},
                      KeysCase{"DownFromTheLastButOneGoesToTheLast", "{Up}{Up}{Down}", 3}),
    CaseName());

struct SelectionListChoice : SelectionListTest, ::testing::WithParamInterface<KeysCase> {};

TEST_P(SelectionListChoice, ALetterOrEnterOpensTheRecordOfThatLine) {
  names(25);
  h.state.editor.quit_flag = true;  // left by an earlier question
  EXPECT_TRUE(show("{F2}" + GetParam().keys));
  const int record = 20 + GetParam().line;
  EXPECT_FALSE(h.state.editor.quit_flag);
  EXPECT_EQ(h.state.current_record, record);
  EXPECT_EQ(h.state.record.key, "Key" + std::to_string(record));
  // One read per choice; merely moving over lines or turning pages reads no record.
  EXPECT_EQ(h.state.records_read_count, 1);
  EXPECT_EQ(h.state.highlight_line, GetParam().line);
  // The same page comes next time.
  EXPECT_EQ(h.state.list_page_end, 20);
  EXPECT_EQ(h.text(1, 6, 3), "   ") << "the screen is cleared for the operation";
  EXPECT_EQ(h.terminal.beeps(), 0);
}

// Letters work in either case and regardless of where the bar stands, while Enter takes the
// highlighted line. The last of the five lines is reached both ways.
INSTANTIATE_TEST_SUITE_P(SelectionList, SelectionListChoice,
                         ::testing::Values(KeysCase{"EnterOpensTheFirstLine", "{Enter}", 1},
                                           KeysCase{"EnterOpensTheLineMovedTo", "{Down}{Enter}", 2},
                                           KeysCase{"ASmallLetterOpensItsLine", "c", 3},
                                           KeysCase{"ACapitalLetterOpensItsLine", "C", 3},
                                           KeysCase{"EnterOpensTheLastLineAfterUpWraps",
                                                    "{Up}{Enter}", 5},
                                           KeysCase{"TheLetterOfTheLastLineOpensIt", "E", 5}),
                         CaseName());

TEST_F(SelectionListTest, KeysThatNameNoLineBeepAndTheListStays) {
  // A full page uses the letters a to t, so u is the first letter that names no line.
  names(20);
  for (const char* key : {"u", "U", "z", "{F3}", "{F10}", "{Left}", "{Right}", "{PgDn}", "{Home}",
                          "{Del}", "1", "@", "{{", "é", "{Bksp}", "{Tab}"}) {
    SCOPED_TRACE(key);
    // The terminal keeps counting over the whole loop, so each key is measured against the count
    // before it.
    const int beeps = h.terminal.beeps();
    // Esc ends the list after the wrong key; without it the keys would run out and show() would
    // return false. It does not beep itself, so the one beep belongs to the key under test.
    EXPECT_TRUE(show(std::string(key) + "{Esc}"));
    EXPECT_EQ(h.terminal.beeps(), beeps + 1);
    EXPECT_TRUE(h.state.editor.quit_flag);
    EXPECT_EQ(h.state.records_read_count, 0);
  }
}

// Esc is pressed away from the first line, and still no record may be opened.
TEST_F(SelectionListTest, EscLeavesLikeF1) {
  names(3);
  h.state.editor.quit_flag = false;
  EXPECT_TRUE(show("{Down}{Esc}"));
  EXPECT_TRUE(h.state.editor.quit_flag);
  EXPECT_EQ(h.state.records_read_count, 0);
}

TEST_F(SelectionListTest, ARecordDeletedMeanwhileShowsAsDAndCannotBeChosen) {
  add("b", "Alpha", "Co", "A");
  add("b", "Beta", "Co", "B");
  add("b", "Gamma", "Co", "C");
  select_all();
  // Picks slot 2 and leaves it as the current record, which the deletion then works on.
  ASSERT_TRUE(show("b"));
  mark_slot_deleted(h.state);  // what Delete does to the chosen record
  // The list comes back with the deleted line highlighted; neither its letter nor Enter take it.
  EXPECT_FALSE(show("b{Enter}{Down}{Up}{Enter}"));
  // One beep for the letter b and one for each Enter. Down and Up are silent and may rest on the
  // deleted line, so the line can be reached but not opened.
  EXPECT_EQ(h.terminal.beeps(), 3);
  // The key and the category code are gone from the line, but its letter and number remain, so the
  // lines below keep their letters.
  EXPECT_EQ(h.text(4, 7, 35), "b" + blanks(22) + " 2   D" + blanks(6)) << h.dump();
  EXPECT_EQ(h.text(3, 7, 8), "a  Alpha");
  // The one read is the choice made before the deletion.
  EXPECT_EQ(h.state.records_read_count, 1);
  // The others can still be chosen.
  EXPECT_TRUE(show("c"));
  EXPECT_EQ(h.terminal.beeps(), 3);
  EXPECT_EQ(h.state.record.key, "Gamma");
}

TEST_F(SelectionListTest, AfterInquireTheSamePageComesBackWithTheChosenLineHighlighted) {
  names(25);
  // Under Inquire the chosen record is shown straight away, where the fixture's usual Change
  // leaves a cleared screen.
  h.state.current_operation = operation::kInquire;
  ASSERT_TRUE(show("{F2}c"));
  EXPECT_EQ(h.text(3, 7, 12), "Record: # 23") << "Inquire shows the chosen record\n" << h.dump();
  // No key is typed, so what is seen next comes purely from the page and line kept in the state:
  // list_page_end 20 brings back the page from entry 21, and highlight_line 3 puts the bar on
  // record 23.
  EXPECT_FALSE(show(""));
  EXPECT_EQ(key_on_line(1), "Key21");
  EXPECT_EQ(lines_shown(), 5);
  EXPECT_EQ(highlighted_line(), 3);
  EXPECT_EQ(h.state.current_record, 23);
}

}  // namespace
}  // namespace cardoro
