// The real binary on data files grown to gigabytes (sparse files, which cost no disk), with a few
// hundred MB of address space: it reaches its first screen, or stops with a line naming the
// file; it never runs out of memory reading what it does not need.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/memory_limit.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {
namespace {

constexpr off_t kHugeFile = off_t{4} << 30;
constexpr int kAddressSpaceKib = 256 * 1024;

void grow(const std::string& directory, const std::string& name) {
  ASSERT_EQ(::truncate((directory + "/" + name).c_str(), kHugeFile), 0) << name;
}

// The program under `ulimit -v`, which caps the address space of the pane's shell and of what it
// starts.
TmuxSession capped_program(const std::string& directory) {
  return TmuxSession({.command = "ulimit -v " + std::to_string(kAddressSpaceKib) + "; " +
                                 shell_quote(CARDORO_BINARY) + "; echo \"exit=$?\"; exec sleep 600",
                      .directory = directory});
}

TEST(HugeDataFiles, TheProgramStartsOnStarterFilesGrownToGigabytes) {
  if (const std::string why = why_address_space_cannot_be_capped(); !why.empty())
    GTEST_SKIP() << why;
  TempDir dir;
  install_new_names_file(dir.path());
  for (const char* name : {"COUNT.ZD0", "SETUP.ZD0", "CATEGORY.ZD0", "HELP.ZD1"})
    grow(dir.path(), name);
  TmuxSession tmux = capped_program(dir.path());
  ASSERT_TRUE(pass_opening_page(tmux)) << tmux.capture();
  EXPECT_EQ(tmux.rows()[3].substr(0, 11), "Records: 0 ");
}

TEST(HugeDataFiles, ACountPastTheFirst4096BytesStopsNamingTheFile) {
  if (const std::string why = why_address_space_cannot_be_capped(); !why.empty())
    GTEST_SKIP() << why;
  TempDir dir;
  install_new_names_file(dir.path());
  write_file(dir.path() + "/COUNT.ZD0", std::string(10000, ' ') + "5\r\n");
  grow(dir.path(), "COUNT.ZD0");
  TmuxSession tmux = capped_program(dir.path());
  ASSERT_TRUE(tmux.wait_for("exit=")) << tmux.capture();
  const std::string pane = tmux.capture();
  EXPECT_NE(pane.find("cardoro: Record count past the first 4096 bytes (COUNT.ZD0)\nexit=1"),
            std::string::npos)
      << pane;
}

}  // namespace
}  // namespace cardoro::testing
