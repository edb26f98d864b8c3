/*
 * Checks the 254-byte data record in its two layouts: one shared by persons and businesses, and
 * one for notecards. Sample records are paired with byte strings written out by hand, and encoding
 * and decoding are each compared with those. Decoding takes the record type from outside, since
 * the bytes don't hold it, and fills an existing record, so several tests begin with marked fields
 * to see what was left alone. The last two tests write slots of the data file.
 */
#include "store/data_record.hpp"

#include <gtest/gtest.h>

#include "store_fixture.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::blanks;
using testing::Harness;
using testing::stop_of;
using testing::zeros;

// Holds an empty address line, an empty comment line between filled ones and a date shorter than
// its 6 bytes, so padding is tested in each kind of field.
NameRecord personal_record() {
  NameRecord r;
  r.record_type = "p";
  r.name = "John Paul";
  r.phone = "555-1234";
  r.address_lines = {"12 Elm St", "Springfield", ""};
  r.text_lines = {"Met at the fair", "", "x", ""};
  r.date_added = "030590";
  r.date_changed = "99";
  return r;
}

// The same record, spelled out field by field: offsets 0, 28, 42, 70, 98, 126, 155, 184, 213,
// 242, 248.
std::string personal_bytes() {
  // The widths are 28 for the name, 14 for the phone, 3 * 28 for the address, 4 * 29 for the
  // comments and 2 * 6 for the dates, 254 in all.
  return "John Paul" + blanks(19) + "555-1234" + blanks(6) + "12 Elm St" + blanks(19) +
         "Springfield" + blanks(17) + blanks(28) + "Met at the fair" + blanks(14) + blanks(29) +
         "x" + blanks(28) + blanks(29) + "030590" + "99" + blanks(4);
}

NameRecord notecard_record() {
  NameRecord r;
  r.record_type = "n";
  r.text_lines = {"Compressed print", "27,15", "", "", "", "", "last line"};
  r.date_added = "123189";
  r.date_changed = "010290";
  return r;
}

// Seven 29-byte lines, the dates at 203 and 209, then 39 bytes that carry no data.
std::string notecard_fields() {
  // 7 * 29 is 203, and the two dates of 6 bytes bring it to 215; the callers add the remaining 39
  // bytes themselves.
  return "Compressed print" + blanks(13) + "27,15" + blanks(24) + blanks(29 * 4) + "last line" +
         blanks(20) + "123189" + "010290";
}

TEST(DataRecord, PersonAndBusinessLayoutPutsEachFieldAtItsOffset) {
  const std::string bytes = encode_data_record(personal_record());
  ASSERT_EQ(bytes.size(), 254u);
  EXPECT_EQ(bytes, personal_bytes());
  NameRecord business = personal_record();
  business.record_type = "b";
  // The type decides the layout but is not stored in it, so a business with the same fields gives
  // the same bytes as a person.
  EXPECT_EQ(encode_data_record(business), personal_bytes());
}

TEST(DataRecord, NotecardFillsTheFirst215BytesAndZerosTheRest) {
  const std::string bytes = encode_data_record(notecard_record());
  ASSERT_EQ(notecard_fields().size(), 215u);
  // The tail is zero bytes, unlike the blanks that pad the fields. Both layouts thus fill a slot
  // of 254 bytes, which keeps slot offsets independent of the type.
  EXPECT_EQ(bytes, notecard_fields() + zeros(39));
}

TEST(DataRecord, LongerValuesAreCutToTheirFieldKeepingTheLeftPart) {
  NameRecord r;
  r.record_type = "b";
  r.name = "Acme Widgets and Sprockets Incorporated";  // 39 characters
  r.phone = "(555) 123-45678";                         // 15
  r.text_lines[3] = std::string(30, 'c');
  r.date_added = "0305901";
  const std::string bytes = encode_data_record(r);
  // Without the cuts an overlong name would push all later fields out of place; the total length
  // and the fields after the name show that it doesn't.
  ASSERT_EQ(bytes.size(), 254u);
  EXPECT_EQ(bytes.substr(0, 28), "Acme Widgets and Sprockets I");
  EXPECT_EQ(bytes.substr(28, 14), "(555) 123-4567");
  EXPECT_EQ(bytes.substr(42, 28), blanks(28));
  EXPECT_EQ(bytes.substr(213, 29), std::string(29, 'c'));
  EXPECT_EQ(bytes.substr(242, 6), "030590");
  EXPECT_EQ(bytes.substr(248, 6), blanks(6));
}

TEST(DataRecord, ReadingStripsNamesAndAddressesButKeepsCommentLinesWhole) {
  NameRecord r;
  decode_data_record(personal_bytes(), "p", 0, r);
  EXPECT_EQ(r.name, "John Paul");
  EXPECT_EQ(r.phone, "555-1234");
  EXPECT_EQ(r.address_lines[0], "12 Elm St");
  EXPECT_EQ(r.address_lines[1], "Springfield");
  EXPECT_EQ(r.address_lines[2], "");
  // Comment lines come back at their full 29 characters, so a record that is read doesn't compare
  // equal to the one that was encoded.
  EXPECT_EQ(r.text_lines[0], "Met at the fair" + blanks(14));
  EXPECT_EQ(r.text_lines[1], blanks(29));
  EXPECT_EQ(r.text_lines[2], "x" + blanks(28));
  EXPECT_EQ(r.date_added, "030590");
  EXPECT_EQ(r.date_changed, "99" + blanks(4));  // a never-changed record
}

