// A failed write (before any of its bytes, or part way as on a full disk), sync or rename at every
// point of a session that adds, changes, models and deletes records and saves the categories and
// the settings: each ends in a Stop naming the condition and the file, and the names file it
// leaves loads, with every slot and every whole-file rewrite entirely as before or entirely as
// written.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/start_up.hpp"
#include "exchange/names_file_exchange.hpp"
#include "names_file_view.hpp"
#include "store/category_file.hpp"
#include "store/data_directory.hpp"
#include "store/data_record.hpp"
#include "store/index_file.hpp"
#include "store/index_key.hpp"
#include "support/fault_hooks.hpp"
#include "support/harness.hpp"

namespace cardoro::testing {
namespace {

const char* op_name(FileOp op) {
  switch (op) {
    case FileOp::Write:
      return "write";
    case FileOp::Sync:
      return "sync";
    case FileOp::Rename:
      return "rename";
  }
  return "?";
}

// Slot 1 personal, 2 deleted, 3 business, 4 notecard; the categories and settings of the sample.
FileSnapshot starting_names_file() {
  const auto record = [](const char* type, const char* name) {
    NameRecord r;
    r.record_type = type;
    r.name = name;
    r.date_added = "010190";
    r.date_changed = "99";
    return r;
  };
  NameRecord smith = record("p", "John");
  smith.phone = "555-1234";
  smith.address_lines = {"1 Elm St", "Town", ""};
  smith.text_lines[0] = "first comment";
  const NameRecord gone = record("p", "Old bytes");
  NameRecord acme = record("b", "Acme Tools");
  acme.phone = "555-0000";
  NameRecord note = record("n", "");
  note.text_lines = {"one", "two", "three", "four", "five", "six", "seven"};
  FileSnapshot files = sample_names_file(0);
  files["COUNT.ZD0"] = "4\r\n";
  for (const NameRecord& r : {smith, gone, acme, note}) files["DATA.ZD0"] += encode_data_record(r);
  files["INDEX.ZD0"] = encode_index_entry({"pA", personal_index_key("Smith", "John"), "R1"}) +
                       encode_index_entry({"d", "", "R2"}) +
                       encode_index_entry({"bAB", "Acme", "R3"}) +
                       encode_index_entry({"nB", "Note", "R4"});
  return files;
}

// Past the opening page: two Adds (into the deleted slot 2, then into new slot 5) and a form left
// empty; a Change of the personal record and of the notecard; a Model of the business record
// (new slot 6); a Delete of slot 5 and an Add of a notecard into it; a category code; a setting;
// Quit.
constexpr const char* kSession =
    "x"
    "11Ann{Enter}Lee{F2}Bob{Enter}Ray{F2}{F1}"
    "221{Enter}{Down}Jones{F2}{F1}"
    "224{Enter}{Down*3}uno{F2}{F1}"
    "523{Enter}{F2}{F1}"
    "325{Enter}y{F1}"
    "13Memo{Enter}B{F2}{F1}"
    "7{Down}{Down}X{F2}"
    "V12q"
    "Q";

// One write, sync or rename of a fault-free run, and the files just before it.
struct FileCall {
  FileOp op;
  std::string file;
  std::size_t operation;  // calls of one operation share it
  FileSnapshot before;
};

struct Trace {
  std::vector<FileCall> calls;
  FileSnapshot final_files;
  int count(FileOp op) const {
    int n = 0;
    for (const FileCall& call : calls) n += call.op == op;
    return n;
  }
};

// A run of the program on the starting names file with a fault hook installed, and how its file
// calls fall into operations.
struct Session {
  // The Stop it ended with, or "" when it ended by itself.
  std::function<std::string(Harness&, DataDirectory::FaultHook)> run;
  std::function<std::size_t(const Harness&, FileOp, std::string_view file)> operation;
};

std::string stop_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const Stop& stop) {
    return stop.message;
  }
  return "";
}

// The screen program through kSession. A save writes all its files without waiting for a key, so
// the calls made with the same keys left belong to one operation.
const Session kScreenSession = {
    [](Harness& h, DataDirectory::FaultHook hook) {
      restore_snapshot(h.dir(), starting_names_file());
      h.type(kSession);
      h.data_dir().set_fault_hook(std::move(hook));
      return stop_of([&] { start_up(h.state); });
    },
    [](const Harness& h, FileOp, std::string_view) { return h.terminal.keys_left(); },
};

// Three contacts imported from a CSV file: into the deleted slot 2, then new slots 5 and 6. Each
// record's save begins with its DATA record.
constexpr const char* kContacts =
    "First Name,Last Name,Home Phone\r\nAnn,Lee,555-0101\r\nBob,Ray,\r\nCy,Day,555-0103\r\n";
