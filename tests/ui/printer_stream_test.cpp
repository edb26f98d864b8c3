/*
 * Checks how the printer channel turns pieces of text into bytes and when it hands them to its
 * sink. Tests on a capturing sink look at line ends, the column and the line width; tests on a
 * sink that logs its writes show that bytes are held until a line ends or the printer closes. The
 * rest use the file sink on a plain file or a FIFO, and check the Stop that is thrown when opening
 * or writing fails or a signal interrupts a held write.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "support/case_name.hpp"
#include "support/harness.hpp"
#include "support/watchdog.hpp"
#include "ui/terminal_signals.hpp"

namespace cardoro {
namespace {

using testing::CapturedPrinter;
using testing::TempDir;

// The printer is bound to the sink, so the sink must be declared first: members are built in this
// order and destroyed in reverse.
struct PrinterTest : ::testing::Test {
  CapturedPrinter sink;
  PrinterStream printer{sink};
  void SetUp() override { printer.open_printer(); }
};

TEST_F(PrinterTest, LineEndIsCarriageReturnLineFeed) {
  printer.printer_write("Smith", true);
  printer.printer_write("Jones");
  // An empty text with a line end only ends the line that "Jones" left open; it adds no blank
  // line.
  printer.printer_write("", true);
  EXPECT_EQ(sink.bytes, "Smith\r\nJones\r\n");
}

TEST_F(PrinterTest, ControlBytesPassAsTheyAreWithoutAdvancingTheColumn) {
  printer.printer_write("\x1b\x0f");
  EXPECT_EQ(printer.column(), 0);
  printer.printer_write("\x0c");
  // No line has ended, so the bytes are still held and the sink gets them only through this flush.
  printer.flush_printer();
  EXPECT_EQ(sink.bytes, "\x1b\x0f\x0c");
  // The column goes to 2 after "ab", back to 0 at the carriage return, and to 1 after "c".
  printer.printer_write("ab\rc");
  EXPECT_EQ(printer.column(), 1);
}

TEST_F(PrinterTest, ReachingTheWidthEndsTheLine) {
  // Exactly 80 characters: the channel ends the line itself, and a line end then makes a blank
  // line.
  printer.printer_write(std::string(80, 'x'), true);
  EXPECT_EQ(sink.bytes, std::string(80, 'x') + "\r\n\r\n");
}

// 70 + 11 = 81 characters, one more than the width of 80, so the second text moves whole to a new
// line instead of being split.
TEST_F(PrinterTest, ATextThatDoesNotFitStartsANewLine) {
  printer.printer_write(std::string(70, 'a'));
  printer.printer_write(std::string(11, 'b'), true);
  EXPECT_EQ(sink.bytes, std::string(70, 'a') + "\r\n" + std::string(11, 'b') + "\r\n");
}

TEST_F(PrinterTest, WideningTheChannelKeepsLongLinesWhole) {
  // 60 + 60 = 120 stays one below 121. At a width of 120 the text would reach the edge, and the
  // channel would end the line itself before the requested line end.
  printer.set_printer_width(121);
  printer.printer_write(std::string(60, 'a'));
  printer.printer_write(std::string(60, 'b'), true);
  EXPECT_EQ(sink.bytes, std::string(60, 'a') + std::string(60, 'b') + "\r\n");
  // Opening again starts at width 80.
  printer.close_printer();
  printer.open_printer();
  EXPECT_EQ(printer.width(), 80);
}

// What the printer is sent, write by write.
class WriteLog final : public PrinterSink {
 public:
  void open() override {}
  void write(std::string_view bytes) override {
    // Fails one write only and does not log it. The flag is cleared before the throw, so a later
    // attempt to send the same bytes would succeed and show up in the log.
    if (fail_next) {
      fail_next = false;
      throw Stop{"Device not ready (LPT1.PRN)", 1};
    }
    // Copies the bytes, because the view need not outlive the call.
    writes.emplace_back(bytes);
  }
  void close() override {}

  std::vector<std::string> writes;
  bool fail_next = false;
};

// The arguments of one printer_write call.
struct Piece {
  std::string text;
  bool line_end;
};

struct WritesCase {
  std::string name;
  std::vector<Piece> pieces;
  std::vector<std::string> writes;  // before the printer is closed
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of a dump
// of its bytes.
void PrintTo(const WritesCase& c, std::ostream* os) {
  *os << c.name;
}

class PrinterWrites : public ::testing::TestWithParam<WritesCase> {};

TEST_P(PrinterWrites, EachLineIsOneWriteWithTheBytesBeforeIt) {
  WriteLog log;
  PrinterStream printer(log);
  printer.open_printer();
  for (const Piece& piece : GetParam().pieces) printer.printer_write(piece.text, piece.line_end);
  EXPECT_EQ(log.writes, GetParam().writes);
}

const std::string k70(70, 'a'), k11(11, 'b');

// In the eject case the second form feed is missing from the expected writes because no line end
// follows it, so it is still held when the log is compared. The literal is split after "\x0c"
// because F is a hex digit and would otherwise become part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Pieces, PrinterWrites,
    ::testing::Values(
        WritesCase{"CodesGoWithTheNextLine",
                   {{"\x1b", false}, {"\x0f", false}, {"Smith", true}},
                   {"\x1b\x0fSmith\r\n"}},
        // The channel's own line end before a text that does not fit joins both lines.
        WritesCase{"ATextThatDoesNotFitIsOneWriteWithTheLineBeforeIt",
                   {{k70, false}, {k11, true}},
                   {k70 + "\r\n" + k11 + "\r\n"}},
        WritesCase{"AnEjectGoesWithTheFirstLineOfTheNextPage",
                   {{"Last", true}, {"\x0c", false}, {"First", true}, {"\x0c", false}},
                   {"Last\r\n",
                    "\x0c"
                    "First\r\n"}}),
    testing::CaseName());

TEST(PrinterFlush, BytesHeldAfterTheLastLineAreSentWhenThePrinterCloses) {
  WriteLog log;
  PrinterStream printer(log);
  printer.open_printer();
  printer.printer_write("Last", true);
  printer.printer_write("\x0c");
  EXPECT_EQ(log.writes, std::vector<std::string>{"Last\r\n"});
  printer.close_printer();
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(log.writes, (std::vector<std::string>{"Last\r\n", "\x0c"}));
}

TEST(PrinterFlush, AFailedWriteStopsAndIsNotSentAgainAtTheClose) {
  WriteLog log;
  PrinterStream printer(log);
  printer.open_printer();
  printer.printer_write("\x1b");
  // Set only now because the escape byte before it is merely held; the first write to reach the
  // sink is the one the line end causes.
  log.fail_next = true;
  try {
    printer.printer_write("lost", true);
    FAIL() << "the failed write did not stop";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message, "Device not ready (LPT1.PRN)");
  }
  printer.close_printer();
  // Neither the held escape byte nor "lost" may turn up at the close: the failed bytes are
  // dropped, not kept for another try.
  EXPECT_TRUE(log.writes.empty());
}

TEST_F(PrinterTest, CloseEndsTheOutput) {
  printer.close_printer();
  EXPECT_FALSE(sink.is_open);
  EXPECT_FALSE(printer.is_open());
}

// A file that cannot be opened gives an empty string, as read on descriptor -1 fails and ends the
// loop at once.
std::string read_all(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY);
  char buffer[256];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return bytes;
}

TEST(FilePrinter, AppendsToLpt1InTheDataDirectory) {
  TempDir dir;
  const int dir_fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  // Each run has its own sink and channel, so the second one must add to the existing file rather
  // than truncate it.
  for (const char* run : {"first", "second"}) {
    FilePrinterSink sink(dir_fd);
    PrinterStream printer(sink);
    printer.open_printer();
    printer.printer_write(run, true);
    printer.close_printer();
  }
  ::close(dir_fd);
  EXPECT_EQ(read_all(dir.path() + "/LPT1.PRN"), "first\r\nsecond\r\n");
}

TEST(FilePrinter, WritesIntoAFifo) {
  TempDir dir;
  const std::string fifo = dir.path() + "/LPT1.PRN";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The reader opens first and without blocking: a blocking open would wait for a writer, which
  // this same thread only opens later.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int dir_fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  FilePrinterSink sink(dir_fd);
  PrinterStream printer(sink);
  printer.open_printer();
  printer.printer_write("spooled", true);
  printer.close_printer();
  char buffer[32] = {};
  // Seven letters and the two line end bytes make 9. They wait in the pipe after the writer has
  // closed.
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 9);
  EXPECT_EQ(std::string(buffer, 9), "spooled\r\n");
  ::close(reader);
  ::close(dir_fd);
}

// The file is created beforehand with mode 0400, so it exists but its owner may not open it for
// writing.
TEST(FilePrinter, AnUnwritablePrinterFileStopsWithItsCondition) {
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
  TempDir dir;
  const std::string path = dir.path() + "/LPT1.PRN";
  ::close(::open(path.c_str(), O_WRONLY | O_CREAT, 0400));
  const int dir_fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  FilePrinterSink sink(dir_fd);
  PrinterStream printer(sink);
  try {
    printer.open_printer();
    FAIL() << "opened a read-only printer file";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message, "Permission denied (LPT1.PRN)");
  }
  ::close(dir_fd);
}

TEST(FilePrinter, APrinterThatGoesAwayStopsWithItsCondition) {
  TempDir dir;
  const std::string fifo = dir.path() + "/LPT1.PRN";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // The read end must be there while the printer opens, so that the failure comes from the write
  // and not from the open.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  const int dir_fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  FilePrinterSink sink(dir_fd);
  PrinterStream printer(sink);
  printer.open_printer();
  ::close(reader);  // the spooler has gone
  ::signal(SIGPIPE, SIG_IGN);
  // With SIGPIPE ignored, the write returns the error EPIPE; by default the signal would end the
  // whole test program.
  try {
    printer.printer_write("lost", true);
    FAIL() << "a write to a closed pipe succeeded";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message, "Broken pipe (LPT1.PRN)");
  }
  ::signal(SIGPIPE, SIG_DFL);
  ::close(dir_fd);
}

// A printer that has stopped taking bytes (a spooler that no longer reads its pipe) holds the
// write; Ctrl-C, SIGTERM or the terminal closing meanwhile still end the program as they do at a
// key.
TEST(FilePrinter, AStopSignalEndsAWriteThePrinterHolds) {
  const struct {
    int signal_number;
    const char* message;
    Stop::Kind kind;
  } cases[] = {
      {SIGINT, "", Stop::Kind::NormalEnd},
      {SIGTERM, "", Stop::Kind::NormalEnd},
      {SIGHUP, "The terminal was closed", Stop::Kind::TerminalClosed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal_number);
    TempDir dir;
    const std::string fifo = dir.path() + "/LPT1.PRN";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The block runs in a child process, so the signal handling and the exits leave the test
    // program alone. Exit code 0 means the expected Stop, 3 a Stop with other contents, and 4 or 5
    // a write that returned.
    EXPECT_EXIT(
        {
          testing::end_process_after(std::chrono::seconds(5), 6);
          terminal_signals::install();
          const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // never read
          const int dir_fd = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
          FilePrinterSink sink(dir_fd);
          sink.open();
          const pthread_t writer = ::pthread_self();
          std::thread([writer, &c] {
            // Gives the main thread time to fill the pipe and block. The signal is then aimed at
            // that thread, so it is its write that gets interrupted and not this sleep.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            ::pthread_kill(writer, c.signal_number);
          }).detach();
          try {
            sink.write(std::string(1 << 20, 'x'));  // far more than the pipe holds
          } catch (const Stop& stop) {
            // Leaves at once without running destructors or exit handlers, so the code compared is
            // exactly the one chosen here.
            std::_Exit(
                stop.exit_status == 0 && stop.message == c.message && stop.kind == c.kind ? 0 : 3);
          }
          std::_Exit(reader >= 0 ? 4 : 5);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace cardoro
