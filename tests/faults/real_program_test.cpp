// The real binary killed at random moments while it saves, started a second time in a directory
// that is in use, and left by its terminal: what it saved is there whole afterwards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "names_file_view.hpp"
#include "store/index_key.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/pane_cells.hpp"
#include "support/pty_session.hpp"
#include "support/tmux_session.hpp"
#include "surroundings.hpp"

namespace cardoro::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

// The binary with these arguments in `directory`, without a terminal.
pid_t spawn(const std::vector<std::string>& args, const std::string& directory) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int null = ::open("/dev/null", O_RDWR);
  ::dup2(null, STDIN_FILENO);
  ::dup2(null, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  if (::chdir(directory.c_str()) != 0) ::_exit(126);
  std::vector<char*> argv = {const_cast<char*>(CARDORO_BINARY)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  ::execv(CARDORO_BINARY, argv.data());
  ::_exit(127);
}

int exit_code_of(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

void kill_and_reap(pid_t pid) {
  ::kill(pid, SIGKILL);
  exit_code_of(pid);
}

std::mt19937 seeded_generator(unsigned& seed) {
  seed = std::random_device{}();
  return std::mt19937(seed);
}

// Slots 1..count of `view` are those of `reference`.
void expect_same_slots(const NamesFileView& view, const NamesFileView& reference, int count) {
  for (int n = 1; n <= count; ++n) {
    const SlotView &slot = view.slots[static_cast<std::size_t>(n)],
                   &wanted = reference.slots[static_cast<std::size_t>(n)];
    EXPECT_TRUE(same_index(slot, wanted) && same_fields(slot, wanted))
        << "slot " << n << " is " << describe(slot) << ", not " << describe(wanted);
  }
}

// `cardoro --demo` writes the starter files and then saves 36 records one by one.
TEST(KilledDuringSaves, TheDemoNamesFileSurvivesAKillAtAnyMoment) {
  TempDir reference_dir;
  const auto started = Clock::now();
  ASSERT_EQ(exit_code_of(spawn({"--demo"}, reference_dir.path())), 0);
  const auto run_time = std::chrono::duration_cast<microseconds>(Clock::now() - started);
  const FileSnapshot reference_files = snapshot_of(reference_dir.path());
  const NamesFileView reference = view_of_directory(reference_dir.path());
  ASSERT_FALSE(reference.stop) << *reference.stop;
  ASSERT_EQ(reference.record_count, 36);

  unsigned seed = 0;
  std::mt19937 random = seeded_generator(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::uniform_int_distribution<long> moment(0, run_time.count() * 6 / 5);
  constexpr int kKills = 30;
  int cut_short = 0;  // kills that left fewer than all the records
  for (int kill = 0; kill < kKills; ++kill) {
    TempDir dir;
    const pid_t pid = spawn({"--demo"}, dir.path());
    std::this_thread::sleep_for(microseconds(moment(random)));
    kill_and_reap(pid);

    // Each starter file is there whole or not at all; the count is one the demo wrote.
    const FileSnapshot files = snapshot_of(dir.path());
    for (const auto& [name, bytes] : files) {
      if (name == "COUNT.ZD0") {
        const std::string digits = bytes.substr(0, bytes.find('\r'));
        EXPECT_TRUE(bytes.ends_with("\r\n") && !digits.empty() && std::stoi(digits) <= 36) << bytes;
      } else if (name != "DATA.ZD0" && name != "INDEX.ZD0") {
        EXPECT_EQ(bytes, reference_files.at(name)) << name;
      }
    }
    int saved = 0;
    if (files.count("COUNT.ZD0") && files.count("SETUP.ZD0") && files.count("CATEGORY.ZD0")) {
      const NamesFileView caught = view_of_directory(dir.path());
      ASSERT_FALSE(caught.stop) << *caught.stop;
      saved = caught.record_count;
      expect_same_slots(caught, reference, saved);
    }
    cut_short += saved < 36;

    // Run again, it completes what was missing and keeps what was saved.
    ASSERT_EQ(exit_code_of(spawn({"--demo"}, dir.path())), 0);
    const NamesFileView again = view_of_directory(dir.path());
    ASSERT_FALSE(again.stop) << *again.stop;
    EXPECT_EQ(again.record_count, saved > 0 ? saved : 36);
    expect_same_slots(again, reference, again.record_count);
  }
  // Kills that all came after the end would have tested nothing.
  EXPECT_GT(cut_short, 0);
  std::printf("demo runs killed: %d, of which cut short: %d\n", kKills, cut_short);
}

constexpr const char* kF2 = "\033OQ";

Command screen_program(const std::string& directory) {
  Command command;
  command.environment = terminal_environment("xterm-256color", "C.UTF-8");
  command.directory = directory;
  return command;
}

// A field drops the keys typed before it was ready, and its cursor shows a moment before that:
// a person, too, waits to see it.
bool settled(bool shown) {
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  return shown;
}

// The field editor's cursor, a black-on-white cell, stands at row, column: the field takes keys.
bool wait_for_field(PtyScreen& program, int row, int column) {
  VirtualTerminal& screen = program.screen();
  return settled(program.pty().read_until(
      [&] {
        return screen.background(row, column) == TermColor::indexed(7) &&
               screen.foreground(row, column) == TermColor::indexed(0);
      },
      std::chrono::milliseconds(5000)));
}

// The menu's answer field shows its cursor after "Enter desired value: ": the menu takes keys.
bool wait_for_menu(PtyScreen& program) {
  static const std::string kPrompt = "Enter desired value: ";
  VirtualTerminal& screen = program.screen();
  return settled(program.pty().read_until(
      [&] {
        for (int row = 1; row <= screen.rows(); ++row) {
          const std::string text = screen.row_text(row);
          const std::size_t at = text.find(kPrompt);
          if (at == std::string::npos) continue;
          // Columns are characters; the frame before the prompt is several bytes each.
          int column = 1;
          for (std::size_t i = 0; i < at + kPrompt.size(); ++i)
            column += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
          return screen.background(row, column) == TermColor::indexed(7);
        }
        return false;
      },
      std::chrono::milliseconds(5000)));
}

// Past the opening page into the form of a new personal record.
void open_personal_form(PtyScreen& program) {
  ASSERT_TRUE(program.wait_for("(Push any key to continue)")) << program.screen().dump();
  program.write("x");
  ASSERT_TRUE(wait_for_menu(program)) << program.screen().dump();
  program.write("1");
  ASSERT_TRUE(program.wait_for("Notecards")) << program.screen().dump();
  ASSERT_TRUE(wait_for_menu(program)) << program.screen().dump();
  program.write("1");
}

// Each run types a burst of records into the real screen program's Add, one after the other, and
// is killed at a random moment soon after the last of them was sent off with F2: before its save,
// inside it or after it, as it falls. The harness session held at each of its calls
// (held_kill_test.cpp) is where kills land inside saves on purpose.
TEST(KilledDuringSaves, RecordsTypedIntoTheScreenProgramSurviveAKillSoonAfterF2) {
  TempDir dir;
  install_new_names_file(dir.path());
  unsigned seed = 0;
  std::mt19937 random = seeded_generator(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::uniform_int_distribution<long> delay(0, 8000);
  int next_id = 1;
  constexpr int kRuns = 12;
  for (int run = 0; run < kRuns; ++run) {
    const NamesFileView before = view_of_directory(dir.path());
    ASSERT_FALSE(before.stop) << *before.stop;
    PtyScreen program(screen_program(dir.path()));
    ASSERT_NO_FATAL_FAILURE(open_personal_form(program));
    const int burst = 1 + static_cast<int>(random() % 4);
    std::vector<std::string> first_names, last_names;
    for (int r = 0; r < burst; ++r, ++next_id) {
      const int slot = before.record_count + r + 1;
      ASSERT_TRUE(program.wait_for("Rec# " + std::to_string(slot))) << program.screen().dump();
      ASSERT_TRUE(wait_for_field(program, 2, 20)) << program.screen().dump();
      first_names.push_back("First" + std::to_string(next_id));
      last_names.push_back("Last" + std::to_string(next_id));
      program.write(first_names.back() + "\r");
      ASSERT_TRUE(wait_for_field(program, 4, 20)) << program.screen().dump();
      program.write(last_names.back() + kF2);
    }
    std::this_thread::sleep_for(microseconds(delay(random)));
    kill_and_reap(program.pty().pid());

    // The records before the last one were saved (the next form showed); the last one is there
    // whole or not at all; nothing else changed.
    const NamesFileView after = view_of_directory(dir.path());
    ASSERT_FALSE(after.stop) << *after.stop;
    EXPECT_GE(after.record_count, before.record_count + burst - 1);
    EXPECT_LE(after.record_count, before.record_count + burst);
    expect_same_slots(after, before, before.record_count);
    for (int n = before.record_count + 1; n <= after.record_count; ++n) {
      const SlotView& slot = after.slots[static_cast<std::size_t>(n)];
      const std::size_t r = static_cast<std::size_t>(n - before.record_count - 1);
      EXPECT_TRUE(slot.live()) << n;
      EXPECT_EQ(slot.entry.key, personal_index_key(last_names[r], first_names[r])) << n;
      EXPECT_EQ(slot.record.name, first_names[r]) << n;
      EXPECT_EQ(slot.record.date_changed, "99    ") << n;
      EXPECT_EQ(slot.record.date_added.size(), 6u) << n;
    }
  }
}

TEST(FullDisk, TheScreenProgramStopsNamingTheConditionWithTheTerminalGivenBack) {
  TempDir dir;
  std::optional<Mount> disk;
  if (const std::string why = small_disk(dir.path(), "96k", disk); !why.empty())
    GTEST_SKIP() << why;
  // Sixteen records end at the end of DATA.ZD0's first page: the seventeenth needs room.
  const FileSnapshot names_file = sample_names_file(16);
  restore_snapshot(dir.path(), names_file);
  fill_file_system(dir.path());
  PtyScreen program(screen_program(dir.path()));
  ASSERT_NO_FATAL_FAILURE(open_personal_form(program));
  ASSERT_TRUE(program.wait_for("Rec# 17")) << program.screen().dump();
  ASSERT_TRUE(wait_for_field(program, 2, 20)) << program.screen().dump();
  program.write("Ann\r");
  ASSERT_TRUE(wait_for_field(program, 4, 20)) << program.screen().dump();
  program.write(std::string("Lee") + kF2);
  EXPECT_EQ(program.wait_exit(), ExitStatus::exit_code(1));
  EXPECT_NE(program.pty().output().find("cardoro: Disk full (DATA.ZD0)"), std::string::npos);
  EXPECT_FALSE(program.screen().alternate_screen());
  EXPECT_TRUE(program.screen().cursor_visible());
  for (const std::string& fault : departures(snapshot_of(dir.path()), names_file, names_file))
    ADD_FAILURE() << fault;
}

TEST(SecondProgram, IsTurnedAwayWithAClearMessageAndTheFilesAreKept) {
  TempDir dir;
  restore_snapshot(dir.path(), sample_names_file(3));
  const FileSnapshot files = snapshot_of(dir.path());
  PtyScreen first(screen_program(dir.path()));
  ASSERT_TRUE(first.wait_for("(Push any key to continue)")) << first.screen().dump();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"--new"},
        std::vector<std::string>{"--demo"}}) {
    Command second = screen_program(dir.path());
    second.args = args;
    const CapturedRun run = run_captured(second, true);
    EXPECT_EQ(run.status, ExitStatus::exit_code(1)) << (args.empty() ? "" : args[0]);
    EXPECT_EQ(run.err,
              "cardoro: Another Cardoro is already using the names file in this directory\n");
    EXPECT_EQ(snapshot_of(dir.path()), files);
  }
  // The first goes on as if nothing had happened.
  first.write("x");
  ASSERT_TRUE(wait_for_menu(first)) << first.screen().dump();
  first.write("Q");
  EXPECT_EQ(first.wait_exit(), ExitStatus::exit_code(0));
  EXPECT_EQ(snapshot_of(dir.path()), files);
}

// A record is saved, a second one half typed; then the terminal goes.
struct HalfTypedRecord {
  TempDir dir;
  void start() { install_new_names_file(dir.path()); }
  void type(PtyScreen& program) {
    ASSERT_NO_FATAL_FAILURE(open_personal_form(program));
    ASSERT_TRUE(wait_for_field(program, 2, 20)) << program.screen().dump();
    program.write("Ann\r");
    ASSERT_TRUE(wait_for_field(program, 4, 20)) << program.screen().dump();
    program.write(std::string("Lee") + kF2);
    ASSERT_TRUE(program.wait_for("Rec# 2")) << program.screen().dump();
    ASSERT_TRUE(wait_for_field(program, 2, 20)) << program.screen().dump();
    program.write("Bob\r");
    ASSERT_TRUE(wait_for_field(program, 4, 20)) << program.screen().dump();
  }
  void expect_only_the_saved_record() const {
    const NamesFileView after = view_of_directory(dir.path());
    ASSERT_FALSE(after.stop) << *after.stop;
    EXPECT_EQ(after.record_count, 1);
    EXPECT_EQ(after.slots[1].entry.key, personal_index_key("Lee", "Ann"));
  }
};

TEST(TerminalClosed, AHangUpSignalEndsTheProgramSayingSoAndKeepsWhatWasSaved) {
  HalfTypedRecord record;
  record.start();
  PtyScreen program(screen_program(record.dir.path()));
  ASSERT_NO_FATAL_FAILURE(record.type(program));
  program.pty().send_signal(SIGHUP);
  EXPECT_EQ(program.wait_exit(), ExitStatus::exit_code(0));
  EXPECT_NE(program.pty().output().find("cardoro: The terminal was closed"), std::string::npos);
  record.expect_only_the_saved_record();
}

// The terminal itself goes away: tmux, which holds the pseudo-terminal, is killed.
TEST(TerminalClosed, ATerminalThatGoesAwayEndsTheProgramSayingSoAndKeepsWhatWasSaved) {
  HalfTypedRecord record;
  record.start();
  const std::string program = shell_quote(CARDORO_BINARY);
  // The shell waits through the hang-up to note how the program ended.
  TmuxSession tmux({.command = "trap '' HUP; " + program + " 2>err.txt; echo $? >status.txt",
                    .directory = record.dir.path()});
  ASSERT_TRUE(tmux.wait_for("(Push any key to continue)")) << tmux.capture();
  tmux.send_keys({"x"});
  ASSERT_TRUE(tmux.wait_for("Enter desired value:")) << tmux.capture();
  tmux.send_keys({"1"});
  ASSERT_TRUE(tmux.wait_for("Notecards")) << tmux.capture();
  tmux.send_keys({"1"});
  ASSERT_TRUE(wait_for_cursor(tmux, 2, 20)) << tmux.capture();
  tmux.send_text("Ann");
  tmux.send_keys({"Enter"});
  ASSERT_TRUE(wait_for_cursor(tmux, 4, 20)) << tmux.capture();
  tmux.send_text("Lee");
  tmux.send_keys({"F2"});
  ASSERT_TRUE(tmux.wait_for("Rec# 2")) << tmux.capture();
  ASSERT_TRUE(wait_for_cursor(tmux, 2, 20)) << tmux.capture();
  tmux.send_text("Bob");
  ASSERT_EQ(std::system(("tmux -L " + tmux.server() + " kill-server").c_str()), 0);

  const std::string status_file = record.dir.path() + "/status.txt";
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (!std::filesystem::exists(status_file) && Clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(std::filesystem::exists(status_file)) << "the program did not end";
  EXPECT_EQ(read_file(status_file), "0\n");
  EXPECT_EQ(read_file(record.dir.path() + "/err.txt"), "cardoro: The terminal was closed\n");
  record.expect_only_the_saved_record();
}

}  // namespace
}  // namespace cardoro::testing
