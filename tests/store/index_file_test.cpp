#include "store/index_file.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "store/index_key.hpp"
#include "store_fixture.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::blanks;
using testing::Harness;
using testing::sep;
using testing::stop_of;

// Entries spelled out: 9 bytes type and categories, 17 bytes key, 10 bytes re-sort text.
const std::string smith_entry =
    "pFW" + blanks(6) + "Smith" + sep + "John" + blanks(7) + "zz" + blanks(8);
const std::string acme_entry = "b" + blanks(8) + "Acme" + blanks(13) + blanks(10);
const std::string note_entry = "nF" + blanks(7) + "Printer" + blanks(10) + "0001" + blanks(6);
const std::string deleted_entry = "d" + blanks(8) + blanks(17) + "kept" + blanks(6);

TEST(IndexFile, EntriesAreThreeFixedFields) {
  EXPECT_EQ(encode_index_entry({"pFW", "Smith" + sep + "John", "zz"}), smith_entry);
  EXPECT_EQ(encode_index_entry({"d", "", "kept"}), deleted_entry);
  EXPECT_EQ(encode_index_entry({"pABCDEFGHIJ", "Abcdefghijklmnopqrs", "12345678901"}),
            "pABCDEFGH"
            "Abcdefghijklmnopq"
            "1234567890");
  EXPECT_EQ(smith_entry.size(), 36u);
}

TEST(IndexFile, DecodingStripsTheFieldsAndEmptiesADeletedSlot) {
  const struct {
    std::string bytes;
    IndexEntry expected;
  } cases[] = {
      {smith_entry, {"pFW", "Smith" + sep + "John", "zz"}},
      {acme_entry, {"b", "Acme", ""}},
      {note_entry, {"nF", "Printer", "0001"}},
      // The re-sort text stays in the file but not in memory.
      {deleted_entry, {"d", "", ""}},
      {"dF" + blanks(7) + "Old key" + blanks(10) + "kept" + blanks(6), {"dF", "", ""}},
      {"b" + blanks(8) + "  Lead" + blanks(11) + blanks(10), {"b", "  Lead", ""}},
      {"nF", {"nF", "", ""}},  // a short entry reads its missing bytes as blanks
  };
  for (const auto& c : cases) {
    const IndexEntry entry = decode_index_entry(c.bytes);
    EXPECT_EQ(entry.type_and_categories, c.expected.type_and_categories) << c.bytes;
    EXPECT_EQ(entry.key, c.expected.key) << c.bytes;
    EXPECT_EQ(entry.resort, c.expected.resort) << c.bytes;
  }
}

TEST(IndexKey, PersonalKeyJoinsLastNameAndFirstWord) {
  const struct {
    std::string last, first, expected;
  } cases[] = {
      {"Smith", "John Paul", "Smith" + sep + "John"},
      {"Smith", " Ann", "Smith" + sep + " Ann"},  // a leading blank does not end the word
      {"Smith", "", "Smith" + sep},
      {"Smith", "J", "Smith" + sep + "J"},
      {"Smith", "Mary-Elizabeth Ann", "Smith" + sep + "Mary-Elizab"},
      {"Abcdefghijklmnopq", "John", "Abcdefghijklmnopq"},  // 17: the separator is cut off
      {"Abcdefghijklmnop", "John", "Abcdefghijklmnop" + sep},
      {"Li", "Abcdefghijklmnopqrst", "Li" + sep + "Abcdefghijklmn"},
      {"", "Ann Lee", sep + "Ann"},
      // Blanks at the key's end, which the index file cannot keep, are not part of it.
      {"Smith", " ", "Smith" + sep},
      {"Smith", "  Ann", "Smith" + sep},
      {"Abcdefghijklmnop q", "John", "Abcdefghijklmnop"},
  };
  for (const auto& c : cases) {
    const std::string key = personal_index_key(c.last, c.first);
    EXPECT_EQ(key, c.expected) << c.last << " / " << c.first;
    EXPECT_LE(key.size(), 17u);
  }
  EXPECT_EQ(personal_index_key("Smith", "John Paul").size(), 10u);
  // Every key comes back from the index file as it went in.
  for (const auto& c : cases) {
    const IndexEntry entry{"p", personal_index_key(c.last, c.first), ""};
    EXPECT_EQ(decode_index_entry(encode_index_entry(entry)).key, entry.key)
        << c.last << " / " << c.first;
  }
}

