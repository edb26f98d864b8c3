// The UID each record carries out of the names file: the same while the record lives, another
// for another record or another names file, and the one a contact brought when it came in.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/start_up.hpp"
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

// Gives the UID of each card in the order the cards stand in the export. That order is the order
// of the slots, so with slots 1, 3 and 4 filled the tests below read uids[1] as the UID of slot 3,
// not of slot 2.
Lines uids_in(const std::string& vcard) {
  Lines uids;
  // The line break in front of "UID:" keeps the search to the start of a line, so the same letters
  // inside a name or a note don't count as a UID.
  for (std::size_t pos = vcard.find("\r\nUID:"); pos != std::string::npos;
       pos = vcard.find("\r\nUID:", pos + 1)) {
    // Skips the 6 characters of "\r\nUID:" (two for the line break, four for the property), and
    // the value then runs up to the next line break. A value folded over two lines would give only
    // its first part.
    const std::size_t start = pos + 6;
    uids.push_back(vcard.substr(start, vcard.find("\r\n", start) - start));
  }
  return uids;
}

// The same data files in a directory of their own, without the identity file.
void copy_data_files(const ExchangeNamesFile& from, ExchangeNamesFile& to) {
  for (const char* name : {"CATEGORY.ZD0", "COUNT.ZD0", "INDEX.ZD0", "DATA.ZD0"})
    to.h.write_file(name, from.h.file(name));
  // The records in memory must come from the files just written, so the load has to follow the
  // last write.
  load_names_file(to.h.state);
}

// "cardoro-" + the names file's identifier + "-" + 16 hexadecimal digits.
bool is_given_uid(const std::string& uid, const std::string& id) {
  // The identifier is part of the prefix, so a UID given under another names file's identifier
  // fails here.
  const std::string prefix = "cardoro-" + id + "-";
  // With the size fixed first, the search from the end of the prefix covers exactly 16 characters.
  // Finding none outside the set means they are all digits or lower-case a to f; a capital letter
  // fails.
  return uid.size() == prefix.size() + 16 && uid.starts_with(prefix) &&
         uid.find_first_not_of("0123456789abcdef", prefix.size()) == std::string::npos;
}

TEST(RecordUids, AFirstExportGivesEachRecordAUidOfItsOwnThatLaterExportsAndCopiesKeep) {
  ExchangeNamesFile original;
  original.install(three_kinds());
  ExchangeNamesFile names;
  copy_data_files(original, names);
  // The fixture's own identity file must not have come along, or the export would have nothing to
  // create.
  ASSERT_FALSE(names.h.has_file("IDENTITY.TXT"));

  const std::string first = export_names_file(names.h.state, ExchangeFormat::Vcard);
  ASSERT_TRUE(names.h.has_file("IDENTITY.TXT"));
  const std::string identity = names.h.file("IDENTITY.TXT");
  // "Cardoro names file " is 19 characters long, and the identifier is the 32 after it.
  const std::string id = identity.substr(19, 32);
  const Lines uids = uids_in(first);
  ASSERT_EQ(uids.size(), 3u);
  for (const std::string& uid : uids) EXPECT_TRUE(is_given_uid(uid, id)) << uid;
  EXPECT_EQ(std::set<std::string>(uids.begin(), uids.end()).size(), 3u);
  // Each kept line is the slot, the day the record was added and its UID. Slot 2 is free, so the
  // lines go 1, 3, 4 while the UIDs are counted 0, 1, 2.
  EXPECT_EQ(identity, "Cardoro names file " + id + "\r\nuids 2\r\n1 123189 " + uids[0] +
                          "\r\n3 010290 " + uids[1] + "\r\n4 070105 " + uids[2] + "\r\n");

  // The second export must read the kept UIDs back and leave the identity file as it was.
  EXPECT_EQ(export_names_file(names.h.state, ExchangeFormat::Vcard), first);
  EXPECT_EQ(names.h.file("IDENTITY.TXT"), identity);
  // A change keeps the UID it was given.
  NameRecord changed =
      read_live_records(names.h.state, load_identity(names.h.data_dir()))[0].record;
  changed.phone = "555-0199";
  change_in_slot(names.h.state, 1, changed, "020290");
  EXPECT_EQ(uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard)), uids);

  // A copy of the whole directory is the same names file.
  ExchangeNamesFile copy;
  // The copy leaves the identity file out, so it is written by itself on the next line; without it
  // this would be another names file, like `other` below.
  copy_data_files(names, copy);
  copy.h.write_file("IDENTITY.TXT", identity);
  EXPECT_EQ(uids_in(export_names_file(copy.h.state, ExchangeFormat::Vcard)), uids);

  // Another names file with the same records is not.
  ExchangeNamesFile other;
  copy_data_files(original, other);
  const Lines other_uids = uids_in(export_names_file(other.h.state, ExchangeFormat::Vcard));
  ASSERT_EQ(other_uids.size(), 3u);
  // Slots, days and records are equal in both, so only the missing identity file can make these
  // UIDs differ.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NE(other_uids[i], uids[i]);
}

