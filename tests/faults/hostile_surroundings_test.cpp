// The program in surroundings that work against it: a full disk, a read-only data directory, a
// data file that is a directory, a symbolic link or a FIFO, a printer file that cannot be
// written. Each ends with one line naming the condition and the file, and with the names file as
// it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/main_menu.hpp"
#include "core/program.hpp"
#include "core/start_up.hpp"
#include "names_file_view.hpp"
#include "store/data_directory.hpp"
#include "store/help_file.hpp"
#include "store/index_key.hpp"
#include "support/fault_hooks.hpp"
#include "support/harness.hpp"
#include "surroundings.hpp"
#include "ui/printer_stream.hpp"

namespace cardoro::testing {
namespace {

namespace fs = std::filesystem;

// The Stop that ends the program run with these keys, or "" when it ended by Quit.
std::string stop_of(const std::function<void()>& program) {
  try {
    program();
  } catch (const Stop& stop) {
    return stop.message;
  }
  return "";
}

std::string stop_of_start_up(Harness& h, std::string_view keys) {
  h.type(keys);
  return stop_of([&] { start_up(h.state); });
}

bool temporary_left(const std::string& directory) {
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().filename().string().ends_with(".new")) return true;
  return false;
}

// A save of each kind, each from the main menu of a fresh program: those that write past the
// bytes already on the disk, and a Delete, which rewrites its index entry in place.
struct Save {
  const char* what;
  const char* keys;
  const char* file;  // the file whose write the surroundings stop
};
const Save kSavesNeedingRoom[] = {
    {"an Add into a new slot", "x11Ann{Enter}Lee{F2}{F1}Q", "DATA.ZD0"},
    {"the categories", "x7{Down}{Down}X{F2}Q", "CATEGORY.ZD0"},
    {"a setting", "xV12qQ", "SETUP.ZD0"},
};
const Save kDeleteOfSlot1 = {"a Delete", "x321{Enter}y{F1}Q", "INDEX.ZD0"};

// Sixteen records on a 96 KB disk with no room left: they fill DATA.ZD0 up to the end of its first
// page, so a seventeenth needs room the disk does not have.
struct NamesFileOnAFullDisk {
  const FileSnapshot names_file = sample_names_file(16);
  Harness h;
  std::optional<Mount> disk;
  std::string why_not;  // why there can be no such disk here
  // Opened on the disk, not on the directory under it.
  std::optional<DataDirectory> dir;

