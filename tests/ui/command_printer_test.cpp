// The printer as a pipe into a command: what the command receives, and how a command that fails,
// cannot start or stops reading ends the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "support/e2e_files.hpp"
#include "support/file_modes.hpp"
#include "support/harness.hpp"
#include "support/watchdog.hpp"
#include "ui/command_printer.hpp"
#include "ui/terminal_signals.hpp"

namespace cardoro {
namespace {

using testing::read_file;
using testing::TempDir;

// True when every child the test started has been reaped.
bool no_child_left() {
  // waitpid gives 0 while a child still runs and the child's pid when one has ended unreaped, so
  // both make this false; ECHILD means there is none of either kind. Finding an ended child also
  // reaps it, so a second call may answer differently.
  return ::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

// dir must stay declared before dir_fd, because members are initialized in declaration order and
// dir_fd opens the directory's path.
struct CommandPrinterTest : ::testing::Test {
  TempDir dir;
  int dir_fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // With SIGPIPE ignored, a write to a command that has gone fails with EPIPE, where the default
  // action would kill the whole test process.
  void SetUp() override { ::signal(SIGPIPE, SIG_IGN); }
  void TearDown() override {
    ::close(dir_fd);
    ::signal(SIGPIPE, SIG_DFL);
  }
  // The single quotes make the path one word for the shell; a directory name containing a single
  // quote would break it.
  std::string in_dir(const std::string& name) const { return "'" + dir.path() + "/" + name + "'"; }
  std::string log() const { return read_file(dir.path() + "/" + CommandPrinterSink::kLogName); }
};

TEST_F(CommandPrinterTest, EachRunIsOneRunOfTheCommandFedItsBytes) {
  CommandPrinterSink sink(dir_fd, "cat >> " + in_dir("out.bin") + "; echo run done");
  PrinterStream printer(sink);
  std::string all_bytes;
  // Every byte value from 0 to 255 goes through, so a zero byte, a line end or a control character
  // that was dropped or translated would show in the comparison.
  for (int b = 0; b < 256; ++b) all_bytes += static_cast<char>(b);
  printer.open_printer();
  sink.write(all_bytes);
  printer.close_printer();
  printer.open_printer();
  printer.printer_write("second", true);
  printer.close_printer();
  // The command appends with >>, so the file holds both runs in order. The flag passed with
  // "second" accounts for its \r\n; the raw write before it gained nothing.
  EXPECT_EQ(read_file(dir.path() + "/out.bin"), all_bytes + "second\r\n");
  EXPECT_EQ(log(), "run done\nrun done\n");
  EXPECT_TRUE(no_child_left());
}

// What was printed names people: the printer file and the command's log are their owner's only
// when the program makes them, whatever the umask; a file that was there keeps its bits.
TEST_F(CommandPrinterTest, ThePrinterFileAndTheLogAreTheOwnersOnlyWhenMade) {
  // Under 022 a file created with 0666 would come out as 0644, so the 0600 expected below cannot
  // be the umask's doing.
  const testing::ScopedUmask umask(022);
  const struct {
    const char* name;
    std::unique_ptr<PrinterSink> sink;
  } sinks[] = {
      {"LPT1.PRN", std::make_unique<FilePrinterSink>(dir_fd)},
      {CommandPrinterSink::kLogName, std::make_unique<CommandPrinterSink>(dir_fd, "cat; echo x")},
  };
  for (const auto& [name, sink] : sinks) {
    const std::string path = dir.path() + "/" + name;
    for (const char* there : {"", "0644", "0640"}) {
      ::unlink(path.c_str());
      // An empty string stands for no file beforehand. The umask clears neither 0644 nor 0640 any
      // further, so the file starts with exactly the bits named.
      if (*there != '\0')
        ::close(::open(path.c_str(), O_WRONLY | O_CREAT, std::strtol(there, nullptr, 8)));
      PrinterStream printer(*sink);
      printer.open_printer();
      printer.printer_write("Ann Lee", true);
      printer.close_printer();
      EXPECT_EQ(testing::mode_of(path), *there != '\0' ? there : "0600") << name << " " << there;
    }
  }
}

// The program may be started elsewhere (cardoro -d DIR): the command still runs beside the names
// file, where its relative paths and its log are.
TEST_F(CommandPrinterTest, TheCommandRunsInTheDataDirectoryWhereverTheProgramStands) {
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  // If the test itself stood in the data directory, a command that merely inherited the working
  // directory would pass too.
  ASSERT_NE(std::string(cwd), dir.path());
  CommandPrinterSink sink(dir_fd, "cat > here.bin; pwd -P");
  PrinterStream printer(sink);
  printer.open_printer();
  printer.printer_write("line", true);
  printer.close_printer();
  EXPECT_EQ(read_file(dir.path() + "/here.bin"), "line\r\n");
  // pwd -P prints the path with links resolved, so the expected path must be resolved as well, in
  // case the temporary directory is reached through a link. realpath allocates the result, hence
  // the free.
  char* real = ::realpath(dir.path().c_str(), nullptr);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(log(), std::string(real) + "\n");
  std::free(real);
}

// The cases also fix the lengths shown. A command of 40 characters, the tab one, appears whole,
// while a longer one is cut to 37 and three dots; the 300 zeros of the log line become 97 and
// three dots, 100 in total. A tab is shown as a blank, and without a log line the exit status or
// signal takes its place.
TEST_F(CommandPrinterTest, ACommandThatFailsStopsTheRunNamingItAndItsFirstLogLine) {
  const struct {
    std::string command;
    std::string message;
  } cases[] = {
      {"exit 3", "Device not ready (exit 3: exit status 3)"},
      {"echo oops >&2; echo more >&2; exit 1",
       "Device not ready (echo oops >&2; echo more >&2; exit 1: oops)"},
      {"kill -9 $$", "Device not ready (kill -9 $$: killed by signal 9)"},
      {"cat >/dev/null; echo 'tab\there' ; exit 2",
       "Device not ready (cat >/dev/null; echo 'tab here' ; exit 2: tab here)"},
      {"printf '%0300d\\n' 0; exit 1",
       "Device not ready (printf '%0300d\\n' 0; exit 1: " + std::string(97, '0') + "...)"},
      {"cat >/dev/null; exit 1 # a comment that makes the command far too long to show",
       "Device not ready (cat >/dev/null; exit 1 # a comment th...: exit status 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    CommandPrinterSink sink(dir_fd, c.command);
    PrinterStream printer(sink);
    // A command such as "exit 3" may be gone before the write or only be noticed at the close, so
    // the stop may come from any of the three calls.
    try {
      printer.open_printer();
      printer.printer_write("Smith", true);
      printer.close_printer();
      ADD_FAILURE() << "the run ended as if printed";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.message, c.message);
      EXPECT_EQ(stop.exit_status, 1);
    }
    // The sink is still alive here, so the command must have been reaped by the time the stop was
    // thrown, not by the sink's destructor.
    EXPECT_TRUE(no_child_left());
  }
}

TEST_F(CommandPrinterTest, ACommandThatDoesNotExistStopsWithTheShellsWords) {
  CommandPrinterSink sink(dir_fd, "no-such-command-xyz");
  try {
    sink.open();
    sink.write("Smith\r\n");
    sink.close();
    FAIL() << "a missing command printed";
  } catch (const Stop& stop) {
    // Just the start and the end of the message are compared, since what a shell puts between
    // them, such as its own name and a line number, varies. rfind from position 0 is a test for a
    // prefix.
    EXPECT_EQ(stop.message.rfind("Device not ready (no-such-command-xyz: ", 0), 0u) << stop.message;
    EXPECT_NE(stop.message.find("no-such-command-xyz: not found)"), std::string::npos)
        << stop.message;
  }
  EXPECT_NE(log().find("not found"), std::string::npos);
  EXPECT_TRUE(no_child_left());
}

TEST_F(CommandPrinterTest, ACommandThatStopsReadingStopsTheWrite) {
  // head exits with status 0, so the exit status cannot be what stops this run; the unread bytes
  // are.
  CommandPrinterSink sink(dir_fd, "head -c 1 >/dev/null");
  sink.open();
  try {
    // Far more than a pipe holds, so the write meets the closed pipe.
    for (int i = 0; i < 64; ++i) sink.write(std::string(1 << 16, 'x'));
    FAIL() << "wrote on after the command had gone";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message, "Device not ready (head -c 1 >/dev/null: stopped reading)");
  }
  EXPECT_TRUE(no_child_left());
}

TEST_F(CommandPrinterTest, TheLogLineIsTheRunsOwnNotAnEarlierRunsOne) {
  for (const char* word : {"first", "second"}) {
    CommandPrinterSink sink(dir_fd, std::string("echo ") + word + "; exit 1");
    sink.open();
    try {
      sink.close();
      ADD_FAILURE() << "a failing run passed";
    } catch (const Stop& stop) {
      EXPECT_EQ(stop.message,
                std::string("Device not ready (echo ") + word + "; exit 1: " + word + ")");
    }
  }
  // Both runs share one log, so when the second fails the line "first" still stands above its own,
  // and the message must skip it.
  EXPECT_EQ(log(), "first\nsecond\n");
}

TEST_F(CommandPrinterTest, TheCommandGetsNoneOfTheProgramsFilesAndNoTerminal) {
  // A descriptor left inheritable, as a library might leave one.
  const int stray = ::dup(2);
  // A number below 3 would be hidden among the command's own standard streams and prove nothing.
  ASSERT_GE(stray, 3);
  // $$ is the shell's pid, so the directory ls opens for itself is not listed. Field 6 of stat is
  // the session id, which equals the pid in a session leader. The parentheses keep a failed exec
  // from ending the shell before it can echo.
  CommandPrinterSink sink(
      dir_fd,
      "ls /proc/$$/fd; [ \"$(cut -d' ' -f6 /proc/$$/stat)\" -eq $$ ] && echo own session; "
      "(exec 9</dev/tty) 2>/dev/null || echo no terminal");
  sink.open();
  sink.close();
  ::close(stray);
  EXPECT_EQ(log(), "0\n1\n2\nown session\nno terminal\n");
}

TEST_F(CommandPrinterTest, ThePrinterLogIsNeverWrittenThroughALink) {
  const std::string elsewhere = dir.path() + "/elsewhere";
  testing::write_file(elsewhere, "kept\n");
  ASSERT_EQ(::symlink(elsewhere.c_str(), (dir.path() + "/PRINTER.LOG").c_str()), 0);
  CommandPrinterSink sink(dir_fd, "echo written");
  try {
    sink.open();
    sink.close();
    FAIL() << "opened the log through a link";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message, "Too many symbolic links (PRINTER.LOG)");
  }
  EXPECT_EQ(read_file(elsewhere), "kept\n");
  EXPECT_TRUE(no_child_left());
}

TEST_F(CommandPrinterTest, EndingTheProgramInARunEndsTheCommand) {
  const auto start = std::chrono::steady_clock::now();
  {
    CommandPrinterSink sink(dir_fd, "sleep 100");
    sink.open();
    // No close follows: leaving the block destroys the sink in the middle of a run, and that must
    // end the sleep and reap it rather than wait out its 100 seconds.
    sink.write("half a run");
  }
  EXPECT_TRUE(no_child_left());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

// A command that takes no bytes and never ends holds the write, or the wait at the run's end;
// Ctrl-C, SIGTERM or the terminal closing still end the program, and the command with it.
TEST(CommandPrinter, AStopSignalEndsAWriteOrAWaitTheCommandHolds) {
  const struct {
    int signal_number;
    bool in_write;
    const char* message;
    Stop::Kind kind;
  } cases[] = {
      {SIGINT, true, "", Stop::Kind::NormalEnd},
      {SIGTERM, true, "", Stop::Kind::NormalEnd},
      {SIGHUP, true, "The terminal was closed", Stop::Kind::TerminalClosed},
      {SIGTERM, false, "", Stop::Kind::NormalEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.signal_number) + (c.in_write ? " in the write" : " at the end"));
    TempDir dir;
    // The body runs in a child process, which keeps the signal handlers and the exit away from the
    // other tests. Status 0 means the right stop with the command reaped, 3 a wrong stop, 4 no
    // stop and 7 a command left behind.
    EXPECT_EXIT(
        {
          testing::end_process_after(std::chrono::seconds(5), 6);
          terminal_signals::install();
          const int dir_fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
          CommandPrinterSink sink(dir_fd, "sleep 100");
          sink.open();
          const pthread_t writer = ::pthread_self();
          std::thread([writer, &c] {
            // The pause gives the main thread time to block in the write or the wait. pthread_kill
            // then aims at that thread, because a signal sent to the process could be delivered to
            // this one instead.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::pthread_kill(writer, c.signal_number);
          }).detach();
          try {
            // One mebibyte exceeds a pipe's usual capacity, and sleep reads nothing, so the write
            // blocks; the close instead has the sleep's end to wait for.
            if (c.in_write)
              sink.write(std::string(1 << 20, 'x'));
            else
              sink.close();
          } catch (const Stop& stop) {
            const bool ended =
                stop.exit_status == 0 && stop.message == c.message && stop.kind == c.kind;
            // _Exit runs no destructors, so the child does not remove the temporary directory,
            // which belongs to the parent.
            std::_Exit(!ended ? 3 : no_child_left() ? 0 : 7);
          }
          std::_Exit(4);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace cardoro
