// A names file in a temporary directory for the exchange tests, the slots spelled out byte by byte
// with the records tests' layout helpers, and a runner for the real binary and the peer tools.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "exchange/contact.hpp"
#include "exchange/names_file_exchange.hpp"
#include "exchange/names_query.hpp"
#include "records/records_fixture.hpp"
#include "store/category_file.hpp"
#include "support/harness.hpp"
#include "support/shell_run.hpp"

namespace cardoro::testing {

// Categories k, k + 1, ... as these (code, description) pairs.
inline void set_categories(CategoryTable& table, int k,
                           std::initializer_list<std::pair<const char*, const char*>> categories) {
  for (const auto& [code, description] : categories) {
    table.code(k) = code;
    table.description(k) = description;
    ++k;
  }
}

// F Family, W "Work, clients", B Bücher (a code page 437 letter), X with no description, and a
// category whose code is blank.
inline CategoryTable exchange_categories() {
  CategoryTable table;
  set_categories(table, 1,
                 {{"F", "Family"},
                  {"W", "Work, clients"},
                  {"B",
                   "B\x81"
                   "cher"},
                  {"X", ""},
                  {"", "Codeless"}});
  return table;
}

// The identifier the fixture's names files carry, so that their UIDs are known in advance.
inline constexpr const char* kNamesFileId = "5f0c2a9e41b7d3a86e19c04b7a2d58f3";

// The UID the fixture's names file gives the record in `slot` added on `added`.
inline std::string fixture_uid(int slot, const std::string& added) {
  return std::string("cardoro-") + kNamesFileId + "-" + std::to_string(slot) + "-" + added;
}

struct ExchangeNamesFile {
  Harness h;

  // A names file of these slots; its record count is the number of slots.
  void install(const std::vector<StoredSlot>& slots,
               const CategoryTable& categories = exchange_categories()) {
    write_names_file(h, slots, categories);
    h.write_file("IDENTITY.TXT", std::string("Cardoro names file ") + kNamesFileId + "\r\n");
    load_names_file(h.state);
  }