const Session kImport = {
    [](Harness& h, DataDirectory::FaultHook hook) {
      restore_snapshot(h.dir(), starting_names_file());
      h.data_dir().set_fault_hook(std::move(hook));
      return stop_of([&] {
        load_names_file(h.state);
        import_contacts(h.state, "contacts.csv", kContacts, "12-31-1989");
      });
    },
    [data_writes = std::make_shared<std::size_t>(0)](const Harness&, FileOp op,
                                                     std::string_view file) {
      if (op == FileOp::Write && file == "DATA.ZD0") ++*data_writes;
      return *data_writes;
    },
};

Trace fault_free_trace(const Session& session) {
  Trace t;
  Harness h;
  const std::string stop = session.run(h, [&](FileOp op, std::string_view name) {
    t.calls.push_back(
        {op, std::string(name), session.operation(h, op, name), snapshot_of(h.dir())});
    return 0;
  });
  if (!stop.empty()) throw std::runtime_error("the fault-free run stopped: " + stop);
  t.final_files = snapshot_of(h.dir());
  return t;
}

const Trace& screen_trace() {
  static const Trace trace = fault_free_trace(kScreenSession);
  return trace;
}

// The files after the operation that call `i` belongs to.
const FileSnapshot& after_operation_of(const Trace& trace, std::size_t i) {
  for (std::size_t j = i + 1; j < trace.calls.size(); ++j)
    if (trace.calls[j].operation != trace.calls[i].operation) return trace.calls[j].before;
  return trace.final_files;
}

const FileSnapshot& before_operation_of(const Trace& trace, std::size_t i) {
  std::size_t first = i;
  while (first > 0 && trace.calls[first - 1].operation == trace.calls[i].operation) --first;
  return trace.calls[first].before;
}

// The index of the k-th call of `op` in the trace.
std::size_t nth_call(const Trace& trace, FileOp op, int k) {
  int seen = 0;
  for (std::size_t i = 0; i < trace.calls.size(); ++i)
    if (trace.calls[i].op == op && ++seen == k) return i;
  throw std::out_of_range("no such call");
}

// How many bytes write call `i` hands over: one record of a file written in place, or the whole
// file a rewrite puts in place.
std::size_t write_length(const Trace& trace, std::size_t i) {
  const std::string& file = trace.calls[i].file;
  if (file == "DATA.ZD0") return data_record_length;
  if (file == "INDEX.ZD0") return index_entry_length;
  return after_operation_of(trace, i).at(file).size();
}

// One way a call fails: a plain errno, or a write cut short with its first bytes on the disk.
struct Condition {
  FileOp op;
  int error;
  enum { Before, AfterHalf, AfterOneByte } when = Before;

  FileFault fault(const Trace& trace, std::size_t i) const {
    switch (when) {
      case AfterHalf:
        return FileFault::short_write(write_length(trace, i) / 2, error);
      case AfterOneByte:
        return FileFault::short_write(1, error);
      case Before:
        break;
    }
    return error;
  }
  std::string text() const {
    const char* const kWhen[] = {"", " after half its bytes", " after one byte"};
    return condition_text(error) + kWhen[when];
  }
};

const Condition kConditions[] = {
    {FileOp::Write, ENOSPC},
    {FileOp::Write, EDQUOT},
    {FileOp::Write, EIO},
    {FileOp::Write, ENOSPC, Condition::AfterHalf},
    {FileOp::Write, ENOSPC, Condition::AfterOneByte},
    {FileOp::Sync, EIO},
    {FileOp::Sync, ENOSPC},
    {FileOp::Rename, EIO},
    {FileOp::Rename, ENOSPC},
    {FileOp::Rename, EACCES},
};