// The cards an earlier Cardoro exported carry UIDs made of the slot and the added date: a server
// holds them, so its records keep them.
TEST(RecordUids, AnEarlierCardorosIdentityFileKeepsTheUidsItGaveAndALaterRecordGetsOneOfItsOwn) {
  ExchangeNamesFile names;
  names.install(three_kinds());
  const Lines earlier = {fixture_uid(1, "123189"), fixture_uid(3, "010290"),
                         fixture_uid(4, "070105")};
  // The installed identity file has no "uids 2" line yet. This export still gives the UIDs made of
  // slot and day, and writes them down with that line, so that they stay when later records get
  // the other kind.
  EXPECT_EQ(uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard)), earlier);
  EXPECT_EQ(names.h.file("IDENTITY.TXT"),
            std::string("Cardoro names file ") + testing::kNamesFileId + "\r\nuids 2\r\n1 123189 " +
                earlier[0] + "\r\n3 010290 " + earlier[1] + "\r\n4 070105 " + earlier[2] + "\r\n");

  NamesFileIdentity identity = load_identity(names.h.data_dir());
  NameRecord later = read_live_records(names.h.state, identity)[1].record;
  later.name = "Later Ltd";
  // An empty UID means the record brought none. Slot 2 is the first free one, and the add returns
  // the slot it filled.
  ASSERT_EQ(add_with_uid(names.h.state, identity, later, "", "123189"), 2);
  const Lines uids = uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard));
  ASSERT_EQ(uids.size(), 4u);
  // uids[1] is the new record in slot 2, so it is left out of the comparison with the three
  // earlier ones.
  EXPECT_EQ((Lines{uids[0], uids[2], uids[3]}), earlier);
  EXPECT_TRUE(is_given_uid(uids[1], testing::kNamesFileId)) << uids[1];
}

// A file whose lines are not in the order of their slots (as a hand, or an earlier Cardoro, may
// leave it) still gives each record the UID kept for it, and a new record's UID goes in among
// them in its slot's place.
TEST(RecordUids, KeptUidsOutOfTheirSlotsOrderStillGoToTheirRecords) {
  ExchangeNamesFile names;
  names.install(three_kinds());
  const std::string heading =
      std::string("Cardoro names file ") + testing::kNamesFileId + "\r\nuids 2\r\n";
  names.h.write_file("IDENTITY.TXT",
                     heading + "4 070105 four\r\n1 123189 one\r\n3 010290 three\r\n");
  // The cards go by slot, 1, 3, 4, whatever the order of the lines in the identity file.
  EXPECT_EQ(uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard)),
            (Lines{"one", "three", "four"}));

  NamesFileIdentity identity = load_identity(names.h.data_dir());
  NameRecord later = read_live_records(names.h.state, identity)[1].record;
  later.name = "Later Ltd";
  ASSERT_EQ(add_with_uid(names.h.state, identity, later, "two", "123189"), 2);
  EXPECT_EQ(uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard)),
            (Lines{"one", "two", "three", "four"}));
  EXPECT_EQ(names.h.file("IDENTITY.TXT"),
            heading + "1 123189 one\r\n2 123189 two\r\n3 010290 three\r\n4 070105 four\r\n");
}