  // The three files a save writes, to show that nothing was.
  std::string saved_files() const {
    std::string bytes = h.file("COUNT.ZD0");
    for (const char* name : {"INDEX.ZD0", "DATA.ZD0"})
      bytes += "|" + (h.has_file(name) ? h.file(name) : std::string("(none)"));
    return bytes;
  }
};

// A live personal record in a slot of its own, for names files that only need to be full.
inline StoredSlot filler_slot(int n) {
  return {index_entry("p", "Filler" + std::to_string(n) + sep + "Ann", ""),
          person_data({.name = "Ann"})};
}

// A person with code page 437 letters, a deleted slot, a business and a notecard.
inline std::vector<StoredSlot> three_kinds() {
  return {
      {index_entry("pFB", "Dupr\x82" + sep + "Zo\x89", "R1"),
       person_data({.name = "Zo\x89 Ann",
                    .phone = "555-0100",
                    .address1 = "1 Rue; Haute",
                    .address3 = "Paris, 75001",
                    .comment1 = "Likes \\ and ,",
                    .added = "123189"})},
      deleted_slot("Gone", "Old Name"),
      {index_entry("bWX", "Acme", ""),
       person_data({.name = "Acme Tools; Dies", .added = "010290", .changed = "030591"})},
      {index_entry("n", "Codes", ""), notecard_data({"ESC 27", "", "  indented"}, "070105", "99")},
  };
}

// Every field at its full width, code page 437 letters, the characters vCard and CSV escape,
// blank lines inside an address and a notecard, a first name that begins with a blank, a person
// without a first name, and a deleted slot. Categories from full_width_categories().
inline CategoryTable full_width_categories() {
  CategoryTable table = exchange_categories();
  set_categories(table, 6,
                 {{"G", "Golf"}, {"H", "\x8Erzte"}, {"\x82", "Caf\x82"}, {"1", "Numbers 1"}});
  return table;
}

inline std::vector<StoredSlot> full_width_slots() {
  return {
      // Müller-Lüdenschäd, Hans-Jürgen François Ñúñez y
      {index_entry("pFWBXGH\x82"
                   "1",
                   "M\x81ller-L\x81"
                   "densch\x84"
                   "d",
                   "Z\x81rich-10a"),
       person_data({.name = "Hans-J\x81rgen Fran\x87ois \xA5\xA3\xA4"
                            "ez y",
                    .phone = "+49 (30) 12345",
                    .address1 = "K\x94nigsallee 1; Hinterhaus, 3",
                    .address3 = "40212 D\x81sseldorf \\ Nordrhein",
                    .comment1 = "Gr\x94\xE1"
                                "e: 42, Farbe: gr\x81n; \xE1\\\x91\x92!",
                    .comment2 = "  indented comment line here.",
                    .comment4 = "last line after an empty one",
                    .added = "123189",
                    .changed = "010290"})},
      deleted_slot("Gone", "Old Name"),
      // Åkesson & Söner Aktiebolaget
      {index_entry("bW", "\x8Fkesson & S\x94ner A", ""),
       person_data({.name = "\x8Fkesson & S\x94ner Aktiebolaget",
                    .phone = "555-0100",
                    .address1 = "Box 12",
                    .address2 = "S-111 22 Stockholm",
                    .comment1 = "Invoices to: ekonomi, plan 3",
                    .comment2 = "Ring f\x94re kl. 9; fr\x86ga Sven",
                    .comment3 = "Rabatt 10% (\"Stamkund\")",
                    .comment4 = "Kontonummer 1234-5678 \\ SEB",
                    .added = "060795"})},
      {index_entry("nF",
                   "Drucker-Codes \x90"
                   "1!",
                   "n1"),
       notecard_data({"ESC @ = Reset; ESC E = Fett", "", "  \\ back slash, comma; semi",
                      "\x84\x94\x81\x8E\x99\x9A\xE1 stay as they are!", "", "",
                      "Line seven, the last of them."},
                     "020304", "99")},
      {index_entry("p", "Lee" + sep + " Ann", ""),
       person_data({.name = " Ann", .added = "123189"})},
      {index_entry("p", "Solo" + sep, ""), person_data({.name = "", .added = "123189"})},
  };
}

// A person with two e-mail lines among the comments, a deleted slot, a person with code page 437
// letters, a business with an e-mail line in another letter case, and a notecard.
inline std::vector<StoredSlot> query_slots() {
  return {
      {index_entry("pF", "Lee" + sep + "Ann", ""),
       person_data({.name = "Ann",
                    .phone = "555-0100",
                    .address1 = "12 Orchard Lane",
                    .address2 = "Springfield",
                    .comment1 = "e-mail: ann@example.org",
                    .comment2 = "Likes golf",
                    .comment3 = "e-mail:  ann.lee@work.example"})},
      deleted_slot("Zeb", "Zebedee"),
      // Zoë Dupré, Straße 5
      {index_entry("p", "Dupr\x82" + sep + "Zo\x89", ""), person_data({.name = "Zo\x89",
                                                                       .address1 = "Stra\xE1"
                                                                                   "e 5"})},
      // ÉCOLE Müller
      {index_entry("b", "Ecole", ""), person_data({.name = "\x90"
                                                           "COLE M\x81ller",
                                                   .phone = "555-0199",
                                                   .comment1 = "E-MAIL:office@ecole.example (main)",
                                                   .comment4 = "email: not-a-label@example.org"})},
      {index_entry("n", "Printer codes", ""),
       notecard_data({"ESC @ resets", "", "Ask Ann first"}, "010190", "99")},
  };
}

// What the query command printed, and its exit status.
using QueryOutput = std::pair<std::string, int>;

struct QueryNamesFile : testing::ExchangeNamesFile {
  QueryNamesFile() { install(query_slots()); }

