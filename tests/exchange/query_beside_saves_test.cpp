// A search made while the screen program saves: it waits for the save and then sees the whole
// record, never one half written or new under its old key; and a save waits for a search only for
// a bounded time.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "exchange_fixture.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/data_record.hpp"
#include "store/index_maintenance.hpp"
#include "store/read_record.hpp"
#include "support/case_name.hpp"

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

struct HeldStep {
  const char* name;
  const char* file;  // the write the save is held at
  bool half_written;
};

void PrintTo(const HeldStep& step, std::ostream* os) {
  *os << step.name;
}

class QueryBesideAHeldSave : public ::testing::TestWithParam<HeldStep> {};

TEST_P(QueryBesideAHeldSave, WaitsAndThenSeesTheWholeNewRecord) {
  QueryNamesFile names;
  State& screen = names.h.state;
  change_first_record(screen);
  const std::string new_data = encode_data_record(screen.record);

  std::promise<void> held, go;
  std::shared_future<void> released = go.get_future().share();
  bool hooked = false;
  screen.data_dir->set_fault_hook([&](FileOp op, std::string_view name) -> FileFault {
    if (op != FileOp::Write || name != GetParam().file || hooked) return {};
    hooked = true;
    if (GetParam().half_written)
      write_part(names.h.dir() + "/DATA.ZD0", new_data, data_record_length / 2);
    held.set_value();
    released.wait_for(20s);
    return {};
  });
  std::future<void> save = std::async(std::launch::async, [&] { write_record_files(screen); });
  ASSERT_EQ(held.get_future().wait_for(20s), std::future_status::ready);

  std::future<QueryOutput> search =
      std::async(std::launch::async, [&] { return names.run("note", QueryForm::Lines); });
  // Long enough for a search that does not wait to have read the file as the save holds it.
  std::this_thread::sleep_for(300ms);
  go.set_value();
  save.get();
  EXPECT_EQ(search.get(),
            QueryOutput("Beatrice Lee-Smith\t555-0111\t12 Orchard Lane\tcomment 4\tnew note\n", 0));
}

INSTANTIATE_TEST_SUITE_P(Steps, QueryBesideAHeldSave,
                         ::testing::Values(HeldStep{"InsideTheDataRecordsWrite", "DATA.ZD0", true},
                                           HeldStep{"BetweenTheDataRecordAndItsIndexEntry",
                                                    "INDEX.ZD0", false}),
                         testing::CaseName());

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
