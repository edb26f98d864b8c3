/*
 * Exercises the file operations that the store is built on, in a temporary directory, with hooks
 * that make a chosen write, sync or rename fail. Whole files are replaced through a temporary file
 * and a rename, and single records are written in place and undone if the disk fills up. Each
 * failure has to surface as a stop with a readable message and leave the earlier contents as they
 * were. Creation without overwriting, the lock on the directory and a missing directory are
 * covered at the end.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>

#include "store/data_directory.hpp"
#include "store_fixture.hpp"
#include "support/fault_hooks.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::Harness;

TEST(DataDirectory, ReadsTheFirstBytesAndPieces) {
  Harness h;
  h.write_file("COUNT.ZD0", " 3 \r\n");
  EXPECT_EQ(h.data_dir().read_head("COUNT.ZD0", 100), " 3 \r\n");  // all of a shorter file
  EXPECT_EQ(h.data_dir().read_head("COUNT.ZD0", 2), " 3");
  // Offsets count from 0: in " 3 \r\n" the two bytes from offset 1 are "3" and the blank after it.
  EXPECT_EQ(h.data_dir().read_at("COUNT.ZD0", 1, 2), "3 ");
  EXPECT_EQ(h.data_dir().read_at("COUNT.ZD0", 3, 10), "\r\n");  // short at the end
  // A read that starts beyond the end gives an empty string, not a stop, so a caller must look at
  // the length it got.
  EXPECT_EQ(h.data_dir().read_at("COUNT.ZD0", 50, 10), "");
  EXPECT_TRUE(h.data_dir().exists("COUNT.ZD0"));
  EXPECT_FALSE(h.data_dir().exists("SETUP.ZD0"));
}

TEST(DataDirectory, AMissingFileIsFileNotFound) {
  Harness h;
  EXPECT_EQ(testing::stop_of([&] { h.data_dir().read_head("SETUP.ZD0", 100); }),
            "File not found (SETUP.ZD0)");
  EXPECT_EQ(testing::stop_of([&] { h.data_dir().read_at("INDEX.ZD0", 0, 36); }),
            "File not found (INDEX.ZD0)");
}

TEST(DataDirectory, WriteAtPutsBytesInPlaceAndCreatesTheFile) {
  Harness h;
  h.data_dir().write_at("INDEX.ZD0", 36, "second");
  // Writing at 36 in a file that doesn't exist yet leaves a gap before the data, which reads as 36
  // zero bytes, not blanks.
  EXPECT_EQ(h.file("INDEX.ZD0"), std::string(36, '\0') + "second");
  h.data_dir().write_at("INDEX.ZD0", 0, "first");
  h.data_dir().write_at("INDEX.ZD0", 36, "SECOND");
  // "first" covers only 5 of the 36 bytes in front of the second piece; the other 31 stay zero
  // because an in-place write neither pads nor truncates.
  EXPECT_EQ(h.file("INDEX.ZD0"), "first" + std::string(31, '\0') + "SECOND");
}

TEST(DataDirectory, ReplaceFileSwapsTheWholeFileAndLeavesNoTemporary) {
  Harness h;
  h.write_file("SETUP.ZD0", "old");
  h.data_dir().replace_file("SETUP.ZD0", "new contents");
  EXPECT_EQ(h.file("SETUP.ZD0"), "new contents");
  int entries = 0;
  // Counting the directory entries finds a leftover temporary whatever its name is.
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(h.dir())) ++entries;
  EXPECT_EQ(entries, 1);
}

TEST(DataDirectory, AFailedStepOfAReplaceKeepsTheOldFile) {
  // One case for each step at which a replace can fail. The short write lands 2 of the 3 bytes of
  // "new" before the disk is full, which must not show in the old file either.
  const struct {
    FileOp op;
    FileFault fault;
    const char* message;
  } cases[] = {
      {FileOp::Write, ENOSPC, "Disk full (CATEGORY.ZD0)"},
      {FileOp::Write, FileFault::short_write(2, ENOSPC), "Disk full (CATEGORY.ZD0)"},
      {FileOp::Sync, EIO, "Device I/O error (CATEGORY.ZD0)"},
      {FileOp::Rename, EACCES, "Permission denied (CATEGORY.ZD0)"},
  };
  for (const auto& c : cases) {
    // A fresh harness for each case gives it its own directory and hook, so the entry count below
    // can't include files of an earlier case.
    Harness h;
    h.write_file("CATEGORY.ZD0", "old");
    h.data_dir().set_fault_hook(testing::fail_nth(c.op, 1, c.fault));
    EXPECT_EQ(testing::stop_of([&] { h.data_dir().replace_file("CATEGORY.ZD0", "new"); }),
              c.message);
    EXPECT_EQ(h.file("CATEGORY.ZD0"), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(h.dir())) ++entries;
    EXPECT_EQ(entries, 1) << "a temporary file stayed behind";
  }
}

// The write itself succeeds here and only the sync fails. Reporting that as a stop matters because
// data that was not synced may still be lost.
TEST(DataDirectory, AFailedSyncOfAnInPlaceWriteIsAFailedSave) {
  Harness h;
  h.data_dir().set_fault_hook(testing::fail_nth(FileOp::Sync, 1, EIO));
  EXPECT_EQ(testing::stop_of([&] { h.data_dir().write_at("DATA.ZD0", 0, "x"); }),
            "Device I/O error (DATA.ZD0)");
  // The next save goes through: the hook failed only the first sync.
  h.data_dir().write_at("DATA.ZD0", 0, "y");
  EXPECT_EQ(h.file("DATA.ZD0"), "y");
}

// A full disk that takes part of a write: the bytes that landed are put back and the file cut back
// to its length, so that no record is left half new and half old; a file the write was to create
// is not left behind.
TEST(DataDirectory, AnInPlaceWriteCutShortLeavesTheFileAsItWas) {
  // The text written is 8 bytes long. In "over the end", 5 of them land at offsets 7 to 11 of a
  // 10-byte file, so undoing it means restoring bytes 7 to 9 and cutting the length from 12 back
  // to 10. The last case has no bytes to undo, but opening the file for writing may already have
  // created it.
  const struct {
    const char* what;
    std::optional<std::string> file;  // nullopt: missing
    std::uint64_t offset;
    FileFault fault;
  } cases[] = {
      {"inside the file", "0123456789", 2, FileFault::short_write(3, ENOSPC)},
      {"over the end", "0123456789", 7, FileFault::short_write(5, ENOSPC)},
      {"past the end", "0123456789", 20, FileFault::short_write(2, EDQUOT)},
      {"a new file, part written", std::nullopt, 0, FileFault::short_write(1, ENOSPC)},
      {"a new file, nothing written", std::nullopt, 36, ENOSPC},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    if (c.file) h.write_file("DATA.ZD0", *c.file);
    h.data_dir().set_fault_hook(testing::fail_nth(FileOp::Write, 1, c.fault));
    EXPECT_EQ(testing::stop_of([&] { h.data_dir().write_at("DATA.ZD0", c.offset, "abcdefgh"); }),
              condition_text(c.fault.error) + " (DATA.ZD0)");
    // Absence and contents are compared as one value, so an empty file left behind doesn't pass
    // for a missing one.
    EXPECT_EQ(h.has_file("DATA.ZD0") ? std::optional(h.file("DATA.ZD0")) : std::nullopt, c.file);
    // The same write goes through once the disk has room.
    h.data_dir().write_at("DATA.ZD0", c.offset, "abcdefgh");
    EXPECT_EQ(h.file("DATA.ZD0").substr(c.offset), "abcdefgh");
  }
}

// Tests the test helper itself: a hook that miscounted would let the failure tests pass without
// reaching the step they name. It returns 0 to let an operation through, fires on the second
// write, and is spent afterwards.
TEST(DataDirectory, FailNthCountsOnlyItsOwnKindOfOperation) {
  auto hook = testing::fail_nth(FileOp::Write, 2, ENOSPC);
  EXPECT_EQ(hook(FileOp::Sync, "a"), 0);
  EXPECT_EQ(hook(FileOp::Write, "a"), 0);
  EXPECT_EQ(hook(FileOp::Rename, "a"), 0);
  EXPECT_EQ(hook(FileOp::Write, "a"), ENOSPC);
  EXPECT_EQ(hook(FileOp::Write, "a"), 0);
}

TEST(DataDirectory, CreateFileNeverOverwrites) {
  Harness h;
  EXPECT_TRUE(h.data_dir().create_file("COUNT.ZD0", " 0 \r\n"));
  // The result tells the caller whether the file was created; an existing file is an ordinary
  // false, not a stop.
  EXPECT_FALSE(h.data_dir().create_file("COUNT.ZD0", " 9 \r\n"));
  EXPECT_EQ(h.file("COUNT.ZD0"), " 0 \r\n");
}

TEST(DataDirectory, OneProgramAtATimePerDirectory) {
  Harness h;
  h.data_dir().lock_exclusive();
  // Both objects live in the same process, so the lock has to hold between two openings of the
  // directory and not just between processes.
  DataDirectory second(h.dir());
  EXPECT_EQ(testing::stop_of([&] { second.lock_exclusive(); }),
            "Another Cardoro is already using the names file in this directory");
}

TEST(DataDirectory, AMissingDirectoryStopsWithItsCondition) {
  // The constructor itself stops, which is why the object is built inside the lambda. The message
  // carries the directory path where others have a file name.
  EXPECT_EQ(testing::stop_of([] { DataDirectory dir("/nonexistent/cardoro"); }),
            "File not found (/nonexistent/cardoro)");
}

}  // namespace
}  // namespace cardoro
