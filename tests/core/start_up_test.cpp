#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <set>

#include "core/start_up.hpp"
#include "store/category_file.hpp"
#include "store/count_file.hpp"
#include "store/index_file.hpp"
#include "store/setup_file.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::Harness;

constexpr SetupSettings kSettings = {7, 1, 0, 3, 1, 40, 4, 48};

void install(Harness& h, int record_count, const SetupSettings& settings = kSettings) {
  CategoryTable categories;
  categories.code(1) = "A";
  categories.description(1) = "Alpha";
  h.write_file("CATEGORY.ZD0", encode_category_file(categories));
  h.write_file("COUNT.ZD0", encode_count_file(record_count));
  h.write_file("SETUP.ZD0", encode_setup_file(settings));
}

// A set gives the names an order of its own, so two listings compare equal whatever order the
// directory yields them in.
std::set<std::string> files(const Harness& h) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(h.dir()))
    names.insert(e.path().filename().string());
  return names;
}

std::string stop_of_start_up(Harness& h) {
  try {
    start_up(h.state);
  } catch (const Stop& stop) {
    return stop.message;
  }
  // Reached when the program quits by itself; the text matches no message a test expects.
  return "(no stop)";
}

struct StartUpTest : ::testing::Test {
  Harness h;
  // Inside the fixture this name hides the free function, so tests that start another Harness have
  // to write cardoro::install.
  void install(int record_count) { cardoro::install(h, record_count); }
  void write_index(int slots, const std::set<int>& deleted) {
    std::string bytes;
    for (int n = 1; n <= slots; ++n) {
      IndexEntry entry;
      // The type letter comes first and the category codes after it: bA is a business record in
      // category A, the one install() defines.
      entry.type_and_categories = deleted.count(n) ? "d" : "bA";
      entry.key = deleted.count(n) ? "" : "Key" + std::to_string(n);
      entry.resort = "R";
      bytes += encode_index_entry(entry);
    }
    h.write_file("INDEX.ZD0", bytes);
  }
  std::string stop_of_start_up() { return cardoro::stop_of_start_up(h); }
};

TEST_F(StartUpTest, AnEmptyNamesFileOpensOnTheOpeningPageInTheStoredColours) {
  install(0);
  EXPECT_EQ(stop_of_start_up(), testing::ScriptedTerminal::kOutOfKeys);
  EXPECT_EQ(h.text(2, 7, 13), "On-line HELP:");
  EXPECT_EQ(h.text(5, 7, 7), "Welcome");
  EXPECT_EQ(h.text(16, 7, 26), "(Push any key to continue)");
  EXPECT_EQ(h.colors(5, 7), std::make_pair(7, 1));
  EXPECT_EQ(h.colors(16, 7), std::make_pair(0, 7));
  EXPECT_EQ(h.screen().border_color(), 1);
  EXPECT_EQ(h.state.RecordCount, 0);
  EXPECT_EQ(h.state.DeletedCount, 0);
  EXPECT_EQ(h.state.CategoryTable.description(1), "Alpha");
  EXPECT_EQ(h.state.SetupSettings.text_lines_per_page, 48);
}

TEST_F(StartUpTest, AFullNamesFileShowsTheFullNoticeFirst) {
  install(100);
  // Slots 3 and 50 are deleted and the notice still appears, so it goes by the 100 slots and not
  // by the 98 live records.
  write_index(100, {3, 50});
  EXPECT_EQ(stop_of_start_up(), testing::ScriptedTerminal::kOutOfKeys);
  EXPECT_EQ(h.text(2, 7, 13), "On-line HELP:");
  EXPECT_EQ(h.text(5, 7, 32), "The names file holds at most 100");
  Harness again;
  cardoro::install(again, 100);
  again.write_file("INDEX.ZD0", h.file("INDEX.ZD0"));
  again.type("x");  // past the full notice
  EXPECT_EQ(cardoro::stop_of_start_up(again), testing::ScriptedTerminal::kOutOfKeys);
  EXPECT_EQ(again.text(5, 7, 7), "Welcome");  // the opening page follows
  EXPECT_EQ(h.state.DeletedCount, 2);
  // KeyIndex is read by record number, counting from 1, so slot 3 of the file is KeyIndex[3].
  EXPECT_EQ(h.state.KeyIndex[3].type_and_categories, "d");
  EXPECT_EQ(h.state.KeyIndex[4].key, "Key4");
}

TEST_F(StartUpTest, NinetyNineRecordsAreNotFull) {
  install(99);
  write_index(99, {});
  EXPECT_EQ(stop_of_start_up(), testing::ScriptedTerminal::kOutOfKeys);
  EXPECT_EQ(h.text(5, 7, 7), "Welcome");
}

TEST_F(StartUpTest, QuitInTheMainMenuClearsTheScreenAndEnds) {
  for (const char* quit : {"{Esc}", "Q", "q"}) {
    Harness fresh;
    cardoro::install(fresh, 0);
    fresh.type("x");
    fresh.type(quit);
    // Called directly, since Quit must make start_up return; a Stop would escape and fail the
    // test.
    start_up(fresh.state);
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(fresh.row(r), std::string(80, ' ')) << quit;
    EXPECT_EQ(fresh.terminal.keys_left(), 0u);
  }
}

