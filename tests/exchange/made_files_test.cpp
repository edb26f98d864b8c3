// The files and folders the program makes for a names file and its sync folder: for their owner
// only, whatever the umask gives, while a file that was there keeps the bits it had; and a sync
// folder made with every missing folder above it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <functional>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_changes.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange_fixture.hpp"
#include "support/file_modes.hpp"

namespace cardoro {
namespace {

using testing::modes_in;
using testing::run_cardoro;
using Modes = std::map<std::string, std::string>;

Modes with(Modes modes, const Modes& more) {
  modes.insert(more.begin(), more.end());
  return modes;
}

// The modes of a sync folder's entries, its cards (whose names hold the names file's own random
// identifier) under one name, "*.vcf", with how many there are.
Modes sync_folder_modes(const std::string& folder) {
  Modes modes;
  int cards = 0;
  for (const auto& [name, mode] : modes_in(folder)) {
    const bool card = name.ends_with(".vcf");
    modes[card ? "*.vcf" : name] = mode;
    cards += card ? 1 : 0;
  }
  modes["cards"] = std::to_string(cards);
  return modes;
}

// The names file begun with --new, saved to in the screen program, exported to a new sync folder;
// another begun and imported into; a third made with --demo. The umask most systems give would
// let everyone read each of these files.
TEST(MadeFiles, EveryFileMadeForANamesFileOrItsSyncFolderIsItsOwnersOnly) {
  const testing::ScopedUmask umask(022);
  testing::NamesFile names;
  testing::TempDir imported, demo;
  const std::string dir = names.h.dir();
  names.h.write_file("in.vcf",
                     "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nFN:Nina Park\r\n"
                     "TEL:555-0123\r\nEND:VCARD\r\n");
  const auto command = [](const std::string& in, const std::string& arguments) {
    return [in, arguments] {
      const testing::CommandRun run = run_cardoro(in, arguments);
      EXPECT_EQ(run.status, 0) << arguments << ": " << run.err;
    };
  };
  const Modes begun = {
      {"CATEGORY.ZD0", "0600"}, {"COUNT.ZD0", "0600"}, {"HELP.ZD1", "0600"}, {"SETUP.ZD0", "0600"}};
  const Modes saved =
      with(begun, {{"DATA.ZD0", "0600"}, {"INDEX.ZD0", "0600"}, {"in.vcf", "0644"}});
  const struct {
    const char* what;
    std::function<void()> act;
    std::string folder;
    Modes modes;
  } steps[] = {
      {"--new", command(dir, "--new"), dir, with(begun, {{"in.vcf", "0644"}})},
      {"a first save", [&names] { EXPECT_FALSE(names.run("11Ann{Enter}Lee{F2}")); }, dir, saved},
      {"--sync-export", command(dir, "--sync-export F"), dir,
       with(saved, {{"F", "0700"}, {"IDENTITY.TXT", "0600"}})},
      {"the sync folder",
       [] {},
       dir + "/F",
       {{".cardoro-sync", "0600"}, {"*.vcf", "0600"}, {"cards", "1"}}},
      {"--new elsewhere", command(imported.path(), "--new"), imported.path(), begun},
      {"--import", command(imported.path(), "--import " + dir + "/in.vcf"), imported.path(),
       with(begun, {{"DATA.ZD0", "0600"}, {"INDEX.ZD0", "0600"}, {"IDENTITY.TXT", "0600"}})},
      {"--demo", command(demo.path(), "--demo"), demo.path(),
       with(begun, {{"DATA.ZD0", "0600"}, {"INDEX.ZD0", "0600"}})},
  };
  for (const auto& step : steps) {
    step.act();
    const std::string& folder = step.folder;
    EXPECT_EQ(folder == dir + "/F" ? sync_folder_modes(folder) : modes_in(folder), step.modes)
        << step.what;
  }
}

// A file its owner gave other bits (shared with a group, or closed to others under a umask that
// opens it) keeps them through every way the program writes it: in place, and replaced whole.
TEST(MadeFiles, AFileThatWasThereKeepsItsBitsThroughASaveAndAReplace) {
  const testing::ScopedUmask umask(022);
  for (const char* mode : {"0644", "0640", "0600"}) {
    testing::ExchangeNamesFile names;
    names.install({testing::three_kinds()[0]});
    State& state = names.h.state;
    testing::TempDir folder_dir;
    CardFolder folder(folder_dir.path());
    sync_export(state, folder);
    const std::string dir = names.h.dir() + "/";
    const std::vector<std::string> files = {
        dir + "COUNT.ZD0",
        dir + "DATA.ZD0",
        dir + "INDEX.ZD0",
        dir + "IDENTITY.TXT",
        folder_dir.path() + "/" + testing::fixture_uid(1, "123189") + ".vcf",
        folder_dir.path() + "/" + std::string(sync_state_name)};
    for (const std::string& file : files)
      ASSERT_EQ(::chmod(file.c_str(), static_cast<mode_t>(std::strtol(mode, nullptr, 8))), 0)
          << file;

    // Slot 1 changed in place; a record with a UID of its own added, so that the identity file
    // that keeps the UID and the count are replaced; then the changed card and the sync state.
    NamesFileIdentity identity = load_identity(names.h.data_dir());
    NameRecord record = read_live_records(state, identity).at(0).record;
    record.phone = "555-0199";
    change_in_slot(state, 1, record, "030590");
    record.key = "Park";
    ASSERT_EQ(add_with_uid(state, identity, record, "phone-1", "030590"), 2);
    EXPECT_EQ(names.h.file("COUNT.ZD0"), "2\r\n");
    EXPECT_NE(sync_export_summary(sync_export(state, folder), "F").find("1 new card, 1 changed"),
              std::string::npos)
        << mode;

    for (const std::string& file : files) EXPECT_EQ(testing::mode_of(file), mode) << file;
    EXPECT_EQ(testing::mode_of(folder_dir.path() + "/phone-1.vcf"), "0600") << mode;
  }
}

TEST(MadeFiles, AnExportMakesEveryMissingFolderAboveItsFolderForItsOwnerOnly) {
  const testing::ScopedUmask umask(022);
  const struct {
    const char* path;
    std::vector<std::string> made;
  } cases[] = {
      {"A/B/C", {"A", "A/B", "A/B/C"}},
      {"A//B/C/", {"A", "A/B", "A/B/C"}},
      {"./Old/New", {"Old/New"}},
      {"ABSOLUTE/x/y", {"x", "x/y"}},
  };
  for (const auto& c : cases) {
    testing::ExchangeNamesFile names;
    names.install(testing::three_kinds());
    const std::string dir = names.h.dir() + "/";
    // A folder that is there keeps its bits, as a file does.
    ASSERT_EQ(::mkdir((dir + "Old").c_str(), 0755), 0);
    std::string path = c.path;
    if (path.starts_with("ABSOLUTE")) path.replace(0, 8, names.h.dir());

    const testing::CommandRun run = run_cardoro(names.h.dir(), "--sync-export " + path);
    EXPECT_EQ(run.status, 0) << c.path << ": " << run.err;
    EXPECT_EQ(run.out.substr(0, run.out.find(':', 13)), "Exported to " + path) << c.path;
    for (const std::string& made : c.made) EXPECT_EQ(testing::mode_of(dir + made), "0700") << made;
    EXPECT_EQ(testing::mode_of(dir + "Old"), "0755") << c.path;
    // Two cards and .cardoro-sync: the notecard stays here.
    EXPECT_EQ(testing::files_in(dir + c.made.back()).size(), 3u) << c.path;
  }
}

// A file where a folder of the path should be is named, and nothing is made below it.
TEST(MadeFiles, AnExportStopsNamingAFileThatStandsWhereAFolderOfItsPathShouldBe) {
  const struct {
    const char* path;
    const char* error;
  } cases[] = {
      {"A/B/C", "cardoro: Not a directory (A)\n"},
      {"D/A/C", "cardoro: Not a directory (D/A)\n"},
      {"D/A", "cardoro: Not a directory (D/A)\n"},
  };
  for (const auto& c : cases) {
    testing::ExchangeNamesFile names;
    names.install(testing::three_kinds());
    names.h.write_file("A", "a file\n");
    ASSERT_EQ(::mkdir((names.h.dir() + "/D").c_str(), 0700), 0);
    names.h.write_file("D/A", "a file\n");
    const Modes before = modes_in(names.h.dir());

    const testing::CommandRun run =
        run_cardoro(names.h.dir(), std::string("--sync-export ") + c.path);
    EXPECT_EQ(run.status, 1) << c.path;
    EXPECT_EQ(run.err, c.error) << c.path;
    EXPECT_EQ(run.out, "") << c.path;
    EXPECT_EQ(modes_in(names.h.dir()), before) << c.path;
    EXPECT_EQ(modes_in(names.h.dir() + "/D").size(), 1u) << c.path;
  }
}

}  // namespace
}  // namespace cardoro