TEST(IndexKey, FirstWordEndsAtABlankFromTheSecondCharacterOnAndAt16) {
  EXPECT_EQ(first_word("John Paul"), "John");
  EXPECT_EQ(first_word("  Ann"), " ");  // the second blank ends it
  EXPECT_EQ(first_word("Abcdefghijklmnopqrst"), "Abcdefghijklmnop");
  EXPECT_EQ(first_word("Abcdefghijklmno pq"), "Abcdefghijklmno");
  EXPECT_EQ(first_word("Abcdefghijklmnop q"), "Abcdefghijklmnop");
}

TEST(IndexKey, TheReaderCutsTheKeyBeforeTheFirstSeparator) {
  EXPECT_EQ(key_before_separator("Smith" + sep + "John"), "Smith");
  EXPECT_EQ(key_before_separator("Abcdefghijklmnopq"), "Abcdefghijklmnopq");
  EXPECT_EQ(key_before_separator("Acme Tools"), "Acme Tools");
  EXPECT_EQ(key_before_separator(sep + "Ann"), "");
  EXPECT_EQ(key_before_separator("a" + sep + "b" + sep + "c"), "a");
}

// A state whose index holds leftovers, so that a test sees what loading clears.
void fill_with_leftovers(State& state) {
  for (auto& entry : state.KeyIndex) entry = {"p", "left over", "x"};
  state.DeletedCount = 9;
}

TEST(IndexFile, RecordCountZeroWithoutAnIndexIsAnEmptyNamesFile) {
  Harness h;
  fill_with_leftovers(h.state);
  h.state.RecordCount = 0;
  load_key_index(h.state);
  EXPECT_EQ(h.state.DeletedCount, 0);
  for (std::size_t n = 0; n < h.state.KeyIndex.size(); ++n) {
    EXPECT_EQ(h.state.KeyIndex[n].type_and_categories, "") << n;
    EXPECT_EQ(h.state.KeyIndex[n].key, "") << n;
  }
  EXPECT_FALSE(h.has_file("INDEX.ZD0"));
}

// An index spelled as one letter per entry: p, b, n and d entries, "_" blanks, "0" zero bytes.
std::string index_of(const std::string& letters) {
  std::string file;
  for (const char letter : letters) {
    switch (letter) {
      case 'p':
        file += smith_entry;
        break;
      case 'b':
        file += acme_entry;
        break;
      case 'n':
        file += note_entry;
        break;
      case 'd':
        file += deleted_entry;
        break;
      case '0':
        file += std::string(index_entry_length, '\0');
        break;
      default:
        file += blanks(index_entry_length);
    }
  }
  return file;
}

std::string times(int n, const std::string& letters) {
  std::string out;
  for (int i = 0; i < n; ++i) out += letters;
  return out;
}

