// A names file restored from its five data files without IDENTITY.TXT, synced to the folder it
// was kept in step with or to one vdirsyncer filled from the server: its records take the UIDs of
// the cards that hold what they hold, so that nothing is doubled on the other side.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_changes.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange/record_contacts.hpp"
#include "exchange_fixture.hpp"
#include "store/names_file_loader.hpp"
#include "support/e2e_files.hpp"

namespace cardoro {
namespace {

using testing::ExchangeNamesFile;
using testing::fixture_uid;
using testing::three_kinds;
using Names = std::vector<std::string>;

constexpr const char* kToday = "03-05-1990";
constexpr SyncExportOptions kWithNotecards{.with_notecards = true};

std::string export_summary(State& state, CardFolder& folder) {
  return sync_export_summary(sync_export(state, folder, kWithNotecards), "F");
}
std::string import_summary(State& state, CardFolder& folder) {
  return sync_import_summary(sync_import(state, folder, kToday), "F");
}

// The names file that was kept in step with the folder, and a copy of its data files as they
// were at some moment, without IDENTITY.TXT.
struct Restore {
  ExchangeNamesFile original;
  ExchangeNamesFile restored;
  testing::TempDir dir;
  CardFolder folder{dir.path()};

  Restore() {
    original.install(three_kinds());
    export_summary(original.h.state, folder);
  }
  void back_up() {
    for (const char* name : {"CATEGORY.ZD0", "COUNT.ZD0", "INDEX.ZD0", "DATA.ZD0", "SETUP.ZD0"})
      if (original.h.has_file(name)) restored.h.write_file(name, original.h.file(name));
    load_names_file(restored.h.state);
  }
  NameRecord record(ExchangeNamesFile& names, int slot) {
    for (const LiveRecord& live :
         read_live_records(names.h.state, load_identity(names.h.data_dir())))
      if (live.slot == slot) return live.record;
    ADD_FAILURE() << "slot " << slot << " is not live";
    return {};
  }
  // Each live record as "slot UID name", a UID that no card of the lost names file had as "(new)".
  Names records(ExchangeNamesFile& names) {
    Names found;
    for (const LiveRecord& live :
         read_live_records(names.h.state, load_identity(names.h.data_dir()))) {
      const bool known =
          live.uid.starts_with(fixture_uid(0, "").substr(0, 41)) || live.uid == "phone-1";
      found.push_back(std::to_string(live.slot) + " " + (known ? live.uid : "(new)") + " " +
                      contact_of_record(live.record, names.h.state.CategoryTable).full_name);
    }
    return found;
  }
  std::map<std::string, std::string> cards() const {
    std::map<std::string, std::string> files = testing::files_in(dir.path());
    files.erase(std::string(sync_state_name));
    return files;
  }
};

const std::string kZoe = "1 " + fixture_uid(1, "123189") + " Zoë Ann Dupré";
const std::string kAcme = "3 " + fixture_uid(3, "010290") + " Acme Tools; Dies";
const std::string kCodes = "4 " + fixture_uid(4, "070105") + " Codes";
const std::string kMatchedThree =
    "Matched 3 records to the cards F holds for them; they keep those cards' UIDs.\n";
const std::string kNothingChanged =
    "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now holds 3 "
    "records.\n";

TEST(SyncRestore, ARestoredNamesFileTakesTheUidsOfTheCardsThatHoldItsRecords) {
  const std::string nina =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nFN:Nina Park\r\nTEL:555-0123\r\nEND:VCARD\r\n";
  const struct {
    const char* what;
    // What happened after the data files were backed up, to the names file that was lost and on
    // the other side.
    std::function<void(Restore&)> since;
    std::string exported;  // the restored names file's first export
    std::string imported;  // and the import after it
    Names records;         // the restored names file's records after both
  } rounds[] = {
      {"nothing since",
       [](Restore&) {},
       "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 3 as they were.\n" +
           kMatchedThree,
       kNothingChanged + "Nothing in the names file was changed.\n",
       {kZoe, kAcme, kCodes}},
      {"a record changed and synced since",
       [](Restore& r) {
         NameRecord zoe = r.record(r.original, 1);
         zoe.text_lines[1] = "changed since";
         change_in_slot(r.original.h.state, 1, zoe, "030590");
         export_summary(r.original.h.state, r.folder);
       },
       "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 3 as they were.\n" +
           kMatchedThree,
       "Imported from F: 0 records added, 1 changed, 0 deleted; the names file now holds 3 "
       "records.\n"
       "Changed: Zoë Ann Dupré (slot 1).\n"
       "Nothing was cut or replaced.\n",
       {kZoe, kAcme, kCodes}},
      {"a card added on the other side and imported since",
       [&nina](Restore& r) {
         r.folder.write("phone-1.vcf", nina);
         import_summary(r.original.h.state, r.folder);
       },
       "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 3 as they were.\n" +
           kMatchedThree,
       "Imported from F: 1 record added, 0 changed, 0 deleted; the names file now holds 4 "
       "records.\n"
       "Added: Nina Park (slot 2).\n"
       "Nothing was cut or replaced.\n",
       {kZoe, "2 phone-1 Nina Park", kAcme, kCodes}},
      {"a record deleted and synced since",
       [](Restore& r) {
         delete_in_slot(r.original.h.state, 3);
         export_summary(r.original.h.state, r.folder);
       },
       // Not found among the cards, the record goes out again: what the lost names file did is
       // not known here, and nothing is deleted on a guess.
       "Exported to F: 1 new card, 0 changed cards, 0 cards removed, 2 as they were.\n"
       "Matched 2 records to the cards F holds for them; they keep those cards' UIDs.\n"
       "New: Acme Tools; Dies (slot 3).\n",
       kNothingChanged + "Nothing in the names file was changed.\n",
       {kZoe, "3 (new) Acme Tools; Dies", kCodes}},
  };
  for (const auto& round : rounds) {
    Restore r;
    r.back_up();
    round.since(r);
    EXPECT_EQ(export_summary(r.restored.h.state, r.folder), round.exported) << round.what;
    EXPECT_EQ(import_summary(r.restored.h.state, r.folder), round.imported) << round.what;
    const Names& expected = round.records;
    EXPECT_EQ(r.records(r.restored), expected) << round.what;
    // In step from here on.
    EXPECT_EQ(export_summary(r.restored.h.state, r.folder),
              "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, " +
                  std::to_string(expected.size()) + " as they were.\n")
        << round.what;
    EXPECT_EQ(r.cards().size(), expected.size()) << round.what;
  }
}

// vdirsyncer filled a new folder from the server before the first round.
TEST(SyncRestore, ARestoredNamesFileOnAFolderFilledFromTheServerTakesTheUidsOfItsCards) {
  Restore r;
  r.back_up();
  testing::TempDir fresh_dir;
  CardFolder fresh(fresh_dir.path());
  for (const auto& [name, bytes] : r.cards()) fresh.write(name, bytes);
  EXPECT_EQ(import_summary(r.restored.h.state, fresh),
            kNothingChanged + kMatchedThree + "Nothing in the names file was changed.\n");
  EXPECT_EQ(r.records(r.restored), (Names{kZoe, kAcme, kCodes}));
  EXPECT_EQ(export_summary(r.restored.h.state, fresh),
            "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 3 as they were.\n");
  EXPECT_EQ(testing::files_in(fresh_dir.path()).size(), 4u);
}

TEST(SyncRestore, ACardThatTwoRecordsHoldIsMatchedToNeither) {
  Restore r;
  std::vector<testing::StoredSlot> twice = three_kinds();
  twice[1] = twice[0];
  r.restored.install(twice);
  ASSERT_EQ(::unlink((r.restored.h.dir() + "/IDENTITY.TXT").c_str()), 0);
  const std::string summary = export_summary(r.restored.h.state, r.folder);
  EXPECT_NE(summary.find("\nMatched 2 records to the cards F holds for them; they keep those "
                         "cards' UIDs.\n"
                         "Not matched, as more than one card or record holds the same (each goes "
                         "out as a new card): Zoë Ann Dupré (slot 1), Zoë Ann Dupré (slot 2).\n"),
            std::string::npos)
      << summary;
  const Names records = r.records(r.restored);
  ASSERT_EQ(records.size(), 4u);
  EXPECT_NE(records[0], kZoe);
  EXPECT_EQ(records[2], kAcme);
  // The card neither took stays the other side's, neither deleted nor taken for a third record.
  EXPECT_NE(import_summary(r.restored.h.state, r.folder)
                .find("Not added, duplicates of a record of the same type, key, name and phone: "
                      "Zoë Ann Dupré (slot 1).\n"),
            std::string::npos);
  EXPECT_TRUE(r.cards().contains(fixture_uid(1, "123189") + ".vcf"));
}

// A record that holds what the card holds is that card's, rather than another record that is
// only the same contact.
TEST(SyncRestore, ACardGoesToTheRecordThatHoldsWhatItHoldsBeforeOneOfTheSameContact) {
  Restore r;
  std::vector<testing::StoredSlot> near_copy = three_kinds();
  near_copy[1] = near_copy[0];
  near_copy[1].data = testing::person_data({.name = "Zo\x89 Ann",
                                            .phone = "555-0100",
                                            .address1 = "1 Rue; Haute",
                                            .address3 = "Paris, 75001",
                                            .comment1 = "a copy of her",
                                            .added = "123189"});
  r.restored.install(near_copy);
  ASSERT_EQ(::unlink((r.restored.h.dir() + "/IDENTITY.TXT").c_str()), 0);
  EXPECT_EQ(export_summary(r.restored.h.state, r.folder),
            "Exported to F: 1 new card, 0 changed cards, 0 cards removed, 3 as they were.\n" +
                kMatchedThree + "New: Zoë Ann Dupré (slot 2).\n");
  const Names records = r.records(r.restored);
  EXPECT_EQ(records, (Names{kZoe, "2 (new) Zoë Ann Dupré", kAcme, kCodes}));
}

// The cards of the lost names file that no record took are new to the restored one, and one it
// has no room for is named as waiting, as any new card is.
TEST(SyncRestore, ACardOfTheLostNamesFileWithoutRoomInTheRestoredOneIsNamedAsWaiting) {
  Restore r;
  std::vector<testing::StoredSlot> full = three_kinds();
  for (int n = 1; n <= 96; ++n) full.push_back(testing::filler_slot(n));
  r.original.install(full);
  export_summary(r.original.h.state, r.folder);
  r.back_up();
  r.folder.write("phone-1.vcf",
                 "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nFN:Nina "
                 "Park\r\nTEL:555-0123\r\nEND:VCARD\r\n");
  import_summary(r.original.h.state, r.folder);
  NamesFileIdentity identity = load_identity(r.restored.h.data_dir());
  NameRecord later = r.record(r.restored, 1);
  later.name = "Later";
  ASSERT_EQ(add_with_uid(r.restored.h.state, identity, later, "", "030590"), 2);

  const std::string exported = export_summary(r.restored.h.state, r.folder);
  EXPECT_NE(exported.find("\nMatched 99 records to the cards F holds for them"), std::string::npos)
      << exported;
  const std::string imported = import_summary(r.restored.h.state, r.folder);
  EXPECT_NE(imported.find("\nNot added, for want of room in the names file (they stay in F and "
                          "come in at a later round once there is room): Nina Park.\n"),
            std::string::npos)
      << imported;
  EXPECT_NE(import_summary(r.restored.h.state, r.folder)
                .find("\nStill waiting in F for room in the names file: 1 contact.\n"),
            std::string::npos);
}

TEST(SyncRestore, ANamesFileWithAnIdentityOfItsOwnStillLeavesAnotherNamesFilesFolderAlone) {
  Restore r;
  r.back_up();
  r.restored.h.write_file("IDENTITY.TXT",
                          "Cardoro names file 0123456789abcdef0123456789abcdef\r\n");
  const auto before = testing::files_in(r.dir.path());
  const std::string stop = r.dir.path() +
                           " is kept in step with another names file. Nothing was "
                           "done.";
  EXPECT_EQ(testing::stop_of([&] { export_summary(r.restored.h.state, r.folder); }), stop);
  EXPECT_EQ(testing::stop_of([&] { import_summary(r.restored.h.state, r.folder); }), stop);
  EXPECT_EQ(testing::files_in(r.dir.path()), before);
}

}  // namespace
}  // namespace cardoro