TEST_F(StartUpTest, MissingOrShortFilesStopWithTheConditionAndWriteNothing) {
  // A missing file earns the hint about a new names file, a short one does not. The short setup
  // line has seven values where kSettings has eight.
  const struct {
    const char* file;
    std::string bytes;  // empty: the file is removed
    std::string message;
  } cases[] = {
      {"CATEGORY.ZD0", "", "File not found (CATEGORY.ZD0)\n" + std::string(kNewNamesFileHint)},
      {"COUNT.ZD0", "", "File not found (COUNT.ZD0)\n" + std::string(kNewNamesFileHint)},
      {"SETUP.ZD0", "", "File not found (SETUP.ZD0)\n" + std::string(kNewNamesFileHint)},
      {"CATEGORY.ZD0", std::string(449, ' '), "Input past end (CATEGORY.ZD0)"},
      {"SETUP.ZD0", "7,1,0,3,1,40,4\r\n", "Input past end (SETUP.ZD0)"},
  };
  for (const auto& c : cases) {
    Harness fresh;
    cardoro::install(fresh, 0);
    if (c.bytes.empty())
      std::filesystem::remove(fresh.dir() + "/" + c.file);
    else
      fresh.write_file(c.file, c.bytes);
    // Taken after the case's file is removed or replaced, so that start_up alone can account for a
    // difference.
    const auto before = files(fresh);
    EXPECT_EQ(cardoro::stop_of_start_up(fresh), c.message) << c.file;
    EXPECT_EQ(files(fresh), before) << c.file;
  }
}

TEST_F(StartUpTest, FilesLoadInTheirFixedOrder) {
  // With every file missing, the categories are the first to be missed.
  EXPECT_EQ(stop_of_start_up(), "File not found (CATEGORY.ZD0)\n" + std::string(kNewNamesFileHint));
  // A count above 0 needs the index file.
  install(2);
  EXPECT_EQ(stop_of_start_up(), "File not found (INDEX.ZD0)");
}

// The way to begin a new names file is offered only where it would help: a new names file brings
// back neither a lost index nor the count of records that are still here (a count of 0 would let
// them be overwritten).
TEST_F(StartUpTest, ANewNamesFileIsOfferedOnlyWhereNoRecordsWouldBeLost) {
  const struct {
    const char* missing;
    const char* beside;  // a record file that is there, or nullptr
    bool hint;
  } cases[] = {
      {"COUNT.ZD0", nullptr, true},        {"COUNT.ZD0", "INDEX.ZD0", false},
      {"COUNT.ZD0", "DATA.ZD0", false},    {"SETUP.ZD0", "DATA.ZD0", true},
      {"CATEGORY.ZD0", "INDEX.ZD0", true},
  };
  for (const auto& c : cases) {
    Harness fresh;
    // The count of 1 calls for an index, yet the SETUP.ZD0 case has none and still names
    // SETUP.ZD0, so the setup must be read before the index.
    cardoro::install(fresh, 1);
    // The 36 blanks make one index entry but only part of a 254-byte data record, so a record file
    // counts by being there, not by being whole.
    if (c.beside != nullptr) fresh.write_file(c.beside, std::string(36, ' '));
    std::filesystem::remove(fresh.dir() + "/" + c.missing);
    const std::string not_found = std::string("File not found (") + c.missing + ")";
    EXPECT_EQ(cardoro::stop_of_start_up(fresh),
              c.hint ? not_found + "\n" + kNewNamesFileHint : not_found)
        << c.missing << " beside " << (c.beside ? c.beside : "nothing");
  }
}

// The hint answers what the stop is, not how its line reads: a stop that only says the same words
// gets none, and one that gets it is still the same stop.
TEST_F(StartUpTest, TheHintFollowsAMissingFileNotTheWordsOfALine) {
  const std::string line = "File not found (SETUP.ZD0)";
  const Stop hinted = with_new_names_file_hint(stop_for_errno(ENOENT, "SETUP.ZD0"), h.data_dir());
  EXPECT_EQ(hinted.message, line + "\n" + kNewNamesFileHint);
  EXPECT_EQ(hinted.kind, Stop::Kind::FileCondition);
  EXPECT_EQ(hinted.error, ENOENT);
  EXPECT_EQ(hinted.file, "SETUP.ZD0");
  EXPECT_EQ(hinted.exit_status, 1);
  // The first has the same words but no error or file, the second the same file but another error;
  // neither gets the hint.
  EXPECT_EQ(with_new_names_file_hint(Stop{line, 1}, h.data_dir()).message, line);
  EXPECT_EQ(with_new_names_file_hint(stop_for_errno(EACCES, "SETUP.ZD0"), h.data_dir()).message,
            "Permission denied (SETUP.ZD0)");
}

// For the names file of another directory the hint names that directory; a stop whose line only
// ends with the hint's words, without having been given the hint, keeps its line as it is.
TEST_F(StartUpTest, TheHintForAnotherDirectoryFollowsTheStopNotTheWordsOfItsLine) {
  const std::string line = "File not found (SETUP.ZD0)";
  const Stop hinted = with_new_names_file_hint(stop_for_errno(ENOENT, "SETUP.ZD0"), h.data_dir());
  EXPECT_TRUE(hinted.directory_hint);
  const Stop elsewhere = with_hint_for_directory(hinted, "my names");
  EXPECT_EQ(elsewhere.message,
            line + "\nTo start a new names file in my names, run: cardoro -d 'my names' --new");
  EXPECT_EQ(elsewhere.kind, Stop::Kind::FileCondition);
  EXPECT_EQ(elsewhere.error, ENOENT);
  EXPECT_EQ(elsewhere.file, "SETUP.ZD0");
  // Said once: a second pass leaves the directory's hint alone.
  EXPECT_EQ(with_hint_for_directory(elsewhere, "other").message, elsewhere.message);

  const std::string same_words = line + "\n" + kNewNamesFileHint;
  EXPECT_EQ(with_hint_for_directory(Stop{same_words, 1}, "my names").message, same_words);
}

}  // namespace
}  // namespace cardoro
