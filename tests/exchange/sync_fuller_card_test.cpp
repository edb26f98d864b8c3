// A record that came from the other side's card and is changed here goes back out into that card:
// what the record never held, or holds as it took it, stays in the card byte for byte.
#include <gtest/gtest.h>

#include <functional>

#include "exchange/card_folder.hpp"
#include "exchange/card_merge.hpp"
#include "exchange/names_file_changes.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange/record_contacts.hpp"
#include "exchange/record_identity.hpp"
#include "exchange/sync_cards.hpp"
#include "exchange/vcard_reader.hpp"
#include "exchange_fixture.hpp"
#include "fuller_cards.hpp"
#include "text/text_fields.hpp"

namespace cardoro {
namespace {

using testing::ExchangeNamesFile;
using testing::kIvan;
using testing::kTaro;

// Puts one card into a temporary folder, imports it into an empty names file, changes the record
// and exports again, then compares the card in the folder byte for byte with the text it should
// now have. CardFromTheOtherSide carries that path for most of the tests: its constructor does the
// import, changed_here() the change and the export, and the two "again" methods run a further
// round that should find nothing to do. Dates are month first: this is the day given to the
// imports, and the change date "030590" is the same day, which the cards show as
// REV:19900305T000000.
constexpr const char* kToday = "03-05-1990";
// The name is not built from the card's UID. changed_here() reads the card back under it, so the
// export has to write into the file the card came from rather than into a new one.
constexpr const char* kCardFile = "phone-card.vcf";

// The names file and its folder after one card of the other side came in through an import.
struct CardFromTheOtherSide {
  ExchangeNamesFile names;
  testing::TempDir folder_dir;
  // Built from folder_dir's path, so folder_dir has to stay declared above it.
  CardFolder folder{folder_dir.path()};

