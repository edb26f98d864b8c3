// A search made while the screen program saves: it waits for the save and then sees the whole
// record, never one half written or new under its old key; and a save waits for a search only for
// a bounded time.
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

TEST(SaveBesideASearch, WaitsOnlySoLongAndThenStopsBeforeWritingAnything) {
  QueryNamesFile names;
  State& screen = names.h.state;
  screen.data_dir->set_lock_wait(50ms);
  change_first_record(screen);
  const std::string before = names.saved_files();
  {
    // A search that has stopped while it held the names file (suspended by Ctrl-Z).
    DataDirectory search(names.h.dir());
    const auto held = search.hold_for_reading(data_file_name);
    try {
      write_record_files(screen);
      ADD_FAILURE() << "the save went through a held names file";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.message, "Device busy (DATA.ZD0)");
    }
    EXPECT_EQ(names.saved_files(), before);
  }
  write_record_files(screen);
  EXPECT_EQ(names.run("note", QueryForm::Lines).first,
            "Beatrice Lee-Smith\t555-0111\t12 Orchard Lane\tcomment 4\tnew note\n");
}

}  // namespace
}  // namespace cardoro