  // The output and status of the command, run on a data directory of its own as a second
  // program would.
  QueryOutput run(std::string_view text, QueryForm form);
};

// The day of labelled_slots(): an import on it stamps the same dates as the records have.
inline constexpr const char* kLabelledDay = "12-21-2026";

// Records at full field widths whose comment lines hold e-mail addresses, phones of several
// kinds, a web address, a birthday, a title and a nickname in their labelled forms beside a note
// line, with town lines of both common forms; every record added on kLabelledDay and never
// changed. Categories from full_width_categories().
inline std::vector<StoredSlot> labelled_slots() {
  return {
      {index_entry("pFW", "Abernathy-Wolfe-K", "AW-0000001"),
       person_data({.name = "Annabel Marguerite Josephine",
                    .phone = "+1 555 0100 22",
                    .address1 = "1234 North Cherry Blossom Ln",
                    .address2 = "Apartment 56, Building C, 7F",
                    .address3 = "Springfield, IL 62701-1234",
                    .comment1 = "e-mail: annabel.lee@examp.org",
                    .comment2 = "mobile: +44 20 7946 0018",
                    .comment3 = "Sings in the choir; \\ and ,",
                    .comment4 = "fax: +1 555 0100 2233 44556",
                    .added = "122126"})},
      {index_entry("bG", "\x8Fkesson & S\x94ner A", ""),
       person_data({.name = "\x8Fkesson & S\x94ner Aktiebolaget",
                    .phone = "08-123 456 78",
                    .address1 = "Storgatan 12",
                    .address3 = "11122 Stockholm",
                    .comment1 = "web: https://akesson.example",
                    .comment2 = "e-mail: info@akesson.example",
                    .comment3 = "work: +46 8 123 456 79",
                    .comment4 = "phone: 08-765 43 21",
                    .added = "122126"})},
      {index_entry("p", "Lee" + sep + "Pat", ""), person_data({.name = "Pat",
                                                               .address1 = "Hauptstra\xE1"
                                                                           "e 5",
                                                               .address2 = "10115 Berlin",
                                                               .comment1 = "birthday: 1985-04-12",
                                                               .comment2 = "title: Chief Engineer",
                                                               .comment3 = "nickname: Patty",
                                                               .comment4 = "birthday: --12-24",
                                                               .added = "122126"})},
  };
}

// The one contact a reader finds in the text.
inline Contact only_contact(ParsedContacts (*reader)(std::string_view), std::string_view text) {
  const ParsedContacts parsed = reader(text);
  EXPECT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->message;
  EXPECT_EQ(parsed.contacts.size(), 1u);
  return parsed.contacts.empty() ? Contact{} : parsed.contacts[0];
}

inline constexpr const char* kNotUtf8 =
    "bytes that are not UTF-8 text (name the file's encoding with --from-encoding, such as "
    "--from-encoding WINDOWS-1252)";

// The text as UTF-16 in the given byte order, as some address books save their exports.
inline std::string utf16(std::u16string_view text, bool little_endian) {
  std::string bytes;
  for (const char16_t unit : text) {
    const char high = static_cast<char>(unit >> 8);
    const char low = static_cast<char>(unit & 0xFF);
    bytes += little_endian ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

// A file a reader must refuse, and where and why.
struct Refusal {
  const char* what;
  std::string text;
  std::size_t line;
  std::string message;
};

inline void expect_refusals(ParsedContacts (*reader)(std::string_view),
                            const std::vector<Refusal>& cases) {
  for (const Refusal& c : cases) {
    const ParsedContacts parsed = reader(c.text);
    ASSERT_TRUE(parsed.error) << c.what;
    EXPECT_EQ(parsed.error->line, c.line) << c.what;
    EXPECT_EQ(parsed.error->message, c.message) << c.what;
    EXPECT_TRUE(parsed.contacts.empty()) << c.what;
  }
}

// Every live record of the loaded names file, one line each: its index entry and every field
// but the dates, which an import sets to the day of the import, joined by "|".
std::vector<std::string> live_records(State& state);

// The real binary with these arguments in `directory`.
CommandRun run_cardoro(const std::string& directory, const std::string& arguments);

// Every plain file of the directory, dot files too, by name; to show that nothing was written.
std::map<std::string, std::string> files_in(const std::string& directory);

}  // namespace cardoro::testing
