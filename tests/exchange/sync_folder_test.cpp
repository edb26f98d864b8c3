// The names file kept in step with a folder of vCard files, as vdirsyncer's filesystem storage
// keeps one: what an export writes into it, what an import takes from it, and what both refuse.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <set>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_changes.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange/vcard_reader.hpp"
#include "exchange_fixture.hpp"
#include "support/e2e_files.hpp"

namespace cardoro {
namespace {

using testing::ExchangeNamesFile;
using testing::fixture_uid;
using testing::three_kinds;

// The day each import is told it is. A record the import changes gets it as its date of change in
// the names file's form: "03-05-1990" is read back as "030590". The changes made here pass
// "030590" too, so a date never tells the two sides apart.
constexpr const char* kToday = "03-05-1990";
// The rounds of every kind of record, the notecard of three_kinds() among them, send notecards
// as well; the rounds that leave them here are their own table.
constexpr SyncExportOptions kWithNotecards{.with_notecards = true};

// `uid_line` must bring its own line end, as in "UID:phone-1\r\n", because nothing is put between
// it and FN.
std::string card(const std::string& uid_line, const std::string& name, const std::string& tel) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + uid_line + "FN:" + name + "\r\nTEL:" + tel +
         "\r\nEND:VCARD\r\n";
}

// Hands the path back so that the folder can be made inside a constructor's initialiser list,
// before CardFolder is given it. mkdir makes one level only, so the parent must be there already.
std::string made_folder(const std::string& path) {
  EXPECT_EQ(::mkdir(path.c_str(), 0700), 0) << path;
  return path;
}

// A names file and its sync folder, with nothing synced yet: a test calls exported() first to give
// later rounds something to compare with. three_kinds() fills slots 1, 3 and 4, so the next record
// added lands in slot 2, a number many of the tests count on. `folder_dir` must stay declared
// before `folder`, which is built from its path.
struct SyncedNamesFile {
  ExchangeNamesFile names;
  testing::TempDir folder_dir;
  CardFolder folder;

  // The sync folder is `inner` of a temporary folder, or the temporary folder itself.
  explicit SyncedNamesFile(const std::vector<testing::StoredSlot>& slots = three_kinds(),
                           const std::string& inner = "")
      : folder(inner.empty() ? folder_dir.path() : made_folder(folder_dir.path() + "/" + inner)) {
    names.install(slots);
  }
  State& state() { return names.h.state; }
  const std::string& path() const { return folder.path(); }

