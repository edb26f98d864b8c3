// The print command's environment: it runs in the data directory, so no PATH entry may find a
// program there, and the program's own path is handed to it for the README's "$CARDORO" commands.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "state/stop.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "ui/command_environment.hpp"
#include "ui/command_printer.hpp"

namespace cardoro {
namespace {

using testing::read_file;
using testing::TempDir;
using testing::write_file;

std::vector<std::string> environment_of(const std::vector<const char*>& given) {
  std::vector<const char*> environ_like = given;
  environ_like.push_back(nullptr);
  return print_command_environment(environ_like.data(), "/opt/cardoro/bin/cardoro");
}

TEST(PrintCommandEnvironment, PathKeepsOnlyItsAbsoluteEntries) {
  const struct {
    const char* path;
    const char* kept;
  } cases[] = {
      {"PATH=/usr/local/bin:/usr/bin", "PATH=/usr/local/bin:/usr/bin"},
      {"PATH=/usr/bin:", "PATH=/usr/bin"},
      {"PATH=:/usr/bin", "PATH=/usr/bin"},
      {"PATH=/usr/bin::/bin", "PATH=/usr/bin:/bin"},
      {"PATH=bin:./tools:../x:/bin", "PATH=/bin"},
      // Nothing left would mean the working directory once more: the system's own path instead.
      {"PATH=", "PATH=/bin:/usr/bin"},
      {"PATH=.:", "PATH=/bin:/usr/bin"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(environment_of({"HOME=/home/ada", c.path, "LANG=C.UTF-8"}),
              (std::vector<std::string>{"HOME=/home/ada", c.kept, "LANG=C.UTF-8",
                                        "CARDORO=/opt/cardoro/bin/cardoro"}));
  }
}

TEST(PrintCommandEnvironment, TheProgramsPathReplacesAnyCardoroGiven) {
  EXPECT_EQ(
      environment_of({"CARDORO=./cardoro", "CARDORO_DIR=/srv/names"}),
      (std::vector<std::string>{"CARDORO_DIR=/srv/names", "CARDORO=/opt/cardoro/bin/cardoro"}));
  // Without a PATH the shell's own default path, all of it absolute, holds.
  EXPECT_EQ(environment_of({}), (std::vector<std::string>{"CARDORO=/opt/cardoro/bin/cardoro"}));
}

struct PrintCommandInDataDirectory : ::testing::Test {
  TempDir dir;
  int dir_fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }
  void TearDown() override {
    ::setenv("PATH", saved_path.c_str(), 1);
    ::close(dir_fd);
    ::signal(SIGPIPE, SIG_DFL);
  }
  std::string log() const { return read_file(dir.path() + "/" + CommandPrinterSink::kLogName); }
};

// A person's PATH ending in ':' found programs in the working directory, which for the print
// command is the names file's directory.
TEST_F(PrintCommandInDataDirectory, AFileThereNamedLikeAProgramIsNeverRun) {
  const std::string planted = dir.path() + "/cardoro-tool";
  write_file(planted, "#!/bin/sh\necho planted file ran\n");
  ASSERT_EQ(::chmod(planted.c_str(), 0755), 0);
  ::setenv("PATH", (saved_path + ":").c_str(), 1);
  CommandPrinterSink sink(dir_fd, "cardoro-tool 2>/dev/null; echo \"$CARDORO\"", CARDORO_BINARY);
  sink.open();
  sink.close();
  EXPECT_EQ(log(), std::string(CARDORO_BINARY) + "\n");
}

// --render-pdf that cannot write its PDF ends with a failure, so the run stops as unprinted.
TEST_F(PrintCommandInDataDirectory, ARenderThatCannotWriteItsPdfIsNoPrintedRun) {
  CommandPrinterSink sink(dir_fd, "\"$CARDORO\" --render-pdf -o /dev/full", CARDORO_BINARY);
  sink.open();
  sink.write("Smith\r\n\f");
  try {
    sink.close();
    FAIL() << "the run counted as printed";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message,
              "Device not ready (\"$CARDORO\" --render-pdf -o /dev/full: cardoro: cannot write "
              "/dev/full: Disk full)");
  }
}

}  // namespace
}  // namespace cardoro