  NamesFileOnAFullDisk() {
    why_not = small_disk(h.dir(), "96k", disk);
    if (!why_not.empty()) return;
    dir.emplace(h.dir());
    h.state.data_dir = &*dir;
    restore_snapshot(h.dir(), names_file);
    fill_file_system(h.dir());
  }
};

TEST(FullDisk, EachKindOfSaveStopsWithDiskFullAndKeepsTheNamesFile) {
  for (const Save& save : kSavesNeedingRoom) {
    SCOPED_TRACE(save.what);
    NamesFileOnAFullDisk full;
    if (!full.why_not.empty()) GTEST_SKIP() << full.why_not;
    const std::string& dir = full.h.dir();

    EXPECT_EQ(stop_of_start_up(full.h, save.keys), std::string("Disk full (") + save.file + ")");
    EXPECT_FALSE(temporary_left(dir));
    for (const std::string& fault : departures(snapshot_of(dir), full.names_file, full.names_file))
      ADD_FAILURE() << fault;

    // With room again the same save goes through.
    fs::remove(dir + "/.filler");
    Harness again;
    again.state.data_dir = &*full.dir;
    EXPECT_EQ(stop_of_start_up(again, save.keys), "");
    EXPECT_NE(snapshot_of(dir), full.names_file);
    const NamesFileView after = view_of_directory(dir);
    EXPECT_FALSE(after.stop);
  }
}

TEST(FullDisk, ADeleteRewritesItsEntryInPlaceAndGoesThrough) {
  NamesFileOnAFullDisk full;
  if (!full.why_not.empty()) GTEST_SKIP() << full.why_not;
  EXPECT_EQ(stop_of_start_up(full.h, kDeleteOfSlot1.keys), "");
  // Slot 1's entry is a deleted one, and nothing else changed.
  EXPECT_EQ(snapshot_of(full.h.dir()), sample_names_file(16, {1}));
  EXPECT_FALSE(temporary_left(full.h.dir()));
}

TEST(FullDisk, ANewInstallationLeavesNoHalfWrittenFile) {
  Harness h;
  std::optional<Mount> disk;
  if (const std::string why = small_disk(h.dir(), "64k", disk); !why.empty()) GTEST_SKIP() << why;
  DataDirectory dir(h.dir());
  fill_file_system(h.dir());
  std::FILE* report = std::tmpfile();
  EXPECT_EQ(stop_of([&] { create_new_installation(dir, report); }), "Disk full (COUNT.ZD0)");
  EXPECT_FALSE(fs::exists(h.dir() + "/COUNT.ZD0"));
  EXPECT_FALSE(temporary_left(h.dir()));
  fs::remove(h.dir() + "/.filler");
  EXPECT_EQ(stop_of([&] { create_new_installation(dir, report); }), "");
  std::fclose(report);
  EXPECT_FALSE(view_of_directory(h.dir()).stop);
}

TEST(NewInstallation, AFailedStepLeavesNoFileBehindAndANewRunCompletesIt) {
  for (const FileOp op : {FileOp::Write, FileOp::Sync, FileOp::Rename}) {
    for (int k = 1; k <= 4; ++k) {
      Harness h;
      h.data_dir().set_fault_hook(testing::fail_nth(op, k, ENOSPC));
      std::FILE* report = std::tmpfile();
      const std::string stop = stop_of([&] { create_new_installation(h.data_dir(), report); });
      EXPECT_TRUE(stop.starts_with("Disk full (")) << stop;
      // Each starter file is there whole or not at all.
      for (const auto& [name, bytes] : snapshot_of(h.dir()))
        EXPECT_FALSE(bytes.empty()) << name << " was left empty";
      EXPECT_FALSE(temporary_left(h.dir()));
      h.data_dir().set_fault_hook(nullptr);
      EXPECT_EQ(stop_of([&] { create_new_installation(h.data_dir(), report); }), "");
      std::fclose(report);
      EXPECT_FALSE(view_of_directory(h.dir()).stop);
    }
  }
}

TEST(ReadOnlyDirectory, RecordsCanBeReadAndEverySaveStopsNamingTheCondition) {
  const FileSnapshot names_file = sample_names_file(3, {2});
  std::vector<Save> saves(std::begin(kSavesNeedingRoom), std::end(kSavesNeedingRoom));
  saves.push_back(kDeleteOfSlot1);
  for (const Save& save : saves) {
    SCOPED_TRACE(save.what);
    Harness h;
    restore_snapshot(h.dir(), names_file);
    const ReadOnlyDirectory read_only(h.dir());
    if (!read_only.condition()) GTEST_SKIP() << read_only.reason();
    DataDirectory dir(h.dir());
    h.state.data_dir = &dir;
    // Inquire first: reading goes on as usual.
    const std::string keys = std::string("x421{Enter}x{F1}") + (save.keys + 1);
    EXPECT_EQ(stop_of_start_up(h, keys), *read_only.condition() + " (" + save.file + ")");
    EXPECT_GE(h.state.records_read_count, 1);
    EXPECT_EQ(snapshot_of(h.dir()), names_file);
  }
}

// What can stand in a data file's place.
struct StandIn {
  const char* kind;
  const char* condition;
  std::function<void(const std::string& path, const std::string& elsewhere)> make;
};
const StandIn kStandIns[] = {
    {"a directory", "Is a directory",
     [](const std::string& path, const std::string&) { fs::create_directory(path); }},
    {"a symbolic link", "Is a symbolic link",
     [](const std::string& path, const std::string& elsewhere) {
       fs::create_symlink(elsewhere, path);
     }},
    {"a FIFO", "Not a plain file",
     [](const std::string& path, const std::string&) {
       ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
     }},
};

// Each file in turn put in place of one of the data files, its bytes kept in a file elsewhere
// (where the symbolic link points).
TEST(DataFileStandIns, AreRefusedByNameBeforeAnythingIsReadOrWritten) {
  FileSnapshot names_file = sample_names_file(3, {2});
  names_file["HELP.ZD1"] = builtin_help_file();
  for (const StandIn& stand_in : kStandIns) {
    for (const auto& [name, bytes] : names_file) {
      SCOPED_TRACE(name + " replaced by " + stand_in.kind);
      Harness h;
      TempDir elsewhere;
      restore_snapshot(elsewhere.path(), {{name, bytes}});
      FileSnapshot others = names_file;
      others.erase(name);
      restore_snapshot(h.dir(), others);
      stand_in.make(h.dir() + "/" + name, elsewhere.path() + "/" + name);
      // Start-up reads every file but DATA.ZD0, which Inquire then reads, and shows its opening
      // page from HELP.ZD1; a FIFO must not block.
      ::alarm(20);
      EXPECT_EQ(stop_of_start_up(h, "x421{Enter}x{F1}Q"),
                std::string(stand_in.condition) + " (" + name + ")");
      ::alarm(0);
      EXPECT_EQ(snapshot_of(h.dir()), others);
      EXPECT_EQ(snapshot_of(elsewhere.path()), (FileSnapshot{{name, bytes}}));
    }
  }
}

// A stand-in that turns up while the program runs stops the next save that meets it.
TEST(DataFileStandIns, OneThatTurnsUpWhileTheProgramRunsStopsTheSaveThatMeetsIt) {
  const FileSnapshot names_file = sample_names_file(3);
  const struct {
    const char* file;
    const char* keys;
  } cases[] = {
      {"COUNT.ZD0", "11Ann{Enter}Lee{F2}{F1}Q"},      {"SETUP.ZD0", "V12qQ"},
      {"CATEGORY.ZD0", "7{Down}{Down}X{F2}Q"},        {"INDEX.ZD0", "321{Enter}y{F1}Q"},
      {"DATA.ZD0", "221{Enter}{Down}Jones{F2}{F1}Q"},
  };
  for (const StandIn& stand_in : kStandIns) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.file) + " replaced by " + stand_in.kind);
      Harness h;
      TempDir elsewhere;
      restore_snapshot(h.dir(), names_file);
      EXPECT_EQ(stop_of_start_up(h, "x"), ScriptedTerminal::kOutOfKeys);
      fs::rename(h.dir() + "/" + c.file, elsewhere.path() + "/" + c.file);
      stand_in.make(h.dir() + "/" + c.file, elsewhere.path() + "/" + c.file);
      h.type(c.keys);
      ::alarm(20);
      EXPECT_EQ(stop_of([&] { main_menu(h.state); }),
                std::string(stand_in.condition) + " (" + c.file + ")");
      ::alarm(0);
      EXPECT_FALSE(temporary_left(h.dir()));
      // The file elsewhere is untouched, and what the program saves in its place is still there
      // to be found; the names file as start-up reads it is the one it was.
      FileSnapshot now = snapshot_of(h.dir());
      now.insert(*snapshot_of(elsewhere.path()).begin());
      for (const std::string& fault : departures(now, names_file, names_file))
        ADD_FAILURE() << fault;
      EXPECT_EQ(snapshot_of(elsewhere.path()).at(c.file), names_file.at(c.file));
    }
  }
}

