// Rounds of a sync whose folder holds cards the names file cannot take, or not all of them: what
// can be applied is, the rest is named once and left in the folder as it is, and the rounds after
// go on.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_changes.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange/record_contacts.hpp"
#include "exchange/vcard_reader.hpp"
#include "exchange_fixture.hpp"
#include "support/e2e_files.hpp"

namespace cardoro {
namespace {

using testing::ExchangeNamesFile;
using testing::three_kinds;
using Names = std::vector<std::string>;

// sync_import takes the day with dashes and a four-digit year; the change_in_slot calls below pass
// the same digits as 030590.
constexpr const char* kToday = "03-05-1990";
// With notecards sent, the export counts cover the whole names file: the three records of
// three_kinds() come out as "3 as they were" and not as two and one held back.
constexpr SyncExportOptions kWithNotecards{.with_notecards = true};

// An empty uid leaves the UID line out altogether, which makes a card known only by its file name.
// Lines end in CRLF and the text is fixed, so tests can compare a file's bytes with a second call
// of the same arguments.
std::string card(const std::string& uid, const std::string& name, const std::string& tel) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + (uid.empty() ? "" : "UID:" + uid + "\r\n") +
         "FN:" + name + "\r\nTEL:" + tel + "\r\nEND:VCARD\r\n";
}

// Filler n lands in slot n, counted from 1, so filled(98) leaves slots 99 and 100 of a full file
// of 100 free.
std::vector<testing::StoredSlot> filled(int count) {
  std::vector<testing::StoredSlot> slots;
  for (int n = 1; n <= count; ++n) slots.push_back(testing::filler_slot(n));
  return slots;
}

// One names file and one sync folder, both fresh for each instance. A round is exported() and
// imported() called by the test in the order it needs; both work on the same state, so a change
// made through state() is what the next export sees.
struct Rounds {
  ExchangeNamesFile names;
  testing::TempDir dir;
  // Built from dir.path(), so it has to stay declared after dir: members are initialised in the
  // order of their declaration.
  CardFolder folder{dir.path()};