// Two copies of one names directory, on a laptop and a desktop, each add a record in the same
// slot on the same day; a record added before the copy was made and not exported yet is one
// record in both.
TEST(RecordUids, CopiesOfADirectoryGiveTheRecordsEachAddedUidsOfTheirOwn) {
  ExchangeNamesFile laptop;
  laptop.install(three_kinds());
  export_names_file(laptop.h.state, ExchangeFormat::Vcard);
  NamesFileIdentity identity = load_identity(laptop.h.data_dir());
  NameRecord shared = read_live_records(laptop.h.state, identity)[1].record;
  shared.name = "Before The Copy";
  // This add must settle the UID in the identity file at once. If that waited for an export, the
  // laptop and the desktop would each give the shared record a UID of their own.
  ASSERT_EQ(add_with_uid(laptop.h.state, identity, shared, "", "030590"), 2);
  ExchangeNamesFile desktop;
  copy_data_files(laptop, desktop);
  desktop.h.write_file("IDENTITY.TXT", laptop.h.file("IDENTITY.TXT"));

  const auto add_one = [](ExchangeNamesFile& names, const std::string& name) {
    // Each copy adds from the identity file in its own directory, as two separate machines would.
    NamesFileIdentity kept = load_identity(names.h.data_dir());
    NameRecord record = read_live_records(names.h.state, kept)[1].record;
    record.name = name;
    // Slots 1 to 4 are taken in both copies, so both adds fill slot 5 on the same day.
    EXPECT_EQ(add_with_uid(names.h.state, kept, record, "", "030590"), 5);
  };
  add_one(laptop, "Ann Lee");
  add_one(desktop, "Bo Moe");
  const Lines on_laptop = uids_in(export_names_file(laptop.h.state, ExchangeFormat::Vcard));
  const Lines on_desktop = uids_in(export_names_file(desktop.h.state, ExchangeFormat::Vcard));
  ASSERT_EQ(on_laptop.size(), 5u);
  ASSERT_EQ(on_desktop.size(), 5u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(on_laptop[i], on_desktop[i]) << i;
  // Identifier, slot and day are the same on both sides, so a UID made of those alone would give
  // two people one UID.
  EXPECT_NE(on_laptop[4], on_desktop[4]);
}

TEST(RecordUids, ASlotDeletedAndFilledAgainOnTheSameDayGivesTheNewRecordAUidOfItsOwn) {
  const struct {
    const char* what;
    std::function<void(ExchangeNamesFile&)> delete_first;
  } deletes[] = {
      {"deleted on the screen",
       [](ExchangeNamesFile& names) {
         // The keys are queued before start_up runs, since it is start_up that takes them.
         names.h.type("x");
         names.h.type("321{Enter}y{F1}Q");
         EXPECT_EQ(testing::stop_of([&] { start_up(names.h.state); }), "(no stop)");
         // Had the keys missed the record, slot 1 would still be filled and the add below would go
         // to slot 2.
         EXPECT_TRUE(is_deleted(names.h.state.KeyIndex[1]));
       }},
      {"deleted by a sync", [](ExchangeNamesFile& names) { delete_in_slot(names.h.state, 1); }},
  };
  for (const auto& d : deletes) {
    ExchangeNamesFile names;
    names.install(three_kinds());
    const Lines before = uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard));
    const std::string identity = names.h.file("IDENTITY.TXT");
    d.delete_first(names);
    // The kept line must go with the record. The new record has the same slot and day, so a line
    // "1 123189 ..." left behind would hand it the old UID.
    EXPECT_EQ(names.h.file("IDENTITY.TXT").find("\r\n1 123189 "), std::string::npos) << d.what;
    // Loaded after the deletion, so that the deleted record's line is not in it.
    NamesFileIdentity kept = load_identity(names.h.data_dir());
    NameRecord again = read_live_records(names.h.state, kept)[0].record;
    again.name = "Someone Else";
    ASSERT_EQ(add_with_uid(names.h.state, kept, again, "", "123189"), 1) << d.what;
    const Lines after = uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard));
    ASSERT_EQ(after.size(), 3u) << d.what;
    EXPECT_NE(after[0], before[0]) << d.what;
    EXPECT_EQ((Lines{after[1], after[2]}), (Lines{before[1], before[2]})) << d.what;
  }
}

