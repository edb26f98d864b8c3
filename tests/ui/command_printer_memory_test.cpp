// The pipe into a --print-to command as a printer left switched on: the run's layout in the
// command's environment, and the codes of a Setup Printer run kept for the runs after it until one
// resets the printer.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "ui/command_printer.hpp"

namespace cardoro {
namespace {

using testing::read_file;
using testing::TempDir;

struct CommandPrinterMemory : ::testing::Test {
  TempDir dir;
  int dir_fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // Each run writes what it received into a file of its own: run-0.bin, run-1.bin, ...
  CommandPrinterSink sink{dir_fd,
                          "n=$(ls run-*.bin 2>/dev/null | wc -l); cat > run-$n.bin;"
                          " env | grep '^CARDORO_' | sort > env-$n.txt"};
  PrinterStream printer{sink};

  void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }
  void TearDown() override {
    ::close(dir_fd);
    ::signal(SIGPIPE, SIG_DFL);
  }
  void run(paper::RunFormat format, const std::string& bytes) {
    paper::RunLayout layout;
    layout.format = format;
    run(layout, bytes);
  }
  void run(const paper::RunLayout& layout, const std::string& bytes) {
    printer.open_printer();
    printer.describe_run(layout);
    printer.printer_write(bytes);
    printer.close_printer();
  }
  std::string file(const std::string& name) const { return read_file(dir.path() + "/" + name); }
  bool exists(const std::string& name) const {
    return std::filesystem::exists(dir.path() + "/" + name);
  }
};

TEST_F(CommandPrinterMemory, TheCommandFindsTheRunsLayoutAndNoOtherRunsInItsEnvironment) {
  // Left by whatever started the program: it describes no run of this one.
  ::setenv("CARDORO_LABEL_WIDTH", "99", 1);
  run({paper::RunFormat::Labels, 3, 24, 27, 1, 4, 6, ""}, "Ann Lee\r\n");
  run(paper::RunFormat::PageSize, "Lee, Ann\r\n");
  ::unsetenv("CARDORO_LABEL_WIDTH");
  EXPECT_EQ(file("env-0.txt"),
            "CARDORO_LABELS_ACROSS=3\nCARDORO_LABEL_LINES=4\nCARDORO_LABEL_PITCH=27\n"
            "CARDORO_LABEL_WIDTH=24\nCARDORO_LEFT_MARGIN=1\nCARDORO_PRINT_FORMAT=labels\n"
            "CARDORO_ROW_LINES=6\n");
  EXPECT_EQ(file("env-1.txt"), "CARDORO_PRINT_FORMAT=page-size\n");
}

TEST_F(CommandPrinterMemory, SetupCodesStartEveryLaterRunUntilARunResetsThePrinter) {
  run(paper::RunFormat::SetupPrinter, "\x1bM");
  EXPECT_FALSE(exists("run-0.bin")) << "the codes were a job of their own";
  EXPECT_EQ(sink.codes_in_force(), "\x1bM");
  run(paper::RunFormat::PageSize, "one\r\n");
  run(paper::RunFormat::Labels, "two\r\n");
  // A second Setup Printer run adds to the codes; one that resets keeps what follows the reset.
  run(paper::RunFormat::SetupPrinter,
      "\x1b"
      "0");
  run(paper::RunFormat::PageSize, "three\r\n");
  run(paper::RunFormat::SetupPrinter, "\x0f\x1b@\x1bG");
  run(paper::RunFormat::PageSize, "four\r\n");
  // A run of its own that resets the printer ends the codes for the runs after it.
  run(paper::RunFormat::AddressBook, "\x1b@five\r\n");
  run(paper::RunFormat::PageSize, "six\r\n");
  EXPECT_EQ(file("run-0.bin"), "\x1bMone\r\n");
  EXPECT_EQ(file("run-1.bin"), "\x1bMtwo\r\n");
  EXPECT_EQ(file("run-2.bin"),
            "\x1bM\x1b"
            "0three\r\n");
  EXPECT_EQ(file("run-3.bin"), "\x1b@\x1bGfour\r\n");
  EXPECT_EQ(file("run-4.bin"), "\x1b@\x1bG\x1b@five\r\n");
  EXPECT_EQ(file("run-5.bin"), "six\r\n");
  EXPECT_FALSE(exists("run-6.bin"));
}

}  // namespace
}  // namespace cardoro
