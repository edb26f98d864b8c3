// Contacts added to a names file through the screen program's save path, the refusals that write
// nothing, and the summary of what was added, cut and replaced.
#include <gtest/gtest.h>

#include <cstdio>

#include "exchange_fixture.hpp"
#include "store/data_directory.hpp"
#include "support/fault_hooks.hpp"
#include "text/cp437.hpp"

namespace cardoro {
namespace {

using testing::deleted_slot;
using testing::ExchangeNamesFile;
using testing::filler_slot;
using testing::index_entry;
using testing::person_data;
using testing::sep;
using testing::stop_of;
using namespace std::string_literals;

// Imports vCard and CSV text into an installed names file and checks three results against each
// other: the bytes of the data files, the counts kept in State, and the summary made from the
// ImportReport. Contacts fill deleted slots from the lowest up, then new slots past the end, to a
// hundred at most. Input that is refused must leave files and State as they were, while a disk
// that fails midway keeps the records already saved. The fault hook serves both to record the
// order of file operations and to make one fail.
constexpr const char* kToday = "03-05-1990";

std::string cards(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n)
    text += "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Person" + std::to_string(n) + " Lee\r\nEND:VCARD\r\n";
  return text;
}

TEST(ImportNamesFile, ContactsTakeTheLowestDeletedSlotsFirstThroughTheSavePath) {
  ExchangeNamesFile names;
  names.install(
      {filler_slot(1), deleted_slot("Old2", "Gone"), filler_slot(3), deleted_slot("Old4", "Gone")});
  std::vector<std::string> ops;
  // Set after install, so only the import's own operations are recorded. Returning 0 lets each
  // operation go ahead.
  names.h.data_dir().set_fault_hook([&ops](FileOp op, std::string_view name) {
    // Indexed by the value of the FileOp, so the names must stand in the order of its enumerators.
    static const char* const kNames[] = {"Write", "Sync", "Rename"};
    ops.push_back(std::string(kNames[static_cast<int>(op)]) + " " + std::string(name));
    return 0;
  });
  const ImportReport report = import_contacts(
      names.h.state, "new.vcf",
      "BEGIN:VCARD\nVERSION:3.0\nN:Lee;Ann Mary;;;\nTEL:555-0100\nCATEGORIES:Family\nEND:VCARD\n"
      "BEGIN:VCARD\nVERSION:3.0\nFN:Acme\nORG:Acme Tools\nX-CARDORO-RESORT:R9\nEND:VCARD\n"
      "BEGIN:VCARD\nVERSION:3.0\nFN:Bob Moe\nEND:VCARD\n",
      kToday);

  ASSERT_EQ(report.added.size(), 3u);
  EXPECT_EQ(report.added[0].slot, 2);
  EXPECT_EQ(report.added[1].slot, 4);
  EXPECT_EQ(report.added[2].slot, 5);
  // The count takes in deleted slots: four before, two of them deleted and now filled again, and
  // one added at the end.
  EXPECT_EQ(names.h.state.RecordCount, 5);
  EXPECT_EQ(names.h.state.DeletedCount, 0);
  EXPECT_EQ(report.live_records, 5);
  // A record's data is written and synced before its index entry, so an entry that reached the
  // disk has its data there already. The whole sequence is checked: three records of four
  // operations each, then four for the count.
  const std::string slot_writes[] = {"Write DATA.ZD0", "Sync DATA.ZD0", "Write INDEX.ZD0",
                                     "Sync INDEX.ZD0"};
  std::vector<std::string> expected;
  for (int slot = 0; slot < 3; ++slot)
    expected.insert(expected.end(), std::begin(slot_writes), std::end(slot_writes));
  // Only the record past the old end grows the count.
  for (const char* op : {"Write COUNT.ZD0", "Sync COUNT.ZD0", "Rename COUNT.ZD0", "Sync COUNT.ZD0"})
    expected.push_back(op);
  EXPECT_EQ(ops, expected);

  const std::string index = names.h.file("INDEX.ZD0");
  // Index entries are 36 bytes long, so slot n starts at (n - 1) * 36 and slot 2 at byte 36. The
  // category code follows the type letter, and the key joins last and first name with the
  // separator.
  EXPECT_EQ(index.substr(36, 36), index_entry("pF", "Lee" + sep + "Ann", ""));
  EXPECT_EQ(index.substr(3 * 36, 36), index_entry("b", "Acme Tools", "R9"));
  // Taken without a length, so that anything after the fifth entry would fail the comparison.
  EXPECT_EQ(index.substr(4 * 36), index_entry("p", "Moe" + sep + "Bob", ""));
  const std::string data = names.h.file("DATA.ZD0");
  // Data records are 254 bytes long and found in the same way, slot 4 at 3 * 254. The date added
  // is today's without hyphens and century: 03-05-1990 becomes 030590.
  EXPECT_EQ(data.substr(254, 254),
            person_data({.name = "Ann Mary", .phone = "555-0100", .added = "030590"}));
  EXPECT_EQ(data.substr(3 * 254, 254), person_data({.name = "Acme Tools", .added = "030590"}));
  EXPECT_EQ(names.h.file("COUNT.ZD0"), "5\r\n");
}

// 97 slots, 10 and 20 deleted: 95 live records and room for 5 more.
std::vector<testing::StoredSlot> ninety_five_live() {
  std::vector<testing::StoredSlot> slots;
  for (int n = 1; n <= 97; ++n)
    slots.push_back(n == 10 || n == 20 ? deleted_slot("", "Gone") : filler_slot(n));
  return slots;
}

TEST(ImportNamesFile, FillsTheNamesFileUpToItsHundredthSlot) {
  ExchangeNamesFile names;
  names.install(ninety_five_live());
  const ImportReport report = import_contacts(names.h.state, "five.vcf", cards(5), kToday);
  std::vector<int> slots;
  for (const ImportedRecord& added : report.added) slots.push_back(added.slot);
  // The two deleted slots come first, then the three after slot 97. Five is the most that fits, so
  // this is the limit itself.
  EXPECT_EQ(slots, (std::vector<int>{10, 20, 98, 99, 100}));
  EXPECT_EQ(names.h.file("COUNT.ZD0"), "100\r\n");
  EXPECT_EQ(names.h.file("INDEX.ZD0").size(), 100u * 36);
}

TEST(ImportNamesFile, RefusesBadInputAndWritesNothing) {
  // The bytes are a std::string, written with the s suffix where they contain zeros, since a plain
  // literal would end at the first one. Some literals are split after a hex escape because the E
  // or F that follows would be read as another hex digit.
  const struct {
    const char* what;
    std::string bytes;
    std::string message;
  } cases[] = {
      {"an unterminated card", cards(2) + "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Cy Ng\r\n",
       "in.txt, line 9: the card begun here has no END:VCARD. Nothing was imported."},
      {"a line over any length",
       "BEGIN:VCARD\r\nFN:" + std::string(2 * 1024 * 1024, 'a') + "\r\nEND:VCARD\r\n",
       "in.txt, line 2: a line longer than 1048576 bytes. Nothing was imported."},
      {"a CSV file with unbalanced quotes",
       "First Name,Last Name\r\nAnn,Lee\r\n\"Bob,Moe\r\nCy,\"Ng\"\r\n",
       "in.txt, line 3: a quoted field begun here runs on to line 4, where text follows its "
       "closing quote. Nothing was imported."},
      {"a CSV file whose last quote is left open", "First Name,Last Name\r\nAnn,\"Lee\r\n",
       "in.txt, line 2: a quote that is not closed. Nothing was imported."},
      {"150 contacts into a names file with 95 live records", cards(150),
       "The names file has room for 5 more records, but in.txt holds 150 new contacts. Nothing "
       "was imported."},
      {"an empty file", "", "in.txt, line 1: the file is empty. Nothing was imported."},
      {"binary junk",
       "\x7f"
       "ELF\x02\x01\x01\0\0\0\x03\0>\0\xff\xfe"s,
       "in.txt, line 1: a zero byte: this is not a text file. Nothing was imported."},
      {"a CSV file saved as UTF-16",
       "\xFF\xFE"
       "F\0i\0r\0s\0t\0 \0N\0a\0m\0e\0\r\0\n\0"s,
       "in.txt, line 1: UTF-16 text: only UTF-8 is read (save the file as UTF-8, or name its "
       "encoding with --from-encoding UTF-16). Nothing was imported."},
      {"a vCard saved as big-endian UTF-16", "\xFE\xFF\0B\0E\0G\0I\0N"s,
       "in.txt, line 1: UTF-16 text: only UTF-8 is read (save the file as UTF-8, or name its "
       "encoding with --from-encoding UTF-16). Nothing was imported."},
      {"binary junk without zero bytes", "PK\x03\x04\x14\x06\xa1\xb2\x8c\n\xe9\xff",
       "in.txt, line 1: bytes that are not UTF-8 text (name the file's encoding with "
       "--from-encoding, such as --from-encoding WINDOWS-1252). Nothing was imported."},
  };
  // Every case has its own names file, so nothing one case leaves behind can affect the next.
  for (const auto& c : cases) {
    ExchangeNamesFile names;
    names.install(ninety_five_live());
    const std::string before = names.saved_files();
    EXPECT_EQ(stop_of([&] { import_contacts(names.h.state, "in.txt", c.bytes, kToday); }),
              c.message)
        << c.what;
    EXPECT_EQ(names.saved_files(), before) << c.what;
    // The counts in memory must stay as well, or they would no longer agree with the unchanged
    // files.
    EXPECT_EQ(names.h.state.RecordCount, 97) << c.what;
    EXPECT_EQ(names.h.state.DeletedCount, 2) << c.what;
  }
}

TEST(ImportNamesFile, TheSummaryTellsWhatWasAddedCutAndReplaced) {
  ExchangeNamesFile names;
  names.install({filler_slot(1), deleted_slot("", "Gone"), filler_slot(3)});
  const ImportReport report = import_contacts(
      names.h.state, "friends.vcf",
      "BEGIN:VCARD\nVERSION:4.0\nFN:Paweł Łukasiewicz-Dąbrowski\nTEL:+48 22 123 45 67\n"
      "TEL:555-0100\nCATEGORIES:Family,Golf\nEND:VCARD\n"
      "BEGIN:VCARD\nVERSION:4.0\nTEL:555-0199\nEND:VCARD\n"
      "BEGIN:VCARD\nVERSION:4.0\nFN:李小龍\x1b[2J\nEND:VCARD\n"
      "BEGIN:VCARD\nVERSION:4.0\nFN:Ann Lee\nEND:VCARD\n",
      kToday);
  // Records are labelled by the name as it was fitted: the last name stops at 17 characters, after
  // "Dabro". The escape character is shown by its code and as a question mark, so it never gets
  // into the summary itself.
  EXPECT_EQ(import_summary(report, "friends.vcf"),
            "Added 3 records from friends.vcf (slots 2, 4, 5); the names file now holds 5 "
            "records.\n"
            "Not added, for want of any name: line 8.\n"
            "Put into comment lines:\n"
            "  line 1, Pawel Lukasiewicz-Dabro: phone: 555-0100\n"
            "Cut to fit:\n"
            "  line 1, Pawel Lukasiewicz-Dabro: last name cut to 17 characters; phone written "
            "without its blanks, dots, hyphens and parentheses\n"
            "Replaced characters:\n"
            "  line 1, Pawel Lukasiewicz-Dabro: Ł as L, ą as a, ł as l\n"
            "  line 12, ????[2J: U+674E as ?, U+5C0F as ?, U+9F8D as ?, U+001B as ?\n"
            "Categories not in the category table, left out:\n"
            "  line 1, Pawel Lukasiewicz-Dabro: Golf\n");
}

TEST(ImportNamesFile, TheSummaryNamesAFewReplacementsAndCategoriesAndCountsTheRest) {
  ExchangeNamesFile names;
  names.install({});
  std::string card = "BEGIN:VCARD\nVERSION:4.0\nFN:";
  // Seventeen different characters, one more than the sixteen that are named; the last one named
  // is U+4E0F.
  for (char32_t c = 0x4E00; c < 0x4E00 + 17; ++c) append_utf8(card, c);
  card += " Lee\nCATEGORIES:";
  // Eighteen categories, of which sixteen are named and two counted. The last is followed by a
  // line end instead of a comma.
  for (int k = 1; k <= 18; ++k) card += "G" + std::to_string(k) + (k < 18 ? "," : "\n");
  card += "END:VCARD\n";
  const std::string summary =
      import_summary(import_contacts(names.h.state, "one.vcf", card, kToday), "one.vcf");
  EXPECT_NE(summary.find(": U+4E00 as ?, U+4E01 as ?, "), std::string::npos) << summary;
  EXPECT_NE(summary.find("U+4E0F as ?, and 1 more character\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find(": G1, G2, "), std::string::npos) << summary;
  EXPECT_NE(summary.find("G16, and 2 more categories\n"), std::string::npos) << summary;
}

// The label width is Setup's, measured as the form measures it: a person's first and last name
// with a blank between, a business's name, each address line; notecards print no label.
TEST(ImportNamesFile, TheSummaryNamesTheRecordsWithLinesLongerThanTheLabelWidthSetInSetup) {
  // The address line has 27 characters: too long for a label of 23, yet within the 28 of its
  // field. It must not be cut, because the summary would then lack the sentence the check below
  // looks for. The business name has 27 characters too, for the same reason.
  const std::string person =
      "BEGIN:VCARD\nVERSION:4.0\nN:Lee;Ann;;;\nADR:;;Suite 300 1200 Harbour Road;Boston;MA;02110;"
      "\nEND:VCARD\n";
  const std::string long_name =
      "BEGIN:VCARD\nVERSION:4.0\nN:Abcdefghij;Mary-Elizabeth;;;\nEND:VCARD\n";
  const std::string business =
      "BEGIN:VCARD\nVERSION:4.0\nKIND:org\nFN:Acme Tools and Dies Limited\nORG:Acme Tools and "
      "Dies Limited\nEND:VCARD\n";
  const std::string notecard =
      "BEGIN:VCARD\nVERSION:4.0\nKIND:x-notecard\nFN:Codes\nNOTE:A note line that is longer "
      "than any label\nEND:VCARD\n";
  // The setups differ only in their fourth number, which selects the label: 1 gives lines of 24
  // characters, 2 gives 23, 3 gives 28 and 4 gives 38.
  const struct {
    const char* what;
    const char* setup;  // SETUP.ZD0, or nullptr for none
    std::string card;
    std::string lines;  // after "Nothing was cut or replaced.\n"
  } cases[] = {
      {"2 1/2 inch: an address line over 23", "7,1,0,2,1,40,4,48\r\n", person,
       "Longer than a label line of 23 characters (the label width set in Setup): Ann Lee (slot "
       "1), \"Suite 300 1200 Harbour Road\".\n"},
      {"4 inch: the same lines fit 38", "7,1,0,4,1,40,4,48\r\n", person, ""},
      {"laser: a name line of 25 over 24", "7,1,0,1,1,40,4,48\r\n", long_name,
       "Longer than a label line of 24 characters (the label width set in Setup): "
       "Mary-Elizabeth Abcdefghij (slot 1), \"Mary-Elizabeth Abcdefghij\".\n"},
      {"3 inch: a name line of 25 fits 28", "7,1,0,3,1,40,4,48\r\n", long_name, ""},
      {"2 1/2 inch: a business's name alone", "7,1,0,2,1,40,4,48\r\n", business,
       "Longer than a label line of 23 characters (the label width set in Setup): Acme Tools and "
       "Dies Limited (slot 1), \"Acme Tools and Dies Limited\".\n"},
      {"a notecard prints no label", "7,1,0,2,1,40,4,48\r\n", notecard, ""},
      {"no SETUP.ZD0: nothing measured", nullptr, person, ""},
  };
  for (const auto& c : cases) {
    ExchangeNamesFile names;
    names.install({});
    if (c.setup)
      names.h.write_file("SETUP.ZD0", c.setup);
    else
      std::remove((names.h.dir() + "/SETUP.ZD0").c_str());
    const std::string summary =
        import_summary(import_contacts(names.h.state, "one.vcf", c.card, kToday), "one.vcf");
    const std::string nothing_cut = "Nothing was cut or replaced.\n";
    const std::size_t at = summary.find(nothing_cut);
    // Without this stop, substr would start from a position that was never found.
    ASSERT_NE(at, std::string::npos) << c.what << "\n" << summary;
    // Everything after the sentence is compared, so an empty string demands that no label line is
    // reported.
    EXPECT_EQ(summary.substr(at + nothing_cut.size()), c.lines) << c.what;
  }
}

// A phone keeps its blanks wherever the field can hold them: as written, or without its other
// marks.
TEST(ImportNamesFile, APhoneKeepsItsBlanksWhereTheFieldHoldsThem) {
  // An extension is written as a blank, an x and its digits, and counts towards the 14 characters.
  // "555 010-0199;ext=12" still has 15 without its hyphen, so its blanks go, but the one before
  // the x stays and the result has exactly 14.
  const struct {
    const char* tel;
    const char* phone;
    const char* cut;  // the summary's "Cut to fit:" line, or "" for none
  } cases[] = {
      {"+1 617-555-01", "+1 617-555-01", ""},
      {"+1 617-555-0123", "+1 6175550123",
       "phone written without its dots, hyphens and parentheses"},
      {"+44 (20) 7946-0958", "+442079460958",
       "phone written without its blanks, dots, hyphens and parentheses"},
      {"555 (010)0199;ext=1", "555 0100199 x1",
       "phone written without its dots, hyphens and parentheses"},
      {"555 010-0199;ext=12", "5550100199 x12",
       "phone written without its blanks, dots, hyphens and parentheses"},
  };
  for (const auto& c : cases) {
    ExchangeNamesFile names;
    names.install({});
    const ImportReport report = import_contacts(
        names.h.state, "one.vcf",
        "BEGIN:VCARD\nVERSION:4.0\nFN:Ann Lee\nTEL:" + std::string(c.tel) + "\nEND:VCARD\n",
        kToday);
    ASSERT_EQ(report.added.size(), 1u) << c.tel;
    EXPECT_EQ(report.added[0].fitted.record.phone, c.phone) << c.tel;
    const std::string summary = import_summary(report, "one.vcf");
    // The line end is part of the text looked for, so a second note on the same line would not
    // pass.
    const std::string cut = "Cut to fit:\n  line 1, Ann Lee: "s + c.cut + "\n";
    EXPECT_EQ(summary.find(cut) != std::string::npos, *c.cut != '\0') << c.tel << "\n" << summary;
  }
}

TEST(ImportNamesFile, ASummaryOfNothingCutSaysSo) {
  ExchangeNamesFile names;
  names.install({});
  const ImportReport report = import_contacts(names.h.state, "one.vcf", cards(1), kToday);
  // With a single record the summary says "record" and "slot" in the singular.
  EXPECT_EQ(import_summary(report, "one.vcf"),
            "Added 1 record from one.vcf (slot 1); the names file now holds 1 record.\n"
            "Nothing was cut or replaced.\n");
}

TEST(ImportNamesFile, AFailingDiskStopsTheImportWithEveryEarlierRecordWhole) {
  ExchangeNamesFile names;
  names.install({});
  // Each contact writes DATA, INDEX and COUNT: the seventh write is the third contact's record.
  names.h.data_dir().set_fault_hook(testing::fail_nth(FileOp::Write, 7, ENOSPC));
  EXPECT_EQ(stop_of([&] { import_contacts(names.h.state, "in.vcf", cards(3), kToday); }),
            "Disk full (DATA.ZD0)");
  // A second State is loaded from the files, because what counts here is what reached the disk and
  // not what the interrupted import left in memory.
  State reloaded;
  reloaded.data_dir = &names.h.data_dir();
  load_names_file(reloaded);
  EXPECT_EQ(reloaded.RecordCount, 2);
  // KeyIndex is numbered by slot, starting at 1.
  EXPECT_EQ(reloaded.KeyIndex[1].key, "Lee" + sep + "Person1");
  EXPECT_EQ(reloaded.KeyIndex[2].key, "Lee" + sep + "Person2");
}

}  // namespace
}  // namespace cardoro