TEST(RecordUids, AChangeKeepsTheUidAndASlotReusedOnALaterDayGetsANewOne) {
  ExchangeNamesFile names;
  names.install(three_kinds());
  NamesFileIdentity identity = load_identity(names.h.data_dir());
  std::vector<LiveRecord> live = read_live_records(names.h.state, identity);
  ASSERT_EQ(live.size(), 3u);

  NameRecord changed = live[0].record;
  changed.phone = "555-0199";
  change_in_slot(names.h.state, 1, changed, "020290");
  delete_in_slot(names.h.state, 3);
  NameRecord newcomer = live[1].record;
  newcomer.name = "Newcomer Ltd";
  // Slot 2 was free from the start and slot 3 has just been emptied; the lowest free slot is
  // filled first. The same record added twice still gets two UIDs, because the slots differ.
  ASSERT_EQ(add_with_uid(names.h.state, identity, newcomer, "", "040190"), 2);
  ASSERT_EQ(add_with_uid(names.h.state, identity, newcomer, "", "040190"), 3);

  // No export has come before, so the UIDs are made of slot and day. Slot 1 keeps 123189 although
  // it was changed on 020290, while slot 3 goes from 010290 to 040190.
  EXPECT_EQ(uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard)),
            (Lines{fixture_uid(1, "123189"), fixture_uid(2, "040190"), fixture_uid(3, "040190"),
                   fixture_uid(4, "070105")}));
}

TEST(RecordUids, ARecordKeepsTheUidItCameWithUntilItsSlotIsReused) {
  ExchangeNamesFile names;
  names.install(three_kinds());
  // The import day 03-05-1990 is kept as 030590, and the contact takes slot 2.
  import_contacts(names.h.state, "phone.vcf",
                  "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-4711\r\nFN:Nina Park\r\nEND:VCARD\r\n",
                  "03-05-1990");
  EXPECT_EQ(
      names.h.file("IDENTITY.TXT"),
      std::string("Cardoro names file ") + testing::kNamesFileId + "\r\n2 030590 phone-4711\r\n");
  EXPECT_EQ(uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard)),
            (Lines{fixture_uid(1, "123189"), "phone-4711", fixture_uid(3, "010290"),
                   fixture_uid(4, "070105")}));

  delete_in_slot(names.h.state, 2);
  EXPECT_EQ(names.h.file("IDENTITY.TXT").find("phone-4711"), std::string::npos);
  NamesFileIdentity identity = load_identity(names.h.data_dir());
  NameRecord record = read_live_records(names.h.state, identity)[0].record;
  // The same slot and day as the imported contact, so only the removal of its line keeps
  // phone-4711 from coming back.
  ASSERT_EQ(add_with_uid(names.h.state, identity, record, "", "030590"), 2);
  EXPECT_TRUE(is_given_uid(uids_in(export_names_file(names.h.state, ExchangeFormat::Vcard))[1],
                           testing::kNamesFileId));
}

TEST(RecordUids, AnIdentityFileCardoroDidNotWriteStopsTheExportAndStaysAsItIs) {
  const std::string heading = std::string("Cardoro names file ") + testing::kNamesFileId + "\r\n";
  // The line number in each stop is that of the first line that fails: 1 for the heading, 2 for a
  // kept UID under a good heading. An empty file is refused too, unlike a missing one, which an
  // export creates.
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
    // The CSV export reads the identity file as well, so it stops just the same.
    EXPECT_EQ(testing::stop_of([&] { export_names_file(names.h.state, ExchangeFormat::Csv); }),
              c.stop)
        << c.what;
    // A stopped export must not write a new identity over the file, or the UIDs in it would be
    // lost.
    EXPECT_EQ(names.h.file("IDENTITY.TXT"), c.bytes) << c.what;
  }
}

}  // namespace
}  // namespace cardoro