  // Without options notecards stay here, so a test that wants all three records out passes
  // kWithNotecards. "F" stands for the folder in the counting line; the "Left alone" lines and the
  // stops still carry the real path.
  std::string exported(const SyncExportOptions& options = {}) {
    return sync_export_summary(sync_export(state(), folder, options), "F");
  }
  std::string imported() { return sync_import_summary(sync_import(state(), folder, kToday), "F"); }
  // Only the sync state is taken out, so a stray file left by an export would still show in the
  // counts and comparisons made on this map.
  std::map<std::string, std::string> cards() const {
    std::map<std::string, std::string> files = testing::files_in(path());
    files.erase(std::string(sync_state_name));
    return files;
  }
  std::string file_of(int slot, const std::string& added) const {
    return path() + "/" + fixture_uid(slot, added) + ".vcf";
  }
  // A card that is not there reads as "", since the subscript adds an empty entry to the temporary
  // map; the tests use that to see that a card was removed. `added` is the date that fixture_uid()
  // makes the UID from.
  std::string card_of(int slot, const std::string& added) {
    return testing::files_in(path())[fixture_uid(slot, added) + ".vcf"];
  }
  // The UID the record in `slot` goes out with.
  std::string uid_of(int slot) {
    // The identity is loaded from the disk at each call, so a record added a moment ago is found
    // with the UID it was given.
    for (const LiveRecord& live : read_live_records(state(), load_identity(names.h.data_dir())))
      if (live.slot == slot) return live.uid;
    // This marks the test as failed but does not end it: the caller goes on with an empty UID, and
    // checks after it may fail as well.
    ADD_FAILURE() << "slot " << slot << " is not live";
    return {};
  }
  // For a record whose UID is made during the test, where fixture_uid() cannot tell it. It finds
  // the card only while the file's name is the UID with ".vcf" after it, which does not hold for a
  // UID such as "../x".
  std::string card_of(const std::string& uid) { return testing::files_in(path())[uid + ".vcf"]; }
  // Plays the other side. The sync state is left as the last round wrote it, and that difference
  // is what the next import or export notices.
  void put(const std::string& name, const std::string& bytes) { folder.write(name, bytes); }
  // The live record in `slot`, as read from the names file.
  NameRecord record(int slot) {
    // The record comes back as a copy: altering it does nothing to the names file until it is
    // handed to change_in_slot() or add_with_uid().
    for (const LiveRecord& live : read_live_records(state(), load_identity(names.h.data_dir())))
      if (live.slot == slot) return live.record;
    ADD_FAILURE() << "slot " << slot << " is not live";
    return {};
  }
};

// Two rounds of export: the first writes everything, the second only the differences, and a third
// with nothing changed must find nothing to do.
TEST(SyncFolder, ExportWritesACardForEachRecordNamedByItsUidAndLaterOnlyWhatChanged) {
  SyncedNamesFile sync;
  EXPECT_EQ(sync.exported(kWithNotecards),
            "Exported to F: 3 new cards, 0 changed cards, 0 cards removed, 0 as they were.\n"
            "New: Zoë Ann Dupré (slot 1), Acme Tools; Dies (slot 3), Codes (slot 4).\n");
  std::string all;
  for (const auto& [name, bytes] : sync.cards()) all += bytes;
  const std::string whole = export_names_file(sync.state(), ExchangeFormat::Vcard);
  // The folder's cards are joined in the order of their file names, which need not be the order of
  // the whole export. So the total size is compared here and each card is looked for in the whole
  // below; together they show that both exports hold the same cards.
  EXPECT_EQ(all.size(), whole.size());
  // Only the first element has to name its type: the bare braces after it take the type deduced
  // from it.
  for (const auto& [slot, added] : {std::pair{1, "123189"}, {3, "010290"}, {4, "070105"}}) {
    const std::string one = sync.card_of(slot, added);
    EXPECT_NE(one.find("\r\nUID:" + fixture_uid(slot, added) + "\r\n"), std::string::npos);
    EXPECT_NE(whole.find(one), std::string::npos) << slot;
  }

  NameRecord changed = sync.record(1);
  changed.phone = "555-0199";
  // One change of each kind before a single export: slot 1 is changed, slot 3 deleted and a new
  // record added, while slot 4 is left as the one that must not be written again.
  change_in_slot(sync.state(), 1, changed, "030590");
  delete_in_slot(sync.state(), 3);
  NamesFileIdentity identity = load_identity(sync.names.h.data_dir());
  NameRecord added = sync.record(4);
  added.key = "Later";
  // The empty UID leaves it to the names file to give one, which uid_of(2) reads back below. Slot
  // 3 has just been freed as well, but the record is expected in slot 2.
  ASSERT_EQ(add_with_uid(sync.state(), identity, added, "", "030590"), 2);
  // A removed record is named without a slot, unlike the new and changed ones. The folder then
  // holds 3 + 1 - 1 = 3 cards.
  EXPECT_EQ(sync.exported(kWithNotecards),
            "Exported to F: 1 new card, 1 changed card, 1 card removed, 1 as they were.\n"
            "New: Later (slot 2).\n"
            "Changed: Zoë Ann Dupré (slot 1).\n"
            "Removed: Acme Tools; Dies.\n");
  EXPECT_EQ(sync.cards().size(), 3u);
  EXPECT_NE(sync.card_of(1, "123189").find("TEL:555-0199"), std::string::npos);
  EXPECT_EQ(sync.card_of(3, "010290"), "");
  EXPECT_NE(sync.card_of(sync.uid_of(2)).find("FN:Later"), std::string::npos);
  EXPECT_EQ(sync.exported(kWithNotecards),
            "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 3 as they were.\n");
}

// The three things another side can do, taken in by one import. The export and the import after it
// must both find nothing to do, which shows that the import also brought the sync state up to
// date.
TEST(SyncFolder, ImportAppliesWhatWasAddedChangedAndDeletedInTheFolderWithoutDoublingIt) {
  SyncedNamesFile sync;
  sync.exported(kWithNotecards);
  const std::string phone_card = card("UID:phone-1\r\n", "Nina Park", "555-0123");
  sync.put("phone-1.vcf", phone_card);
  std::string first = sync.card_of(1, "123189");
  // Both texts are 12 characters long, so the rest of the card stays byte for byte. Were the
  // number not found, replace() would throw rather than let the test go on with an unchanged card.
  first.replace(first.find("TEL:555-0100"), 12, "TEL:555-0199");
  // The same file name and the same UID make this a change of slot 1 and not a new record.
  sync.put(fixture_uid(1, "123189") + ".vcf", first);
  sync.folder.remove(fixture_uid(3, "010290") + ".vcf");

  // The total is 3 + 1 - 1 = 3. Nina Park takes the free slot 2, not slot 3, which this same
  // import empties.
  EXPECT_EQ(sync.imported(),
            "Imported from F: 1 record added, 1 changed, 1 deleted; the names file now holds 3 "
            "records.\n"
            "Added: Nina Park (slot 2).\n"
            "Changed: Zoë Ann Dupré (slot 1).\n"
            "Deleted: Acme Tools; Dies (slot 3).\n"
            "Nothing was cut or replaced.\n");
  EXPECT_EQ(sync.record(1).phone, "555-0199");
  EXPECT_EQ(sync.record(1).date_changed, "030590");
  EXPECT_EQ(sync.record(2).phone, "555-0123");
  // Deleting marks the slot's entry in the index, and the slots after it keep their numbers: Codes
  // is still in slot 4.
  EXPECT_TRUE(is_deleted(sync.state().KeyIndex[3]));

  // The names file now holds what the folder holds: nothing goes back, nothing comes twice, and
  // the other side's own card stays as it was written there.
  EXPECT_EQ(sync.exported(kWithNotecards),
            "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 3 as they were.\n");
  EXPECT_EQ(sync.cards()["phone-1.vcf"], phone_card);
  EXPECT_EQ(sync.imported(),
            "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now holds 3 "
            "records.\n"
            "Nothing in the names file was changed.\n");
  // The UID given on the other side is kept with the record. With a UID made here instead, the
  // same person could come back as a second record.
  EXPECT_NE(export_names_file(sync.state(), ExchangeFormat::Vcard).find("\r\nUID:phone-1\r\n"),
            std::string::npos);
}

// A card that is missing from the folder means three different things here. Slots 1 and 3 are
// unchanged since the export, so they are deleted; slot 2 never had a card, so its absence says
// nothing; slot 4 was changed here, so the change wins over the deletion.
TEST(SyncFolder, ADeletionTakesOnlyARecordOfTheLastSyncThatHasNotChangedSince) {
  SyncedNamesFile sync;
  sync.exported(kWithNotecards);
  NamesFileIdentity identity = load_identity(sync.names.h.data_dir());
  NameRecord since = sync.record(4);
  since.key = "Since";
  // Added after the export, so the last sync does not know it. An import that deleted every record
  // without a card would lose it.
  ASSERT_EQ(add_with_uid(sync.state(), identity, since, "", "030590"), 2);
  NameRecord codes = sync.record(4);
  codes.text_lines[1] = "changed here";
  change_in_slot(sync.state(), 4, codes, "030590");
  for (const auto& [slot, added] : {std::pair{1, "123189"}, {3, "010290"}, {4, "070105"}})
    sync.folder.remove(fixture_uid(slot, added) + ".vcf");

  EXPECT_EQ(sync.imported(),
            "Imported from F: 0 records added, 0 changed, 2 deleted; the names file now holds 2 "
            "records.\n"
            "Deleted: Zoë Ann Dupré (slot 1), Acme Tools; Dies (slot 3).\n"
            "Changed on both sides, kept as the names file has it (it goes out at the next "
            "--sync-export): Codes (slot 4).\n");
  EXPECT_EQ(sync.record(2).key, "Since");
  // The text line is read back with blanks after it, so they are stripped before the comparison.
  EXPECT_EQ(strip_trailing_blanks(sync.record(4).text_lines[1]), "changed here");
  // Codes counts as new and not as changed, because its card is gone from the folder. Slots 1 and
  // 3 are gone on both sides and are not counted at all.
  EXPECT_EQ(sync.exported(kWithNotecards),
            "Exported to F: 2 new cards, 0 changed cards, 0 cards removed, 0 as they were.\n"
            "New: Since (slot 2), Codes (slot 4).\n");
}

// Two conflicts that end in opposite ways: slot 1's change had already gone out and was
// overwritten in the folder, while slot 4's had not gone out yet.
TEST(SyncFolder, AChangeOnBothSidesIsReportedWithTheCopyThatWasKept) {
  SyncedNamesFile sync;
  sync.exported(kWithNotecards);
  NameRecord first = sync.record(1);
  first.phone = "555-0111";
  change_in_slot(sync.state(), 1, first, "030590");
  // This export has to come before the other side's copy is put in place. It sends 555-0111 out,
  // and the import can then tell a change that was overwritten from a plain change of the other
  // side, which would get no "both sides" line.
  sync.exported(kWithNotecards);
  // vdirsyncer met the other side's change of the same card and, told that the server wins,
  // put the server's copy over the one just written.
  std::string theirs = sync.card_of(1, "123189");
  theirs.replace(theirs.find("TEL:555-0111"), 12, "TEL:555-0222");
  sync.put(fixture_uid(1, "123189") + ".vcf", theirs);
  // And a change here after the export meets a change there.
  NameRecord codes = sync.record(4);
  codes.text_lines[1] = "changed here";
  // No export follows this change, so the folder's card and the record have each moved away from
  // the last sync.
  change_in_slot(sync.state(), 4, codes, "030590");
  std::string codes_there = sync.card_of(4, "070105");
  codes_there.replace(codes_there.find("NOTE:ESC 27"), 11, "NOTE:ESC 28");
  sync.put(fixture_uid(4, "070105") + ".vcf", codes_there);

  // Slot 1 is listed twice, once as changed and once as a conflict, since the names file did take
  // the other side's number. Slot 4 is not in the count of changed records, because its record was
  // left alone.
  EXPECT_EQ(sync.imported(),
            "Imported from F: 0 records added, 1 changed, 0 deleted; the names file now holds 3 "
            "records.\n"
            "Changed: Zoë Ann Dupré (slot 1).\n"
            "Changed on both sides, kept as the other side has it: Zoë Ann Dupré (slot 1).\n"
            "Changed on both sides, kept as the names file has it (it goes out at the next "
            "--sync-export): Codes (slot 4).\n"
            "Nothing was cut or replaced.\n");
  EXPECT_EQ(sync.record(1).phone, "555-0222");
  EXPECT_EQ(strip_trailing_blanks(sync.record(4).text_lines[1]), "changed here");
  // The import has settled the conflict, so this export does not stop at the other side's edit of
  // the Codes card: it writes over it.
  EXPECT_EQ(sync.exported(kWithNotecards),
            "Exported to F: 0 new cards, 1 changed card, 0 cards removed, 2 as they were.\n"
            "Changed: Codes (slot 4).\n");
  EXPECT_NE(sync.card_of(4, "070105").find("changed here"), std::string::npos);
}

// An export made over changes not yet imported could overwrite them, so it stops until an import
// has been run.
TEST(SyncFolder, AnExportWaitsUntilTheOtherSidesChangesAreImported) {
  SyncedNamesFile sync;
  sync.exported(kWithNotecards);
  sync.put("phone-1.vcf", card("UID:phone-1\r\n", "Nina Park", "555-0123"));
  NameRecord first = sync.record(1);
  first.phone = "555-0111";
  change_in_slot(sync.state(), 1, first, "030590");
  const auto before = testing::files_in(sync.path());
  // stop_of() runs the call and gives back the message it stopped with. The count is 1, the card
  // put in by the other side; the change made here to slot 1 is not part of it.
  EXPECT_EQ(testing::stop_of([&] { sync.exported(kWithNotecards); }),
            sync.path() +
                " holds 1 card added, changed or deleted on the other side since the last sync: "
                "run cardoro --sync-import " +
                sync.path() + " first. Nothing was written.");
  // The files compared include the sync state, so the stop must come before either a card or the
  // state is written.
  EXPECT_EQ(testing::files_in(sync.path()), before);
  sync.imported();
  // The change that had to wait goes out now. The three as they were are slots 3 and 4 and Nina
  // Park's new record.
  EXPECT_EQ(sync.exported(kWithNotecards),
            "Exported to F: 0 new cards, 1 changed card, 0 cards removed, 3 as they were.\n"
            "Changed: Zoë Ann Dupré (slot 1).\n");
}

// Each row starts from a fresh names file, brings the notecard into one state, exports with or
// without the option and looks at both the summary and the card in the folder.
TEST(SyncFolder, NotecardsStayHereUnlessSentAndTheCardsOfThoseSyncedBeforeStayAsTheyAre) {
  constexpr SyncExportOptions kNotecardsStay{};
  const std::string codes_file = fixture_uid(4, "070105") + ".vcf";
  const std::string as_they_were = "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, ";
  const std::string not_sent =
      "Not sent: 1 notecard new or changed here (--with-notecards sends them).\n";
  const std::string not_removed =
      "Not removed: the cards of 1 notecard deleted here (--with-notecards removes them).\n";
  // One row of the table. `here` is what happens to the notecard between the earlier round, if
  // there was one, and the export under test.
  struct Round {
    std::string what;
    bool synced_before;  // the notecard went out at an earlier round, with the option
    std::function<void(SyncedNamesFile&)> here;
    SyncExportOptions options;
    std::string summary;
    std::string card_line;  // a line the notecard's card in the folder holds; empty: no card
  };
  const auto change_codes = [](SyncedNamesFile& sync) {
    NameRecord codes = sync.record(4);
    codes.text_lines[1] = "changed here";
    change_in_slot(sync.state(), 4, codes, "030590");
  };
  const auto delete_codes = [](SyncedNamesFile& sync) { delete_in_slot(sync.state(), 4); };
  const auto nothing = [](SyncedNamesFile&) {};
  // The part of a summary from its first line that begins with "Not ", or an empty string when
  // nothing was kept back. It leaves the counts out, because those differ between a first export
  // and its repeat: 2 new cards, then none.
  const auto kept_back = [](const std::string& summary) {
    const std::size_t said = summary.find("\nNot ");
    return said == std::string::npos ? std::string() : summary.substr(said + 1);
  };
  // A notecard kept back is in none of the counts of the first line: with three records synced and
  // Codes changed here, the summary says "2 as they were" and adds the "Not sent" line.
  const std::vector<Round> rounds = {
      {"a new notecard stays here", false, nothing, kNotecardsStay,
       "Exported to F: 2 new cards, 0 changed cards, 0 cards removed, 0 as they were.\n"
       "New: Zoë Ann Dupré (slot 1), Acme Tools; Dies (slot 3).\n" +
           not_sent,
       ""},
      {"a new notecard goes out with the option", false, nothing, kWithNotecards,
       "Exported to F: 3 new cards, 0 changed cards, 0 cards removed, 0 as they were.\n"
       "New: Zoë Ann Dupré (slot 1), Acme Tools; Dies (slot 3), Codes (slot 4).\n",
       "ESC 27"},
      {"a notecard synced before and unchanged is as it was", true, nothing, kNotecardsStay,
       as_they_were + "3 as they were.\n", "ESC 27"},
      {"a notecard changed here is not sent", true, change_codes, kNotecardsStay,
       as_they_were + "2 as they were.\n" + not_sent, "ESC 27"},
      {"a notecard changed here goes out with the option", true, change_codes, kWithNotecards,
       "Exported to F: 0 new cards, 1 changed card, 0 cards removed, 2 as they were.\n"
       "Changed: Codes (slot 4).\n",
       "changed here"},
      {"the card of a notecard deleted here stays", true, delete_codes, kNotecardsStay,
       as_they_were + "2 as they were.\n" + not_removed, "ESC 27"},
      {"the card of a notecard deleted here goes with the option", true, delete_codes,
       kWithNotecards,
       "Exported to F: 0 new cards, 0 changed cards, 1 card removed, 2 as they were.\n"
       "Removed: Codes.\n",
       ""},
  };
  for (const Round& round : rounds) {
    SyncedNamesFile sync;
    std::string card_before;
    if (round.synced_before) {
      // This earlier round sends notecards whatever the row's own options are; otherwise there
      // would be no card in the folder to keep or remove.
      sync.exported(kWithNotecards);
      card_before = sync.cards()[codes_file];
    }
    round.here(sync);
    EXPECT_EQ(sync.exported(round.options), round.summary) << round.what;
    // The map is held in a variable because `codes` points into it and is compared with its end; a
    // second call of cards() would return another map.
    const auto cards = sync.cards();
    const auto codes = cards.find(codes_file);
    // Kept back, the card is the one the earlier round wrote, byte for byte.
    if (round.synced_before && kept_back(round.summary) != "") {
      // An ASSERT, since the next line reads through the iterator, which must not be done at the
      // end of the map.
      ASSERT_NE(codes, cards.end()) << round.what;
      EXPECT_EQ(codes->second, card_before) << round.what;
    }
    if (round.card_line.empty()) {
      EXPECT_EQ(codes, cards.end()) << round.what;
    } else {
      ASSERT_NE(codes, cards.end()) << round.what;
      EXPECT_NE(codes->second.find(round.card_line), std::string::npos) << round.what;
    }
    // Kept back, the notecard is kept back at every round until it is sent.
    if (!round.options.with_notecards) {
      // A second export with the same options must say the same again. Had the first one recorded
      // the notecard as synced, the line would be missing here.
      EXPECT_EQ(kept_back(sync.exported(round.options)), kept_back(round.summary)) << round.what;
    }
  }
}

// Leaving notecards out holds back only what goes out: a notecard's card that was sent earlier is
// still followed, and an edit of it is imported.
TEST(SyncFolder, AChangeOnTheServerToANotecardsCardComesBackWhileNotecardsStayHere) {
  SyncedNamesFile sync;
  sync.exported(kWithNotecards);
  ASSERT_EQ(sync.exported(),
            "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, "
            "3 as they were.\n");
  const std::string file = fixture_uid(4, "070105") + ".vcf";
  std::string card = sync.cards()[file];
  const std::size_t at = card.find("ESC 27");
  ASSERT_NE(at, std::string::npos);
  // "ESC 27" and "ESC 1B" are both 6 characters, so only the text of the note differs from the
  // card that was exported.
  sync.put(file, card.replace(at, 6, "ESC 1B"));
  EXPECT_NE(sync.imported().find(", 1 changed, 0 deleted;"), std::string::npos);
  EXPECT_EQ(strip_trailing_blanks(sync.record(4).text_lines[0]), "ESC 1B");
  // Taken in, the card is in step: the next export has nothing to keep back.
  EXPECT_EQ(sync.exported(),
            "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, "
            "3 as they were.\n");
}

// Around the sync folder: a file a card that escaped it would replace.
struct FolderWithSentinel : SyncedNamesFile {
  // The sync folder is "cards" inside the temporary folder, so "../x.vcf" seen from it is exactly
  // this file. A write that got out would change these bytes, and a removal would take the file
  // away.
  static constexpr const char* kSentinel = "not a card\n";
  FolderWithSentinel() : SyncedNamesFile(three_kinds(), "cards") {
    std::FILE* out = std::fopen((outside() + "/x.vcf").c_str(), "w");
    std::fputs(kSentinel, out);
    std::fclose(out);
  }
  const std::string& outside() const { return folder_dir.path(); }
  void expect_nothing_outside(const std::string& what) const {
    // The whole map is compared, so an extra file beside x.vcf fails as well as a changed one. The
    // folder "cards" is not expected in it: the check relies on files_in() leaving directories
    // out.
    EXPECT_EQ(testing::files_in(outside()),
              (std::map<std::string, std::string>{{"x.vcf", kSentinel}}))
        << what;
  }
};

// The file's name and the UID are kept apart: the name may be altered to be usable and free, while
// the card inside still carries the UID as it was given, if it is one that can be kept.
TEST(SyncFolder, AnyUidGoesOutAsACardInsideTheFolderUnderANameNotTakenAndComesBackUnchanged) {
  // With neither FN nor N the card gives no name for a record, so the import passes it over and
  // its file stays in the folder, holding a name that a UID may want.
  const std::string nameless = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:other-1\r\nEND:VCARD\r\n";
  // With ".vcf" added, 250 characters make a name of 254 and 255 make one of 259, on either side
  // of the usual limit of 255 bytes for a file name.
  const struct {
    const char* what;
    std::string uid;
    std::string file;  // the card's file, where it is known in advance
    std::vector<std::pair<std::string, std::string>> there;  // the other side's files before it
    bool keepable = true;  // else the record has a UID of its own and the card carries that
  } cases[] = {
      {"an absolute path back out", "/../../../..{OUT}/x", "", {}},
      {"the parent folder", "../x", "", {}},
      {"a dot file", ".hidden", "", {}},
      {"a URL", "https://example.org/card/1", "", {}},
      {"255 characters", std::string(255, 'u'), "", {}},
      {"250 characters", std::string(250, 'u'), "", {}},
      {"a plain UID keeps its name", "ann+lee=1@example.org", "ann+lee=1@example.org.vcf", {}},
      {"a card of the other side the names file did not take",
       "taken",
       "taken-2.vcf",
       {{"taken.vcf", nameless}}},
      {"a directory", "dir", "dir-2.vcf", {{"dir.vcf/", ""}}},
      {"a blank", "a b", "", {}, false},
      {"a control byte", "a\x01z", "", {}, false},
  };
  for (const auto& c : cases) {
    // Each case in a round of its own, so that one that fails or stops leaves the others run.
    const auto round = [&] {
      FolderWithSentinel sync;
      std::string uid = c.uid;
      // The temporary folder's path is known only now, so the row holds a mark that is replaced
      // here. The result is a path that leads to the sentinel x.vcf.
      if (const std::size_t at = uid.find("{OUT}"); at != std::string::npos)
        uid.replace(at, 5, sync.outside());
      sync.exported(kWithNotecards);
      std::string left_alone;  // the summary's lines for what the import does not read
      for (const auto& [name, bytes] : c.there) {
        // A name with a slash at its end asks for a directory. The import reports it without the
        // slash, hence the shortened name in the expected line.
        if (name.ends_with('/')) {
          made_folder(sync.path() + "/" + name);
          left_alone += "Left alone: " + sync.path() + "/" + name.substr(0, name.size() - 1) +
                        " is a directory, not a card file.\n";
        } else {
          sync.put(name, bytes);
        }
      }
      // An export stops while the other side has cards that were not imported, so an import must
      // come first for these rows.
      if (!c.there.empty()) sync.imported();
      // Taken after the import and before the record is added, so that what differs later is the
      // work of the one export below.
      const auto before = sync.cards();
      NamesFileIdentity identity = load_identity(sync.names.h.data_dir());
      NameRecord hostile = sync.record(4);
      hostile.key = "Hostile";
      ASSERT_EQ(add_with_uid(sync.state(), identity, hostile, uid, "030590"), 2) << c.what;

      EXPECT_EQ(sync.exported(kWithNotecards),
                "Exported to F: 1 new card, 0 changed cards, 0 cards removed, 3 as they were.\n"
                "New: Hostile (slot 2).\n")
          << c.what;
      sync.expect_nothing_outside(c.what);
      std::map<std::string, std::string> added = sync.cards();
      for (const auto& [name, bytes] : before) {
        // A file that has vanished shows up here too: the subscript gives an empty string for it,
        // which differs from the bytes it had. Once the earlier files are erased, only the new
        // card is left in `added`.
        EXPECT_EQ(added[name], bytes) << c.what << ": " << name;
        added.erase(name);
      }
      ASSERT_EQ(added.size(), 1u) << c.what;
      const auto& [file, bytes] = *added.begin();
      if (!c.file.empty()) {
        EXPECT_EQ(file, c.file) << c.what;
      }
      // For the UID ".hidden" the name must therefore differ from the UID, while the card's UID,
      // checked below, still begins with the dot.
      EXPECT_FALSE(file.starts_with('.')) << c.what;
      const ParsedContacts parsed = parse_vcard(bytes);
      ASSERT_EQ(parsed.contacts.size(), 1u) << c.what;
      // For "a b" and the one with a control byte, the card carries the UID the names file gave
      // the record instead.
      EXPECT_EQ(parsed.contacts[0].uid, c.keepable ? uid : sync.uid_of(2)) << c.what;
      EXPECT_TRUE(is_keepable_uid(parsed.contacts[0].uid)) << c.what;

      // The record is matched with its card even where the file's name is not its UID, so nothing
      // is added twice. A directory is reported again at each import.
      EXPECT_EQ(
          sync.imported(),
          "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now holds 4 "
          "records.\n" +
              left_alone + "Nothing in the names file was changed.\n")
          << c.what;
      EXPECT_EQ(sync.record(2).key, "Hostile") << c.what;
      EXPECT_EQ(sync.exported(kWithNotecards),
                "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 4 as they were.\n")
          << c.what;
      sync.expect_nothing_outside(c.what);
    };
    // A stop inside the round is caught and shown as this row's failure, and the loop goes on to
    // the next row.
    EXPECT_EQ(testing::stop_of(round), "(no stop)") << c.what;
  }
}

// What a card file became, and how: each is made at `at` (a name of the folder `in`), standing for
// a card of these bytes, with `outside` the folder around it.
struct NotAPlainFile {
  // `what` names the case when a check fails; `kind` is the wording the summary is expected to use
  // for the entry.
  const char* what;
  const char* kind;
  std::function<void(const std::string& in, const std::string& at, const std::string& outside,
                     const std::string& bytes)>
      make;
};

const NotAPlainFile kNotPlainFiles[] = {
    // As git-annex keeps a file: a link into its store inside the folder.
    {"a link into the folder", "a symbolic link",
     [](const std::string& in, const std::string& at, const std::string&,
        const std::string& bytes) {
       // mkdir makes one level at a time, so the parts are listed from the outside in. Its result
       // is not checked, because the test calls this twice for one folder and the second time the
       // directories are there already.
       for (const char* part : {"/.git", "/.git/annex", "/.git/annex/objects"})
         ::mkdir((in + part).c_str(), 0700);
       testing::write_file(in + "/.git/annex/objects/" + at, bytes);
       // A relative target is resolved from the directory the link is in, so this one stays inside
       // the sync folder.
       EXPECT_EQ(::symlink((".git/annex/objects/" + at).c_str(), (in + "/" + at).c_str()), 0);
     }},
    {"a link out of the folder", "a symbolic link",
     [](const std::string& in, const std::string& at, const std::string& outside,
        const std::string& bytes) {
       testing::write_file(outside + "/" + at, bytes);
       EXPECT_EQ(::symlink((outside + "/" + at).c_str(), (in + "/" + at).c_str()), 0);
     }},
    {"a FIFO", "a FIFO",
     [](const std::string& in, const std::string& at, const std::string&, const std::string&) {
       // Opening a FIFO to read normally waits for a writer, so a round that tried to read it
       // could hang instead of failing.
       EXPECT_EQ(::mkfifo((in + "/" + at).c_str(), 0600), 0);
     }},
    // As stow or a person keeps a folder of cards.
    {"a directory", "a directory",
     [](const std::string& in, const std::string& at, const std::string&,
        const std::string& bytes) {
       // The directory has the name of a card and a real card inside it, so a round that looked
       // into it would find something to import.
       made_folder(in + "/" + at);
       testing::write_file(in + "/" + at + "/card.vcf", bytes);
     }},
};

// What the entry is and what it leads to, where a round could have read or written.
std::string entry_as_it_is(const std::string& in, const std::string& at,
                           const std::string& outside) {
  struct stat info {};
  // lstat describes the link itself; stat would follow it and report the file it leads to.
  if (::lstat((in + "/" + at).c_str(), &info) != 0) return "gone";
  std::string seen = std::to_string(info.st_mode & S_IFMT) + "|";
  char target[4096] = {};
  // readlink writes no zero at the end, so the buffer starts zeroed and its last byte is never
  // offered. For an entry that is not a link it returns -1 and nothing is added.
  if (::readlink((in + "/" + at).c_str(), target, sizeof target - 1) > 0) seen += target;
  for (const std::string& where : {outside, in + "/" + at, in + "/.git/annex/objects"})
    for (const auto& [name, bytes] : testing::files_in(where))
      seen += "|" + where + "/" + name + ":" + bytes;
  return seen;
}

// The entry is neither read, replaced nor removed, and its record does not count as deleted. A
// change or deletion made here waits until the card is a plain file again, and then goes out.
TEST(SyncFolder, ACardFileThatBecameALinkAFifoOrADirectoryIsLeftAloneAndItsRecordKept) {
  const std::string zoe = "Zoë Ann Dupré (slot 1)";
  for (const NotAPlainFile& entry : kNotPlainFiles) {
    for (const bool deleted_here : {false, true}) {
      const std::string what = std::string(entry.what) + (deleted_here ? ", deleted" : ", changed");
      FolderWithSentinel sync;
      sync.exported(kWithNotecards);
      const std::string tracked = fixture_uid(1, "123189") + ".vcf";
      const std::string synced_card = sync.card_of(1, "123189");
      // The name has to be free first: symlink, mkfifo and mkdir all fail on one that exists.
      ASSERT_EQ(::unlink((sync.path() + "/" + tracked).c_str()), 0);
      entry.make(sync.path(), tracked, sync.outside(), synced_card);
      // And one the last sync never saw, standing for a card not in the names file.
      entry.make(sync.path(), "new.vcf", sync.outside(), card("UID:new-1\r\n", "Nina Park", "1"));
      const auto as_made = [&] {
        return entry_as_it_is(sync.path(), tracked, sync.outside()) + "\n" +
               entry_as_it_is(sync.path(), "new.vcf", sync.outside());
      };
      const std::string made = as_made();
      // Kept apart from `made`, because the tracked card is put back later on while new.vcf must
      // still be as it was at the very end.
      const std::string new_made = entry_as_it_is(sync.path(), "new.vcf", sync.outside());
      std::set<std::string> opened;
      // Notes each name the folder opens. Comparing the entries alone would not show that one had
      // been opened and merely read.
      sync.folder.directory().set_open_hook(
          [&](std::string_view name) { opened.insert(std::string(name)); });
      // No full stop at the end: each round below adds its own ending, depending on what happened
      // to the record.
      const std::string named =
          "Left alone: " + sync.path() + "/" + tracked + " is " + entry.kind + ", not a card file";
      const std::string new_named =
          "Left alone: " + sync.path() + "/new.vcf is " + entry.kind + ", not a card file.\n";

      EXPECT_EQ(sync.imported(),
                "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now "
                "holds 3 records.\n" +
                    named + "; its record, " + zoe + ", is kept.\n" + new_named +
                    "Nothing in the names file was changed.\n")
          << what;
      if (deleted_here) {
        delete_in_slot(sync.state(), 1);
      } else {
        NameRecord changed = sync.record(1);
        changed.phone = "555-0199";
        change_in_slot(sync.state(), 1, changed, "030590");
      }
      // The card is in none of the counts, only in the "Left alone" line; slots 3 and 4 are the
      // two as they were.
      EXPECT_EQ(sync.exported(kWithNotecards),
                "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 2 as they were.\n" +
                    named +
                    (deleted_here
                         ? "; its record was deleted here; it is removed once it is a "
                           "plain file again.\n"
                         : "; the change of " + zoe + " goes out once it is a plain file again.\n"))
          << what;
      // After a deletion here there is no record left to keep, so the line ends after "not a card
      // file" and the total is 2.
      EXPECT_EQ(sync.imported(),
                "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now "
                "holds " +
                    std::string(deleted_here ? "2 records.\n" + named + ".\n"
                                             : "3 records.\n" + named + "; its record, " + zoe +
                                                   ", is kept.\n") +
                    new_named + "Nothing in the names file was changed.\n")
          << what;
      EXPECT_EQ(as_made(), made) << what;
      EXPECT_EQ(opened.count(tracked) + opened.count("new.vcf"), 0u) << what;
      // The hook is taken off before the card is put back, since from then on the rounds are meant
      // to open it.
      sync.folder.directory().set_open_hook(nullptr);

      // Put back as the plain file it was (git annex unlock): the round goes on from there.
      std::filesystem::remove_all(sync.path() + "/" + tracked);
      testing::write_file(sync.path() + "/" + tracked, synced_card);
      // The bytes are those of the last sync, so nothing counts as changed on the other side. With
      // the record deleted here the card is not taken for a new one either: the total stays at 2.
      EXPECT_EQ(sync.imported(),
                "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now "
                "holds " +
                    std::string(deleted_here ? "2" : "3") + " records.\n" + new_named +
                    "Nothing in the names file was changed.\n")
          << what;
      // What had to wait goes out now: the removal of the card, or the new number.
      EXPECT_EQ(sync.exported(kWithNotecards),
                deleted_here ? "Exported to F: 0 new cards, 0 changed cards, 1 card removed, 2 as "
                               "they were.\nRemoved: Zoë Ann Dupré.\n"
                             : "Exported to F: 0 new cards, 1 changed card, 0 cards removed, 2 as "
                               "they were.\nChanged: " +
                                   zoe + ".\n")
          << what;
      if (deleted_here) {
        EXPECT_FALSE(sync.cards().contains(tracked)) << what;
      } else {
        EXPECT_NE(sync.card_of(1, "123189").find("TEL:555-0199"), std::string::npos) << what;
      }
      EXPECT_EQ(entry_as_it_is(sync.path(), "new.vcf", sync.outside()), new_made) << what;
    }
  }
}

// File names in the sync state decide what an export removes, so a name that is not the folder's
// own stops both directions before anything is done.
TEST(SyncFolder, ASyncStateNamingAFileOutsideTheFolderStopsAsDamagedAndNothingIsRemoved) {
  for (const std::string& file : std::vector<std::string>{"../x.vcf", "a/b.vcf", ".", "..",
                                                          "..hidden.vcf", std::string(256, 'f')}) {
    FolderWithSentinel sync;
    sync.exported(kWithNotecards);
    const std::string state_path = std::string(sync_state_name);
    std::string state = testing::files_in(sync.path())[state_path];
    // A record of the names file's that has gone since: an export would remove its card.
    state += "0123456789abcdef 0123456789abcdef 0 gone-1 " + file + "\r\n";
    sync.folder.directory().replace_file(state_path, state);
    const auto folder_before = testing::files_in(sync.path());
    const auto names_before = sync.names.saved_files();
    const std::string damaged =
        sync.path() + "/.cardoro-sync, line 5: not a record Cardoro wrote. Nothing was done.";
    EXPECT_EQ(testing::stop_of([&] { sync.exported(kWithNotecards); }), damaged) << file;
    EXPECT_EQ(testing::stop_of([&] { sync.imported(); }), damaged) << file;
    EXPECT_EQ(testing::files_in(sync.path()), folder_before) << file;
    // The names file's saved files are compared as well, since an import that stopped too late
    // could already have changed them.
    EXPECT_EQ(sync.names.saved_files(), names_before) << file;
    sync.expect_nothing_outside(file);
  }
}

// The check is on the name alone: there is no directory "sub", yet the message is the one about
// the name and not a failure of the disk.
TEST(SyncFolder, AFileNameThatIsNotTheFoldersOwnIsAFaultOfTheProgramBeforeTheDisk) {
  FolderWithSentinel sync;
  for (const std::string file : {"../x.vcf", "sub/x.vcf", ".."}) {
    EXPECT_EQ(testing::stop_of([&] { sync.folder.write(file, "BEGIN:VCARD\r\n"); }),
              "internal error: \"" + file + "\" is not a file name of " + sync.path() +
                  ". Nothing more was written.");
    EXPECT_EQ(testing::stop_of([&] { sync.folder.remove(file); }),
              "internal error: \"" + file + "\" is not a file name of " + sync.path() +
                  ". Nothing more was written.");
  }
  sync.expect_nothing_outside("write and remove");
}

// In a line of the sync state the parts are set apart by blanks and the file's name comes last, so
// the name has to be read as the whole rest of the line. Cut at its first blank, it would be
// "Ann", and the card would seem deleted and new at the next round.
TEST(SyncFolder, ACardFileWhoseNameHoldsBlanksIsFollowedFromRoundToRound) {
  SyncedNamesFile sync;
  sync.exported(kWithNotecards);
  const std::string ann = card("UID:ann-1\r\n", "Ann Lee", "555-0001");
  sync.put("Ann Lee (home).vcf", ann);
  EXPECT_NE(sync.imported().find("Added: Ann Lee (slot 2).\n"), std::string::npos);
  EXPECT_EQ(sync.exported(kWithNotecards),
            "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 4 as they were.\n");
  sync.folder.remove("Ann Lee (home).vcf");
  EXPECT_NE(sync.imported().find("Deleted: Ann Lee (slot 2).\n"), std::string::npos);
}

// A line feed in a file's name would split its line of the sync state in two, and the next
// round would find the state damaged: such a file is left alone, as a dot file is.
TEST(SyncFolder, ACardFileWhoseNameHoldsALineFeedIsLeftAloneAndTheStateStaysWhole) {
  SyncedNamesFile sync;
  sync.exported(kWithNotecards);
  const std::string ann = card("UID:ann-1\r\n", "Ann Lee", "555-0001");
  // Written straight to the disk, as another program would leave it, and not through the folder's
  // own write().
  testing::write_file(sync.path() + "/Ann\nLee.vcf", ann);
  // "Ann Lee" with a blank can come only from the FN inside the card, since the file's name has a
  // line feed there. Its absence shows that no record was made from it.
  EXPECT_EQ(sync.imported().find("Ann Lee"), std::string::npos);
  EXPECT_EQ(sync.exported(kWithNotecards),
            "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 3 as they were.\n");
  // This import reads the state once more after the export; a state split by the line feed would
  // stop it as damaged.
  EXPECT_EQ(sync.imported().find("Ann Lee"), std::string::npos);
  EXPECT_EQ(testing::files_in(sync.path())["Ann\nLee.vcf"], ann);
}

// Both names files start from the same three records, so the cards alone would look in step. The
// identity is what tells them apart, and both directions check it before doing anything.
TEST(SyncFolder, AFolderKeptInStepWithAnotherNamesFileIsLeftAlone) {
  SyncedNamesFile sync;
  sync.exported();
  SyncedNamesFile other;
  // Gives the second names file an identity that differs from the one the folder was synced with.
  other.names.h.write_file("IDENTITY.TXT",
                           "Cardoro names file 0123456789abcdef0123456789abcdef\r\n");
  // A second CardFolder on the first one's path, because other.folder is a temporary folder of its
  // own.
  CardFolder same_folder(sync.path());
  const auto before = testing::files_in(sync.path());
  const std::string stop =
      sync.path() + " is kept in step with another names file. Nothing was done.";
  EXPECT_EQ(testing::stop_of([&] { sync_export(other.state(), same_folder); }), stop);
  EXPECT_EQ(testing::stop_of([&] { sync_import(other.state(), same_folder, kToday); }), stop);
  EXPECT_EQ(testing::files_in(sync.path()), before);
}

}  // namespace
}  // namespace cardoro
