// A session of the program on the headless harness, run in a child process that the fault hook
// holds at each write, sync and rename in turn, where the test kills it with SIGKILL. Unlike a
// failed call, a kill runs no clean-up: the temporary file of a whole-file rewrite stays behind,
// and the next program must start on it.
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/start_up.hpp"
#include "names_file_view.hpp"
#include "store/data_directory.hpp"
#include "store/index_key.hpp"
#include "support/harness.hpp"

namespace cardoro::testing {
namespace {

// Slot 1 personal, 2 deleted, 3 a notecard, 4 a business record: past the opening page, two Adds
// (into the deleted slot 2, then into new slot 5), a Change of slot 1, a Delete of slot 4, a
// category code, a setting, Quit.
constexpr const char* kSession =
    "x"
    "11Ann{Enter}Lee{F2}Bob{Enter}Ray{F2}{F1}"
    "221{Enter}{Down}Jones{F2}{F1}"
    "324{Enter}y{F1}"
    "7{Down}{Down}X{F2}"
    "V12q"
    "Q";

FileSnapshot starting_names_file() {
  return sample_names_file(4, {2});
}

// What the held child tells the test before each call it is about to make.
struct HeldCall {
  FileOp op;
  char file[16];
  std::size_t keys_left;  // calls made with the same keys left belong to one save
};

// The session in a child process that waits at every write, sync and rename until the test lets
// the call through, or kills it there. It runs in `directory`, which outlives it, so that what a
// kill left can be looked at afterwards; the harness's own directory goes unused.
class HeldSession {
 public:
  explicit HeldSession(const std::string& directory) {
    restore_snapshot(directory, starting_names_file());
    Harness& h = harness_;
    h.type(kSession);
    int calls[2], answers[2];
    if (::pipe(calls) != 0 || ::pipe(answers) != 0) throw std::runtime_error("pipe failed");
    pid_ = ::fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      ::close(calls[0]);
      ::close(answers[1]);
      // No test assertion may run here: the child only reports, through the pipe and its status.
      int status = 0;
      try {
        // A directory of its own opening: the lock goes with the child when it is killed.
        DataDirectory dir(directory);
        dir.set_fault_hook([&](FileOp op, std::string_view name) {
          HeldCall call{op, {}, h.terminal.keys_left()};
          name.copy(call.file, sizeof call.file - 1);
          char go = 0;
          if (::write(calls[1], &call, sizeof call) != sizeof call ||
              ::read(answers[0], &go, 1) != 1)
            ::_exit(3);
          return 0;
        });
        h.state.data_dir = &dir;
        start_up(h.state);
      } catch (const Stop&) {
        status = 1;
      } catch (...) {
        status = 2;
      }
      ::_exit(status);
    }
    ::close(calls[1]);
    ::close(answers[0]);
    calls_ = calls[0];
    answers_ = answers[1];
  }
  ~HeldSession() {
    ::close(calls_);
    ::close(answers_);
    if (pid_ > 0) kill();
  }
  HeldSession(const HeldSession&) = delete;
  HeldSession& operator=(const HeldSession&) = delete;

  // The call at which the child now waits, or nullopt when it ended without another.
  std::optional<HeldCall> next_call() {
    pollfd watched{calls_, POLLIN, 0};
    if (::poll(&watched, 1, 20000) != 1) throw std::runtime_error("the held program went silent");
    HeldCall call{};
    const ssize_t n = ::read(calls_, &call, sizeof call);
    if (n == 0) return std::nullopt;
    if (n != sizeof call) throw std::runtime_error("a short message from the held program");
    return call;
  }
  void let_through() {
    if (::write(answers_, "g", 1) != 1) throw std::runtime_error("the held program is gone");
  }
  // The wait status of the child: killed by SIGKILL, or how it ended.
  int kill() {
    ::kill(pid_, SIGKILL);
    return wait();
  }
  int wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

