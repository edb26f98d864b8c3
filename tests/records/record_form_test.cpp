// The record form on its own: its layouts, what it shows, how the cursor moves between lines,
// the business-name shortcut and the checks shown in the message area.
#include "records/record_form.hpp"

#include <gtest/gtest.h>

#include <map>

#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::Harness;

// As wide as the message area, which takes columns 55 to 79 of row 25.
const std::string kBlankMessage(25, ' ');
// The same 7 and 1 that SetUp puts first in SetupSettings.
const std::pair<int, int> kNormal{7, 1};
const std::pair<int, int> kHighlight{0, 7};

// The form and the harness live through a whole test, so a test that opens several forms paints
// them on one screen and its beeps add up.
struct RecordFormTest : ::testing::Test {
  Harness h;
  RecordForm form;

  // Category A is the one code defined here, and slot 5 is the index entry that the tests fill and
  // read back as KeyIndex[5].
  void SetUp() override {
    h.state.SetupSettings = {7, 1, 0, 3, 1, 40, 4, 48};
    h.state.CategoryTable.code(1) = "A";
    h.state.CategoryTable.description(1) = "Alpha";
    h.state.current_record = 5;
    h.state.status_text = "Add, Personal";
  }

  // An empty form of the type, painted.
  void open(const char* type, const std::map<int, std::string>& values = {}) {
    // The type goes into the record first because the form takes its layout from there. The values
    // must follow the clearing, which would wipe them, and come before the painting, which shows
    // them.
    h.state.record.record_type = type;
    clear_form_values(form);
    for (const auto& [n, value] : values) form.line(n).value = value;
    set_up_form(h.state, form);
    paint_form(h.state, form);
  }

  // The keys must end with one that leaves the form, F1, F2 or Esc; otherwise the script runs out
  // while the form still waits for input.
  FormOutcome enter(std::string_view keys) {
    h.type(keys);
    return enter_form(h.state, form);
  }

  // The area shares row 25 with the status line, so a long status text can show here until the
  // form writes over it.
  std::string message() const { return h.text(25, 55, 25); }
};

// Each field is read one column past its width, so the blank after the underscores proves the
// exact length. Lines that continue an address or comment have eleven blanks as their label.
TEST_F(RecordFormTest, EachTypeHasItsLabelsEndingInColumn17AndItsFieldsAtColumn20) {
  struct Line {
    int row;
    const char* label;  // columns 7..17
    int width;
  };
  // Personal and business forms share all lines from the address down. Their first two lines
  // differ in labels and have the widths swapped: 28 and 17 for a person, 17 and 28 for a
  // business.
  const std::vector<Line> person_tail = {
      {6, "   Address:", 28},  {7, "           ", 28},  {8, "           ", 28},
      {10, "     Phone:", 14}, {12, "Categories:", 8},  {14, "   Re-sort:", 10},
      {16, "  Comments:", 29}, {17, "           ", 29}, {18, "           ", 29},
      {19, "           ", 29},
  };
  std::vector<Line> personal = {{2, "     First:", 28}, {4, "      Last:", 17}};
  std::vector<Line> business = {{2, "       Key:", 17}, {4, " Bus. Name:", 28}};
  personal.insert(personal.end(), person_tail.begin(), person_tail.end());
  business.insert(business.end(), person_tail.begin(), person_tail.end());
  const std::vector<Line> notecard = {
      {2, "       Key:", 17},  {4, "Categories:", 8},   {6, "   Re-sort:", 10},
      {8, "  Comments:", 29},  {9, "           ", 29},  {10, "           ", 29},
      {11, "           ", 29}, {12, "           ", 29}, {13, "           ", 29},
      {14, "           ", 29},
  };
  const struct {
    const char* type;
    std::vector<Line> lines;
  } forms[] = {{"p", personal}, {"b", business}, {"n", notecard}};
  for (const auto& f : forms) {
    open(f.type);
    for (const Line& line : f.lines) {
      EXPECT_EQ(h.text(line.row, 7, 11), line.label) << f.type << " row " << line.row;
      EXPECT_EQ(h.text(line.row, 20, line.width + 1), std::string(line.width, '_') + " ")
          << f.type << " row " << line.row;
    }
  }
  // The notecard form ends on row 14.
  EXPECT_EQ(h.text(15, 1, 50), std::string(50, ' '));
  // The notecard is painted last, over a business form whose Comments field stood on this row, so
  // the blanks also show that the earlier form was erased.
  EXPECT_EQ(h.text(16, 1, 50), std::string(50, ' '));
}