  // The folder must hold the card before sync_import runs, and the names file starts empty so that
  // the imported record is the sole one live() finds. The check is an EXPECT because a fatal
  // ASSERT cannot be used in a constructor.
  explicit CardFromTheOtherSide(const std::string& card) {
    names.install({});
    folder.write(kCardFile, card);
    const SyncImportReport report = sync_import(state(), folder, kToday);
    EXPECT_EQ(report.import.added.size(), 1u);
  }
  State& state() { return names.h.state; }
  // Reads the records afresh at each call, so after changed_here() it gives the changed record
  // with its slot and UID.
  LiveRecord live() {
    const auto records = read_live_records(state(), load_identity(names.h.data_dir()));
    EXPECT_EQ(records.size(), 1u);
    // EXPECT_EQ does not stop the test, so an empty list has to be caught here before records[0]
    // is touched.
    return records.empty() ? LiveRecord{} : records[0];
  }
  // The record changed here on 5 March 1990, then exported; the card in the folder afterwards.
  std::string changed_here(const std::function<void(NameRecord&)>& change) {
    // The slot is kept from this reading, and the change is made on a copy of the whole record, so
    // the fields the callback leaves alone go back as they were.
    const LiveRecord before = live();
    NameRecord record = before.record;
    change(record);
    change_in_slot(state(), before.slot, record, "030590");
    const SyncExportReport report = sync_export(state(), folder, {});
    // One changed card has to be reported; without this check, an export that wrote nothing would
    // show up merely as a difference in the text.
    EXPECT_EQ(report.changed.size(), 1u);
    return folder.read(kCardFile);
  }
  std::string exported_again() {
    return sync_export_summary(sync_export(state(), folder, {}), "F");
  }
  std::string imported_again() {
    return sync_import_summary(sync_import(state(), folder, kToday), "F");
  }
};

// Replaces the first occurrence alone, so `line` has to be unique in the card or come first. It
// may be part of a line or span several. If it is absent the test fails, but the card comes back
// unchanged and the test goes on.
std::string with(std::string card, const std::string& line, const std::string& replacement) {
  const std::size_t at = card.find(line);
  EXPECT_NE(at, std::string::npos) << line;
  if (at != std::string::npos) card.replace(at, line.size(), replacement);
  return card;
}

// The comment line that reads `text`, made to read `replacement`.
void comment_line_changed(NameRecord& record, const std::string& text,
                          const std::string& replacement) {
  // Compared without trailing blanks, as a stored line may be padded. The first match is changed
  // and the search ends there; an empty replacement clears the line, which is how a test deletes
  // an address.
  for (std::string& line : record.text_lines)
    if (strip_trailing_blanks(line) == text) {
      line = replacement;
      return;
    }
  ADD_FAILURE() << "no comment line " << text;
}

// Tests put a line at the end of a card by replacing this with that line followed by this again.
// It matches CRLF cards; an LF card needs an end of its own.
constexpr const char* kEnd = "END:VCARD\r\n";
// The date the record's change gives the card.
constexpr const char* kChangedRev = "REV:19900305T000000\r\n";

TEST(FullerCard, APhoneChangedHereReplacesOnlyThatPhoneAndEveryOtherPropertyStaysAsItWas) {
  struct Case {
    const char* name;
    // A reference, not a copy: it is bound to the shared card constants, which outlive the loop.
    const std::string& card;
    const char* phone_line;  // the line of the phone the record took, and what it becomes
    const char* new_phone_line;
  };
  for (const Case& c : {
           // The group `item1.` and the parameter `type=pref` have to survive, with just the text
           // after the colon replaced.
           Case{"Ivan", kIvan, "item1.TEL;type=pref:+7 495 123-45-67\r\n",
                "item1.TEL;type=pref:+7 499 5550100\r\n"},
           // A tel URI stays one, without blanks.
           Case{"Taro", kTaro, "TEL;VALUE=uri;TYPE=cell;PREF=1:tel:+81-90-1234-5678\r\n",
                "TEL;VALUE=uri;TYPE=cell;PREF=1:tel:+7-499-5550100\r\n"},
       }) {
    SCOPED_TRACE(c.name);
    CardFromTheOtherSide sync(c.card);
    const std::string after = sync.changed_here([](NameRecord& r) { r.phone = "+7 499 5550100"; });
    // The expected card is built from the original in two steps, first the phone line and then REV
    // before the end, so a change to any other byte fails. For Taro the record's "+7 499 5550100"
    // becomes "tel:+7-499-5550100", with hyphens for the blanks.
    EXPECT_EQ(after, with(with(c.card, c.phone_line, c.new_phone_line), kEnd,
                          std::string(kChangedRev) + kEnd));
    // Both sides are in step: nothing goes out again, and nothing comes back.
    EXPECT_EQ(sync.exported_again(),
              "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 1 as they were.\n");
    EXPECT_EQ(sync.imported_again(),
              "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now holds 1 "
              "record.\n"
              "Nothing in the names file was changed.\n");
  }
}

// The import names what the record could not take, and says where it still is, so that nobody
// takes "left out" for lost.
TEST(FullerCard, TheImportSaysThatWhatARecordHasNoRoomForStaysInItsCard) {
  // Set up by hand, since this test needs the summary of the first import, which
  // CardFromTheOtherSide does not keep.
  ExchangeNamesFile names;
  names.install({});
  testing::TempDir folder_dir;
  CardFolder folder{folder_dir.path()};
  folder.write(kCardFile, kIvan);
  const std::string summary = sync_import_summary(sync_import(names.h.state, folder, kToday), "F");
  EXPECT_NE(summary.find("Left out"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\nWhat is cut, replaced or left out above stays as it is in the card "
                         "in F and on the server; a change made here keeps it there.\n"),
            std::string::npos)
      << summary;
  // A card the record holds whole has nothing to say so of.
  folder.write("plain.vcf",
               "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:p1\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
               "TEL:555-0100\r\nEND:VCARD\r\n");
  // The first card is still in the folder, so this also shows that a card already imported does
  // not bring the sentence up again. "Added: Ann Lee" is checked first, as the sentence would also
  // be missing if nothing had been imported.
  const std::string plain = sync_import_summary(sync_import(names.h.state, folder, kToday), "F");
  EXPECT_NE(plain.find("Added: Ann Lee"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("stays as it is in the card"), std::string::npos) << plain;
}

struct SmallCase {
  const char* name;
  std::string card;
  std::function<void(NameRecord&)> change;
  // May leave out the REV line, which the test's loop then adds before the end of the card.
  std::string expected;
  // Whether the card holds nothing the record has no room for, so that read back it is the record.
  bool reads_back = true;
};

// Each line passed in has to end in CRLF itself, as nothing is added between them and the end of
// the card.
std::string card30(const std::string& lines) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c1\r\n" + lines + "END:VCARD\r\n";
}

TEST(FullerCard, OnlyThePropertiesTheRecordHoldsAndChangedAreWrittenAnew) {
  const std::string person = "FN:Ann Lee\r\nN:Lee;Ann;;;\r\n";
  // A property written anew takes the record's form, not the old card's. After Иван becomes Ivo,
  // the surname goes out as Zhukov too, in both FN and N, because the record holds the name
  // transliterated. Category code "W" goes out as "Work\, clients", its comma escaped so that it
  // is not read as two categories, while "Chess club" beside it stays.
  const std::vector<SmallCase> cases = {
      {"first name changed",
       card30("FN:Иван Жуков\r\nN:Жуков;Иван;;;\r\nTEL;TYPE=HOME:555-0100\r\n"),
       [](NameRecord& r) { r.name = "Ivo"; },
       card30("FN:Ivo Zhukov\r\nN:Zhukov;Ivo;;;\r\nTEL;TYPE=HOME:555-0100\r\n") + ""},
      {"address changed, the other address kept",
       card30(person + "ADR;TYPE=HOME;TYPE=PREF:;;1 Elm St;Springfield;IL;62701;\r\n"
                       "ADR;TYPE=WORK:;;9 Oak Ave;Chicago;IL;60601;\r\n"),
       [](NameRecord& r) { r.address_lines[0] = "2 Elm St"; },
       card30(person + "ADR;TYPE=HOME;TYPE=PREF:;;2 Elm St;Springfield;IL;62701;\r\n"
                       "ADR;TYPE=WORK:;;9 Oak Ave;Chicago;IL;60601;\r\n")},
      {"one phone changed among several, on a card with LF line ends and a folded note",
       "BEGIN:VCARD\nVERSION:3.0\nUID:c1\nFN:Ann Lee\nN:Lee;Ann;;;\nTEL;TYPE=CELL:555-0100\n"
       "TEL;TYPE=WORK:555-0102\nTEL;TYPE=HOME:555-0103\nNOTE:A note long enough to be fol\n"
       " ded\nEND:VCARD\n",
       [](NameRecord& r) { comment_line_changed(r, "work: 555-0102", "work: 555-0199"); },
       "BEGIN:VCARD\nVERSION:3.0\nUID:c1\nFN:Ann Lee\nN:Lee;Ann;;;\nTEL;TYPE=CELL:555-0100\n"
       "TEL;TYPE=WORK:555-0199\nTEL;TYPE=HOME:555-0103\nNOTE:A note long enough to be fol\n"
       " ded\nREV:19900305T000000\nEND:VCARD\n"},
      {"a phone's kind changed here, its number kept and the label of the old kind gone",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:c1\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
       "TEL;VALUE=uri;TYPE=cell:tel:+1-555-0100\r\n"
       "item1.TEL;VALUE=uri;TYPE=work:tel:+1-555-0102\r\nitem1.X-ABLabel:_$!<Work>!$_\r\n"
       "END:VCARD\r\n",
       [](NameRecord& r) { comment_line_changed(r, "work: +1-555-0102", "home: +1-555-0102"); },
       "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:c1\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
       "TEL;VALUE=uri;TYPE=cell:tel:+1-555-0100\r\nitem1.TEL;TYPE=home:+1-555-0102\r\n"
       "END:VCARD\r\n"},
      {"a business's name changed, the key its old name gave it named, Apple's mark kept",
       card30("FN:Acme Tools\r\nORG:Acme Tools;Sales\r\nX-ABShowAs:COMPANY\r\n"),
       [](NameRecord& r) { r.name = "Acme Works"; },
       card30("FN:Acme Works\r\nORG:Acme Works\r\nX-CARDORO-KEY:Acme Tools\\, Sales\r\n"
              "X-ABShowAs:COMPANY\r\n")},
      {"a phone and an address line it holds cut stay whole through a change of the name",
       card30(person + "TEL:+49 (0) 30 1234 5678 99\r\nADR:;;Flat 12\\, The Old Mill House by the "
                       "River;Bath;;;\r\n"),
       [](NameRecord& r) { r.name = "Anne"; },
       card30("FN:Anne Lee\r\nN:Lee;Anne;;;\r\n"
              "TEL:+49 (0) 30 1234 5678 99\r\nADR:;;Flat 12\\, The Old Mill House by the "
              "River;Bath;;;\r\n"),
       false},
      {"an e-mail address deleted here, the one it had no room for kept",
       card30(person + "EMAIL:ann@example.org\r\nEMAIL:ann.lee@work.example.com\r\n"
                       "EMAIL:a.lee.and.a.very.long.name@mail.example.com\r\n"
                       "NOTE:one\\ntwo\\nthree\r\n"),
       [](NameRecord& r) { comment_line_changed(r, "ann@example.org", ""); },
       card30(person + "EMAIL:ann.lee@work.example.com\r\n"
                       "EMAIL:a.lee.and.a.very.long.name@mail.example.com\r\n"
                       "NOTE:one\\ntwo\\nthree\r\n"),
       false},
      {"a phone added here goes after the card's phones",
       card30(person + "TEL;TYPE=CELL:555-0100\r\nitem2.URL:https://ann.example\r\n"),
       [](NameRecord& r) { r.text_lines[1] = "fax: 555-0109"; },
       card30(person + "TEL;TYPE=CELL:555-0100\r\nTEL;TYPE=fax:555-0109\r\n"
                       "item2.URL:https://ann.example\r\n"),
       false},
      {"a name it holds transliterated stays in its own letters through an unrelated change",
       card30("FN:田中 太郎\r\nN:田中;太郎;;;\r\nNICKNAME:Taro\r\nBDAY:1980-04-12\r\n"),
       [](NameRecord& r) {
         // The changed date is written as 19800413, without the hyphens the card had, while FN and
         // N keep their Japanese letters because the name was not changed.
         comment_line_changed(r, "birthday: 1980-04-12", "birthday: 1980-04-13");
       },
       card30("FN:田中 太郎\r\nN:田中;太郎;;;\r\nNICKNAME:Taro\r\nBDAY:19800413\r\n")},
      {"a nickname changed, the one it had no room for kept",
       card30(person + "NICKNAME:Annie,Lee-Lee\r\nNOTE:one\\ntwo\\nthree\r\n"),
       [](NameRecord& r) { comment_line_changed(r, "nickname: Annie", "nickname: Nan"); },
       card30(person + "NICKNAME:Nan,Lee-Lee\r\nNOTE:one\\ntwo\\nthree\r\n"), false},
      {"a category it holds changed, one it has no code for kept",
       card30(person + "CATEGORIES:Family,Chess club\r\n"),
       [](NameRecord& r) { r.categories = "W"; },
       card30(person + "CATEGORIES:Work\\, clients,Chess club\r\n")},
      {"a vCard 2.1 name changed into letters beyond ASCII",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:c21\r\nN:Smith;Ann\r\nFN:Ann "
       "Smith\r\nTEL;CELL;PREF:555-0100\r\n"
       "END:VCARD\r\n",
       [](NameRecord& r) { r.name = "Zo\x89"; },
       "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:c21\r\nN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Smith;"
       "Zo=C3=AB;;;"
       "\r\nFN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Zo=C3=AB Smith\r\nTEL;CELL;PREF:555-0100\r\n"
       "END:VCARD\r\n"},
      {"a vCard 2.1 note changed, longer than a fold, with a line break, on one line",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:c21\r\nN:Smith;Ann\r\nNOTE:Old note\r\nEND:VCARD\r\n",
       [](NameRecord& r) {
         // The record holds é as the single byte 0x82. The card needs it in UTF-8, the bytes C3
         // A9, and version 2.1 carries those as quoted-printable, hence "Caf=C3=A9" with both
         // parameters on NOTE.
         r.text_lines[0] = "Caf\x82 on the corner, Mondays";
         // Two comment lines make one NOTE, joined by =0D=0A, the encoded line break.
         r.text_lines[1] = "Ask about the spring meeting";
       },
       "BEGIN:VCARD\r\nVERSION:2.1\r\nUID:c21\r\nN:Smith;Ann\r\n"
       "NOTE;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Caf=C3=A9 on the corner, "
       "Mondays=0D=0AAsk about the spring meeting\r\nEND:VCARD\r\n"},
  };
  for (const SmallCase& c : cases) {
    SCOPED_TRACE(c.name);
    CardFromTheOtherSide sync(c.card);
    // The end is looked for with the card's own line ends. kChangedRev itself ends in CRLF,
    // though, so the LF case spells out its REV line and the insertion below passes it over.
    const std::string end = c.expected.ends_with("\nEND:VCARD\n") ? "END:VCARD\n" : kEnd;
    std::string expected = c.expected;
    if (expected.find("REV:") == std::string::npos)
      expected = with(expected, end, std::string(kChangedRev) + end);
    const std::string after = sync.changed_here(c.change);
    EXPECT_EQ(after, expected);
    // Such a card still holds more than the record does, so reading it back need not give the same
    // record.
    if (!c.reads_back) continue;
    // Read back, the card gives the record as it is here.
    const ParsedContacts parsed = parse_vcard(after);
    // These two checks are fatal because contacts[0] is used right after them.
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    ASSERT_EQ(parsed.contacts.size(), 1u);
    // The card is fitted to a record with the names file's own category table and compared by
    // content with the record as it is stored now, so a value written in a form the reader takes
    // differently fails here.
    EXPECT_TRUE(same_content(fit_contact(parsed.contacts[0], sync.state().CategoryTable).record,
                             sync.live().record));
  }
}

// The sync folder keeps the card, and so the mobile's kind: the record's comment lines stay free.
// A plain import's records go out as the names file's own cards, which only a comment line can
// give the kind.
TEST(FullerCard, AMobileKeepsItsKindInTheSyncsCardAndInACommentLineOfAPlainImport) {
  const std::string card = card30("FN:Ann Lee\r\nN:Lee;Ann;;;\r\nTEL;TYPE=CELL:555-0100\r\n");
  CardFromTheOtherSide sync(card);
  // The number is in the phone field and its kind is left to TYPE=CELL in the card, so the first
  // comment line stays free.
  EXPECT_EQ(before_trailing_blanks(sync.live().record.text_lines[0]), "");
  // FN and N stand next to each other, so one replacement covers both. The TEL line is untouched
  // and keeps its kind.
  EXPECT_EQ(sync.changed_here([](NameRecord& r) { r.name = "Anne"; }),
            with(with(card, "FN:Ann Lee\r\nN:Lee;Ann;;;", "FN:Anne Lee\r\nN:Lee;Anne;;;"), kEnd,
                 std::string(kChangedRev) + kEnd));

  // A second names file with no folder behind it: the card's text is handed to import_contacts
  // directly.
  ExchangeNamesFile plain;
  plain.install({});
  import_contacts(plain.h.state, "ann.vcf", card, kToday);
  const auto records = read_live_records(plain.h.state, load_identity(plain.h.data_dir()));
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(before_trailing_blanks(records[0].record.text_lines[0]), "mobile: 555-0100");
  // The lower-case "cell", where the card had "CELL", shows that the kind was written from the
  // comment line and not copied.
  EXPECT_NE(export_names_file(plain.h.state, ExchangeFormat::Vcard).find("TEL;TYPE=cell:555-0100"),
            std::string::npos);
}

TEST(FullerCard, ACardCardoroWroteIsWrittenAnewAsTheRecordGivesIt) {
  ExchangeNamesFile names;
  names.install(testing::three_kinds());
  testing::TempDir folder_dir;
  CardFolder folder(folder_dir.path());
  // This first export creates the cards, so the second one meets a card that came from the record
  // itself.
  sync_export(names.h.state, folder, {});
  const LiveRecord first = read_live_records(names.h.state, load_identity(names.h.data_dir()))[0];
  NameRecord changed = first.record;
  // Takes the first blank comment line. If there were none, the record would go back unchanged and
  // the search for the address below would fail.
  for (std::string& line : changed.text_lines)
    if (before_trailing_blanks(line).empty()) {
      line = "new@example.org";
      break;
    }
  change_in_slot(names.h.state, first.slot, changed, "030590");
  sync_export(names.h.state, folder, {});
  const std::string card = folder.read(first.uid + ".vcf");
  EXPECT_NE(card.find("EMAIL:new@example.org"), std::string::npos);
  // The card in the folder has to appear whole within a plain export of the names file, which
  // shows that it was written from the record alone, with nothing merged in from the older card.
  EXPECT_NE(export_names_file(names.h.state, ExchangeFormat::Vcard).find(card), std::string::npos);
}

TEST(FullerCard, ARecordThatKeepsItsMobilesKindInACommentLineLeavesWhatItHadNoRoomFor) {
  const std::string card =
      "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:c1\r\nFN:Ann Lee\r\nN:Lee;Ann;;;\r\n"
      "TEL;TYPE=CELL:555-0100\r\nEMAIL:ann@example.org\r\nEMAIL:lee@example.com\r\n"
      "EMAIL:al@example.net\r\nBDAY:1980-04-12\r\nEND:VCARD\r\n";
  const CategoryTable categories = testing::exchange_categories();
  const ParsedContacts parsed = parse_vcard(card);
  ASSERT_EQ(parsed.contacts.size(), 1u);
  // As an import made it before the card kept the kind: three addresses and the mobile's line.
  LiveRecord live{
      1, fit_contact(parsed.contacts[0], categories, OwnPhoneKind::InACommentLine).record, "c1"};
  ASSERT_EQ(before_trailing_blanks(live.record.text_lines[3]), "mobile: 555-0100");
  live.record.text_lines[2] = "al@example.info";
  live.record.date_added = "010190";
  // Gives the merged card its REV; the earlier date_added does not appear in it.
  live.record.date_changed = "030590";
  // The merge is called directly with the old card, the card the record gives and the record. The
  // mobile's comment line must not turn into a second TEL, and BDAY must not be dropped: the
  // address and REV are the sole differences allowed.
  EXPECT_EQ(merged_card(card, card_of(live, categories), live, categories),
            with(with(card, "EMAIL:al@example.net", "EMAIL:al@example.info"), kEnd,
                 std::string(kChangedRev) + kEnd));
}

}  // namespace
}  // namespace cardoro
