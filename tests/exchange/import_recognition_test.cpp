// An import that knows what the names file already holds: a contact of a record's UID updates or
// skips that record, a contact equal to a record is a duplicate, and a dry run writes nothing.
#include <gtest/gtest.h>

#include "exchange_fixture.hpp"
#include "store/names_file_loader.hpp"

namespace cardoro {
namespace {

using testing::ExchangeNamesFile;
using testing::fixture_uid;
using testing::index_entry;
using testing::person_data;
using testing::sep;
using testing::three_kinds;

// Stored as "030590". The fixture's records carry other dates, so a changed date equal to this one
// shows that the import touched the record.
constexpr const char* kToday = "03-05-1990";

// Replaces the first occurrence only. A missing text is reported as a failure, since the copy
// would otherwise stay equal to the export and the test would no longer be about a changed copy;
// the text then comes back as it was.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// Run for both formats, as each must carry enough to recognize a record and find it equal. The
// fixture has records in slots 1, 3 and 4, with slot 2 free.
TEST(ImportRecognition, ReimportingAnExportChangesNothingAndSaysSo) {
  for (const ExchangeFormat format : {ExchangeFormat::Vcard, ExchangeFormat::Csv}) {
    ExchangeNamesFile names;
    names.install(three_kinds());
    const std::string exported = export_names_file(names.h.state, format);
    // Taken after the export, so that only what the import does to the directory is compared.
    const auto before = testing::files_in(names.h.dir());
    const ImportReport report = import_contacts(names.h.state, "names", exported, kToday);
    EXPECT_EQ(import_summary(report, "names"),
              "Added 0 records from names; the names file now holds 3 records.\n"
              "Skipped, already in the names file as they are: Zoë Ann Dupré (slot 1), Acme "
              "Tools; Dies (slot 3), Codes (slot 4).\n"
              "Nothing in the names file was changed.\n");
    EXPECT_EQ(testing::files_in(names.h.dir()), before);
  }
}

// Two of the three records are edited in the exported text, a phone and a note, and only those two
// may be rewritten. The record in slot 3 comes back equal and is skipped, though it stands in the
// same file.
TEST(ImportRecognition, AChangedCopyUpdatesExactlyTheChangedRecordsAsChangeWould) {
  ExchangeNamesFile names;
  names.install(three_kinds());
  std::string copy = export_names_file(names.h.state, ExchangeFormat::Vcard);
  copy = replaced(copy, "TEL:555-0100", "TEL:555-0199");
  // The doubled backslashes put the vCard escape \n into the text. The note goes from three lines,
  // one of them blank, to two, so the update must also clear what the old note held beyond its new
  // end.
  copy = replaced(copy, "NOTE:ESC 27\\n\\n  indented", "NOTE:ESC 27\\nESC 64");
  const std::string data_before = names.h.file("DATA.ZD0");
  const std::string index_before = names.h.file("INDEX.ZD0");

  const ImportReport report = import_contacts(names.h.state, "copy.vcf", copy, kToday);
  EXPECT_EQ(import_summary(report, "copy.vcf"),
            "Added 0 records from copy.vcf; the names file now holds 3 records.\n"
            "Updated from a changed copy: Zoë Ann Dupré (slot 1), Codes (slot 4).\n"
            "Skipped, already in the names file as they are: Acme Tools; Dies (slot 3).\n"
            "Nothing was cut or replaced.\n");

  // The added dates stay, the changed dates are today's; the other slots keep every byte.
  const std::string expected_data =
      person_data({.name = "Zo\x89 Ann",
                   .phone = "555-0199",
                   .address1 = "1 Rue; Haute",
                   .address3 = "Paris, 75001",
                   .comment1 = "Likes \\ and ,",
                   .added = "123189",
                   .changed = "030590"}) +
      data_before.substr(254, 2 * 254) +
      testing::notecard_data({"ESC 27", "ESC 64"}, "070105", "030590");
  // The whole file is compared: slot 1, then the 2 * 254 = 508 untouched bytes of slots 2 and 3,
  // then slot 4.
  EXPECT_EQ(names.h.file("DATA.ZD0"), expected_data);
  // Neither a phone nor note lines are part of an index entry, so types and keys stay as they
  // were. The count stays 4 because it includes the free slot 2, while the summary speaks of 3
  // records.
  EXPECT_EQ(names.h.file("INDEX.ZD0"), index_before);
  EXPECT_EQ(names.h.file("COUNT.ZD0"), "4\r\n");

  // The records keep their UIDs, so the copy now matches.
  EXPECT_EQ(import_contacts(names.h.state, "copy.vcf", copy, kToday).updated.size(), 0u);
}

// Type, key, name and phone must all agree; one difference makes another contact, as the rows with
// a new phone and a new first name show. A UID that no record has does not make a contact new by
// itself: the row with phone-1 still falls back to this comparison and matches slot 2.
TEST(ImportRecognition, AContactWithoutAKnownUidThatEqualsARecordIsADuplicate) {
  ExchangeNamesFile names;
  names.install({{index_entry("p", "Lee" + sep + "Ann", ""),
                  person_data({.name = "Ann", .phone = "555-0100"})},
                 {index_entry("b", "Acme", ""), person_data({.name = "Acme Tools"})}});
  const std::string csv =
      "First Name,Last Name,Organization,Cardoro Key,Phone,UID\n"
      "Ann,Lee,,,555-0100,\n"         // the same: a duplicate
      "Ann,Lee,,,555-0101,\n"         // another phone: another person
      ",,Acme Tools,Acme,,phone-1\n"  // the same, under a UID the file never gave
      "Bob,Lee,,,555-0100,\n";        // another first name
  const ImportReport report = import_contacts(names.h.state, "in.csv", csv, kToday);
  EXPECT_EQ(import_summary(report, "in.csv"),
            "Added 2 records from in.csv (slots 3, 4); the names file now holds 4 records.\n"
            "Skipped as duplicates of a record of the same type, key, name and phone: Ann Lee "
            "(slot 1), Acme Tools (slot 2).\n"
            "Nothing was cut or replaced.\n");
}

// Goes through the command line, so the option, the exit status and the printed text are covered
// as well. The copy mixes the outcomes: one changed record, two equal ones, and a card with an
// unknown UID that takes the free slot 2.
TEST(ImportRecognition, ADryRunSaysWhatTheImportWouldDoAndWritesNothing) {
  ExchangeNamesFile names;
  names.install(three_kinds());
  const std::string copy = replaced(export_names_file(names.h.state, ExchangeFormat::Vcard),
                                    "TEL:555-0100", "TEL:555-0199") +
                           "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:phone-9\r\nFN:Nina Park\r\n"
                           "END:VCARD\r\n";
  names.h.write_file("copy.vcf", copy);
  // Taken once copy.vcf has been written, since that file lies in the same directory and would
  // otherwise count as a change.
  const auto before = testing::files_in(names.h.dir());

  const testing::CommandRun run =
      testing::run_cardoro(names.h.dir(), "--import copy.vcf --dry-run");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "A dry run: nothing was written. The import would do this:\n"
            "Added 1 record from copy.vcf (slot 2); the names file would then hold 4 records.\n"
            "Updated from a changed copy: Zoë Ann Dupré (slot 1).\n"
            "Skipped, already in the names file as they are: Acme Tools; Dies (slot 3), Codes "
            "(slot 4).\n"
            "Nothing was cut or replaced.\n");
  EXPECT_EQ(testing::files_in(names.h.dir()), before);