TEST_F(RecordFormTest, TheFormShowsItsSlotTheTwoKeysTheCategoriesAndTheStatusLine) {
  open("p");
  EXPECT_EQ(h.screen().visible_page(), 0);
  EXPECT_EQ(h.text(1, 52, 7), "Rec# 5 ");  // over the legend's bar in column 55
  EXPECT_EQ(h.text(2, 55, 1), "│");
  EXPECT_EQ(h.text(3, 55, 20), "│                   ");
  EXPECT_EQ(h.text(2, 65, 9), "Functions");
  // Each key takes seven columns, 60 to 66 and 72 to 78, with five blanks between them, which
  // makes the 19 characters read here.
  EXPECT_EQ(h.text(4, 60, 19), std::string("  F1   ") + "     " + "  F2   ");
  EXPECT_EQ(h.text(5, 60, 19), std::string(" Quit  ") + "     " + " Update");
  EXPECT_EQ(h.colors(5, 60), kHighlight);
  EXPECT_EQ(h.colors(5, 72), kHighlight);
  EXPECT_EQ(h.text(7, 57, 17), "Categories:      ");
  EXPECT_EQ(h.text(8, 59, 10), "A    Alpha");
  EXPECT_EQ(h.text(25, 1, 14), "Add, Personal ");
  // The legend is drawn with the form's labels, then the dialogue's own are back.
  EXPECT_EQ(h.state.legend.help_key_count, 0);
  EXPECT_EQ(h.state.legend.left_key_label, " Help  ");
  EXPECT_EQ(h.state.legend.right_key_label, " Help  ");
}

// F3 and F10 beep once each and the entry goes on: the letters typed after them still land in the
// first line, and its label shows that no other screen has taken the form's place.
TEST_F(RecordFormTest, OtherFunctionKeysOnlyBeepAndOpenNoHelp) {
  open("p");
  enter("{F3}{F10}Ann{F2}");
  EXPECT_EQ(h.terminal.beeps(), 2);
  EXPECT_EQ(h.text(2, 7, 11), "     First:");
  EXPECT_EQ(form.line(1).value, "Ann");
}

// Three types are loaded in turn into one form. Comments lose their trailing blanks, so that a
// stored line of "hello" and 24 blanks is painted with underscores after the word, and a line of
// 29 blanks becomes empty.
TEST_F(RecordFormTest,
       ARecordFillsTheFormWithTheIndexKeyAndResortAndCommentsWithoutTrailingBlanks) {
  NameRecord& record = h.state.record;
  record.record_type = "p";
  record.name = "John";
  record.key = "Smith";
  record.address_lines = {"1 Elm", "", "Town"};
  record.phone = "555";
  record.categories = "A";
  record.text_lines = {"hello" + std::string(24, ' '), std::string(29, ' '), "x", "y"};
  h.state.KeyIndex[5] = {"pA", "Smith\4John", "R1"};
  record_to_form(h.state, form);
  set_up_form(h.state, form);
  paint_form(h.state, form);
  const std::map<int, std::string> expected = {
      {1, "John"}, {2, "Smith"}, {3, "1 Elm"}, {4, ""},  {5, "Town"}, {6, "555"},
      {7, "A"},    {8, "R1"},    {9, "hello"}, {10, ""}, {11, "x"},   {12, "y"},
  };
  for (const auto& [n, value] : expected) EXPECT_EQ(form.line(n).value, value) << n;
  EXPECT_EQ(h.text(4, 20, 18), "Smith____________ ");
  EXPECT_EQ(h.text(16, 20, 30), "hello" + std::string(24, '_') + " ");

  // The record's own key and the index key differ on purpose: the first line must show "Acme" from
  // the index, not "ignored".
  record.record_type = "b";
  record.key = "ignored";
  record.name = "Acme Tools";
  h.state.KeyIndex[5] = {"bA", "Acme", "R2"};
  record_to_form(h.state, form);
  EXPECT_EQ(form.line(1).value, "Acme");
  EXPECT_EQ(form.line(2).value, "Acme Tools");
  EXPECT_EQ(form.line(8).value, "R2");

  record.record_type = "n";
  record.text_lines = {"a  ", "b", "", "", "", "", "g  "};
  h.state.KeyIndex[5] = {"nA", "Note", "R3"};
  record_to_form(h.state, form);
  const std::map<int, std::string> notecard = {{1, "Note"}, {2, "A"}, {3, "R3"}, {4, "a"},
                                               {5, "b"},    {6, ""},  {10, "g"}};
  for (const auto& [n, value] : notecard) EXPECT_EQ(form.line(n).value, value) << n;
}

