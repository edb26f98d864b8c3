// Saving new records, the slot they take, the index keys and the counters, as a user meets them
// through Add in the main menu; and a save cut short by a failing disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "records_fixture.hpp"
#include "store/count_file.hpp"
#include "store/index_file.hpp"
#include "store/index_maintenance.hpp"
#include "store/read_record.hpp"
#include "support/fault_hooks.hpp"

namespace cardoro {
namespace {

using testing::deleted_slot;
using testing::index_entry;
using testing::NamesFile;
using testing::notecard_data;
using testing::person_data;
using testing::RecordsTest;
using testing::sep;
using testing::StoredSlot;

// The n-th stored firm: for n = 2 the entry reads "bA", "Firm2", "R2" and the record's name is
// "Firm2 Ltd". The number runs through key, re-sort text and name, so a slot overwritten or moved
// by a save shows up in a comparison of the whole files.
StoredSlot business_slot(int n) {
  const std::string key = "Firm" + std::to_string(n);
  return {index_entry("bA", key, "R" + std::to_string(n)), person_data({.name = key + " Ltd"})};
}

// Eight slots, 3 and 7 deleted.
std::vector<StoredSlot> slots_with_3_and_7_deleted() {
  std::vector<StoredSlot> slots;
  // n is the slot number, counted from 1, while the vector counts from 0, so slot 3 ends up at
  // slots[2]. The deleted slots keep "Old3" and "Old7" as re-sort text, which tells an untouched
  // deleted entry from a rewritten one.
  for (int n = 1; n <= 8; ++n)
    slots.push_back(n == 3 || n == 7 ? deleted_slot("Old" + std::to_string(n), "Gone")
                                     : business_slot(n));
  return slots;
}

// The slot expected after a save of just two names, with no categories and an empty re-sort text.
// The date is month, day and year in two digits each; tests using this leave the clock alone, so
// 123189 is the day the harness starts with.
StoredSlot added_person(const std::string& first, const std::string& last) {
  return {index_entry("p", last + sep + first, ""),
          person_data({.name = first, .added = "123189"})};
}

// The keys 11 pick Add and then a personal name, and F2 saves. Starting from 8 slots with 3 and 7
// deleted, Ann goes into 3, Bob into 7 and Cy into a new slot 9. Reusing a slot lowers
// DeletedCount and leaves the count file alone; growing the file raises RecordCount to 9 and
// rewrites COUNT.ZD0 once.
TEST_F(RecordsTest, NewRecordsFillTheLowestDeletedSlotsBeforeGrowingTheNamesFile) {
  std::vector<StoredSlot> slots = slots_with_3_and_7_deleted();
  install(slots);
  // Logging starts after the install, and the list is not emptied between steps, so count_rewrites
  // is a running total: 0, 0, then 1.
  log_file_ops();
  const struct {
    const char* keys;
    int deleted_after, count_after, count_rewrites;
    const char* next_form_number;
  } steps[] = {
      {"11Ann{Enter}Lee{F2}", 1, 8, 0, "Rec# 7  "},
      {"11Bob{Enter}Mo{F2}", 0, 8, 0, "Rec# 9  "},
      {"11Cy{Enter}Ng{F2}", 0, 9, 1, "Rec# 10 "},
  };
  bool first = true;
  for (const auto& step : steps) {
    // Each run ends in the form of the next record, which shows the slot it would take.
    EXPECT_FALSE(first ? run(step.keys) : again(step.keys));
    // Only the first step passes the opening page. The later ones re-enter the main menu with the
    // state kept in memory, so they depend on the counters and index left by the save before.
    first = false;
    EXPECT_EQ(h.state.DeletedCount, step.deleted_after) << step.keys;
    EXPECT_EQ(h.state.RecordCount, step.count_after) << step.keys;
    EXPECT_EQ(std::count(file_ops.begin(), file_ops.end(), "Rename COUNT.ZD0"), step.count_rewrites)
        << step.keys;
    EXPECT_EQ(h.text(1, 52, 8), step.next_form_number) << step.keys;
  }
  // Slots 3 and 7 are elements 2 and 6. The other six slots must come out byte for byte as
  // installed, since the whole files are compared.
  slots[2] = added_person("Ann", "Lee");
  slots[6] = added_person("Bob", "Mo");
  slots.push_back(added_person("Cy", "Ng"));
  EXPECT_EQ(h.file("INDEX.ZD0"), testing::concatenated_index(slots));
  EXPECT_EQ(h.file("DATA.ZD0"), testing::concatenated_data(slots));
  EXPECT_EQ(h.file("COUNT.ZD0"), "9\r\n");
}

// The order is what keeps a broken save harmless: the count, which makes a new slot part of the
// names file, is changed last, after the record and its entry have been synced. Swapping the steps
// could leave a count that covers a slot with no complete contents. The exact comparison also
// shows that starting up and quitting write nothing.
TEST_F(RecordsTest, ASaveWritesTheRecordThenItsEntryThenTheCountEachOnTheDisk) {
  install({business_slot(1)});
  log_file_ops();
  EXPECT_TRUE(run("11Ann{Enter}Lee{F2}{F1}Q"));
  const std::vector<std::string> expected = {
      "Write DATA.ZD0",  "Sync DATA.ZD0",  "Write INDEX.ZD0",  "Sync INDEX.ZD0",
      "Write COUNT.ZD0", "Sync COUNT.ZD0", "Rename COUNT.ZD0", "Sync COUNT.ZD0",
  };
  EXPECT_EQ(file_ops, expected);
}

TEST_F(RecordsTest, AnAbandonedAddWritesNothingAndTheNextAddTakesTheSameSlot) {
  const std::vector<StoredSlot> slots = {business_slot(1), business_slot(2)};
  install(slots);
  log_file_ops();
  // F1 leaves the form with both names and the categories typed but unsaved; the keys then run out
  // in the main menu, hence false.
  EXPECT_FALSE(run("11Ann{Enter}Lee{Down}AB{F1}"));
  EXPECT_TRUE(file_ops.empty());
  EXPECT_EQ(h.file("INDEX.ZD0"), testing::concatenated_index(slots));
  EXPECT_EQ(h.file("DATA.ZD0"), testing::concatenated_data(slots));
  EXPECT_EQ(h.file("COUNT.ZD0"), "2\r\n");
  EXPECT_EQ(h.state.RecordCount, 2);
  EXPECT_EQ(h.state.DeletedCount, 0);
  // Slot 3 lies beyond the count of 2, yet it is marked deleted in memory once the add is given
  // up, while DeletedCount stays 0. The next add reaches it as the slot after the last, not as a
  // deleted one.
  EXPECT_EQ(h.state.KeyIndex[3].type_and_categories, "d");
  EXPECT_EQ(h.text(9, 25, 7), "1 - Add");  // back in the main menu

  EXPECT_TRUE(again("11Bob{Enter}Mo{F2}{F1}Q"));
  EXPECT_EQ(index_slot(3), index_entry("p", "Mo" + sep + "Bob", ""));
  EXPECT_EQ(h.file("COUNT.ZD0"), "3\r\n");
}

TEST_F(RecordsTest, AnAbandonedAddIntoADeletedSlotLeavesItDeleted) {
  install(slots_with_3_and_7_deleted());
  // The keys 13 pick a notecard, and Esc drops it after a key was typed. Slot 3 must still count
  // as deleted and keep its old re-sort text.
  EXPECT_FALSE(run("13Note{Esc}"));
  EXPECT_EQ(h.state.DeletedCount, 2);
  EXPECT_EQ(h.state.KeyIndex[3].type_and_categories, "d");
  EXPECT_EQ(index_slot(3), index_entry("d", "", "Old3"));
  EXPECT_TRUE(again("11Ann{F2}{F1}Q"));
  // With no last name the key starts with the separator. The empty re-sort text shows that the
  // save replaced "Old3" along with the rest of the entry.
  EXPECT_EQ(index_slot(3), index_entry("p", sep + "Ann", ""));
}

// The key is cut as a whole, not part by part: "Smith" takes 5 bytes and the separator 1, which
// leaves 11 of the 17 for "Mary-Elizab". A last name of 17 letters leaves room for neither
// separator nor first name.
TEST(PersonalIndexKey, IsTheLastNameTheSeparatorAndTheFirstWordCutTo17) {
  const struct {
    const char* first;
    const char* last;
    std::string key;
  } cases[] = {
      {" Ann", "Lee", "Lee" + sep + " Ann"},  // a leading blank does not end the word
      {"", "Lee", "Lee" + sep},
      {"Mary-Elizabeth Ann", "Smith", "Smith" + sep + "Mary-Elizab"},
      {"John Paul", "Smith", "Smith" + sep + "John"},
      {"Ann", "Abcdefghijklmnopq", "Abcdefghijklmnopq"},  // the separator is cut off
  };
  for (const auto& c : cases) {
    NamesFile f;
    // An empty names file has no INDEX.ZD0 or DATA.ZD0 at all, so the save has to create them, and
    // the new entry is the entire index file.
    f.install({});
    EXPECT_TRUE(f.run(std::string("11") + c.first + "{Enter}" + c.last + "{F2}{F1}Q"));
    EXPECT_EQ(f.h.file("INDEX.ZD0"), index_entry("p", c.key, "")) << c.first;
    // In memory the key carries no padding, unlike the 17 blank-filled bytes on disk.
    EXPECT_EQ(f.h.state.KeyIndex[1].key, c.key) << c.first;
  }
}

TEST(NewRecordBytes, EveryTypedFieldLandsInItsPlaceStampedWithTheDayOfTheSave) {
  const struct {
    const char* type_pick;
    std::string keys;
    std::string index;
    std::string data;
  } cases[] = {
      {"1",
       "Ann Marie{Enter}Lee{Enter}1 Main St{Enter}Apt 2{Enter}Springfield{Enter}555-1234{Enter}"
       "AB{Enter}Lee A{Enter}c1{Enter}c2{Enter}c3{Enter}c4{F2}",
       index_entry("pAB", "Lee" + sep + "Ann", "Lee A"),
       person_data({"Ann Marie", "555-1234", "1 Main St", "Apt 2", "Springfield", "c1", "c2", "c3",
                    "c4", "030590", "99"})},
      {"2", "Acme{Enter}Acme Tools{Enter}{Down*3}555-0000{Enter}B{F2}",
       index_entry("bB", "Acme", ""),
       person_data({.name = "Acme Tools", .phone = "555-0000", .added = "030590"})},
      {"3", "Note{Enter}A{Enter}R{Enter}line one{Enter}line two{Down*5}seven{F2}",
       index_entry("nA", "Note", "R"),
       notecard_data({"line one", "line two", "", "", "", "", "seven"}, "030590", "99")},
  };
  for (const auto& c : cases) {
    NamesFile f;
    f.install({});
    // Set before the run, since the stamp comes from this clock: 5 March 1990 must be stored as
    // 030590.
    f.h.clock.time = {1990, 3, 5, 10, 0, 0};
    EXPECT_TRUE(f.run(std::string("1") + c.type_pick + c.keys + "{F1}Q"));
    EXPECT_EQ(f.h.file("INDEX.ZD0"), c.index) << c.type_pick;
    EXPECT_EQ(f.h.file("DATA.ZD0"), c.data) << c.type_pick;
    EXPECT_EQ(f.h.file("COUNT.ZD0"), "1\r\n") << c.type_pick;
  }
}

TEST(FindFreeSlot, TakesTheLowestDeletedSlotElseTheOneAfterTheLast) {
  const struct {
    int record_count;
    std::vector<int> deleted;
    int slot;
  } cases[] = {
      {0, {}, 1}, {8, {}, 9}, {8, {7, 3}, 3}, {8, {8}, 8}, {100, {}, 101}, {100, {100}, 100},
  };
  for (const auto& c : cases) {
    State state;
    state.RecordCount = static_cast<std::int16_t>(c.record_count);
    for (int n = 1; n <= c.record_count; ++n) state.KeyIndex[n].type_and_categories = "p";
    for (int n : c.deleted) state.KeyIndex[n].type_and_categories = "d";
    // The search for a free slot depends on this counter as well as on the marks in the index, so
    // both have to agree here. With 7 and 3 deleted the answer is 3, whatever order they were
    // deleted in.
    state.DeletedCount = static_cast<std::int16_t>(c.deleted.size());
    find_free_slot(state);
    EXPECT_EQ(state.current_record, c.slot) << c.record_count;
  }
}

// The counter promises a deleted slot, but the index holds two live ones. The result must fall
// back to RecordCount + 1 = 3, because taking slot 1 or 2 would overwrite a record.
TEST(FindFreeSlot, ACountOfDeletedSlotsWithoutOneInTheIndexNeverPicksALiveSlot) {
  State state;
  state.RecordCount = 2;
  state.KeyIndex[1].type_and_categories = "p";
  state.KeyIndex[2].type_and_categories = "b";
  state.DeletedCount = 1;
  find_free_slot(state);
  EXPECT_EQ(state.current_record, 3);
}

// The disk fails in the middle of saving a third record: the program stops naming the condition,
// and the files still load with the two records saved before.
TEST(InterruptedSave, StopsWithTheConditionAndLeavesTheEarlierRecordsLoadable) {
  // nth counts operations of that one kind during the save: writes 1, 2 and 3 go to DATA, INDEX
  // and COUNT, the second sync is the one of INDEX, and the first rename puts the new COUNT in
  // place. A change to the save order changes what these numbers hit.
  const struct {
    FileOp op;
    int nth;
    int error;
    const char* message;
  } faults[] = {
      {FileOp::Write, 1, ENOSPC, "Disk full (DATA.ZD0)"},
      {FileOp::Write, 2, ENOSPC, "Disk full (INDEX.ZD0)"},
      {FileOp::Sync, 2, EIO, "Device I/O error (INDEX.ZD0)"},
      {FileOp::Write, 3, EDQUOT, "Disk quota exceeded (COUNT.ZD0)"},
      {FileOp::Rename, 1, EACCES, "Permission denied (COUNT.ZD0)"},
  };
  for (const auto& fault : faults) {
    NamesFile f;
    const std::vector<StoredSlot> slots = {
        {index_entry("pA", "Smith" + sep + "John", "R1"),
         person_data({.name = "John", .phone = "1"})},
        business_slot(2),
    };
    f.install(slots);
    f.h.data_dir().set_fault_hook(testing::fail_nth(fault.op, fault.nth, fault.error));
    // The leading x passes the opening page. The keys are typed directly because run() accepts no
    // stop other than running out of keys, and here the stop is the expected result.
    f.h.type("x11Ann{Enter}Lee{F2}");
    EXPECT_EQ(testing::stop_of([&] { start_up(f.h.state); }), fault.message);

    f.h.data_dir().set_fault_hook(nullptr);
    // A fresh state, so that whatever is found below comes from the files and not from the memory
    // of the interrupted program.
    State reloaded;
    reloaded.data_dir = &f.h.data_dir();
    load_record_count(reloaded);
    load_key_index(reloaded);
    EXPECT_EQ(reloaded.RecordCount, 2) << fault.message;
    // Two entries of 36 bytes make 72, and two records of 254 make 508. Only this front part is
    // compared, since bytes of the third record may already follow it.
    EXPECT_EQ(f.h.file("INDEX.ZD0").substr(0, 72), testing::concatenated_index(slots))
        << fault.message;
    EXPECT_EQ(f.h.file("DATA.ZD0").substr(0, 508), testing::concatenated_data(slots))
        << fault.message;
    reloaded.current_record = 1;
    read_record(reloaded);
    // Reading splits the index key "Smith♦John" again: the record's key is the last name alone.
    EXPECT_EQ(reloaded.record.key, "Smith") << fault.message;
    EXPECT_EQ(reloaded.record.name, "John") << fault.message;
    EXPECT_EQ(reloaded.KeyIndex[2].key, "Firm2") << fault.message;
  }
}

}  // namespace
}  // namespace cardoro
