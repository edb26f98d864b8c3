// A names file whose files are hard links into another directory, as a snapshot backup (`cp -al`,
// rsnapshot) leaves it: a save here changes this names file only, and the other directory keeps
// every byte.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/start_up.hpp"
#include "names_file_view.hpp"
#include "store/data_directory.hpp"
#include "store/index_key.hpp"
#include "support/fault_hooks.hpp"
#include "support/harness.hpp"

namespace cardoro::testing {
namespace {

namespace fs = std::filesystem;

// Every file of the names file in `original`, linked into `copy` the way `cp -al` does.
void link_names_file(const std::string& original, const std::string& copy) {
  for (const auto& entry : fs::directory_iterator(original))
    fs::create_hard_link(entry.path(), copy + "/" + entry.path().filename().string());
}

struct stat status_of(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info;
}

bool temporary_left(const std::string& directory) {
  for (const auto& entry : fs::directory_iterator(directory))
    if (entry.path().filename().string().starts_with('.')) return true;
  return false;
}

// Slot 1 personal, 2 business, 3 a notecard; the data files readable by their group only, a mode
// the copy must keep.
FileSnapshot original_names_file(const std::string& directory) {
  const FileSnapshot files = sample_names_file(3);
  restore_snapshot(directory, files);
  for (const char* name : {"DATA.ZD0", "INDEX.ZD0"})
    fs::permissions(directory + "/" + name,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  return files;
}

// A names file in `other`, and the harness's directory holding the same files as hard links.
struct LinkedNamesFile {
  TempDir other;
  const FileSnapshot names_file = original_names_file(other.path());
  Harness h;
  LinkedNamesFile() { link_names_file(other.path(), h.dir()); }
};

// Starts the program on these keys: the Stop it ended with, or "" when it quit.
std::string run_program(Harness& h, std::string_view keys) {
  h.type(keys);
  try {
    start_up(h.state);
  } catch (const Stop& stop) {
    return stop.message;
  }
  return "";
}

TEST(HardLinks, EachSaveChangesThisNamesFileAndLeavesTheOtherNameAsItWas) {
  const struct {
    const char* what;
    const char* keys;
    std::vector<std::string> written;  // the files written in place
    std::function<void(const NamesFileView&)> check;
  } cases[] = {
      {"an Add",
       "x11Ann{Enter}Lee{F2}{F1}Q",
       {"DATA.ZD0", "INDEX.ZD0"},
       [](const NamesFileView& v) {
         EXPECT_EQ(v.record_count, 4);
         EXPECT_EQ(v.slots[4].entry.key, personal_index_key("Lee", "Ann"));
       }},
      {"a Change",
       "x221{Enter}{Down}Jones{F2}{F1}Q",
       {"DATA.ZD0", "INDEX.ZD0"},
       [](const NamesFileView& v) {
         EXPECT_EQ(v.slots[1].entry.key, personal_index_key("Jones", "Name 1"));
         EXPECT_EQ(v.slots[1].record.key, "Jones");
       }},
      {"a Delete",
       "x321{Enter}y{F1}Q",
       {"INDEX.ZD0"},
       [](const NamesFileView& v) { EXPECT_EQ(v.slots[1].entry.type_and_categories, "d"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LinkedNamesFile linked;
    const Harness& h = linked.h;
    EXPECT_EQ(run_program(linked.h, c.keys), "");

    EXPECT_EQ(snapshot_of(linked.other.path()), linked.names_file);
    EXPECT_FALSE(temporary_left(h.dir()));
    // This names file holds what the same keys make of a names file of its own.
    Harness plain;
    restore_snapshot(plain.dir(), linked.names_file);
    EXPECT_EQ(run_program(plain, c.keys), "");
    EXPECT_EQ(snapshot_of(h.dir()), snapshot_of(plain.dir()));
    const NamesFileView here = view_of_directory(h.dir());
    ASSERT_FALSE(here.stop) << *here.stop;
    c.check(here);
    // A file written here is one of its own now, with the mode the linked one had; the other
    // stays linked.
    for (const char* name : {"DATA.ZD0", "INDEX.ZD0"}) {
      const struct stat mine = status_of(h.dir() + "/" + name);
      const bool written = std::find(c.written.begin(), c.written.end(), name) != c.written.end();
      EXPECT_EQ(mine.st_ino == status_of(linked.other.path() + "/" + name).st_ino, !written)
          << name;
      if (!written) continue;
      EXPECT_EQ(mine.st_nlink, 1u) << name;
      EXPECT_EQ(mine.st_mode & 07777, 0640u) << name;
    }
  }
}

// A Change writes DATA.ZD0 first, so its copy is the first write, sync and rename of the save.
TEST(HardLinks, ACopyThatFailsLeavesBothNamesAsTheyWereAndNoTemporary) {
  const struct {
    const char* what;
    FileOp op;
    int k;
    FileFault fault;
  } cases[] = {
      {"the copy's write", FileOp::Write, 1, ENOSPC},
      {"the copy's write, cut short", FileOp::Write, 1, FileFault::short_write(100, ENOSPC)},
      {"the copy's flush", FileOp::Sync, 1, EIO},
      {"the rename over the linked name", FileOp::Rename, 1, EACCES},
      {"the directory's flush after the rename", FileOp::Sync, 2, EIO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LinkedNamesFile linked;
    linked.h.data_dir().set_fault_hook(testing::fail_nth(c.op, c.k, c.fault));
    EXPECT_EQ(run_program(linked.h, "x221{Enter}{Down}Jones{F2}{F1}Q"),
              condition_text(c.fault.error) + " (DATA.ZD0)");
    EXPECT_EQ(snapshot_of(linked.other.path()), linked.names_file);
    EXPECT_EQ(snapshot_of(linked.h.dir()), linked.names_file);
    EXPECT_FALSE(temporary_left(linked.h.dir()));
  }
}

}  // namespace
}  // namespace cardoro::testing