TEST_F(RecordFormTest, TheValuesGoBackIntoTheRecordAndTheIndexEntry) {
  State& state = h.state;
  form = {};
  for (int n = 1; n <= 12; ++n) form.line(n).value = "v" + std::to_string(n);
  form.line(7).value = "AB";

  state.record.record_type = "p";
  form_to_record(state, form);
  EXPECT_EQ(state.record.name, "v1");
  EXPECT_EQ(state.record.key, "v2");
  EXPECT_EQ(state.record.address_lines[2], "v5");
  EXPECT_EQ(state.record.phone, "v6");
  EXPECT_EQ(state.record.text_lines[3], "v12");
  EXPECT_EQ(state.KeyIndex[5].type_and_categories, "pAB");
  EXPECT_EQ(state.KeyIndex[5].resort, "v8");

  // For a business the first line goes into the index entry and the record's own key must stay as
  // it was, in step with record_to_form, which reads the key from the index.
  state.record.record_type = "b";
  state.record.key = "kept";
  form_to_record(state, form);
  EXPECT_EQ(state.KeyIndex[5].key, "v1");
  EXPECT_EQ(state.record.name, "v2");
  EXPECT_EQ(state.record.key, "kept");
  EXPECT_EQ(state.KeyIndex[5].type_and_categories, "bAB");

  state.record.record_type = "n";
  form.line(2).value = "B";
  form_to_record(state, form);
  EXPECT_EQ(state.KeyIndex[5].key, "v1");
  EXPECT_EQ(state.KeyIndex[5].type_and_categories, "nB");
  EXPECT_EQ(state.KeyIndex[5].resort, "v3");
  EXPECT_EQ(state.record.text_lines[0], "v4");
  EXPECT_EQ(state.record.text_lines[6], "v10");
}

// Typing overwrites and starts at the left of a line: X on "v2" gives "X2". On the last line of a
// notecard, "abc" replaces "v10", Enter returns to the start of that line and d makes "dbc". In
// the last case Enter cuts "q12" to "q", the second Enter, at the first column, cuts it to
// nothing, and r is left alone.
TEST_F(RecordFormTest, TheCursorMovesByTheArrowsAndEnterAndStaysOnTheLastLine) {
  const struct {
    const char* type;
    const char* keys;
    std::map<int, std::string> values;  // after the entry; the lines start as v1, v2, ...
  } cases[] = {
      // Up on the first line goes on to the second and keeps the first line whole.
      {"p", "{Up}X{F2}", {{1, "v1"}, {2, "X2"}}},
      {"p", "{Down}{Down}{Up}X{F2}", {{2, "X2"}, {3, "v3"}}},
      {"p", "{Right}{Enter}{Enter}{F2}", {{1, "v"}, {2, ""}}},
      // Enter and Down on the last line edit it again.
      {"n", "{Down*9}abc{Enter}d{F2}", {{9, "v9"}, {10, "dbc"}}},
      {"n", "{Down*12}z{F2}", {{9, "v9"}, {10, "z10"}}},
      {"p", "{Down*11}q{Enter}{Enter}r{F2}", {{11, "v11"}, {12, "r"}}},
  };
  for (const auto& c : cases) {
    std::map<int, std::string> start;
    for (int n = 1; n <= 12; ++n) start[n] = "v" + std::to_string(n);
    open(c.type, start);
    enter(c.keys);
    for (const auto& [n, value] : c.values) EXPECT_EQ(form.line(n).value, value) << c.keys;
    // Each script leaves with F2, whose scan code is 60.
    EXPECT_EQ(h.state.editor.last_scan_code, 60) << c.keys;
    EXPECT_FALSE(h.state.editor.quit_flag) << c.keys;
  }
}