  // The same import for real does what the dry run said.
  const testing::CommandRun real = testing::run_cardoro(names.h.dir(), "--import copy.vcf");
  // Run on the same directory after the dry run. Slot 2 is given out again and the lists are the
  // same; only the heading and the "would then hold" wording differ.
  EXPECT_EQ(real.out,
            "Added 1 record from copy.vcf (slot 2); the names file now holds 4 records.\n"
            "Updated from a changed copy: Zoë Ann Dupré (slot 1).\n"
            "Skipped, already in the names file as they are: Acme Tools; Dies (slot 3), Codes "
            "(slot 4).\n"
            "Nothing was cut or replaced.\n");
}

TEST(ImportRecognition, AUidGivenToTwoContactsIsRefusedAndNothingIsWritten) {
  const struct {
    const char* what;
    std::string text;
    std::string stop;
  } cases[] = {
      {"two cards",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u-1\r\nFN:Ann Lee\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Bob Moe\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:u-1\r\nFN:Cy Noe\r\nEND:VCARD\r\n",
       "in, line 10: the UID of the contact at line 1 again. Nothing was imported."},
      {"two rows", "First Name,Last Name,UID\nAnn,Lee,u-1\nBob,Moe,u-1\n",
       "in, line 3: the UID of the contact at line 2 again. Nothing was imported."},
  };
  for (const auto& c : cases) {
    ExchangeNamesFile names;
    names.install(three_kinds());
    const auto before = testing::files_in(names.h.dir());
    EXPECT_EQ(testing::stop_of([&] { import_contacts(names.h.state, "in", c.text, kToday); }),
              c.stop)
        << c.what;
    EXPECT_EQ(testing::files_in(names.h.dir()), before) << c.what;
  }
}

}  // namespace
}  // namespace cardoro