// Marks every field so that a test can see which ones a read left alone.
NameRecord previous_read() {
  NameRecord r;
  r.name = r.phone = "old";
  r.address_lines.fill("old");
  r.text_lines.fill("old");
  r.date_added = r.date_changed = "old";
  return r;
}

TEST(DataRecord, WhichDataLimitsWhatIsReadAndLeavesTheRestAsItWas) {
  // The values 1, 2 and 3 leave parts out: 1 skips addresses and comments, 2 and 3 only the
  // comments. The other values tried here read everything. Name, phone and dates are read in each
  // case, although the dates lie behind the skipped fields.
  const struct {
    int which_data;
    bool addresses, comments;
  } cases[] = {
      {0, true, true}, {1, false, false}, {2, true, false}, {3, true, false},
      {4, true, true}, {5, true, true},   {6, true, true},  {10, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("which_data " + std::to_string(c.which_data));
    // A skipped field keeps "old" rather than becoming empty, so a caller that reuses a record
    // still holds the previous record's text there.
    NameRecord r = previous_read();
    decode_data_record(personal_bytes(), "p", c.which_data, r);
    EXPECT_EQ(r.name, "John Paul");
    EXPECT_EQ(r.phone, "555-1234");
    EXPECT_EQ(r.date_added, "030590");
    EXPECT_EQ(r.date_changed, "99" + blanks(4));
    EXPECT_EQ(r.address_lines[1], c.addresses ? "Springfield" : "old");
    EXPECT_EQ(r.text_lines[0], c.comments ? "Met at the fair" + blanks(14) : "old");
    // Only four comment lines belong to the layout; the other three are never touched.
    EXPECT_EQ(r.text_lines[4], "old");
  }
}

TEST(DataRecord, NotecardsAreReadWholeAndTheirUnusedTailIsNeverRead) {
  // The empty tail gives a record of only 215 bytes, which must read the same as a full one.
  for (const std::string& tail : {zeros(39), std::string(39, 'X'), std::string()}) {
    // With 1 or 2 a person's comments would be skipped; a notecard's lines are read all the same.
    for (const int which_data : {0, 1, 2}) {
      NameRecord r = previous_read();
      decode_data_record(notecard_fields() + tail, "n", which_data, r);
      EXPECT_EQ(r.text_lines[0], "Compressed print" + blanks(13));
      EXPECT_EQ(r.text_lines[1], "27,15" + blanks(24));
      EXPECT_EQ(r.text_lines[2], blanks(29));
      EXPECT_EQ(r.text_lines[6], "last line" + blanks(20));
      EXPECT_EQ(r.date_added, "123189");
      EXPECT_EQ(r.date_changed, "010290");
      EXPECT_EQ(r.name, "old");  // not part of a notecard
    }
  }
}

TEST(DataRecord, MissingBytesAtTheEndReadAsBlanks) {
  // A names file cut inside the record: the name survives, the rest reads empty.
  NameRecord r = previous_read();
  // 35 bytes are the 28 of the name and 7 of the phone, hence "555-123". The missing address lines
  // strip to nothing, while comments and dates keep their full width in blanks.
  decode_data_record(personal_bytes().substr(0, 35), "p", 0, r);
  EXPECT_EQ(r.name, "John Paul");
  EXPECT_EQ(r.phone, "555-123");
  EXPECT_EQ(r.address_lines[0], "");
  EXPECT_EQ(r.text_lines[3], blanks(29));
  EXPECT_EQ(r.date_added, blanks(6));
}

TEST(DataRecord, WriteDataRecordPutsTheCurrentRecordAtItsSlotInPlace) {
  Harness h;
  const std::string slot1(254, 'A'), slot3(254, 'C');
  h.write_file("DATA.ZD0", slot1 + std::string(254, 'B') + slot3);
  h.state.record = personal_record();
  // Slots count from 1, so slot 2 begins at offset 254; the neighbours filled with A and C would
  // reveal a write that missed it.
  h.state.current_record = 2;
  write_data_record(h.state);
  EXPECT_EQ(h.file("DATA.ZD0"), slot1 + personal_bytes() + slot3);

  h.state.record = notecard_record();
  // Slot 4 begins at 3 * 254 = 762, exactly the end of the file, so this write makes the file
  // longer.
  h.state.current_record = 4;
  write_data_record(h.state);
  EXPECT_EQ(h.file("DATA.ZD0"), slot1 + personal_bytes() + slot3 + notecard_fields() + zeros(39));
}

TEST(DataRecord, ASlotOutsideTheNamesFileIsNeverWritten) {
  for (const int slot : {0, -1, 101}) {
    Harness h;
    h.state.record = personal_record();
    h.state.current_record = static_cast<std::int16_t>(slot);
    EXPECT_EQ(stop_of([&] { write_data_record(h.state); }),
              "Record number " + std::to_string(slot) + " outside 1..100 (DATA.ZD0)");
    // The slot is checked before the file is opened for writing, since not even an empty file
    // appears.
    EXPECT_FALSE(h.has_file("DATA.ZD0"));
  }
}

}  // namespace
}  // namespace cardoro
