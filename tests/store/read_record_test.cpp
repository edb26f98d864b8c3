#include "store/read_record.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include "store/count_file.hpp"
#include "store/data_record.hpp"
#include "store/index_file.hpp"
#include "store/index_key.hpp"
#include "store_fixture.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::blanks;
using testing::Harness;
using testing::sep;
using testing::stop_of;
using testing::zeros;

// Slot 1: personal, Smith / John Paul. Slot 2: business. Slot 3: notecard.
const std::string smith_data = "John Paul" + blanks(19) + "555-1234" + blanks(6) + "12 Elm St" +
                               blanks(19) + blanks(28) + blanks(28) + "Comment one" + blanks(18) +
                               blanks(29 * 3) + "030590" + "99" + blanks(4);
// A full slot is 254 bytes: name 28, phone 14, three address lines of 28, four text lines of 29
// and two dates of 6. The blanks after each text pad it to its field's width, so changing a text
// means changing its padding too.
const std::string acme_data = "Acme Tools" + blanks(18) + "555-9999" + blanks(6) + "1 Main St" +
                              blanks(19) + "Suite 4" + blanks(21) + "Dayton" + blanks(22) +
                              "Ask for Sue" + blanks(18) + "Mornings" + blanks(21) +
                              blanks(29 * 2) + "010190" + "020290";
// A notecard has seven text lines of 29 bytes and two dates of 6, 215 in all, with no name, phone
// or address.
const std::string note_data = "Line one" + blanks(21) + blanks(29 * 5) + "Line seven" + blanks(19) +
                              "111189" + "99" + blanks(4);

// Slots 1 to 3 of a names file and their index entries.
class ReadRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    // The last 39 bytes fill the notecard's 215 up to the 254 of a slot.
    h.write_file("DATA.ZD0", smith_data + acme_data + note_data + zeros(39));
    h.state.RecordCount = 3;
    // Each entry holds the type letter followed by the category letters, then the key, then the
    // resort text. The reader splits the first, so "pFW" gives type "p" and categories "FW".
    h.state.KeyIndex[1] = {"pFW", "Smith" + sep + "John", "zz"};
    h.state.KeyIndex[2] = {"b", "Acme", ""};
    h.state.KeyIndex[3] = {"nF", "Printer", "0001"};
  }

  // The reference is to the state's one record, so the next read changes what an earlier result
  // shows.
  const NameRecord& read(int slot) {
    h.state.current_record = static_cast<std::int16_t>(slot);
    read_record(h.state);
    return h.state.record;
  }

  Harness h;
};

TEST_F(ReadRecord, APersonalRecordGivesItsLastNameAsKeyAndItsFullFirstName) {
  const NameRecord& r = read(1);
  EXPECT_EQ(r.record_type, "p");
  EXPECT_EQ(r.categories, "FW");
  EXPECT_EQ(r.key, "Smith");
  EXPECT_EQ(r.name, "John Paul");
  EXPECT_EQ(r.phone, "555-1234");
  EXPECT_EQ(r.address_lines[0], "12 Elm St");
  // Text lines and dates keep their padding, while name, phone and address lines come back without
  // it.
  EXPECT_EQ(r.text_lines[0], "Comment one" + blanks(18));
  EXPECT_EQ(r.date_added, "030590");
  EXPECT_EQ(r.date_changed, "99" + blanks(4));
  EXPECT_EQ(h.state.records_read_count, 1);
}

TEST_F(ReadRecord, ALastNameOf17CharactersReadsBackWhole) {
  // The 17 letters fill the whole key field of an index entry, so nothing after the last name may
  // be needed to find where it ends.
  h.state.KeyIndex[1].key = personal_index_key("Abcdefghijklmnopq", "John Paul");
  const NameRecord& r = read(1);
  EXPECT_EQ(r.key, "Abcdefghijklmnopq");
  EXPECT_EQ(r.name, "John Paul");
}

TEST_F(ReadRecord, NotecardsAreReadWholeWhateverWhichDataSays) {
  h.state.which_data = 1;
  const NameRecord& r = read(3);
  EXPECT_EQ(r.record_type, "n");
  EXPECT_EQ(r.categories, "F");
  EXPECT_EQ(r.key, "Printer");
  EXPECT_EQ(r.text_lines[0], "Line one" + blanks(21));
  EXPECT_EQ(r.text_lines[6], "Line seven" + blanks(19));
  EXPECT_EQ(r.date_added, "111189");
}

