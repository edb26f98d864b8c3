// A names file exported and imported into an empty one comes back record for record, in both
// formats.
#include <gtest/gtest.h>

#include "core/program.hpp"
#include "exchange_fixture.hpp"
#include "store/data_directory.hpp"
#include "store/read_record.hpp"
#include "ui/clock.hpp"

namespace cardoro {
namespace {

TEST(ExportImportRoundTrip, AnEmptyNamesFileGetsBackTheSameRecords) {
  for (const ExchangeFormat format : {ExchangeFormat::Vcard, ExchangeFormat::Csv}) {
    const char* name = format == ExchangeFormat::Vcard ? "vCard" : "CSV";
    testing::ExchangeNamesFile source;
    source.install(testing::full_width_slots(), testing::full_width_categories());
    const std::string exported = export_names_file(source.h.state, format);

    testing::ExchangeNamesFile target;
    target.install({}, testing::full_width_categories());
    const ImportReport report = import_contacts(target.h.state, "names", exported, "03-05-1990");
    EXPECT_EQ(import_summary(report, "names"),
              "Added 5 records from names (slots 1-5); the names file now holds 5 records.\n"
              "Nothing was cut or replaced.\n"
              "Longer than a label line of 28 characters (the label width set in Setup): "
              "Hans-Jürgen François Ñúñez y Müller-Lüdenschäd (slot 1), "
              "\"Hans-Jürgen François Ñúñez y Müller-Lüdenschäd\".\n")
        << name;

    testing::ExchangeNamesFile reloaded;
    reloaded.h.write_file("CATEGORY.ZD0", target.h.file("CATEGORY.ZD0"));
    for (const char* file : {"COUNT.ZD0", "INDEX.ZD0", "DATA.ZD0"})
      reloaded.h.write_file(file, target.h.file(file));
    load_names_file(reloaded.h.state);
    const std::vector<std::string> expected = testing::live_records(source.h.state);
    ASSERT_EQ(expected.size(), 5u);
    EXPECT_EQ(testing::live_records(reloaded.h.state), expected) << name;
  }
}

// The export of a names file made by importing `exported` into an empty one on `day`, and the
// summary of that import when `summary` is given.
std::string exported_again(const std::string& exported, ExchangeFormat format,
                           const CategoryTable& categories, std::string_view day,
                           std::string* summary = nullptr) {
  testing::ExchangeNamesFile target;
  target.install({}, categories);
  const ImportReport report = import_contacts(target.h.state, "names", exported, day);
  if (summary) *summary = import_summary(report, "names");
  return export_names_file(target.h.state, format);
}

// The records of an empty names file after `exported` is imported on kLabelledDay.
std::vector<std::string> imported_records(const std::string& exported) {
  testing::ExchangeNamesFile target;
  target.install({});
  import_contacts(target.h.state, "names", exported, testing::kLabelledDay);
  return testing::live_records(target.h.state);
}

// What another address book reads is what it gets back: an export imported into an empty names
// file and exported again is the same file, byte for byte, the comment lines that became e-mail
// addresses, phones and the rest included.
TEST(ExportImportRoundTrip, ExportImportAndExportAgainGiveTheSameFile) {
  for (const ExchangeFormat format : {ExchangeFormat::Vcard, ExchangeFormat::Csv}) {
    const char* name = format == ExchangeFormat::Vcard ? "vCard" : "CSV";
    testing::ExchangeNamesFile source;
    source.install(testing::labelled_slots(), testing::full_width_categories());
    const std::string exported = export_names_file(source.h.state, format);
    EXPECT_EQ(
        exported_again(exported, format, testing::full_width_categories(), testing::kLabelledDay),
        exported)
        << name;
    // The labelled lines went out as their own properties or columns.
    EXPECT_NE(exported.find("annabel.lee@examp.org"), std::string::npos) << name;
    EXPECT_EQ(exported.find("e-mail:"), std::string::npos) << name;
  }
  // The town lines went out as town, state and code, and came back as they were.
  testing::ExchangeNamesFile source;
  source.install(testing::labelled_slots(), testing::full_width_categories());
  const std::string csv = export_names_file(source.h.state, ExchangeFormat::Csv);
  EXPECT_NE(csv.find("Springfield,IL,62701-1234,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("e 5,,Berlin,,10115,"), std::string::npos) << csv;
}

// A record whose only phones are comment lines of a kind (a mobile, a fax) has no phone of its
// own: a second export gives the kinds again, and the import leaves the phone field empty.
// A contact whose phones all have a kind, such as one from a phone with only a mobile: the first
// becomes the record's phone, which the screens, lists and labels show, and keeps its kind in its
// labelled line, so that the card goes out again as it came.
TEST(ExportImportRoundTrip, APhoneOfAKindIsTheRecordsPhoneAndKeepsItsKind) {
  using testing::index_entry, testing::person_data;
  const auto slots = [](bool own_phones) {
    return std::vector<testing::StoredSlot>{
        {index_entry("p", "Park" + testing::sep + "Nina", ""),
         person_data({.name = "Nina",
                      .phone = own_phones ? "555-0123" : "",
                      .comment1 = "mobile: 555-0123",
                      .added = "122126"})},
        {index_entry("b", "Fax Only", ""), person_data({.name = "Fax Only Ltd",
                                                        .phone = own_phones ? "555-0199" : "",
                                                        .comment1 = "fax: 555-0199",
                                                        .comment2 = "home: 555-0198",
                                                        .added = "122126"})},
    };
  };
  for (const ExchangeFormat format : {ExchangeFormat::Vcard, ExchangeFormat::Csv}) {
    const char* name = format == ExchangeFormat::Vcard ? "vCard" : "CSV";
    testing::ExchangeNamesFile typed_by_hand;
    typed_by_hand.install(slots(false));
    const std::string exported = export_names_file(typed_by_hand.h.state, format);
    EXPECT_EQ(
        exported_again(exported, format, testing::exchange_categories(), testing::kLabelledDay),
        exported)
        << name;
    testing::ExchangeNamesFile expected;
    expected.install(slots(true));
    EXPECT_EQ(imported_records(exported), testing::live_records(expected.h.state)) << name;
    // The record with its phone filled in goes out as the same card: its phone once, of its kind.
    EXPECT_EQ(export_names_file(expected.h.state, format), exported) << name;
  }
}

// E-mail addresses typed with their label, without one and over two lines: the export gives each
// as an address, the import writes each without its label, and the second export is the first.
TEST(ExportImportRoundTrip, EmailAddressesWithAndWithoutTheirLabelComeBackTheSame) {
  using testing::index_entry, testing::person_data;
  const auto slots = [](bool as_typed) {
    return std::vector<testing::StoredSlot>{
        {index_entry("p", "Lee" + testing::sep + "Pat", ""),
         person_data({.name = "Pat",
                      .comment1 = "meet @ 5",
                      .comment2 = as_typed ? "E-Mail: pat@example.org" : "pat@example.org",
                      .comment3 = "annabel.lee-hughes@example.o\\",
                      .comment4 = "rg",
                      .added = "122126"})},
        {index_entry("p", "Wolfe" + testing::sep + "Ann", ""),
         person_data({.name = "Ann",
                      .comment1 = "Sings in the choir",
                      .comment2 = "mm.abernathy-wolfe.accounts@\\",
                      .comment3 = "north-cherry-blossom-example\\",
                      .comment4 = ".org",
                      .added = "122126"})},
    };
  };
  for (const ExchangeFormat format : {ExchangeFormat::Vcard, ExchangeFormat::Csv}) {
    const char* name = format == ExchangeFormat::Vcard ? "vCard" : "CSV";
    testing::ExchangeNamesFile typed;
    typed.install(slots(true));
    const std::string exported = export_names_file(typed.h.state, format);
    for (const char* address : {"pat@example.org", "annabel.lee-hughes@example.org",
                                "mm.abernathy-wolfe.accounts@north-cherry-blossom-example.org"})
      EXPECT_NE(exported.find(address), std::string::npos) << name << " " << address;
    std::string summary;
    EXPECT_EQ(exported_again(exported, format, testing::exchange_categories(),
                             testing::kLabelledDay, &summary),
              exported)
        << name;
    EXPECT_EQ(summary.find("Left out"), std::string::npos) << name << "\n" << summary;
    testing::ExchangeNamesFile expected;
    expected.install(slots(false));
    EXPECT_EQ(imported_records(exported), testing::live_records(expected.h.state)) << name;
  }
}

TEST(ExportImportRoundTrip, TheDemoNamesFileComesBackByteForByte) {
  testing::TempDir dir;
  DataDirectory data(dir.path());
  std::FILE* report = std::tmpfile();
  ASSERT_NE(report, nullptr);
  create_demo_names_file(data, report);
  std::fclose(report);
  // The demo records are stamped today, as an import is.
  const std::string today = date_text(SystemClock().now());
  State state;
  state.data_dir = &data;
  load_names_file(state);
  ASSERT_GT(state.RecordCount, 20);
  for (const ExchangeFormat format : {ExchangeFormat::Vcard, ExchangeFormat::Csv}) {
    const char* name = format == ExchangeFormat::Vcard ? "vCard" : "CSV";
    const std::string exported = export_names_file(state, format);
    std::string summary;
    EXPECT_EQ(exported_again(exported, format, state.CategoryTable, today, &summary), exported)
        << name;
    // Its cards carry only what the program writes: nothing is left out of them.
    EXPECT_EQ(summary.find("Left out"), std::string::npos) << name << "\n" << summary;
  }
}

}  // namespace
}  // namespace cardoro
