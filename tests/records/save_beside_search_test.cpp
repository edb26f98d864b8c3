// A save that meets a search holding the names file (cardoro --query, or anyone who can read
// DATA.ZD0 keeping a shared lock on it): the status line says so, the save goes on once the lock
// is free and the record is on the disk; a stop signal meanwhile ends the program with the names
// file as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "records/save_lock_wait.hpp"
#include "records_fixture.hpp"
#include "support/watchdog.hpp"
#include "ui/terminal_signals.hpp"

namespace cardoro {
namespace {

using namespace std::chrono_literals;
using testing::index_entry;
using testing::person_data;
using testing::RecordsTest;
using testing::StoredSlot;

const StoredSlot kFirm{index_entry("bA", "Firm1", "R1"), person_data({.name = "Firm1 Ltd"})};
const std::string kWaitText = lock_wait_text;

// A shared lock on DATA.ZD0 through a descriptor of its own, as a search in another program
// keeps it.
int hold_shared(const std::string& dir) {
  const int fd = ::open((dir + "/DATA.ZD0").c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_SH), 0);
  return fd;
}

TEST_F(RecordsTest, ASaveThatFindsTheNamesFileHeldSaysSoAndSavesOnceItIsFree) {
  install({kFirm});
  // Far shorter than the wait below: a save that gave up after the bounded lock wait fails here.
  h.data_dir().set_lock_wait(100ms);
  h.data_dir().set_lock_notice_delay(0ms);
  int search = hold_shared(h.dir());
  int presents_while_held = 0;
  std::string shown;
  std::pair<int, int> shown_colors;
  h.terminal.on_present = [&](const ScreenConsole&) {
    if (search < 0 || h.text(25, 1, static_cast<int>(kWaitText.size())) != kWaitText) return;
    // Held on past the bounded lock wait, then let go.
    if (++presents_while_held == 1) {
      shown = h.row(25);
      shown_colors = h.colors(25, 1);
      std::this_thread::sleep_for(300ms);
    }
    ::close(search);
    search = -1;
  };
  EXPECT_FALSE(run("11Ann{Enter}Lee{F2}"));
  if (search >= 0) ::close(search);
  EXPECT_EQ(shown, kWaitText + std::string(80 - kWaitText.size(), ' '));
  EXPECT_EQ(shown_colors, std::make_pair(0, 7));
  EXPECT_EQ(data_slot(2), person_data({.name = "Ann", .added = "123189"}));
  EXPECT_EQ(h.state.RecordCount, 2);
  EXPECT_EQ(h.row(25).find(kWaitText), std::string::npos) << h.dump();
}

TEST_F(RecordsTest, AShortWaitForTheNamesFileShowsNothing) {
  install({kFirm});
  int search = hold_shared(h.dir());
  bool shown = false;
  std::thread let_go([&] {
    std::this_thread::sleep_for(200ms);
    ::close(search);
  });
  h.terminal.on_present = [&](const ScreenConsole&) {
    if (h.row(25).find(kWaitText) != std::string::npos) shown = true;
  };
  EXPECT_FALSE(run("11Ann{Enter}Lee{F2}"));
  let_go.join();
  EXPECT_FALSE(shown);
  EXPECT_EQ(data_slot(2), person_data({.name = "Ann", .added = "123189"}));
}

// Ctrl-C, SIGTERM or the terminal closing while the save waits end the program as at a key, and
// nothing of the record has been written.
TEST(SaveWaitingForASearch, AStopSignalEndsTheWaitWithTheNamesFileWhole) {
  const struct {
    int signal_number;
    Stop::Kind kind;
  } cases[] = {
      {SIGINT, Stop::Kind::NormalEnd},
      {SIGTERM, Stop::Kind::NormalEnd},
      {SIGHUP, Stop::Kind::TerminalClosed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal_number);
    EXPECT_EXIT(
        {
          testing::end_process_after(std::chrono::seconds(5), 6);
          testing::NamesFile names;
          names.install({kFirm});
          const std::string before =
              names.h.file("DATA.ZD0") + names.h.file("INDEX.ZD0") + names.h.file("COUNT.ZD0");
          const int search = hold_shared(names.h.dir());
          terminal_signals::install();
          const pthread_t saver = ::pthread_self();
          std::thread([saver, &c] {
            std::this_thread::sleep_for(300ms);
            ::pthread_kill(saver, c.signal_number);
          }).detach();
          names.h.type("x11Ann{Enter}Lee{F2}");
          int status = 3;
          try {
            start_up(names.h.state);
          } catch (const Stop& stop) {
            const std::string after =
                names.h.file("DATA.ZD0") + names.h.file("INDEX.ZD0") + names.h.file("COUNT.ZD0");
            status = stop.kind == c.kind && after == before ? 0 : 4;
          }
          ::close(search);
          std::_Exit(status);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace cardoro