 private:
  Harness harness_;
  pid_t pid_ = -1;
  int calls_ = -1, answers_ = -1;
};

// One call of the fault-free run, and the files at the moment it was held.
struct Step {
  FileOp op;
  std::string file;
  std::size_t operation;
  FileSnapshot before;
};

struct Trace {
  std::vector<Step> steps;
  FileSnapshot final_files;
  // The files before and after the save that step `i` belongs to.
  const FileSnapshot& before_save(std::size_t i) const {
    while (i > 0 && steps[i - 1].operation == steps[i].operation) --i;
    return steps[i].before;
  }
  const FileSnapshot& after_save(std::size_t i) const {
    for (std::size_t j = i + 1; j < steps.size(); ++j)
      if (steps[j].operation != steps[i].operation) return steps[j].before;
    return final_files;
  }
};

// The session held at every call and let through, the files taken at each.
Trace fault_free_trace() {
  TempDir dir;
  Trace trace;
  HeldSession session(dir.path());
  while (const std::optional<HeldCall> call = session.next_call()) {
    trace.steps.push_back({call->op, call->file, call->keys_left, snapshot_of(dir.path())});
    session.let_through();
  }
  const int status = session.wait();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("the fault-free session did not end by Quit");
  trace.final_files = snapshot_of(dir.path());
  return trace;
}

std::vector<std::string> temporaries_in(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (entry.path().filename().string().starts_with('.'))
      names.push_back(entry.path().filename().string());
  return names;
}

// The program started again on what the kill left, temporary files and all, adds a record and
// keeps every record that was there.
void expect_a_restart_saves(const std::string& directory, const NamesFileView& caught) {
  Harness again;
  DataDirectory dir(directory);
  again.state.data_dir = &dir;
  again.type("x11Zed{Enter}Zulu{F2}{F1}Q");
  try {
    start_up(again.state);
  } catch (const Stop& stop) {
    ADD_FAILURE() << "the restart stopped: " << stop.message;
    return;
  }
  const NamesFileView restarted = view_of_directory(directory);
  ASSERT_FALSE(restarted.stop) << *restarted.stop;
  int added = 0;
  for (std::size_t n = 1; n <= names_file_capacity; ++n) {
    const SlotView &slot = restarted.slots[n], &was = caught.slots[n];
    added += slot.live() && slot.entry.key == personal_index_key("Zulu", "Zed");
    if (!was.live()) continue;
    EXPECT_TRUE(same_index(slot, was) && same_fields(slot, was))
        << "slot " << n << " is " << describe(slot) << ", not " << describe(was);
  }
  EXPECT_EQ(added, 1);
}

TEST(KilledDuringSaves, ASessionKilledAtEachWriteSyncAndRenameLeavesEveryRecordWholeOrAbsent) {
  const Trace trace = fault_free_trace();

  // The session saves every kind of file, and did what its keys say.
  std::map<std::string, std::set<FileOp>> seen;
  for (const Step& step : trace.steps) seen[step.file].insert(step.op);
  const std::set<FileOp> in_place = {FileOp::Write, FileOp::Sync},
                         whole = {FileOp::Write, FileOp::Sync, FileOp::Rename};
  EXPECT_EQ(seen, (std::map<std::string, std::set<FileOp>>{{"CATEGORY.ZD0", whole},
                                                           {"COUNT.ZD0", whole},
                                                           {"DATA.ZD0", in_place},
                                                           {"INDEX.ZD0", in_place},
                                                           {"SETUP.ZD0", whole}}));
  const NamesFileView end = view_of_snapshot(trace.final_files);
  ASSERT_FALSE(end.stop) << *end.stop;
  EXPECT_EQ(end.record_count, 5);
  EXPECT_EQ(end.slots[1].entry.key, personal_index_key("Jones", "Name 1"));
  EXPECT_EQ(end.slots[2].entry.key, personal_index_key("Lee", "Ann"));
  EXPECT_FALSE(end.slots[4].live());
  EXPECT_EQ(end.slots[5].entry.key, personal_index_key("Ray", "Bob"));
  EXPECT_EQ(end.categories.code(3), "X");
  EXPECT_EQ(end.settings.page_eject, 12);

  std::size_t landed = 0;  // kills that met the child held at the call they were meant for
  int temporaries_left = 0;
  for (std::size_t i = 0; i < trace.steps.size(); ++i) {
    const Step& step = trace.steps[i];
    SCOPED_TRACE("killed at call " + std::to_string(i + 1) + " (" + step.file + ")");
    TempDir dir;
    {
      HeldSession session(dir.path());
      for (std::size_t j = 0; j < i; ++j) {
        ASSERT_TRUE(session.next_call());
        session.let_through();
      }
      const std::optional<HeldCall> call = session.next_call();
      ASSERT_TRUE(call) << "the session ended before the call";
      ASSERT_EQ(call->op, step.op);
      ASSERT_EQ(std::string(call->file), step.file);
      const int status = session.kill();
      landed += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Exactly what the saves had put on the disk before that call; every slot and every
    // whole-file rewrite as before the save or as after it.
    const FileSnapshot caught = snapshot_of(dir.path());
    EXPECT_EQ(caught, step.before);
    for (const std::string& fault : departures(caught, trace.before_save(i), trace.after_save(i)))
      ADD_FAILURE() << fault;
    temporaries_left += !temporaries_in(dir.path()).empty();
    const NamesFileView view = view_of_snapshot(caught);
    ASSERT_FALSE(view.stop) << *view.stop;
    expect_a_restart_saves(dir.path(), view);
  }
  // Every kill met the program inside a save, and some of them left a temporary file.
  EXPECT_EQ(landed, trace.steps.size());
  EXPECT_GT(temporaries_left, 0);
}

}  // namespace
}  // namespace cardoro::testing