TEST_F(ReadRecord, WhichDataOneAndTwoLeaveTheOtherFieldsOfThePreviousRead) {
  for (const int which_data : {1, 2}) {
    SCOPED_TRACE("which_data " + std::to_string(which_data));
    // The previous pass left its own value here; 0 makes the read of slot 2 fill all fields again.
    h.state.which_data = 0;
    h.state.records_read_count = 0;
    read(2);
    h.state.which_data = which_data;
    const NameRecord& r = read(1);
    EXPECT_EQ(r.key, "Smith");
    EXPECT_EQ(r.name, "John Paul");
    EXPECT_EQ(r.date_changed, "99" + blanks(4));
    // Smith's second address line is blank, so "Suite 4" can only be left over from slot 2. It
    // stays with 1 and is replaced with 2, while the text lines stay with both.
    EXPECT_EQ(r.address_lines[1], which_data == 1 ? "Suite 4" : "");
    EXPECT_EQ(r.text_lines[1], "Mornings" + blanks(21));
    EXPECT_EQ(h.state.records_read_count, 2);
  }
}

TEST_F(ReadRecord, ADeletedSlotReadsItsOldBytesWithTypeDAndNoKey) {
  // An entry is 36 bytes: 9 for type and categories, 17 for the key and 10 for the resort text.
  // Here the key is blank, yet slot 1 of the data file still holds John Paul.
  h.write_file("INDEX.ZD0", "d" + blanks(8) + blanks(17) + "zz" + blanks(8));
  h.state.RecordCount = 1;
  load_key_index(h.state);
  const NameRecord& r = read(1);
  EXPECT_EQ(r.record_type, "d");
  EXPECT_EQ(r.key, "");
  EXPECT_EQ(r.categories, "");
  EXPECT_EQ(r.name, "John Paul");
}

TEST_F(ReadRecord, ANamesFileEndingInsideTheSlotReadsTheMissingPartAsBlanks) {
  // Cut in the middle of slot 2's third address line.
  h.write_file("DATA.ZD0", smith_data + acme_data.substr(0, 105));
  // The cut at 105 falls 7 bytes into the third address line, which starts at 98, so "Dayton"
  // survives and everything after it is missing.
  const NameRecord& r = read(2);
  EXPECT_EQ(r.name, "Acme Tools");
  EXPECT_EQ(r.address_lines[1], "Suite 4");
  EXPECT_EQ(r.address_lines[2], "Dayton");
  EXPECT_EQ(r.text_lines[0], blanks(29));
  EXPECT_EQ(r.date_added, blanks(6));
  // A notecard needs only its first 215 bytes.
  h.write_file("DATA.ZD0", smith_data + acme_data + note_data);
  const NameRecord& note = read(3);
  EXPECT_EQ(note.text_lines[6], "Line seven" + blanks(19));
  EXPECT_EQ(note.date_added, "111189");
}

TEST_F(ReadRecord, AMissingNamesFileIsFileNotFound) {
  ASSERT_EQ(::unlink((h.dir() + "/DATA.ZD0").c_str()), 0);
  EXPECT_EQ(stop_of([&] { read(1); }), "File not found (DATA.ZD0)");
}

TEST_F(ReadRecord, ASlotOutsideTheNamesFileStopsInsteadOfReadingPastTheIndex) {
  // The limit is the 100 slots, not the record count, which is 3 here; 0 and 101 are the nearest
  // numbers outside it.
  for (const int slot : {0, 101}) {
    EXPECT_EQ(stop_of([&] { read(slot); }),
              "Record number " + std::to_string(slot) + " outside 1..100 (DATA.ZD0)");
  }
}

// Every field of a record, to compare two readings of it.
std::string fields_of(const NameRecord& r) {
  std::string text = r.record_type + "|" + r.key + "|" + r.name + "|" + r.phone + "|" +
                     r.categories + "|" + r.resort + "|" + r.date_added + "|" + r.date_changed;
  for (const std::string& line : r.address_lines) text += "|" + line;
  for (const std::string& line : r.text_lines) text += "|" + line;
  return text;
}

// The export reads every live record this way: what it gets must be what the screen program's
// reader gets slot by slot, while DATA.ZD0 is opened only once and the screen program's own
// reading is not touched.
TEST_F(ReadRecord, EveryLiveSlotAtOnceReadsAsEachSlotAloneFromOneOpenOfTheNamesFile) {
  h.state.RecordCount = 5;
  h.state.KeyIndex[4] = {"d", "Gone", ""};
  // Past the end of DATA.ZD0, so read as blanks.
  h.state.KeyIndex[5] = {"p", "Lee" + sep + "Ann", ""};
  std::vector<std::string> expected;
  for (const int slot : {1, 2, 3, 5}) {
    h.state.record = NameRecord{};
    expected.push_back(std::to_string(slot) + ": " + fields_of(read(slot)));
  }
  h.state.which_data = 1;
  h.state.records_read_count = 0;
  h.state.current_record = 2;
  h.state.record.name = "left as it was";
  int opens = 0;
  h.data_dir().set_open_hook([&](std::string_view name) { opens += name == "DATA.ZD0"; });

  std::vector<std::string> read_at_once;
  read_live_slots(h.state, [&](int slot, NameRecord& record) {
    read_at_once.push_back(std::to_string(slot) + ": " + fields_of(record));
  });
  EXPECT_EQ(read_at_once, expected);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(h.state.which_data, 1);
  EXPECT_EQ(h.state.records_read_count, 0);
  EXPECT_EQ(h.state.current_record, 2);
  EXPECT_EQ(h.state.record.name, "left as it was");
}

