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

#include "core/main_menu.hpp"
#include "core/program.hpp"
#include "core/start_up.hpp"
#include "names_file_view.hpp"
#include "store/data_directory.hpp"
#include "store/help_file.hpp"
#include "store/index_key.hpp"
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

// One save of each kind, each from the main menu of a fresh program.
struct Save {
  const char* what;
  const char* keys;
  const char* file;  // the file whose write the surroundings stop
  bool needs_room;   // false for a write in place over bytes already on the disk
};
const Save kSaves[] = {
    {"an Add into a new slot", "x11Ann{Enter}Lee{F2}{F1}Q", "DATA.ZD0", true},
    {"a Delete", "x321{Enter}y{F1}Q", "INDEX.ZD0", false},
    {"the categories", "x7{Down}{Down}X{F2}Q", "CATEGORY.ZD0", true},
    {"a setting", "xV12qQ", "SETUP.ZD0", true},
};

TEST(FullDisk, EachKindOfSaveStopsWithDiskFullAndKeepsTheNamesFile) {
  // Sixteen records fill DATA.ZD0 up to the end of its first page, so a seventeenth needs room
  // the disk does not have.
  const FileSnapshot names_file = sample_names_file(16);
  for (const Save& save : kSaves) {
    if (!save.needs_room) continue;
    SCOPED_TRACE(save.what);
    Harness h;
    std::optional<Mount> disk;
    if (const std::string why = small_disk(h.dir(), "96k", disk); !why.empty()) GTEST_SKIP() << why;
    DataDirectory dir(h.dir());
    h.state.data_dir = &dir;
    restore_snapshot(h.dir(), names_file);
    fill_file_system(h.dir());

    EXPECT_EQ(stop_of_start_up(h, save.keys), std::string("Disk full (") + save.file + ")");
    EXPECT_FALSE(temporary_left(h.dir()));
    for (const std::string& fault : departures(snapshot_of(h.dir()), names_file, names_file))
      ADD_FAILURE() << fault;

    // With room again the same save goes through.
    fs::remove(h.dir() + "/.filler");
    Harness again;
    again.state.data_dir = &dir;
    EXPECT_EQ(stop_of_start_up(again, save.keys), "");
    EXPECT_NE(snapshot_of(h.dir()), names_file);
    const NamesFileView after = view_of_directory(h.dir());
    EXPECT_FALSE(after.stop);
  }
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
      h.data_dir().set_fault_hook(fail_nth(op, k, ENOSPC));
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
  for (const Save& save : kSaves) {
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
    std::function<std::optional<std::string>(const std::string& dir)> make;  // the condition
  } cases[] = {
      {"a directory",
       [](const std::string& dir) {
         fs::create_directory(dir + "/LPT1.PRN");
         return std::optional<std::string>("Is a directory");
       }},
      {"a FIFO nobody reads",
       [](const std::string& dir) {
         ::mkfifo((dir + "/LPT1.PRN").c_str(), 0600);
         return std::optional<std::string>("Device not ready");
       }},
      {"a file without write permission",
       [](const std::string& dir) -> std::optional<std::string> {
         // Root writes it anyway; the read-only directory below stands in then.
         if (::geteuid() == 0) return std::nullopt;
         ::close(::open((dir + "/LPT1.PRN").c_str(), O_WRONLY | O_CREAT, 0444));
         return "Permission denied";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    Harness h;
    restore_snapshot(h.dir(), names_file);
    const auto condition = c.make(h.dir());
    if (!condition) continue;
    FilePrinterSink sink(h.data_dir().fd());
    PrinterStream printer(sink);
    h.state.printer = &printer;
    ::alarm(20);
    EXPECT_EQ(stop_of_start_up(h, "x6261xQ"), *condition + " (LPT1.PRN)");
    ::alarm(0);
    EXPECT_EQ(snapshot_of(h.dir()), names_file);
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