// On "Smith", Enter at the first column empties the line, and after "Al" it drops the "ith" that
// was not overwritten. Down leaves the line without cutting it.
TEST_F(RecordFormTest, EnterKeepsTheTextLeftOfTheCursorAndDownKeepsItAll) {
  const struct {
    const char* keys;
    const char* last_name;
  } cases[] = {
      {"{Down}{Enter}{F2}", ""},
      {"{Down}Al{Enter}{F2}", "Al"},
      {"{Down}{Down}{F2}", "Smith"},
  };
  for (const auto& c : cases) {
    open("p", {{1, "John"}, {2, "Smith"}});
    enter(c.keys);
    EXPECT_EQ(form.line(2).value, c.last_name) << c.keys;
  }
}

// No Enter is needed, and the text typed so far stays in the form after a quit. A caller must
// therefore look at the quit flag or the outcome before it stores the values.
TEST_F(RecordFormTest, QuitKeysEndTheEntryAtOnce) {
  for (const char* keys : {"Ann{F1}", "Ann{Esc}"}) {
    open("p");
    enter(keys);
    EXPECT_TRUE(h.state.editor.quit_flag) << keys;
    EXPECT_EQ(form.line(1).value, "Ann") << keys;
  }
}

// The form says how it was left, whatever the line it was left on or a key refused before.
TEST_F(RecordFormTest, TheFormReturnsWhetherItWasLeftWithUpdateOrAQuit) {
  // Z is not a defined category, yet F2 still returns Update: the category check warns but does
  // not hold the user back. The scripts with F3 and F10 show that a refused key does not affect
  // the outcome.
  const struct {
    const char* keys;
    FormOutcome outcome;
  } cases[] = {
      {"Ann{F2}", FormOutcome::Update},          {"Ann{F1}", FormOutcome::Quit},
      {"Ann{Esc}", FormOutcome::Quit},           {"{Down*11}x{F2}", FormOutcome::Update},
      {"{F3}{Down}{F1}", FormOutcome::Quit},     {"{Down*6}Z{F2}", FormOutcome::Update},
      {"{F10}{Down*3}{Esc}", FormOutcome::Quit},
  };
  for (const auto& c : cases) {
    open("p");
    EXPECT_EQ(enter(c.keys), c.outcome) << c.keys;
    EXPECT_EQ(h.terminal.keys_left(), 0u) << c.keys;
  }
}

TEST_F(RecordFormTest, EqualsAloneAsTheBusinessNameRepeatsTheKey) {
  const struct {
    const char* type;
    const char* keys;
    const char* line2;
    std::string shown;  // row 4 from column 20
  } cases[] = {
      {"b", "Acme{Enter}={Enter}{F2}", "Acme", "Acme" + std::string(24, '_')},
      {"b", "Acme{Enter}={F2}", "Acme", "Acme" + std::string(24, '_')},
      {"b", "{Enter}={F2}", "", std::string(28, '_')},
      {"b", "Acme{Enter}=x{F2}", "=x", "=x" + std::string(26, '_')},
      {"p", "Ann{Enter}={F2}", "=", "=" + std::string(16, '_')},
  };
  for (const auto& c : cases) {
    open(c.type);
    enter(c.keys);
    EXPECT_EQ(form.line(2).value, c.line2) << c.type << c.keys;
    EXPECT_EQ(h.text(4, 20, static_cast<int>(c.shown.size())), c.shown) << c.type << c.keys;
  }
}

