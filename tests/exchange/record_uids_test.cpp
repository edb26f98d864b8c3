// The UID each record carries out of the names file: the same while the record lives, another
// for another record or another names file, and the one a contact brought when it came in.
#include <gtest/gtest.h>

#include "exchange/names_file_changes.hpp"
#include "exchange/record_identity.hpp"
#include "exchange_fixture.hpp"
#include "store/names_file_loader.hpp"

namespace cardoro {
namespace {

using testing::ExchangeNamesFile;
using testing::fixture_uid;
using testing::three_kinds;
using Lines = std::vector<std::string>;

// Returns the UIDs in the order the cards stand in the export. The search includes the line break
// before the name, so only a property at the start of a line counts and "UID:" inside another
// value does not. The 6 added to the position skips that break (two characters) and "UID:" (four).
Lines uids_in(const std::string& vcard) {
  Lines uids;
  for (std::size_t pos = vcard.find("\r\nUID:"); pos != std::string::npos;
       pos = vcard.find("\r\nUID:", pos + 1)) {
    const std::size_t start = pos + 6;
    uids.push_back(vcard.substr(start, vcard.find("\r\n", start) - start));
  }
  return uids;
}

// The same data files in a directory of their own, without the identity file.
void copy_data_files(const ExchangeNamesFile& from, ExchangeNamesFile& to) {
  for (const char* name : {"CATEGORY.ZD0", "COUNT.ZD0", "INDEX.ZD0", "DATA.ZD0"})
    to.h.write_file(name, from.h.file(name));
  // Loading has to follow the writes, since the exports below take their records from this state.
  load_names_file(to.h.state);
}

TEST(RecordUids, AFirstExportGivesTheNamesFileAnIdentityThatLaterExportsAndCopiesKeep) {
  ExchangeNamesFile original;
  original.install(three_kinds());
  ExchangeNamesFile names;
  // The installed fixture has an identity of its own, so the test works on a copy without one; the
  // assertion below confirms that start.
  copy_data_files(original, names);
  ASSERT_FALSE(names.h.has_file("IDENTITY.TXT"));

  const std::string first = export_names_file(names.h.state, ExchangeFormat::Vcard);
  ASSERT_TRUE(names.h.has_file("IDENTITY.TXT"));
  const std::string identity = names.h.file("IDENTITY.TXT");
  const Lines uids = uids_in(first);
  ASSERT_EQ(uids.size(), 3u);
  // "Cardoro names file " is 19 characters long, so the 32 that follow are the identifier. A UID
  // is then that identifier, the slot and the day the record was added: slot 1, added 12-31-89,
  // ends in "-1-123189".
  const std::string prefix = "cardoro-" + identity.substr(19, 32);
  EXPECT_EQ(uids, (Lines{prefix + "-1-123189", prefix + "-3-010290", prefix + "-4-070105"}));
  EXPECT_EQ(identity, "Cardoro names file " + identity.substr(19, 32) + "\r\n");

  EXPECT_EQ(export_names_file(names.h.state, ExchangeFormat::Vcard), first);
  EXPECT_EQ(names.h.file("IDENTITY.TXT"), identity);

  // A copy of the whole directory is the same names file.
  ExchangeNamesFile copy;
  copy_data_files(names, copy);
  // The identity arrives after the copy was loaded, and the export must still take it up from the
  // directory.
  copy.h.write_file("IDENTITY.TXT", identity);
  EXPECT_EQ(export_names_file(copy.h.state, ExchangeFormat::Vcard), first);

  // Another names file with the same records is not.
  ExchangeNamesFile other;
  // The source is the original, which shares slots and days with the first copy, so only a newly
  // made identifier can set these UIDs apart.
  copy_data_files(original, other);
  const Lines other_uids = uids_in(export_names_file(other.h.state, ExchangeFormat::Vcard));
  ASSERT_EQ(other_uids.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(other_uids[i], uids[i]);
}

TEST(RecordUids, AChangeKeepsTheUidAndASlotReusedOnALaterDayGetsANewOne) {
  ExchangeNamesFile names;
  names.install(three_kinds());
  NamesFileIdentity identity = load_identity(names.h.data_dir());
  std::vector<LiveRecord> live = read_live_records(names.h.state, identity);
  ASSERT_EQ(live.size(), 3u);

  NameRecord changed = live[0].record;
  changed.phone = "555-0199";
  // The day of the change, 020290, must not reach the UID, which keeps the day of adding, 123189.
  change_in_slot(names.h.state, 1, changed, "020290");
  delete_in_slot(names.h.state, 3);
  NameRecord newcomer = live[1].record;
  newcomer.name = "Newcomer Ltd";
  // Slot 2 was free from the start and slot 3 has just been freed; the lower one is filled first.
  // Slot 3 then goes from day 010290 to 040190, which tells the new record from the deleted one.
  ASSERT_EQ(add_with_uid(names.h.state, identity, newcomer, "", "040190"), 2);
  ASSERT_EQ(add_with_uid(names.h.state, identity, newcomer, "", "040190"), 3);

  EXPECT_EQ(uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard)),
            (Lines{fixture_uid(1, "123189"), fixture_uid(2, "040190"), fixture_uid(3, "040190"),
                   fixture_uid(4, "070105")}));
}

TEST(RecordUids, ARecordKeepsTheUidItCameWithUntilItsSlotIsReused) {
  ExchangeNamesFile names;
  names.install(three_kinds());
  import_contacts(names.h.state, "phone.vcf",
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-4711\r\nFN:Nina Park\r\nEND:VCARD\r\n",
                  "03-05-1990");
  // Only the record that brought its own UID gets a line: slot, day added, UID. The other UIDs can
  // be worked out from the heading, slot and day.
  EXPECT_EQ(
      names.h.file("IDENTITY.TXT"),
      std::string("Cardoro names file ") + testing::kNamesFileId + "\r\n2 030590 phone-4711\r\n");
  EXPECT_EQ(uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard)),
            (Lines{fixture_uid(1, "123189"), "phone-4711", fixture_uid(3, "010290"),
                   fixture_uid(4, "070105")}));

  delete_in_slot(names.h.state, 2);
  NamesFileIdentity identity = load_identity(names.h.data_dir());
  NameRecord record = read_live_records(names.h.state, identity)[0].record;
  // The day 030690 differs from the 030590 in the line kept for phone-4711, so the newcomer in
  // slot 2 must not inherit that UID.
  ASSERT_EQ(add_with_uid(names.h.state, identity, record, "", "030690"), 2);
  EXPECT_EQ(uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard))[1],
            fixture_uid(2, "030690"));
}