  explicit Rounds(const std::vector<testing::StoredSlot>& slots) { names.install(slots); }
  State& state() { return names.h.state; }
  // The summaries name the folder F.
  std::string exported() {
    return sync_export_summary(sync_export(state(), folder, kWithNotecards), "F");
  }
  std::string imported() {
    // The "F" given here does not reach every line: a problem with a card is told with the file's
    // real path, which the loop below shortens.
    std::string summary = sync_import_summary(sync_import(state(), folder, kToday), "F");
    // The temporary folder's path differs from run to run, so each occurrence becomes F before the
    // text is compared. The search starts from the front each time and ends when no path is left.
    for (std::size_t at; (at = summary.find(dir.path())) != std::string::npos;)
      summary.replace(at, dir.path().size(), "F");
    return summary;
  }
  // The names of the live records past the first `skip` slots, in slot order.
  Names records(int skip = 0) {
    // The identity is loaded anew on each call, so the records are read with what the last sync
    // left in the data directory. Slots count from 1: records(98) gives the records in slots 99
    // and up.
    Names found;
    for (const LiveRecord& live : read_live_records(state(), load_identity(names.h.data_dir())))
      if (live.slot > skip)
        found.push_back(contact_of_record(live.record, state().CategoryTable).full_name);
    return found;
  }
  // The folder's files by name with their bytes, as a copy: a map taken before a round can be
  // compared with one taken after it.
  std::map<std::string, std::string> cards() const {
    std::map<std::string, std::string> files = testing::files_in(dir.path());
    // The sync keeps its own state file among the cards. It is no card, and left in it would throw
    // off counts such as the 102 cards expected below.
    files.erase(std::string(sync_state_name));
    return files;
  }
};

// By name these sort as Ann, Bo, Cy, and by UID as well. The test of a full names file depends on
// it: it writes them under file names that sort otherwise.
const std::string kAnn = card("a-1", "Ann Lee", "555-0001");
const std::string kBo = card("b-1", "Bo Moe", "555-0002");
const std::string kCy = card("c-1", "Cy Noe", "555-0003");

TEST(SyncRounds, WhatCannotBeAppliedIsNamedOnceAndLeftInTheFolderWhileTheRestIsApplied) {
  const std::string malformed = "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:m-1\r\nFN:Mo\r\nBEGIN:VCARD\r\n";
  // Each case starts from three_kinds(), where slot 2 is free and slots 1, 3 and 4 are taken. A
  // first new card therefore goes into slot 2 and a second into slot 5, and the lists of names
  // show them in those places.
  const struct {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string summary;  // the first import's
    Names after;          // the names file's records after it, in slot order
  } rounds[] = {
      {"a malformed card",
       {{"a.vcf", kAnn}, {"b.vcf", malformed}, {"c.vcf", kCy}},
       "Imported from F: 2 records added, 0 changed, 0 deleted; the names file now holds 5 "
       "records.\n"
       "Added: Ann Lee (slot 2), Cy Noe (slot 5).\n"
       "Not applied, left as it is: F/b.vcf, line 5: BEGIN inside the card begun at line 1, which "
       "has no END:VCARD.\n"
       "Nothing was cut or replaced.\n",
       {"Zoë Ann Dupré", "Ann Lee", "Acme Tools; Dies", "Codes", "Cy Noe"}},
      {"two cards in one file",
       {{"a.vcf", kAnn + kCy}, {"b.vcf", kBo}},
       "Imported from F: 1 record added, 0 changed, 0 deleted; the names file now holds 4 "
       "records.\n"
       "Added: Bo Moe (slot 2).\n"
       "Not applied, left as it is: F/a.vcf holds 2 cards, where a sync folder has one in each "
       "file.\n"
       "Nothing was cut or replaced.\n",
       {"Zoë Ann Dupré", "Bo Moe", "Acme Tools; Dies", "Codes"}},
      {"a UID in two new cards: neither is taken by guess",
       {{"a.vcf", kAnn}, {"b.vcf", card("a-1", "Bo Moe", "555-0002")}, {"c.vcf", kCy}},
       "Imported from F: 1 record added, 0 changed, 0 deleted; the names file now holds 4 "
       "records.\n"
       "Added: Cy Noe (slot 2).\n"
       "Not applied, left as it is: F/a.vcf: the UID of F/b.vcf again.\n"
       "Not applied, left as it is: F/b.vcf: the UID of F/a.vcf again.\n"
       "Nothing was cut or replaced.\n",
       {"Zoë Ann Dupré", "Cy Noe", "Acme Tools; Dies", "Codes"}},
      {"a UID no record can keep",
       {{"a.vcf", card("a 1", "Ann Lee", "555-0001")}},
       "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now holds 3 "
       "records.\n"
       "Not applied, left as it is: F/a.vcf: a UID with blanks or characters outside ASCII, or "
       "longer than 255, which the names file cannot keep.\n"
       "Nothing in the names file was changed.\n",
       {"Zoë Ann Dupré", "Acme Tools; Dies", "Codes"}},
      {"a file larger than any card",
       {{"a.vcf", kAnn}, {"big.vcf", std::string(max_contact_file_bytes + 1, 'x')}},
       "Imported from F: 1 record added, 0 changed, 0 deleted; the names file now holds 4 "
       "records.\n"
       "Added: Ann Lee (slot 2).\n"
       "Not applied, left as it is: F/big.vcf is larger than 64 MB: not a card.\n"
       "Nothing was cut or replaced.\n",
       {"Zoë Ann Dupré", "Ann Lee", "Acme Tools; Dies", "Codes"}},
      {"a card without a UID is known by its file name",
       {{"no-uid.vcf", card("", "Ann Lee", "555-0001")}},
       "Imported from F: 1 record added, 0 changed, 0 deleted; the names file now holds 4 "
       "records.\n"
       "Added: Ann Lee (slot 2).\n"
       "Nothing was cut or replaced.\n",
       {"Zoë Ann Dupré", "Ann Lee", "Acme Tools; Dies", "Codes"}},
  };
  for (const auto& round : rounds) {
    // A new names file and folder for each case, so that no card or state of one case is met by
    // the next.
    Rounds sync(three_kinds());
    // This export puts the three records' cards and the sync state into the folder first, so the
    // case's files arrive in a later round, as new cards beside ones already in step.
    sync.exported();
    for (const auto& [name, bytes] : round.files) sync.folder.write(name, bytes);
    // Taken after the case's files are written and before the import: the import must leave every
    // card file byte for byte as it was, the applied ones too. A card without a UID is not given
    // one.
    const auto folder = sync.cards();
    EXPECT_EQ(sync.imported(), round.summary) << round.what;
    EXPECT_EQ(sync.records(), round.after) << round.what;
    EXPECT_EQ(sync.cards(), folder) << round.what;

    // The next round goes on: nothing waits as a change of the other side's, a change here goes
    // out, and what was named is not named again.
    NameRecord first =
        read_live_records(sync.state(), load_identity(sync.names.h.data_dir()))[0].record;
    // The first live record is Zoë in slot 1, which no case touches, so the change that goes out
    // has nothing to do with the cards that could not be applied.
    first.phone = "555-0199";
    change_in_slot(sync.state(), 1, first, "030590");
    // One record changed and the others as they were: after the malformed card there are 5
    // records, so the export reports 1 changed card and 4 as they were. A refused card counted as
    // a deletion or a change would upset these numbers.
    EXPECT_EQ(sync.exported(), "Exported to F: 0 new cards, 1 changed card, 0 cards removed, " +
                                   std::to_string(round.after.size() - 1) +
                                   " as they were.\nChanged: Zoë Ann Dupré (slot 1).\n")
        << round.what;
    // The refused files are still in the folder, yet the whole text is compared, so a repeated
    // "Not applied" line would fail here.
    EXPECT_EQ(sync.imported(),
              "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now holds " +
                  std::to_string(round.after.size()) +
                  " records.\nNothing in the names file was changed.\n")
        << round.what;
    // Only the files the first summary named are checked again, as the ones left out of it belong
    // to records by now. A file that had gone would come back from the map as an empty string and
    // fail the comparison.
    for (const auto& [name, bytes] : round.files) {
      if (round.summary.find("F/" + name) != std::string::npos) {
        EXPECT_EQ(sync.cards()[name], bytes) << round.what << ": " << name;
      }
    }
  }
}

// The other side damaged the card of a record that was in step: the record is kept as it is, and a
// change made to it here goes out in its place.
TEST(SyncRounds, ARecordWhoseCardWasDamagedThereIsKeptAndItsChangeHereGoesOut) {
  Rounds sync(three_kinds());
  sync.exported();
  // The export names a card's file after its record's UID; this is the one of slot 1.
  const std::string file = testing::fixture_uid(1, "123189") + ".vcf";
  // Neither a UID nor an END: only the file's name still ties it to Zoë's record.
  const std::string damaged = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Zo\r\n";
  sync.folder.write(file, damaged);
  // A card that cannot be read is not a card taken away, so 0 are deleted. The end is missing, so
  // the message names the line where the card began.
  EXPECT_EQ(sync.imported(),
            "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now holds 3 "
            "records.\n"
            "Not applied, left as it is: F/" +
                file +
                ", line 1: the card begun here has no END:VCARD.\n"
                "Nothing in the names file was changed.\n");
  EXPECT_EQ(sync.records(), (Names{"Zoë Ann Dupré", "Acme Tools; Dies", "Codes"}));
  // The record has not changed here, so the export counts it among the 3 as they were and does not
  // write over the damaged file.
  EXPECT_EQ(sync.exported(),
            "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 3 as they were.\n");
  EXPECT_EQ(sync.cards().at(file), damaged);

  NameRecord zoe =
      read_live_records(sync.state(), load_identity(sync.names.h.data_dir()))[0].record;
  zoe.phone = "555-0199";
  change_in_slot(sync.state(), 1, zoe, "030590");
  // Now there is something to send, and the damaged file is replaced by the record's card.
  EXPECT_EQ(sync.exported(),
            "Exported to F: 0 new cards, 1 changed card, 0 cards removed, 2 as they were.\n"
            "Changed: Zoë Ann Dupré (slot 1).\n");
  EXPECT_NE(sync.cards().at(file).find("TEL:555-0199"), std::string::npos);
}

TEST(SyncRounds, TheCardTheLastSyncFollowedKeepsItsUidWhenAnotherCardComesWithIt) {
  Rounds sync(three_kinds());
  sync.exported();
  sync.folder.write("a.vcf", kAnn);
  // From this round on, the UID a-1 belongs to a.vcf in the sync's state. In the table above two
  // new cards shared a UID with no such history, and neither was taken.
  sync.imported();
  sync.folder.write("a.vcf", card("a-1", "Ann Lee", "555-0111"));
  sync.folder.write("copy.vcf", card("a-1", "Ann Copy", "555-0999"));
  // a.vcf changes the record in slot 2, and only copy.vcf is named as the second holder of the
  // UID.
  EXPECT_EQ(sync.imported(),
            "Imported from F: 0 records added, 1 changed, 0 deleted; the names file now holds 4 "
            "records.\n"
            "Changed: Ann Lee (slot 2).\n"
            "Not applied, left as it is: F/copy.vcf: the UID of F/a.vcf again.\n"
            "Nothing was cut or replaced.\n");
  EXPECT_EQ(sync.records(), (Names{"Zoë Ann Dupré", "Ann Lee", "Acme Tools; Dies", "Codes"}));
  EXPECT_EQ(sync.exported(),
            "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 4 as they were.\n");
  // Taken away, it never was a deletion.
  sync.folder.remove("copy.vcf");
  // The record in slot 2 has the UID the removed file carried, but it follows a.vcf, so nothing is
  // deleted.
  EXPECT_EQ(sync.imported(),
            "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now holds 4 "
            "records.\n"
            "Nothing in the names file was changed.\n");
}

// A record made of a card without a UID goes back out under the UID the card is known by, into
// the card's own file, so that the other side has it once.
TEST(SyncRounds, ARecordOfACardWithoutAUidGoesOutIntoTheSameFile) {
  Rounds sync(three_kinds());
  sync.exported();
  sync.folder.write("no-uid.vcf", card("", "Ann Lee", "555-0001"));
  sync.imported();
  NamesFileIdentity identity = load_identity(sync.names.h.data_dir());
  // Index 1 is the second live record in slot order, which is slot 2, where the import put Ann.
  NameRecord ann = read_live_records(sync.state(), identity)[1].record;
  ann.phone = "555-0123";
  change_in_slot(sync.state(), 2, ann, "030590");
  EXPECT_EQ(sync.exported(),
            "Exported to F: 0 new cards, 1 changed card, 0 cards removed, 3 as they were.\n"
            "Changed: Ann Lee (slot 2).\n");
  const auto cards = sync.cards();
  // Three cards of the first export and no-uid.vcf. A fifth file would mean that Ann had gone out
  // a second time under a name of her own.
  EXPECT_EQ(cards.size(), 4u);
  const ParsedContacts parsed = parse_vcard(cards.at("no-uid.vcf"));
  ASSERT_EQ(parsed.contacts.size(), 1u);
  // The card as the other side made it, but for the phone: still without a UID, known by its
  // file name.
  EXPECT_EQ(parsed.contacts[0].uid, "");
  EXPECT_EQ(parsed.contacts[0].phones.at(0), "555-0123");
  // The export's own writing of the file must not come back as a change made by the other side.
  EXPECT_EQ(sync.imported(),
            "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now holds 4 "
            "records.\n"
            "Nothing in the names file was changed.\n");
}

TEST(SyncRounds, NewCardsPastTheRoomOfTheNamesFileWaitInTheFolderUntilThereIsRoom) {
  Rounds sync(filled(98));
  sync.exported();
  // In the folder in another order than their names.
  sync.folder.write("1.vcf", kCy);
  // By file name the order is Cy, Ann, Bo, Di. The two free slots must go to Ann and Bo, the first
  // by name, not to the first files found.
  sync.folder.write("2.vcf", kAnn);
  sync.folder.write("3.vcf", kBo);
  sync.folder.write("4.vcf", card("d-1", "Di Poe", "555-0004"));
  // Only the start of the summary is compared in full; the contacts left waiting are looked for
  // separately below.
  const std::string added =
      "Imported from F: 2 records added, 0 changed, 0 deleted; the names file now holds 100 "
      "records.\n"
      "Added: Ann Lee (slot 99), Bo Moe (slot 100).\n";
  const std::string summary = sync.imported();
  EXPECT_EQ(summary.substr(0, added.size()), added);
  EXPECT_NE(summary.find("\nNot added, for want of room in the names file (they stay in F and "
                         "come in at a later round once there is room): Cy Noe, Di Poe.\n"),
            std::string::npos)
      << summary;
  EXPECT_EQ(sync.records(98), (Names{"Ann Lee", "Bo Moe"}));
  // 98 fillers and the 4 new cards: the two that found no room stay in the folder too.
  EXPECT_EQ(sync.cards().size(), 102u);

  // The rounds go on while they wait, and what waits is named once.
  delete_in_slot(sync.state(), 1);
  // Of the 100 records one was deleted, which takes one card away and leaves 99. The two waiting
  // cards belong to no record, and the export neither counts nor removes them.
  EXPECT_EQ(sync.exported(),
            "Exported to F: 0 new cards, 0 changed cards, 1 card removed, 99 as they were.\n"
            "Removed: Ann Filler1.\n");
  EXPECT_EQ(sync.cards().size(), 101u);
  // The deletion freed slot 1, and Cy, the first by name of those waiting, gets it. Di is then
  // only counted as waiting, since her name was told in the round before.
  const std::string one_more = sync.imported();
  EXPECT_NE(one_more.find("1 record added, 0 changed, 0 deleted; the names file now holds 100 "
                          "records.\nAdded: Cy Noe (slot 1).\n"),
            std::string::npos)
      << one_more;
  EXPECT_NE(one_more.find("\nStill waiting in F for room in the names file: 1 contact.\n"),
            std::string::npos)
      << one_more;
  EXPECT_EQ(one_more.find("Di Poe"), std::string::npos) << one_more;
  EXPECT_EQ(sync.exported(),
            "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 100 as they were.\n");
  // Two imports and two exports have passed over the waiting card without changing a byte of it.
  EXPECT_EQ(sync.cards().at("4.vcf"), card("d-1", "Di Poe", "555-0004"));
}

}  // namespace
}  // namespace cardoro
