// A search made while the screen program saves: it waits for the save and then sees the whole
// record, never one half written or new under its old key; and a save waits for a search until
// it lets go, however long that is.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "exchange_fixture.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/data_record.hpp"
#include "store/index_maintenance.hpp"
#include "store/read_record.hpp"

namespace cardoro {
namespace {

using namespace std::chrono_literals;
using testing::QueryNamesFile;
using testing::QueryOutput;

// What Ann Lee of the first slot becomes: every half of the record changes, and so does the key.
void change_first_record(State& state) {
  state.current_record = 1;
  read_record(state);
  state.record.name = "Beatrice";
  state.record.key = "Lee-Smith";
  state.record.phone = "555-0111";
  state.record.text_lines[3] = "new note";
}

// The first `length` bytes of `bytes` written straight into the file, as a write of the record
// that has got only that far.
void write_part(const std::string& path, std::string_view bytes, std::size_t length) {
  const int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::pwrite(fd, bytes.data(), length, 0), static_cast<ssize_t>(length));
  ::close(fd);
}

// The search for "note" started while the save is held, as a second program does it; the save
// is let go on after long enough for a search that does not wait to have read the names file.
QueryOutput search_beside(std::future<void>& save, const std::function<void()>& let_go,
                          QueryNamesFile& names) {
  std::future<QueryOutput> search =
      std::async(std::launch::async, [&] { return names.run("note", QueryForm::Lines); });
  std::this_thread::sleep_for(300ms);
  let_go();
  save.get();
  return search.get();
}

const QueryOutput kWholeNewRecord{
    "Beatrice Lee-Smith\t555-0111\t12 Orchard Lane\tcomment 4\tnew note\n", 0};

TEST(QueryBesideASave, WaitsForARecordHalfWrittenAndThenSeesItWhole) {
  QueryNamesFile names;
  State& screen = names.h.state;
  change_first_record(screen);
  const std::string new_data = encode_data_record(screen.record);
  std::promise<void> held, go;
  std::shared_future<void> released = go.get_future().share();
  bool hooked = false;
  screen.data_dir->set_fault_hook([&](FileOp op, std::string_view name) -> FileFault {
    if (op != FileOp::Write || name != data_file_name || hooked) return {};
    hooked = true;
    write_part(names.h.dir() + "/DATA.ZD0", new_data, data_record_length / 2);
    held.set_value();
    released.wait_for(20s);
    return {};
  });
  std::future<void> save = std::async(std::launch::async, [&] { write_record_files(screen); });
  ASSERT_EQ(held.get_future().wait_for(20s), std::future_status::ready);
  EXPECT_EQ(search_beside(
                save, [&] { go.set_value(); }, names),
            kWholeNewRecord);
}

TEST(QueryBesideASave, NeverSeesAChangedRecordUnderItsOldKey) {
  QueryNamesFile names;
  State& screen = names.h.state;
  change_first_record(screen);
  // Another search reading the index keeps the save from its entry once its DATA record is on
  // the disk.
  const int index = ::open((names.h.dir() + "/INDEX.ZD0").c_str(), O_RDONLY);
  ASSERT_GE(index, 0);
  ASSERT_EQ(::flock(index, LOCK_SH), 0);
  std::promise<void> data_written;
  bool hooked = false;
  screen.data_dir->set_fault_hook([&](FileOp op, std::string_view name) -> FileFault {
    if (op == FileOp::Sync && name == data_file_name && !hooked) {
      hooked = true;
      data_written.set_value();
    }
    return {};
  });
  std::future<void> save = std::async(std::launch::async, [&] { write_record_files(screen); });
  ASSERT_EQ(data_written.get_future().wait_for(20s), std::future_status::ready);
  EXPECT_EQ(search_beside(
                save, [&] { ::close(index); }, names),
            kWholeNewRecord);
}

// A shared lock on DATA.ZD0 through a descriptor of its own, as a search in another program
// keeps it; closing the descriptor lets go.
int hold_shared(const std::string& dir) {
  const int fd = ::open((dir + "/DATA.ZD0").c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_SH), 0);
  return fd;
}

// What a save waiting for a search is told, and the search let go after a few looks at the lock.
struct LettingGoWaiter : DataDirectory::LockWaiter {
  std::function<void()> let_go;
  std::function<std::string()> files;
  std::string files_at_notice;
  int notices = 0, looks = 0, dones = 0;
  void waiting() override {
    ++notices;
    files_at_notice = files();
  }
  void still_waiting() override {
    if (++looks == 3) let_go();
  }
  void done() override { ++dones; }
};

TEST(SaveBesideASearch, WaitsUntilTheSearchLetsGoAndThenSaves) {
  QueryNamesFile names;
  State& screen = names.h.state;
  // Far shorter than the search holds the file: a save no longer gives up at the bounded wait.
  screen.data_dir->set_lock_wait(50ms);
  screen.data_dir->set_lock_notice_delay(0ms);
  change_first_record(screen);
  const std::string before = names.saved_files();
  // A search that has stopped while it held the names file (suspended by Ctrl-Z), resumed later.
  const int search = hold_shared(names.h.dir());
  LettingGoWaiter waiter;
  waiter.let_go = [&] {
    std::this_thread::sleep_for(100ms);
    ::close(search);
  };
  waiter.files = [&] { return names.saved_files(); };
  screen.data_dir->set_lock_waiter(&waiter);
  write_record_files(screen);
  screen.data_dir->set_lock_waiter(nullptr);
  EXPECT_EQ(waiter.notices, 1);
  EXPECT_EQ(waiter.looks, 3);
  EXPECT_EQ(waiter.dones, 1);
  EXPECT_EQ(waiter.files_at_notice, before);
  EXPECT_EQ(names.run("note", QueryForm::Lines), kWholeNewRecord);
}

// The exchange commands have no screen to tell: their save waits without a word.
TEST(SaveBesideASearch, WaitsSilentlyWithNoWaiter) {
  QueryNamesFile names;
  State& screen = names.h.state;
  screen.data_dir->set_lock_wait(50ms);
  change_first_record(screen);
  const int search = hold_shared(names.h.dir());
  std::thread let_go([&] {
    std::this_thread::sleep_for(300ms);
    ::close(search);
  });
  EXPECT_NO_THROW(write_record_files(screen));
  let_go.join();
  EXPECT_EQ(names.run("note", QueryForm::Lines), kWholeNewRecord);
}

}  // namespace
}  // namespace cardoro