// The longest line decides, and the message names the widest label it no longer fits: 24
// characters exceed 2 1/2 inches, 25 to 28 exceed 2 5/8, and 29 exceed 3 inches. A person's line
// is first name, a blank and last name. A business key does not count: 20 characters of key beside
// a name of 24 still give the message for 24.
TEST_F(RecordFormTest, NameAndAddressLinesLongerThanALabelAreWarnedAbout) {
  const std::string a20(20, 'a');
  const struct {
    const char* type;
    std::map<int, std::string> values;
    std::string message;
  } cases[] = {
      {"p", {{1, a20}, {2, "Lastname"}}, "3 inch Label exceeded    "},  // 20 + 8 + 1 = 29
      {"p", {{1, a20}, {2, "Lee"}}, "2 1/2 inch Label exceeded"},       // 24
      {"p", {{1, a20}, {2, "Lastnam"}}, "2 5/8 inch Label exceeded"},   // 28
      {"p", {{5, std::string(25, 'x')}}, "2 5/8 inch Label exceeded"},  // an address line
      {"b", {{1, a20}, {2, std::string(24, 'b')}}, "2 1/2 inch Label exceeded"},
      {"b", {{2, std::string(28, 'b')}}, "2 5/8 inch Label exceeded"},
  };
  for (const auto& c : cases) {
    open(c.type, c.values);
    enter("{F2}");
    EXPECT_EQ(message(), c.message) << c.type << " " << c.message;
    EXPECT_EQ(h.colors(25, 55), kHighlight) << c.message;
    EXPECT_EQ(h.colors(25, 79), kHighlight) << c.message;
  }
  open("p", {{1, std::string(19, 'a')}, {2, "Lee"}});  // 23 fits every label
  enter("{F2}");
  EXPECT_EQ(message(), kBlankMessage);
  EXPECT_EQ(h.colors(25, 55), kNormal);
}

// The check looks at each typed character: with A alone defined, "AB" beeps once, for the B. The
// blank in "A B" counts as an undefined code, while an empty field is accepted. Moving on with
// Enter clears the message but leaves the text.
TEST_F(RecordFormTest, ACategoryCharacterThatIsNoCodeBeepsAndIsKeptAsTyped) {
  const struct {
    std::vector<std::string> codes;
    const char* keys;
    int beeps;
    std::string shown;
    const char* categories;
  } cases[] = {
      {{"A"}, "{Down*6}AB{F2}", 1, "Category not defined     ", "AB"},
      {{"A", "B"}, "{Down*6}AB{F2}", 0, kBlankMessage, "AB"},
      {{"A", "B"}, "{Down*6}A B{F2}", 1, "Category not defined     ", "A B"},  // no blank code
      {{"A"}, "{Down*6}AB{Enter}{F2}", 1, kBlankMessage, "AB"},  // the next field clears it
      {{"A"}, "{Down*6}{F2}", 0, kBlankMessage, ""},
  };
  for (const auto& c : cases) {
    // Each case needs its own harness, as codes defined for one would remain for the next and the
    // beeps would add up.
    Harness fresh;
    fresh.state.SetupSettings = h.state.SetupSettings;
    fresh.state.current_record = 5;
    for (std::size_t k = 0; k < c.codes.size(); ++k)
      fresh.state.CategoryTable.code(static_cast<int>(k) + 1) = c.codes[k];
    fresh.state.record.record_type = "p";
    RecordForm f;
    set_up_form(fresh.state, f);
    paint_form(fresh.state, f);
    fresh.type(c.keys);
    enter_form(fresh.state, f);
    EXPECT_EQ(fresh.terminal.beeps(), c.beeps) << c.keys;
    EXPECT_EQ(fresh.text(25, 55, 25), c.shown) << c.keys;
    EXPECT_EQ(fresh.colors(25, 55), c.shown == kBlankMessage ? kNormal : kHighlight) << c.keys;
    EXPECT_EQ(f.line(7).value, c.categories) << c.keys;
  }
}

// The 79-character status text runs through the message area, and it stays there until the form is
// entered. The key of 17 and the comment of 29 characters bring no label warning, since a notecard
// has no name or address lines.
TEST_F(RecordFormTest, ANotecardClearsTheMessageAreaUnlessACodeIsUndefined) {
  h.state.status_text = std::string(79, 's');
  open("n", {{1, std::string(17, 'k')}, {4, std::string(29, 'c')}});
  EXPECT_EQ(message(), std::string(25, 's'));
  enter("{F2}");
  EXPECT_EQ(message(), kBlankMessage);
  EXPECT_EQ(h.colors(25, 55), kNormal);
  // A new entry into the same form starts on the first line again, so a single Down reaches
  // Categories. Z is undefined because SetUp defines just A.
  enter("{Down}Z{F2}");
  EXPECT_EQ(message(), "Category not defined     ");
  EXPECT_EQ(h.terminal.beeps(), 1);
}

}  // namespace
}  // namespace cardoro