// Runs the session once for every call of the trace failing, with each condition of its kind,
// and checks what each run leaves; the number of runs.
int fail_every_call(const Session& session, const Trace& trace) {
  int cases = 0;
  for (const Condition& condition : kConditions) {
    for (int k = 1; k <= trace.count(condition.op); ++k) {
      const std::size_t i = nth_call(trace, condition.op, k);
      const FileCall& call = trace.calls[i];
      SCOPED_TRACE(std::string("failed ") + op_name(condition.op) + " #" + std::to_string(k) +
                   " (" + call.file + ", " + condition.text() + ")");
      ++cases;
      Harness h;
      EXPECT_EQ(session.run(h, testing::fail_nth(condition.op, k, condition.fault(trace, i))),
                condition_text(condition.error) + " (" + call.file + ")");

      // Exactly what the save path had put on the disk before the failed call, and no
      // temporary file left behind.
      const FileSnapshot caught = snapshot_of(h.dir());
      EXPECT_EQ(caught, call.before);
      for (const auto& entry : std::filesystem::directory_iterator(h.dir()))
        EXPECT_TRUE(entry.is_regular_file() && entry.path().filename().string()[0] != '.')
            << entry.path();

      for (const std::string& fault :
           departures(caught, before_operation_of(trace, i), after_operation_of(trace, i)))
        ADD_FAILURE() << fault;

      // The program starts again on what was left, and saves.
      Harness again;
      restore_snapshot(again.dir(), caught);
      again.type("x11Zed{Enter}Zulu{F2}{F1}Q");
      const std::string restart = stop_of([&] { start_up(again.state); });
      EXPECT_EQ(restart, "") << "the restart stopped";
      const NamesFileView restarted = view_of_directory(again.dir());
      EXPECT_FALSE(restarted.stop) << *restarted.stop;
      int added = 0;
      for (const SlotView& slot : restarted.slots)
        added += slot.live() && slot.entry.key == personal_index_key("Zulu", "Zed");
      EXPECT_EQ(added, 1);
    }
  }
  return cases;
}

TEST(FaultInjection, TheSessionWritesEveryKindOfFileThroughEveryStep) {
  const Trace& trace = screen_trace();
  std::map<std::string, std::set<FileOp>> seen;
  for (const FileCall& call : trace.calls) seen[call.file].insert(call.op);
  for (const char* file : {"DATA.ZD0", "INDEX.ZD0"})
    EXPECT_EQ(seen[file], (std::set<FileOp>{FileOp::Write, FileOp::Sync})) << file;
  for (const char* file : {"COUNT.ZD0", "SETUP.ZD0", "CATEGORY.ZD0"})
    EXPECT_EQ(seen[file], (std::set<FileOp>{FileOp::Write, FileOp::Sync, FileOp::Rename})) << file;

  // What the session did, read back as start-up reads it.
  const NamesFileView end = view_of_snapshot(trace.final_files);
  ASSERT_FALSE(end.stop) << *end.stop;
  EXPECT_EQ(end.record_count, 6);
  EXPECT_EQ(end.deleted_count, 0);
  const auto key = [&](int n) { return end.slots[static_cast<std::size_t>(n)].entry.key; };
  EXPECT_EQ(key(1), personal_index_key("Jones", "John"));
  EXPECT_EQ(key(2), personal_index_key("Lee", "Ann"));
  EXPECT_EQ(key(3), "Acme");
  EXPECT_EQ(end.slots[4].record.text_lines[0], "uno" + std::string(26, ' '));
  EXPECT_EQ(key(5), "Memo");
  EXPECT_EQ(end.slots[5].entry.type_and_categories, "nB");
  EXPECT_EQ(key(6), "Acme");
  EXPECT_EQ(end.categories.code(3), "X");
  EXPECT_EQ(end.settings.page_eject, 12);
}

TEST(FaultInjection, EveryFailedStepStopsCleanlyAndLeavesAWholeNamesFile) {
  const Trace& trace = screen_trace();
  // The figures the README gives: what the session does, and so how many cases there are.
  EXPECT_EQ(trace.count(FileOp::Write), 17);
  EXPECT_EQ(trace.count(FileOp::Sync), 21);
  EXPECT_EQ(trace.count(FileOp::Rename), 4);
  const int cases = fail_every_call(kScreenSession, trace);
  EXPECT_EQ(cases, 139);
  std::printf("fault-injection cases run: %d (the session makes %d writes, %d syncs, %d renames)\n",
              cases, trace.count(FileOp::Write), trace.count(FileOp::Sync),
              trace.count(FileOp::Rename));
  ::testing::Test::RecordProperty("fault_injection_cases", cases);
}

TEST(FaultInjection, EveryFailedStepOfAnImportLeavesAWholeNamesFile) {
  const Trace trace = fault_free_trace(kImport);
  const NamesFileView end = view_of_snapshot(trace.final_files);
  ASSERT_FALSE(end.stop) << *end.stop;
  ASSERT_EQ(end.record_count, 6);
  ASSERT_EQ(end.deleted_count, 0);
  EXPECT_EQ(trace.count(FileOp::Write), 8);
  EXPECT_EQ(trace.count(FileOp::Sync), 10);
  EXPECT_EQ(trace.count(FileOp::Rename), 2);
  const int cases = fail_every_call(kImport, trace);
  EXPECT_EQ(cases, 66);
  std::printf("import fault-injection cases run: %d (%d writes, %d syncs, %d renames)\n", cases,
              trace.count(FileOp::Write), trace.count(FileOp::Sync), trace.count(FileOp::Rename));
  ::testing::Test::RecordProperty("import_fault_injection_cases", cases);
}

}  // namespace
}  // namespace cardoro::testing
