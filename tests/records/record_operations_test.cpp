// Change, Delete, Inquire and Model of records chosen by number, and Add and Model on a full
// names file, driven through the main menu.
#include "records/record_operations.hpp"

#include <gtest/gtest.h>

#include "records_fixture.hpp"

namespace cardoro {
namespace {

using testing::concatenated_data;
using testing::concatenated_index;
using testing::index_entry;
using testing::NamesFile;
using testing::notecard_data;
using testing::pad;
using testing::person_data;
using testing::sep;
using testing::StoredSlot;

// Colour pairs as h.colors returns them, written 7 on 1 and 0 on 7. The normal pair has to match
// the 7,1 that the fixture writes at the start of SETUP.ZD0, so a change to those settings changes
// what these tests expect.
const std::pair<int, int> kNormal{7, 1};
const std::pair<int, int> kHighlight{0, 7};

// Values follow the member order of PersonData: name, phone, three address lines, four comments,
// added, changed. Dates are six digits, month first, so 010190 shows as 01-01-90. A changed date
// of 99 stands for a record not changed yet and shows as "no". The empty third comment checks that
// a blank line keeps its row.
const testing::PersonData kJohn = {"John",   "555-1234", "1 Elm St", "Apt 4",  "Town", "first",
                                   "second", "",         "fourth",   "010190", "99"};
// Unlike John, this record carries a real changed date, so tests can tell whether a stamp replaced
// it or a new record dropped it.
const testing::PersonData kAcme = {.name = "Acme Tools",
                                   .phone = "555-0000",
                                   .address1 = "2 Main",
                                   .added = "020290",
                                   .changed = "030390"};
// One text for each of the seven lines in the notecard layout, so the last line is filled as well.
const std::vector<std::string> kNoteLines = {"one", "two", "three", "four", "five", "six", "seven"};

// Slot 1 personal, 2 business, 3 notecard.
std::vector<StoredSlot> three_records() {
  // The first byte of the type field is the record type and the category codes follow it, as in
  // bAB for a business record in A and B. A personal key joins last name and first name with sep,
  // while the data record holds just the first name.
  return {
      {index_entry("pA", "Smith" + sep + "John", "R1"), person_data(kJohn)},
      {index_entry("bAB", "Acme", "R2"), person_data(kAcme)},
      {index_entry("nB", "Note", "R3"), notecard_data(kNoteLines, "040490", "99")},
  };
}

// SetUp gives each test its own three records through h. Tests that loop over cases build a
// separate NamesFile for each case, because a run changes both the files and the state.
struct RecordOperationsTest : ::testing::Test, NamesFile {
  const std::vector<StoredSlot> slots = three_records();
  void SetUp() override { install(slots); }
  void expect_files_unchanged() {
    EXPECT_EQ(h.file("INDEX.ZD0"), concatenated_index(slots));
    EXPECT_EQ(h.file("DATA.ZD0"), concatenated_data(slots));
    EXPECT_EQ(h.file("COUNT.ZD0"), "3\r\n");
  }
};

// The keys 4, 2 and a number choose Inquire, Record Number and the slot. The script then runs out
// while the program waits for a key, so run returns false and the finished screen can still be
// read.
TEST_F(RecordOperationsTest, InquireShowsTheHeaderBlockAndTheFieldsThenWaitsBelowThem) {
  struct Row {
    int row;
    std::string text;  // from column 7
  };
  // Texts keep their trailing blanks because the comparison covers exactly their length. Row 8 of
  // slot 1 reads John Smith, joining the first name from the data record with the last name from
  // the index key, while row 6 shows just the part of the key before sep.
  const struct {
    const char* slot;
    std::vector<Row> rows;
    // The wait line follows the last row of the record: 20 for the person and business layout, 17
    // for the shorter notecard.
    int key_wait_row;
  } cases[] = {
      {"1",
       {{3, pad("Record: # 1", 21) + "Type: Personal  "},
        {4, pad(" Added: 01-01-90  Changed: no", 37)},
        {5, pad("Cat(s): A", 18) + pad("Re-sort: R1", 19)},
        {6, pad("   Key: Smith", 37)},
        {8, "John Smith "},
        {9, "1 Elm St "},
        {10, "Apt 4 "},
        {11, "Town "},
        {12, "  "},
        {13, "555-1234 "},
        {15, pad("first", 29) + " "},
        {16, pad("second", 29) + " "},
        {17, pad("", 30)},
        {18, pad("fourth", 29) + " "},
        {19, pad("", 30)}},
       20},
      {"2",
       {{3, pad("Record: # 2", 21) + "Type: Business  "},
        {4, pad(" Added: 02-02-90  Changed: 03-03-90", 37)},
        {5, pad("Cat(s): AB", 18) + pad("Re-sort: R2", 19)},
        {6, pad("   Key: Acme", 37)},
        {8, "Acme Tools "},
        {9, "2 Main "}},
       20},
      {"3",
       {{3, pad("Record: # 3", 21) + "Type: Notecard  "},
        {4, pad(" Added: 04-04-90  Changed: no", 37)},
        {5, pad("Cat(s): B", 18) + pad("Re-sort: R3", 19)},
        {6, pad("   Key: Note", 37)},
        {8, pad("", 40)},
        {9, pad("one", 29) + " "},
        {12, pad("four", 29) + " "},
        {15, pad("seven", 29) + " "},
        {16, pad("", 40)}},
       17},
  };
  for (const auto& c : cases) {
    NamesFile f;
    f.install(slots);
    EXPECT_FALSE(f.run(std::string("42") + c.slot + "{Enter}"));
    for (const Row& row : c.rows)
      EXPECT_EQ(f.h.text(row.row, 7, static_cast<int>(row.text.size())), row.text)
          << "slot " << c.slot << " row " << row.row << "\n"
          << f.h.dump();
    EXPECT_EQ(f.h.colors(3, 7), kHighlight);
    // The header block is 37 columns wide from column 7, so 43 is its last highlighted column.
    EXPECT_EQ(f.h.colors(6, 43), kHighlight);
    EXPECT_EQ(f.h.colors(9, 7), kNormal);
    EXPECT_EQ(f.h.text(c.key_wait_row, 1, 32), "      (Push any key to continue)") << c.slot;
    EXPECT_EQ(f.h.colors(c.key_wait_row, 7), kHighlight);
    EXPECT_EQ(f.h.text(25, 1, 23), "Inquire, Record Number ");
  }
}

// The x after each record answers the key wait, the 3 is typed straight at the next number prompt,
// and F1 leaves that prompt for the main menu, where Q quits.
TEST_F(RecordOperationsTest, InquireByNumberAsksForTheNextNumberUntilQuit) {
  EXPECT_TRUE(run("421{Enter}x3{Enter}x{F1}Q"));
  EXPECT_EQ(h.state.records_read_count, 2);
  EXPECT_EQ(h.state.current_record, 3);
}

TEST_F(RecordOperationsTest, DeleteAnsweredYesMarksTheSlotAndKeepsItsResortText) {
  EXPECT_TRUE(run("322{Enter}y{F1}Q"));
  std::vector<StoredSlot> expected = slots;
  // The deleted entry is still 36 bytes: d with 8 blanks, 17 blanks of key and the old re-sort
  // text in 10. Slot 2 is expected[1] here but KeyIndex[2] below, since KeyIndex is numbered from
  // 1.
  expected[1].index = "d" + std::string(8, ' ') + std::string(17, ' ') + pad("R2", 10);
  EXPECT_EQ(h.file("INDEX.ZD0"), concatenated_index(expected));
  EXPECT_EQ(h.file("DATA.ZD0"), concatenated_data(slots));
  EXPECT_EQ(h.file("COUNT.ZD0"), "3\r\n");
  EXPECT_EQ(h.state.DeletedCount, 1);
  EXPECT_EQ(h.state.KeyIndex[2].type_and_categories, "d");
  EXPECT_EQ(h.state.KeyIndex[2].key, "");
  EXPECT_EQ(h.state.KeyIndex[2].resort, "R2");

  // The next Add takes the slot and its entry loses the old re-sort text.
  EXPECT_TRUE(again("11Ann{Enter}Lee{F2}{F1}Q"));
  EXPECT_EQ(index_slot(2), index_entry("p", "Lee" + sep + "Ann", ""));
  // Reusing the slot takes it off the deleted count, and COUNT.ZD0 stays at 3 because no slot was
  // appended.
  EXPECT_EQ(h.state.DeletedCount, 0);
  EXPECT_EQ(h.file("COUNT.ZD0"), "3\r\n");
}

// The question's 22 characters fill columns 7 to 28 in highlight. The blank at 29 is back in
// normal colours, ahead of the underscore at 30.
TEST_F(RecordOperationsTest, TheDeleteQuestionStandsOneRowBelowTheRecord) {
  for (const auto& [slot, row] : {std::pair{"1", 20}, std::pair{"3", 17}}) {
    NamesFile f;
    f.install(slots);
    EXPECT_FALSE(f.run(std::string("32") + slot + "{Enter}"));
    EXPECT_EQ(f.h.text(row, 1, 30), "      Delete this one (Y/N)? _") << slot;
    EXPECT_EQ(f.h.colors(row, 7), kHighlight);
    EXPECT_EQ(f.h.colors(row, 28), kHighlight);
    EXPECT_EQ(f.h.colors(row, 29), kNormal);
  }
}

TEST_F(RecordOperationsTest, DeleteAnsweredNoChangesNothing) {
  log_file_ops();
  EXPECT_TRUE(run("321{Enter}xN{F1}Q"));
  EXPECT_EQ(h.terminal.beeps(), 1);  // x is no answer
  // An empty log shows that nothing was written at all. Comparing bytes alone would also accept a
  // rewrite of the same content.
  EXPECT_TRUE(file_ops.empty());
  EXPECT_EQ(h.state.DeletedCount, 0);
  EXPECT_EQ(h.state.KeyIndex[1].key, "Smith" + sep + "John");
  expect_files_unchanged();
}

// John's added date, 01-01-90, is later than the stamp of 12-31-89, so a save that restamped the
// wrong field would show up in the data bytes.
TEST_F(RecordOperationsTest, ChangeSavedWithUpdateKeepsTheAddedDateAndStampsTheChangedOne) {
  testing::PersonData john = kJohn;
  john.changed = "123189";
  testing::PersonData acme = kAcme;
  acme.changed = "123189";
  std::vector<std::string> note_lines = kNoteLines;
  note_lines[0] = "uno";
  const struct {
    const char* keys;
    int slot;
    std::string index;
    std::string data;
  } cases[] = {
      // The new last name goes into the index key with the first word of the first name.
      {"221{Enter}{Down}Jones{F2}", 1, index_entry("pA", "Jones" + sep + "John", "R1"),
       person_data(john)},
      // A business key is stored as typed.
      {"222{Enter}Acme Corp{F2}", 2, index_entry("bAB", "Acme Corp", "R2"), person_data(acme)},
      {"223{Enter}{Down*3}uno{F2}", 3, index_entry("nB", "Note", "R3"),
       notecard_data(note_lines, "040490", "123189")},
  };
  for (const auto& c : cases) {
    NamesFile f;
    f.install(slots);
    EXPECT_TRUE(f.run(std::string(c.keys) + "{F1}Q"));
    std::vector<StoredSlot> expected = slots;
    // Just the chosen slot differs from the starting records, so comparing whole files also
    // catches a save that lands in or spills over a neighbouring slot.
    expected[static_cast<std::size_t>(c.slot - 1)] = {c.index, c.data};
    EXPECT_EQ(f.h.file("INDEX.ZD0"), concatenated_index(expected)) << c.keys;
    EXPECT_EQ(f.h.file("DATA.ZD0"), concatenated_data(expected)) << c.keys;
    EXPECT_EQ(f.h.file("COUNT.ZD0"), "3\r\n");
  }
}

TEST_F(RecordOperationsTest, ChangeLeftWithoutUpdatePutsBackTheIndexEntryAndWritesNothing) {
  for (const char* quit : {"{F1}", "{Esc}"}) {
    NamesFile f;
    f.install(slots);
    f.log_file_ops();
    // Categories A become B, then the re-sort text is typed over before leaving.
    EXPECT_TRUE(f.run(std::string("221{Enter}{Down*6}B{Enter}Other") + quit + "{F1}Q"));
    EXPECT_TRUE(f.file_ops.empty()) << quit;
    // The edits reached the categories and re-sort fields before the quit key, so these checks
    // prove that the entry in memory again agrees with the one on disk.
    EXPECT_EQ(f.h.state.KeyIndex[1].type_and_categories, "pA") << quit;
    EXPECT_EQ(f.h.state.KeyIndex[1].key, "Smith" + sep + "John") << quit;
    EXPECT_EQ(f.h.state.KeyIndex[1].resort, "R1") << quit;
    EXPECT_EQ(f.h.file("INDEX.ZD0"), concatenated_index(slots));
    EXPECT_EQ(f.h.file("DATA.ZD0"), concatenated_data(slots));
  }
}

TEST_F(RecordOperationsTest, TheModelFormShowsTheNewSlotWithTheModelsValues) {
  EXPECT_FALSE(run("522{Enter}"));
  // With three records and no deleted slot to reuse, the new record gets number 4, although the
  // form is filled from record 2.
  EXPECT_EQ(h.text(1, 52, 7), "Rec# 4 ");
  // The underscore is the field's fill character, so including it proves that the text ends there.
  EXPECT_EQ(h.text(2, 20, 5), "Acme_");
  EXPECT_EQ(h.text(4, 20, 11), "Acme Tools_");
  EXPECT_EQ(h.text(6, 20, 7), "2 Main_");
  EXPECT_EQ(h.text(12, 20, 3), "AB_");
  EXPECT_EQ(h.text(14, 20, 3), "R2_");
  EXPECT_EQ(h.text(25, 1, 20), "Model, Record Number");
}

TEST_F(RecordOperationsTest, AModelIsANewRecordWithTheModelsIndexFieldsStampedToday) {
  testing::PersonData acme = kAcme;
  acme.added = "123189";
  // A new record starts as not changed, so the model's own 030390 must not be copied.
  acme.changed = "99";
  // Typing overwrites in place: Jim over John leaves Jimn, and the Del in the script removes the
  // n.
  testing::PersonData jim = kJohn;
  jim.name = "Jim";
  jim.added = "123189";
  const struct {
    const char* keys;
    StoredSlot added;
  } cases[] = {
      {"522{Enter}{F2}", {index_entry("bAB", "Acme", "R2"), person_data(acme)}},
      // A personal model's key is built again from the new first name.
      {"521{Enter}Jim{Del}{F2}",
       {index_entry("pA", "Smith" + sep + "Jim", "R1"), person_data(jim)}},
  };
  for (const auto& c : cases) {
    NamesFile f;
    f.install(slots);
    EXPECT_TRUE(f.run(std::string(c.keys) + "{F1}Q"));
    // The model's own slot stays as it was and the new record is appended as the fourth, which
    // raises the count to 4.
    std::vector<StoredSlot> expected = slots;
    expected.push_back(c.added);
    EXPECT_EQ(f.h.file("INDEX.ZD0"), concatenated_index(expected)) << c.keys;
    EXPECT_EQ(f.h.file("DATA.ZD0"), concatenated_data(expected)) << c.keys;
    EXPECT_EQ(f.h.file("COUNT.ZD0"), "4\r\n");
    EXPECT_EQ(f.h.state.RecordCount, 4);
  }
}

TEST_F(RecordOperationsTest, AModelLeftWithQuitAddsNothingAndGoesOnFromTheModel) {
  log_file_ops();
  EXPECT_FALSE(run("522{Enter}Other{F1}"));
  EXPECT_EQ(h.text(7, 2, 12), "Which Rec#? ");
  // The current record is the model again, not slot 4, which the form was showing.
  EXPECT_EQ(h.state.current_record, 2);
  EXPECT_EQ(h.state.RecordCount, 3);
  EXPECT_EQ(h.state.DeletedCount, 0);
  // The slot past the end is left marked d, yet DeletedCount stays 0 because the slot lies outside
  // the three counted records.
  EXPECT_EQ(h.state.KeyIndex[4].type_and_categories, "d");
  EXPECT_EQ(h.state.KeyIndex[2].key, "Acme");
  EXPECT_TRUE(file_ops.empty());
  expect_files_unchanged();
}

// With 100 live records start-up shows the full notice before the opening page, hence the extra
// key at the start of each script.
TEST(FullNamesFile, AddAndModelShowTheFullNoticeInsteadOfAForm) {
  std::vector<StoredSlot> slots;
  for (int n = 1; n <= 100; ++n)
    slots.push_back({index_entry("b", "Firm" + std::to_string(n), ""), person_data({.name = "F"})});
  // Each case runs twice on fresh files. The first run stops at the notice so its text can be
  // read, and the second types on from there to show where the program goes next.
  const struct {
    const char* to_notice;
    const char* after;
  } cases[] = {
      {"x11", "xQ"},              // Add goes back to the main menu
      {"x525{Enter}", "x{F1}Q"},  // Model goes on to the next record number
  };
  for (const auto& c : cases) {
    NamesFile shown;
    shown.install(slots);
    EXPECT_FALSE(shown.run(c.to_notice));
    EXPECT_EQ(shown.h.text(2, 7, 13), "On-line HELP:") << c.to_notice;
    EXPECT_EQ(shown.h.text(5, 7, 32), "The names file holds at most 100") << c.to_notice;

    NamesFile f;
    f.install(slots);
    f.log_file_ops();
    EXPECT_TRUE(f.run(std::string(c.to_notice) + c.after)) << c.to_notice;
    EXPECT_TRUE(f.file_ops.empty()) << c.to_notice;
    EXPECT_EQ(f.h.state.RecordCount, 100);
    EXPECT_EQ(f.h.file("INDEX.ZD0"), concatenated_index(slots));
  }
}

TEST(AfterOperation, GoesOnWhenSeveralRecordsWereFoundOrTheRecordWasChosenByNumber) {
  // Method 2 is the choice by record number and goes on whatever the count is, even 0. The other
  // methods go on with counts of 2 and 5 but stop at 1.
  const struct {
    int selection_count, selection_method, operation;
    const char* answer;
  } cases[] = {
      {2, 1, 2, "y"}, {1, 1, 2, ""}, {0, 2, 5, "y"}, {1, 3, 3, ""}, {5, 8, 3, "y"}, {1, 2, 2, "y"},
  };
  for (const auto& c : cases) {
    // A fresh State for each case keeps a y left by the previous one from passing for this one's
    // answer.
    State state;
    state.selection_count = c.selection_count;
    state.selection_method = c.selection_method;
    state.current_operation = c.operation;
    // The result is given twice, as the return value and as y or an empty text in editor_answer,
    // and the two must agree. For an empty expected answer *c.answer is the terminating zero, so
    // the comparison yields false.
    EXPECT_EQ(after_operation(state), *c.answer == 'y')
        << c.selection_count << " " << c.selection_method;
    EXPECT_EQ(state.editor.editor_answer, c.answer)
        << c.selection_count << " " << c.selection_method;
  }
}

}  // namespace
}  // namespace cardoro
