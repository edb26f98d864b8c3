// The screen program on a pseudo-terminal, its save held in the data file's sync and its print run
// held in its first printer write: meanwhile the terminal must already show what the program put
// up for that work, as a person watching a slow disk or a slow printer would see it.
#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/start_up.hpp"
#include "state/state.hpp"
#include "store/data_directory.hpp"
#include "support/harness.hpp"
#include "support/pty_session.hpp"
#include "support/sample_names.hpp"
#include "support/virtual_terminal.hpp"
#include "ui/printer_stream.hpp"
#include "ui/terminal_session.hpp"

namespace cardoro::testing {
namespace {

constexpr int kMenuTitleRow = 7;
// xterm's F2 in keypad-transmit mode, which the program turns on.
constexpr std::string_view kF2 = "\x1bOQ";

enum class Hold { DataSync, PrinterWrite };

// One end of a pipe each way: the child says it is held, the test lets it go.
struct HoldLine {
  int held[2] = {-1, -1};
  int go[2] = {-1, -1};
  HoldLine() {
    if (::pipe(held) != 0 || ::pipe(go) != 0) throw std::runtime_error("pipe failed");
  }
  ~HoldLine() {
    for (int fd : {held[0], held[1], go[0], go[1]})
      if (fd >= 0) ::close(fd);
  }
  HoldLine(const HoldLine&) = delete;
  HoldLine& operator=(const HoldLine&) = delete;

  // In the child: tells the test and waits until it answers.
  void wait_here() const {
    char byte = 'h';
    if (::write(held[1], &byte, 1) != 1 || ::read(go[0], &byte, 1) != 1) ::_exit(3);
  }
};

// A printer that holds its first write until the test lets it go, and keeps nothing.
class HeldPrinter final : public PrinterSink {
 public:
  explicit HeldPrinter(const HoldLine& line) : line_(line) {}
  void open() override {}
  void write(std::string_view) override {
    if (!held_once_) line_.wait_here();
    held_once_ = true;
  }
  void close() override {}

 private:
  const HoldLine& line_;
  bool held_once_ = false;
};

// The screen program in `directory` on the child's terminal, held where `hold` says, once.
int held_program(const std::string& directory, Hold hold, const HoldLine& line) {
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("LANG", "C.UTF-8", 1);
  ::unsetenv("LC_ALL");
  try {
    DataDirectory dir(directory);
    bool synced = false;
    if (hold == Hold::DataSync)
      dir.set_fault_hook([&](FileOp op, std::string_view name) {
        if (op == FileOp::Sync && name == "DATA.ZD0" && !synced) {
          synced = true;
          line.wait_here();
        }
        return FileFault{};
      });
    HeldPrinter sink(line);
    PrinterStream printer(sink);
    run_on_terminal([&](ScreenConsole& screen) {
      State state;
      state.console = &screen;
      state.printer = &printer;
      state.data_dir = &dir;
      start_up(state);
    });
  } catch (const Stop&) {
    return 1;
  }
  return 0;
}

class HeldProgram {
 public:
  explicit HeldProgram(Hold hold) {
    install_sample_names_file(dir_.path());
    const std::string directory = dir_.path();
    const HoldLine& line = line_;
    pty_ = std::make_unique<PtySession>(
        [directory, hold, &line] { return held_program(directory, hold, line); },
        PtySession::Size{25, 80});
    pty_->on_output([this](std::string_view bytes) { screen_.feed(bytes); });
    // Past the opening page.
    if (!wait_for("(Push any key to continue)")) throw std::runtime_error("no opening page");
    type(" ");
  }

  bool shows(std::string_view text) const {
    for (int row = 1; row <= 25; ++row)
      if (screen_.row_text(row).find(text) != std::string::npos) return true;
    return false;
  }
  bool wait_for(std::string_view text, milliseconds timeout = milliseconds(5000)) {
    return pty_->read_until([&] { return shows(text); }, timeout);
  }
  // Waits for the menu of this title to take its answer, then answers with the key.
  void in_menu(std::string_view title, std::string_view key) {
    ASSERT_TRUE(pty_->read_until(
        [&] { return screen_.row_text(kMenuTitleRow).find(title) != std::string::npos; },
        milliseconds(5000)))
        << "no menu " << title << " in\n"
        << screen_.dump();
    type(key);
  }
  // Types once the program has drawn all it had to and waits for a key.
  void type(std::string_view bytes) {
    pty_->read_quiet(milliseconds(50));
    pty_->write(bytes);
  }

  // Whether the child is held now (it said so within the timeout); the terminal's output is read
  // meanwhile, so that a program blocked on a full terminal still gets there.
  bool held(milliseconds timeout = milliseconds(5000)) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < until) {
      pollfd watched{line_.held[0], POLLIN, 0};
      if (::poll(&watched, 1, 0) == 1) {
        char byte = 0;
        return ::read(line_.held[0], &byte, 1) == 1;
      }
      pty_->read_quiet(milliseconds(10), milliseconds(20));
    }
    return false;
  }
  void let_go() {
    const char byte = 'g';
    if (::write(line_.go[1], &byte, 1) != 1) throw std::runtime_error("the held program is gone");
  }
  std::string dump() const { return screen_.dump(); }

 private:
  TempDir dir_;
  HoldLine line_;
  VirtualTerminal screen_{25, 80};
  std::unique_ptr<PtySession> pty_;
};

TEST(HeldWork, ASaveHeldInItsSyncShowsSavingRecordMeanwhile) {
  HeldProgram program(Hold::DataSync);
  program.in_menu("Main Menu", "1");  // Add
  program.in_menu("Type", "1");       // Personal
  ASSERT_TRUE(program.wait_for("Rec# 5")) << program.dump();
  program.type("Zed\r");
  program.type("Zulu");
  program.type(kF2);
  ASSERT_TRUE(program.held()) << "the save never reached its sync:\n" << program.dump();
  EXPECT_TRUE(program.wait_for("Saving record", milliseconds(2000)))
      << "while the save is held the terminal shows\n"
      << program.dump();
  program.let_go();
  // The save goes on to the next form.
  EXPECT_TRUE(program.wait_for("Rec# 6")) << program.dump();
}

TEST(HeldWork, APrintRunHeldInItsPrinterWriteShowsPrintingMeanwhile) {
  HeldProgram program(Hold::PrinterWrite);
  program.in_menu("Main Menu", "6");  // Print
  program.in_menu("Format", "1");     // 1 Up Labels
  program.in_menu("Selection", "8");  // Every Record
  program.in_menu("Sequence", "1");
  ASSERT_TRUE(program.wait_for("Check printer loaded with forms.")) << program.dump();
  ASSERT_TRUE(program.wait_for("(Push any key to continue)")) << program.dump();
  program.type(" ");
  ASSERT_TRUE(program.held()) << "the run never wrote to the printer:\n" << program.dump();
  EXPECT_TRUE(program.wait_for("Printing (use ESCape to pause)", milliseconds(2000)))
      << "while the printer write is held the terminal shows\n"
      << program.dump();
  EXPECT_FALSE(program.shows("Check printer loaded with forms.")) << program.dump();
  program.let_go();
  // The run goes on and shows its progress count.
  EXPECT_TRUE(program.wait_for("Number")) << program.dump();
}

}  // namespace
}  // namespace cardoro::testing