TEST(RecordUids, AnIdentityFileCardoroDidNotWriteStopsTheExportAndStaysAsItIs) {
  const std::string heading = std::string("Cardoro names file ") + testing::kNamesFileId + "\r\n";
  const struct {
    const char* what;
    std::string bytes;
    std::string stop;
  } cases[] = {
      {"another heading", "Names file 1\r\n", "Not a Cardoro identity file, line 1 (IDENTITY.TXT)"},
      {"an identifier cut short", "Cardoro names file 5f0c2a9e\r\n",
       "Not a Cardoro identity file, line 1 (IDENTITY.TXT)"},
      {"a kept UID without its UID", heading + "3 010290\r\n",
       "Not a Cardoro identity file, line 2 (IDENTITY.TXT)"},
      {"a kept UID of a slot past 100", heading + "101 010290 phone-1\r\n",
       "Not a Cardoro identity file, line 2 (IDENTITY.TXT)"},
      {"an empty file", "", "Not a Cardoro identity file, line 1 (IDENTITY.TXT)"},
  };
  for (const auto& c : cases) {
    ExchangeNamesFile names;
    names.install(three_kinds());
    names.h.write_file("IDENTITY.TXT", c.bytes);
    EXPECT_EQ(testing::stop_of([&] { export_names_file(names.h.state, ExchangeFormat::Csv); }),
              c.stop)
        << c.what;
    // Writing a fresh identity over the file would give the records new UIDs, so the bytes must
    // survive the refusal.
    EXPECT_EQ(names.h.file("IDENTITY.TXT"), c.bytes) << c.what;
  }
}

}  // namespace
}  // namespace cardoro