// DATA.ZD0 is read a few slots at a time into one buffer, and each record into the room of the
// one before: a full file of persons, firms and notecards in turn, with a deleted slot and the
// file cut short inside a slot of a later piece, reads as each slot alone into a blank record.
TEST_F(ReadRecord, EveryLiveSlotAtOnceOfALongFileCutShortReadsAsEachSlotAlone) {
  constexpr int kSlots = 40;
  const std::string slot_bytes[] = {smith_data, acme_data, note_data + zeros(39)};
  const IndexEntry entries[] = {h.state.KeyIndex[1], h.state.KeyIndex[2], h.state.KeyIndex[3]};
  std::string data;
  for (int slot = 1; slot <= kSlots; ++slot) {
    data += slot_bytes[(slot - 1) % 3];
    h.state.KeyIndex[static_cast<std::size_t>(slot)] = entries[(slot - 1) % 3];
  }
  h.state.KeyIndex[20] = {"d", "Gone", ""};
  h.write_file("DATA.ZD0", data.substr(0, 34 * data_record_length + 100));
  h.state.RecordCount = kSlots;
  std::vector<std::string> expected;
  for (int slot = 1; slot <= kSlots; ++slot) {
    if (slot == 20) continue;
    h.state.record = NameRecord{};
    expected.push_back(std::to_string(slot) + ": " + fields_of(read(slot)));
  }

  std::vector<std::string> read_at_once;
  read_live_slots(h.state, [&](int slot, NameRecord& record) {
    read_at_once.push_back(std::to_string(slot) + ": " + fields_of(record));
  });
  EXPECT_EQ(read_at_once, expected);
}

// Without DATA.ZD0 the live slots stop as the reader of one slot stops; with none live there is
// nothing to read, and nothing is opened.
TEST_F(ReadRecord, EveryLiveSlotAtOnceWithoutTheNamesFile) {
  ASSERT_EQ(::unlink((h.dir() + "/DATA.ZD0").c_str()), 0);
  int records = 0;
  const auto count = [&](int, NameRecord&) { ++records; };
  EXPECT_EQ(stop_of([&] { read_live_slots(h.state, count); }), "File not found (DATA.ZD0)");
  for (const int slot : {1, 2, 3}) h.state.KeyIndex[static_cast<std::size_t>(slot)] = {"d", "", ""};
  int opens = 0;
  h.data_dir().set_open_hook([&](std::string_view) { ++opens; });
  read_live_slots(h.state, count);
  EXPECT_EQ(records, 0);
  EXPECT_EQ(opens, 0);
}

// The writers of the save path and the loaders of start-up agree on every byte.
TEST_F(ReadRecord, ARecordWrittenBySlotReadsBackAfterAFreshStart) {
  NameRecord& r = h.state.record;
  r.record_type = "p";
  r.key = "Smith";
  r.name = "John Paul";
  r.phone = "555-1234";
  r.address_lines = {"12 Elm St", "", "Dayton"};
  r.text_lines = {"One", "", "", "Four"};
  r.date_added = "030590";
  r.date_changed = "99";
  h.state.current_record = 1;
  h.state.KeyIndex[1] = {"pW", personal_index_key(r.key, r.name), "zz"};
  write_data_record(h.state);
  write_index_record(h.state);
  h.state.RecordCount = 1;
  write_count_file(h.state);

  // Only the bytes of the three files pass to the second state, so nothing remembered from the
  // writing can make the checks succeed.
  Harness fresh_start;
  for (const char* name : {"DATA.ZD0", "INDEX.ZD0", "COUNT.ZD0"})
    fresh_start.write_file(name, h.file(name));
  State& s = fresh_start.state;
  load_record_count(s);
  load_key_index(s);
  s.current_record = 1;
  read_record(s);
  // The index keeps just "John" of the first name; the full "John Paul" below has to come from the
  // data file.
  EXPECT_EQ(s.KeyIndex[1].key, "Smith" + sep + "John");
  EXPECT_EQ(s.KeyIndex[1].resort, "zz");
  EXPECT_EQ(s.record.key, "Smith");
  EXPECT_EQ(s.record.name, "John Paul");
  EXPECT_EQ(s.record.categories, "W");
  EXPECT_EQ(s.record.address_lines[2], "Dayton");
  EXPECT_EQ(s.record.text_lines[3], "Four" + blanks(25));
  EXPECT_EQ(s.record.date_changed, "99" + blanks(4));
}

}  // namespace
}  // namespace cardoro