TEST(DataFileStandIns, AStaleTemporaryLinkIsNotWrittenThrough) {
  Harness h;
  TempDir elsewhere;
  restore_snapshot(h.dir(), sample_names_file(1));
  restore_snapshot(elsewhere.path(), {{"precious", "keep me"}});
  fs::create_symlink(elsewhere.path() + "/precious", h.dir() + "/.SETUP.ZD0.new");
  EXPECT_EQ(stop_of_start_up(h, "xV12qQ"), "");
  EXPECT_EQ(snapshot_of(elsewhere.path()), (FileSnapshot{{"precious", "keep me"}}));
  EXPECT_EQ(snapshot_of(h.dir()).at("SETUP.ZD0"), "7,1,12,3,1,40,4,48\r\n");
  EXPECT_FALSE(fs::is_symlink(h.dir() + "/SETUP.ZD0"));
}

// A print run of every name as 2-up labels, to a printer file that cannot take it.
TEST(UnwritablePrinter, StopsThePrintRunNamingTheConditionAndKeepsTheNamesFile) {
  const FileSnapshot names_file = sample_names_file(3);
  const struct {
    const char* kind;
    const char* condition;
    std::function<void(const std::string& dir)> make;
    bool unprivileged;  // run with the rights of a user to whom permissions apply
  } cases[] = {
      {"a directory", "Is a directory",
       [](const std::string& dir) { fs::create_directory(dir + "/LPT1.PRN"); }, false},
      {"a FIFO nobody reads", "Device not ready",
       [](const std::string& dir) { ::mkfifo((dir + "/LPT1.PRN").c_str(), 0600); }, false},
      {"a file without write permission", "Permission denied",
       [](const std::string& dir) {
         ::close(::open((dir + "/LPT1.PRN").c_str(), O_WRONLY | O_CREAT, 0444));
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Harness h;
    restore_snapshot(h.dir(), names_file);
    c.make(h.dir());
    const FileSnapshot files = snapshot_of(h.dir());  // the names file and the printer file
    FilePrinterSink sink(h.data_dir().fd());
    PrinterStream printer(sink);
    h.state.printer = &printer;
    const auto print_run = [&] { return stop_of_start_up(h, "x6261xQ"); };
    ::alarm(20);
    std::string reason;
    const std::optional<std::string> stop =
        c.unprivileged ? as_unprivileged_user(h.dir(), print_run, reason) : print_run();
    ::alarm(0);
    if (!stop) GTEST_SKIP() << reason;
    EXPECT_EQ(*stop, std::string(c.condition) + " (LPT1.PRN)");
    EXPECT_EQ(snapshot_of(h.dir()), files);
  }
}

TEST(UnwritablePrinter, OnAReadOnlyDirectoryStopsThePrintRun) {
  Harness h;
  const FileSnapshot names_file = sample_names_file(3);
  restore_snapshot(h.dir(), names_file);
  const ReadOnlyDirectory read_only(h.dir());
  if (!read_only.condition()) GTEST_SKIP() << read_only.reason();
  DataDirectory dir(h.dir());
  h.state.data_dir = &dir;
  FilePrinterSink sink(dir.fd());
  PrinterStream printer(sink);
  h.state.printer = &printer;
  EXPECT_EQ(stop_of_start_up(h, "x6261xQ"), *read_only.condition() + " (LPT1.PRN)");
  EXPECT_EQ(snapshot_of(h.dir()), names_file);
}

}  // namespace
}  // namespace cardoro::testing