// Live entries past the count: one is a record in flight when the program was stopped, and is
// left to the next Add; two or more mean the count is wrong.
TEST(IndexFile, TwoOrMoreLiveEntriesPastTheCountStopTheLoad) {
  const struct {
    int count;
    std::string entries;
    std::string stop;
  } cases[] = {
      {0, times(12, "pbn"), "Record count 0 below the 36 entries of the index (COUNT.ZD0)"},
      {3, times(12, "pbn"), "Record count 3 below the 36 entries of the index (COUNT.ZD0)"},
      {3, "pbn" + std::string("dpn"),
       "Record count 3 below the 6 entries of the index (COUNT.ZD0)"},
      {98, times(50, "pb"), "Record count 98 below the 100 entries of the index (COUNT.ZD0)"},
      // The record in flight.
      {0, "p", "(no stop)"},
      {3, "pbnb", "(no stop)"},
      {3, "pbnn" + times(32, "d"), "(no stop)"},
      // Deleted entries, and bytes of no known type, are not records.
      {3, "pbn" + times(33, "d"), "(no stop)"},
      {3, "pbn_0_0p", "(no stop)"},
      // No names file has more than 100 slots: what follows them is never read.
      {99, times(51, "pb"), "(no stop)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " beside " + c.entries);
    Harness h;
    h.write_file("INDEX.ZD0", index_of(c.entries));
    h.state.RecordCount = static_cast<std::int16_t>(c.count);
    EXPECT_EQ(stop_of([&] { load_key_index(h.state); }), c.stop);
    if (c.stop != "(no stop)") continue;
    // What lies past the count stays out of the index in memory.
    EXPECT_EQ(h.state.KeyIndex[static_cast<std::size_t>(c.count) + 1].type_and_categories, "");
  }
}

TEST(IndexFile, LoadsEntriesUpToTheCountAndCountsDeletedSlots) {
  Harness h;
  // A fourth entry lies beyond the count (a record given back before the count grew).
  h.write_file("INDEX.ZD0", smith_entry + deleted_entry + note_entry + acme_entry);
  fill_with_leftovers(h.state);
  h.state.RecordCount = 3;
  load_key_index(h.state);
  const KeyIndex& index = h.state.KeyIndex;
  EXPECT_EQ(index[1].type_and_categories, "pFW");
  EXPECT_EQ(index[1].key, "Smith" + sep + "John");
  EXPECT_EQ(index[1].resort, "zz");
  EXPECT_EQ(index[2].type_and_categories, "d");
  EXPECT_EQ(index[2].key, "");
  EXPECT_EQ(index[2].resort, "");
  EXPECT_EQ(index[3].key, "Printer");
  EXPECT_EQ(index[4].type_and_categories, "");
  EXPECT_EQ(index[4].key, "");
  EXPECT_EQ(index[100].key, "");
  EXPECT_EQ(h.state.DeletedCount, 1);
}

TEST(IndexFile, AFullNamesFileWithDeletedSlotsCountsThemAll) {
  Harness h;
  std::string file;
  for (int n = 1; n <= 100; ++n)
    file += (n == 3 || n == 7 || n == 100) ? deleted_entry : acme_entry;
  h.write_file("INDEX.ZD0", file);
  h.state.RecordCount = 100;
  load_key_index(h.state);
  EXPECT_EQ(h.state.DeletedCount, 3);
  EXPECT_EQ(h.state.KeyIndex[100].type_and_categories, "d");
  EXPECT_EQ(h.state.KeyIndex[99].key, "Acme");
}

TEST(IndexFile, AnIndexThatCannotBeTrustedStopsTheLoad) {
  const struct {
    std::string file;
    int count;
    std::string message;
  } cases[] = {
      {smith_entry + acme_entry.substr(0, 20), 2,
       "Fewer index entries than the record count (INDEX.ZD0)"},
      {smith_entry, 5, "Fewer index entries than the record count (INDEX.ZD0)"},
      {"", 1, "Fewer index entries than the record count (INDEX.ZD0)"},
      {smith_entry + "x" + acme_entry.substr(1), 2, "Unknown record type in entry 2 (INDEX.ZD0)"},
      {"P" + smith_entry.substr(1), 1, "Unknown record type in entry 1 (INDEX.ZD0)"},
      {blanks(36), 1, "Unknown record type in entry 1 (INDEX.ZD0)"},
      {std::string(36, '\0'), 1, "Unknown record type in entry 1 (INDEX.ZD0)"},
  };
  for (const auto& c : cases) {
    Harness h;
    h.write_file("INDEX.ZD0", c.file);
    h.state.RecordCount = static_cast<std::int16_t>(c.count);
    EXPECT_EQ(stop_of([&] { load_key_index(h.state); }), c.message) << c.file;
  }
}

TEST(IndexFile, AMissingIndexWithRecordsIsFileNotFound) {
  Harness h;
  h.state.RecordCount = 2;
  EXPECT_EQ(stop_of([&] { load_key_index(h.state); }), "File not found (INDEX.ZD0)");
}

TEST(IndexFile, WriteIndexRecordRewritesOnlyItsOwnEntry) {
  Harness h;
  h.write_file("INDEX.ZD0", smith_entry + acme_entry + note_entry);
  h.state.KeyIndex[2] = {"d", "", "kept"};
  h.state.current_record = 2;
  write_index_record(h.state);
  EXPECT_EQ(h.file("INDEX.ZD0"), smith_entry + deleted_entry + note_entry);

  h.state.KeyIndex[4] = {"b", "Acme", ""};
  h.state.current_record = 4;
  write_index_record(h.state);
  EXPECT_EQ(h.file("INDEX.ZD0"), smith_entry + deleted_entry + note_entry + acme_entry);
}

TEST(IndexFile, ASlotOutsideTheNamesFileIsNeverWritten) {
  Harness h;
  h.state.current_record = 101;
  EXPECT_EQ(stop_of([&] { write_index_record(h.state); }),
            "Record number 101 outside 1..100 (INDEX.ZD0)");
  EXPECT_FALSE(h.has_file("INDEX.ZD0"));
}

}  // namespace
}  // namespace cardoro
