#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>

#include "store/count_file.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "support/fault_hooks.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::Harness;

std::optional<Stop> stop_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const Stop& stop) {
    return stop;
  }
  return std::nullopt;
}

// Start-up and anything else that must act on a stop asks what it is, so each stop the data files
// meet says its kind, the errno of a failed call (none for a file that cannot be trusted) and the
// file it names, besides its line.
TEST(StopKinds, EveryStopOfTheDataFilesSaysWhatItIsAndWhichFile) {
  using Kind = Stop::Kind;
  const struct {
    const char* what;
    std::function<void(Harness&)> action;
    Kind kind;
    int error;
    const char* file;
  } cases[] = {
      {"a missing file", [](Harness& h) { h.data_dir().read_head("SETUP.ZD0", 100); },
       Kind::FileCondition, ENOENT, "SETUP.ZD0"},
      {"a failed write",
       [](Harness& h) {
         h.data_dir().set_fault_hook(testing::fail_nth(FileOp::Write, 1, ENOSPC));
         h.data_dir().replace_file("CATEGORY.ZD0", "new");
       },
       Kind::FileCondition, ENOSPC, "CATEGORY.ZD0"},
      {"a link in a data file's place",
       [](Harness& h) {
         ASSERT_EQ(::symlink("elsewhere", (h.dir() + "/DATA.ZD0").c_str()), 0);
         h.data_dir().read_at("DATA.ZD0", 0, 10);
       },
       Kind::FileCondition, 0, "DATA.ZD0"},
      {"a count that cannot be trusted", [](Harness&) { decode_count_file("many\r\n"); },
       Kind::FileCondition, 0, "COUNT.ZD0"},
      {"a slot outside the names file", [](Harness&) { slot_offset(0, 36, index_file_name); },
       Kind::RecordNumberFault, 0, "INDEX.ZD0"},
      {"another program on the names file",
       [](Harness& h) {
         DataDirectory other(h.dir());
         other.lock_exclusive();
         h.data_dir().lock_exclusive();
       },
       Kind::NamesFileInUse, 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    const std::optional<Stop> stop = stop_of([&] { c.action(h); });
    ASSERT_TRUE(stop.has_value());
    EXPECT_EQ(stop->kind, c.kind);
    EXPECT_EQ(stop->error, c.error);
    EXPECT_EQ(stop->file, c.file);
    EXPECT_EQ(stop->exit_status, 1);
  }
}

}  // namespace
}  // namespace cardoro
