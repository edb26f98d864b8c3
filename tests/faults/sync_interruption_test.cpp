// Sync rounds cut short at every write, sync and rename of the names file and of the card folder,
// by a failed call (a full disk before any byte or part way, an I/O error) and by SIGKILL, each
// followed by the same command again and a further round. Whatever the point: nothing is written
// outside the folder and the names directory, no record is deleted that the other side did not
// delete, no card is doubled, a card with more than its record holds keeps it all, the names
// file loads, and the summary of the command run again names just what that run changed.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <ranges>
#include <set>
#include <string>
#include <vector>

#include "exchange/card_folder.hpp"
#include "exchange/exchange_fixture.hpp"
#include "exchange/names_file_changes.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange/vcard_reader.hpp"
#include "names_file_view.hpp"
#include "store/data_directory.hpp"
#include "support/e2e_files.hpp"
#include "support/shell_run.hpp"

namespace cardoro {
namespace {

using testing::fixture_uid;

constexpr const char* kToday = "03-05-1990";
constexpr SyncExportOptions kWithNotecards{.with_notecards = true};

const std::string kZoe = fixture_uid(1, "123189");
const std::string kAcme = fixture_uid(3, "010290");
const std::string kCodes = fixture_uid(4, "070105");
// Made on a phone.
constexpr const char* kNina = "phone-nina-1";

// What the phone adds to a card beyond a record's fields.
constexpr const char* kPhoneExtras =
    "TEL;TYPE=cell:+1 617 555 0144\r\n"
    "TEL;TYPE=work:+1 617 555 0145\r\n"
    "EMAIL;TYPE=work:zoe.dupre@work.example\r\n"
    "EMAIL;TYPE=home:zoe@home.example\r\n"
    "ORG:Dupré & Fils\r\n"
    "TITLE:Gérante\r\n"
    "BDAY:1970-04-03\r\n"
    "X-PHONE-ONLY:kept by the server\r\n";

std::string with_phone_extras(std::string card, const std::string& old_tel,
                              const std::string& new_tel) {
  if (!old_tel.empty()) card.replace(card.find(old_tel), old_tel.size(), new_tel);
  card.insert(card.find("END:VCARD"), kPhoneExtras);
  return card;
}

const std::string kNinaCard =
    std::string("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:") + kNina +
    "\r\nFN:Nina Park\r\nN:Park;Nina;;;\r\nTEL;TYPE=home:555-0123\r\n"
    "TEL;TYPE=cell:+1 617 555 0199\r\nEMAIL:nina@example.org\r\nEMAIL:np@work.example\r\n"
    "ORG:Harbour Clinic\r\nNOTE:met at the clinic\r\nEND:VCARD\r\n";

struct Call {
  FileOp op;
  std::string file;
};

std::string describe(const Call& call) {
  return std::string(call.op == FileOp::Write  ? "write"
                     : call.op == FileOp::Sync ? "sync"
                                               : "rename") +
         " of " + call.file;
}

// The `k`-th call (1-based) of the two directories together fails with `fault`.
DataDirectory::FaultHook fail_at(std::size_t k, FileFault fault) {
  auto count = std::make_shared<std::size_t>(0);
  return [=](FileOp, std::string_view) { return ++*count == k ? fault : FileFault{}; };
}

// The faults a call can meet: a write, a full disk before any byte or after a few, and any call
// an I/O error.
std::vector<std::pair<std::string, FileFault>> faults_for(FileOp op) {
  std::vector<std::pair<std::string, FileFault>> faults = {{"EIO", FileFault(EIO)}};
  if (op == FileOp::Write) {
    faults.emplace_back("ENOSPC", FileFault(ENOSPC));
    faults.emplace_back("a short write", FileFault::short_write(7, ENOSPC));
  }
  return faults;
}

std::string stop_of(const std::function<void()>& run) {
  try {
    run();
  } catch (const Stop& stop) {
    return stop.message.empty() ? "(a stop without a message)" : stop.message;
  }
  return "";
}

// The command in a child process held at each call of its two directories and killed there with
// SIGKILL at call `k`. Unlike a failed call, a kill runs no clean-up: the temporary file of a
// whole-file rewrite stays behind for the next run to meet.
void kill_at(std::size_t k, const std::function<void(const DataDirectory::FaultHook&)>& command) {
  int calls[2], answers[2];
  ASSERT_EQ(::pipe(calls), 0);
  ASSERT_EQ(::pipe(answers), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // No assertion may run here: the child only reports, through the pipe.
    ::close(calls[0]);
    ::close(answers[1]);
    try {
      command([&](FileOp, std::string_view) {
        char go = 0;
        if (::write(calls[1], "c", 1) != 1 || ::read(answers[0], &go, 1) != 1) ::_exit(3);
        return FileFault{};
      });
    } catch (...) {
      ::_exit(1);
    }
    ::_exit(0);
  }
  ::close(calls[1]);
  ::close(answers[0]);
  bool held = true;
  for (std::size_t n = 1; held; ++n) {
    pollfd watched{calls[0], POLLIN, 0};
    char call = 0;
    held = ::poll(&watched, 1, 20000) == 1 && ::read(calls[0], &call, 1) == 1;
    if (n == k || !held) break;
    held = ::write(answers[1], "g", 1) == 1;
  }
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  ::close(calls[0]);
  ::close(answers[1]);
  EXPECT_TRUE(held) << "the command ended before call " << k;
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

// Every entry of the directory and below it, by its path from there.
std::set<std::string> entries_under(const std::string& directory) {
  std::set<std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
    entries.insert(std::filesystem::relative(entry.path(), directory).string());
  return entries;
}

// A names file of three_kinds() and its sync folder, "cards", alone in a directory of its own, so
// that anything written beside the folder shows.
struct Scene {
  testing::ExchangeNamesFile names;
  testing::TempDir top;
  std::string folder_path = top.path() + "/cards";
  std::set<std::string> names_files;

  Scene() {
    names.install(testing::three_kinds());
    EXPECT_EQ(::mkdir(folder_path.c_str(), 0700), 0);
    names_files = entries_under(names.h.dir());
  }

  // One command as a program of its own runs it: both directories opened afresh, each given the
  // hook, which then counts their calls together.
  template <class Command>
  auto run(Command&& command, const DataDirectory::FaultHook& hook = {}) {
    DataDirectory dir(names.h.dir());
    CardFolder folder(folder_path);
    dir.set_fault_hook(hook);
    folder.directory().set_fault_hook(hook);
    State state;
    state.data_dir = &dir;
    load_names_file(state);
    return command(state, folder);
  }
  SyncImportReport imported(const DataDirectory::FaultHook& hook = {}) {
    return run([](State& state, CardFolder& folder) { return sync_import(state, folder, kToday); },
               hook);
  }
  SyncExportReport exported(const DataDirectory::FaultHook& hook = {}) {
    return run(
        [](State& state, CardFolder& folder) { return sync_export(state, folder, kWithNotecards); },
        hook);
  }
  std::vector<Call> calls_of(const std::function<void(const DataDirectory::FaultHook&)>& command) {
    std::vector<Call> calls;
    command([&](FileOp op, std::string_view file) {
      calls.push_back({op, std::string(file)});
      return FileFault{};
    });
    return calls;
  }

  // The card files, by name (dot files, the state and a killed writer's temporaries, left out).
  testing::FileSnapshot cards() const {
    testing::FileSnapshot files = testing::snapshot_of(folder_path);
    std::erase_if(files, [](const auto& file) { return file.first.starts_with('.'); });
    return files;
  }
  void put(const std::string& file, const std::string& bytes) {
    testing::write_file(folder_path + "/" + file, bytes);
  }
  void remove(const std::string& file) { std::filesystem::remove(folder_path + "/" + file); }
  std::string state_file() const { return folder_path + "/" + std::string(sync_state_name); }

  // The live records by UID.
  std::map<std::string, LiveRecord> records() {
    return run([](State& state, CardFolder&) {
      DataDirectory& dir = *state.data_dir;
      std::map<std::string, LiveRecord> by_uid;
      for (LiveRecord& live : read_live_records(state, load_identity(dir)))
        by_uid.emplace(live.uid, std::move(live));
      return by_uid;
    });
  }

  void expect_loads_and_nothing_outside() {
    const testing::NamesFileView view = testing::view_of_directory(names.h.dir());
    EXPECT_FALSE(view.stop) << *view.stop;
    EXPECT_EQ(entries_under(top.path()).count("cards"), 1u);
    for (const std::string& entry : entries_under(top.path()))
      EXPECT_TRUE(entry == "cards" || entry.starts_with("cards/")) << entry;
    for (const std::string& entry : entries_under(names.h.dir()))
      EXPECT_TRUE(names_files.contains(entry) || entry == "IDENTITY.TXT" || entry.starts_with('.'))
          << entry;
  }
};

// Each UID in one card file only.
void expect_no_card_doubled(const testing::FileSnapshot& cards) {
  std::map<std::string, std::string> file_of_uid;
  for (const auto& [file, bytes] : cards) {
    const ParsedContacts parsed = parse_vcard(bytes);
    ASSERT_FALSE(parsed.error) << file;
    ASSERT_EQ(parsed.contacts.size(), 1u) << file;
    const auto [first, added] = file_of_uid.emplace(parsed.contacts[0].uid, file);
    EXPECT_TRUE(added) << file << " holds the UID of " << first->second;
  }
}

std::set<int> slots_of(const std::vector<ImportedRecord>& records) {
  std::set<int> slots;
  for (const ImportedRecord& record : records) slots.insert(record.slot);
  return slots;
}
std::set<int> slots_of(const std::vector<NamedSlot>& records) {
  std::set<int> slots;
  for (const NamedSlot& record : records) slots.insert(record.slot);
  return slots;
}

// The import's report names exactly the records it added, changed and deleted between `before`
// and `after`, and no change on both sides (none was made).
void expect_import_report_true(const SyncImportReport& report,
                               const std::map<std::string, LiveRecord>& before,
                               const std::map<std::string, LiveRecord>& after) {
  std::set<int> added, changed, deleted;
  for (const auto& [uid, record] : after) {
    const auto was = before.find(uid);
    if (was == before.end())
      added.insert(record.slot);
    else if (!same_content(record.record, was->second.record))
      changed.insert(record.slot);
  }
  for (const auto& [uid, record] : before)
    if (!after.contains(uid)) deleted.insert(record.slot);
  EXPECT_EQ(slots_of(report.import.added), added);
  EXPECT_EQ(slots_of(report.import.updated), changed);
  EXPECT_EQ(slots_of(report.deleted), deleted);
  EXPECT_TRUE(report.kept_from_folder.empty());
  EXPECT_TRUE(report.kept_from_names_file.empty());
  EXPECT_TRUE(report.import.duplicates.empty());
}

// The export's report names exactly the cards it wrote and removed between `before` and `after`.
void expect_export_report_true(const SyncExportReport& report, const testing::FileSnapshot& before,
                               const testing::FileSnapshot& after,
                               const std::map<std::string, LiveRecord>& records) {
  std::set<int> written;
  for (const auto& [file, bytes] : after) {
    const auto was = before.find(file);
    if (was != before.end() && was->second == bytes) continue;
    const std::string uid = parse_vcard(bytes).contacts.at(0).uid;
    written.insert(records.at(uid).slot);
  }
  std::size_t removed = 0;
  for (const auto& [file, bytes] : before) removed += !after.contains(file);
  std::set<int> reported = slots_of(report.added);
  reported.merge(slots_of(report.changed));
  EXPECT_EQ(reported, written);
  EXPECT_EQ(report.removed.size(), removed);
}

// A further round in which neither side changed anything: the import applies nothing and the
// export writes nothing, so that every card stays as the other side has it.
void expect_a_quiet_further_round(Scene& scene) {
  const testing::FileSnapshot cards = scene.cards();
  const SyncImportReport imported = scene.imported();
  EXPECT_TRUE(imported.import.added.empty() && imported.import.updated.empty() &&
              imported.deleted.empty() && imported.kept_from_folder.empty() &&
              imported.kept_from_names_file.empty())
      << sync_import_summary(imported, "F");
  const SyncExportReport exported = scene.exported();
  EXPECT_EQ(sync_export_summary(exported, "F"),
            "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, " +
                std::to_string(scene.records().size()) + " as they were.\n");
  EXPECT_EQ(scene.cards(), cards);
}

using Command = std::function<void(Scene&, const DataDirectory::FaultHook&)>;

void import_command(Scene& scene, const DataDirectory::FaultHook& hook) {
  scene.imported(hook);
}
void export_command(Scene& scene, const DataDirectory::FaultHook& hook) {
  scene.exported(hook);
}

// The calls of the command on a scene brought to where it runs.
template <class Prepare>
std::vector<Call> calls_of(Prepare prepare, const Command& command) {
  Scene scene;
  prepare(scene);
  return scene.calls_of([&](const DataDirectory::FaultHook& hook) { command(scene, hook); });
}

// The command stopped at each of its calls in turn, by each fault the call can meet or by
// SIGKILL, on a scene made afresh each time; `finished` then runs it again and checks the rest.
template <class Prepare, class Finished>
void cut_short_at_every_call(Prepare prepare, const Command& command, bool killed,
                             Finished finished) {
  const std::vector<Call> calls = calls_of(prepare, command);
  for (std::size_t k = 1; k <= calls.size(); ++k) {
    std::vector<std::pair<std::string, FileFault>> faults = {{"SIGKILL", FileFault{}}};
    if (!killed) faults = faults_for(calls[k - 1].op);
    for (const auto& [fault_name, fault] : faults) {
      SCOPED_TRACE(fault_name + " at call " + std::to_string(k) + ", the " +
                   describe(calls[k - 1]));
      Scene scene;
      const auto start = prepare(scene);
      if (killed)
        kill_at(k, [&](const DataDirectory::FaultHook& hook) { command(scene, hook); });
      else
        EXPECT_NE(stop_of([&] { command(scene, fail_at(k, fault)); }), "");
      finished(scene, start);
    }
  }
}

std::set<std::string> files_of(const std::vector<Call>& calls) {
  std::set<std::string> files;
  for (const Call& call : calls) files.insert(call.file);
  return files;
}

// --- The import ---

// In step after a first export; then the other side changed Zoë's card (a new phone, and what
// a phone adds), deleted Acme's and made Nina's.
testing::FileSnapshot prepare_import(Scene& scene) {
  scene.exported();
  const std::string zoe_file = kZoe + ".vcf";
  scene.put(zoe_file, with_phone_extras(scene.cards().at(zoe_file), "TEL:555-0100",
                                        "TEL;TYPE=home:555-0222"));
  scene.remove(kAcme + ".vcf");
  scene.put("nina.vcf", kNinaCard);
  return scene.cards();
}

// The import run again on what the one cut short left, and a further round.
void expect_the_import_finished(Scene& scene, const testing::FileSnapshot& server) {
  const auto before = scene.records();
  SyncImportReport report;
  const std::string stop = stop_of([&] { report = scene.imported(); });
  ASSERT_EQ(stop, "");
  const auto after = scene.records();
  expect_import_report_true(report, before, after);

  // Acme's record is the only one gone; Zoë's holds the new phone, Nina's is there once.
  EXPECT_EQ(
      (std::set<std::string>{kZoe, kCodes, kNina}),
      (std::set<std::string>{std::views::keys(after).begin(), std::views::keys(after).end()}));
  EXPECT_EQ(after.at(kZoe).record.phone, "555-0222");
  // The further round leaves every card byte for byte as the other side made it.
  expect_a_quiet_further_round(scene);
  EXPECT_EQ(scene.cards(), server);
  expect_no_card_doubled(scene.cards());
  scene.expect_loads_and_nothing_outside();
}

TEST(SyncCutShort, AnImportStoppedAtAnyCallIsFinishedByTheNextOneAndLeavesEveryCardWhole) {
  const std::vector<Call> calls = calls_of(prepare_import, import_command);
  // The deletion, the change and the addition (into the deleted slot 2) are each a save of the
  // names file, the identity takes Nina's UID first, and the state comes last.
  EXPECT_EQ(files_of(calls), (std::set<std::string>{"DATA.ZD0", "INDEX.ZD0", "IDENTITY.TXT",
                                                    std::string(sync_state_name)}));
  EXPECT_EQ(calls.back().file, sync_state_name);
  cut_short_at_every_call(prepare_import, import_command, false, expect_the_import_finished);
}

TEST(SyncCutShort, AnImportKilledAtAnyCallIsFinishedByTheNextOne) {
  cut_short_at_every_call(prepare_import, import_command, true, expect_the_import_finished);
}

// --- The export ---

// In step after a first export, the other side having given Acme's card more than a record
// holds, and that taken in; then, here, Zoë's phone changed, the notecard deleted and Nina added.
struct ExportStart {
  testing::FileSnapshot cards;
  std::string acme_card;
};

ExportStart prepare_export(Scene& scene) {
  scene.exported();
  const std::string acme_file = kAcme + ".vcf";
  const std::string acme = with_phone_extras(scene.cards().at(acme_file), "", "");
  scene.put(acme_file, acme);
  scene.imported();
  scene.run([](State& state, CardFolder&) {
    const std::vector<LiveRecord> live = read_live_records(state, load_identity(*state.data_dir));
    NameRecord zoe = live.at(0).record;
    zoe.phone = "555-0333";
    change_in_slot(state, 1, zoe, "030590");
    delete_in_slot(state, 4);
    NameRecord nina;
    nina.record_type = "p";
    nina.key = "Park" + testing::sep + "Nina";
    nina.name = "Nina";
    nina.phone = "555-0123";
    NamesFileIdentity identity = load_identity(*state.data_dir);
    add_with_uid(state, identity, nina, "", "030590");
    return 0;
  });
  return {scene.cards(), acme};
}

void expect_the_export_finished(Scene& scene, const ExportStart& start) {
  const auto records = scene.records();
  const testing::FileSnapshot before = scene.cards();
  SyncExportReport report;
  const std::string stop = stop_of([&] { report = scene.exported(); });
  ASSERT_EQ(stop, "");
  const testing::FileSnapshot after = scene.cards();
  expect_export_report_true(report, before, after, records);

  // A card for each record and no other: Acme's as the other side gave it, Zoë's with the phone
  // changed here, the notecard's gone.
  expect_no_card_doubled(after);
  std::set<std::string> uids;
  for (const auto& [file, bytes] : after) uids.insert(parse_vcard(bytes).contacts.at(0).uid);
  std::set<std::string> live;
  for (const auto& [uid, record] : records) live.insert(uid);
  EXPECT_EQ(uids, live);
  EXPECT_EQ(after.at(kAcme + ".vcf"), start.acme_card);
  EXPECT_NE(after.at(kZoe + ".vcf").find("555-0333"), std::string::npos);
  EXPECT_EQ(records.size(), 3u);
  expect_a_quiet_further_round(scene);
  EXPECT_EQ(scene.records().size(), 3u);
  scene.expect_loads_and_nothing_outside();
}

TEST(SyncCutShort, AnExportStoppedAtAnyCallIsFinishedByTheNextOneWithoutDoublingACard) {
  const std::vector<Call> calls = calls_of(prepare_export, export_command);
  Scene scene;
  prepare_export(scene);
  std::string nina;
  for (const auto& [uid, record] : scene.records())
    if (record.record.name == "Nina") nina = uid;
  // The UID given to Nina kept, Zoë's card rewritten, Nina's new, then the state; the notecard's
  // card is removed in between.
  EXPECT_EQ(files_of(calls), (std::set<std::string>{"IDENTITY.TXT", kZoe + ".vcf", nina + ".vcf",
                                                    std::string(sync_state_name)}));
  EXPECT_EQ(calls.back().file, sync_state_name);
  cut_short_at_every_call(prepare_export, export_command, false, expect_the_export_finished);
}

TEST(SyncCutShort, AnExportKilledAtAnyCallIsFinishedByTheNextOne) {
  cut_short_at_every_call(prepare_export, export_command, true, expect_the_export_finished);
}

// The real binary killed with SIGKILL at random moments of an import of many new cards, then run
// again: each card's record is there once, the second run names just what it added, and the
// export after it leaves every card as the other side made it.
TEST(SyncCutShort, TheProgramKilledAtAnyMomentOfAnImportIsFinishedByTheNextRun) {
  constexpr int kNew = 40;
  const auto prepare = [](Scene& scene) {
    prepare_import(scene);
    scene.remove("nina.vcf");
    for (int n = 1; n <= kNew; ++n) {
      std::string card = kNinaCard;
      card.replace(card.find(kNina), std::string_view(kNina).size(), "phone-" + std::to_string(n));
      card.replace(card.find("FN:Nina Park"), 12, "FN:Nina Park " + std::to_string(n));
      card.replace(card.find("N:Park;Nina"), 11, "N:Park " + std::to_string(n) + ";Nina");
      scene.put("phone-" + std::to_string(n) + ".vcf", card);
    }
    return scene.cards();
  };
  // In the foreground, timeout waits for the program it killed, so that nothing of it (its lock
  // of the names file) is left when the next run starts.
  const auto cardoro = [](Scene& scene, const std::string& kill_after, const std::string& args) {
    return testing::run_command(
        (kill_after.empty() ? "" : "timeout --foreground -s KILL " + kill_after + " ") +
            testing::shell_quote(CARDORO_BINARY) + " " + args + " " +
            testing::shell_quote(scene.folder_path),
        scene.names.h.dir());
  };
  std::chrono::microseconds run_time{};
  {
    Scene scene;
    prepare(scene);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(cardoro(scene, "", "--sync-import").status, 0);
    run_time = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
  }
  const std::size_t all = 2 + kNew;  // Zoë and the notecard, Acme deleted there
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<long> moment(0, run_time.count() * 6 / 5);
  int cut_short = 0;
  for (int kill = 0; kill < 20; ++kill) {
    const long after = moment(random);
    SCOPED_TRACE("killed after " + std::to_string(after) + " us");
    Scene scene;
    const testing::FileSnapshot server = prepare(scene);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", static_cast<double>(after) / 1e6);
    cardoro(scene, seconds, "--sync-import");
    const auto caught = scene.records();
    const bool zoe_changed = caught.at(kZoe).record.phone == "555-0222";
    const std::size_t added = caught.size() - 2 - caught.contains(kAcme);
    cut_short += added < kNew || caught.contains(kAcme) || !zoe_changed;

    const testing::CommandRun again = cardoro(scene, "", "--sync-import");
    EXPECT_EQ(again.status, 0) << again.err;
    const std::size_t still = kNew - added;
    EXPECT_TRUE(again.out.starts_with(
        "Imported from " + scene.folder_path + ": " + std::to_string(still) +
        (still == 1 ? " record" : " records") + " added, " + (zoe_changed ? "0" : "1") +
        " changed, " + (caught.contains(kAcme) ? "1" : "0") +
        " deleted; the names file now holds " + std::to_string(all) + " records.\n"))
        << again.out;
    EXPECT_EQ(scene.records().size(), all);
    const testing::CommandRun out = cardoro(scene, "", "--with-notecards --sync-export");
    EXPECT_EQ(out.out, "Exported to " + scene.folder_path +
                           ": 0 new cards, 0 changed cards, 0 cards removed, " +
                           std::to_string(all) + " as they were.\n")
        << out.err;
    EXPECT_EQ(scene.cards(), server);
    expect_no_card_doubled(scene.cards());
    scene.expect_loads_and_nothing_outside();
  }
  // Kills that all came after the end would have tested nothing.
  EXPECT_GT(cut_short, 0);
  std::printf("sync imports killed: 20, of which cut short: %d\n", cut_short);
}

// --- The state lost or damaged ---

std::string summary_of_import(Scene& scene) {
  return sync_import_summary(scene.imported(), "F");
}

// Lost after the other side's changes: the export waits for the import, which matches the cards
// to their records by UID and deletes nothing; Acme's card, which the other side deleted, then
// goes out again rather than its record being lost, and every other card stays as it is there.
TEST(SyncStateLost, CardsAreMatchedToTheirRecordsByUidAndNothingIsDeletedOrDoubled) {
  Scene scene;
  const testing::FileSnapshot server = prepare_import(scene);
  std::filesystem::remove(scene.state_file());
  EXPECT_EQ(stop_of([&] { scene.exported(); }),
            scene.folder_path +
                " holds 2 cards added, changed or deleted on the other side since the last sync: "
                "run cardoro --sync-import " +
                scene.folder_path + " first. Nothing was written.");
  EXPECT_EQ(scene.cards(), server);

  const std::string summary = summary_of_import(scene);
  EXPECT_EQ(summary.substr(0, summary.find("\nPut into")),
            "Imported from F: 1 record added, 1 changed, 0 deleted; the names file now holds 4 "
            "records.\n"
            "F held no record of the last sync: 2 cards matched to the records of their UIDs, "
            "each record taken as its card has it, and none deleted for want of a card.\n"
            "Added: Nina Park (slot 2).\n"
            "Changed: Zoë Ann Dupré (slot 1).");
  const auto records = scene.records();
  EXPECT_EQ(records.size(), 4u);
  EXPECT_EQ(records.at(kZoe).record.phone, "555-0222");
  EXPECT_EQ(sync_export_summary(scene.exported(), "F"),
            "Exported to F: 1 new card, 0 changed cards, 0 cards removed, 3 as they were.\n"
            "New: Acme Tools; Dies (slot 3).\n");
  testing::FileSnapshot cards = scene.cards();
  expect_no_card_doubled(cards);
  EXPECT_EQ(cards.erase(kAcme + ".vcf"), 1u);
  EXPECT_EQ(cards, server);
  expect_a_quiet_further_round(scene);
  scene.expect_loads_and_nothing_outside();
}

TEST(SyncStateLost, AFolderInStepIsTakenAsItIsByEitherCommand) {
  for (const bool export_first : {true, false}) {
    SCOPED_TRACE(export_first ? "export first" : "import first");
    Scene scene;
    scene.exported();
    const testing::FileSnapshot cards = scene.cards();
    std::filesystem::remove(scene.state_file());
    if (export_first)
      EXPECT_EQ(sync_export_summary(scene.exported(), "F"),
                "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 3 as they were.\n");
    else
      EXPECT_EQ(summary_of_import(scene),
                "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now holds "
                "3 records.\n"
                "F held no record of the last sync: 3 cards matched to the records of their UIDs, "
                "each record taken as its card has it, and none deleted for want of a card.\n"
                "Nothing in the names file was changed.\n");
    EXPECT_EQ(scene.cards(), cards);
    expect_a_quiet_further_round(scene);
  }
}

// A state is replaced whole, so one that is not as Cardoro writes it was changed by something
// else: both commands stop before anything is written, rather than take its cards for deleted.
TEST(SyncStateDamaged, BothCommandsStopAndNothingIsWritten) {
  struct Damage {
    const char* what;
    std::function<std::string(const std::string& state)> damaged;
    std::size_t line;
  };
  const std::vector<Damage> damages = {
      {"cut short in its last line",
       [](const std::string& state) { return state.substr(0, state.size() - 9); }, 4},
      {"cut short after a line's carriage return",
       [](const std::string& state) { return state.substr(0, state.size() - 1); }, 4},
      {"two cards of one file",
       [](const std::string& state) {
         return state + "0123456789abcdef 0123456789abcdef 0 phone-2 " + kZoe + ".vcf\r\n";
       },
       5},
      {"one UID twice",
       [](const std::string& state) {
         return state + "0123456789abcdef 0123456789abcdef 0 " + kZoe + " other.vcf\r\n";
       },
       5},
      {"empty", [](const std::string&) { return std::string(); }, 1},
      {"not a state",
       [](const std::string&) {
         return std::string(
             "\x7f"
             "ELF\r\n");
       },
       1},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    Scene scene;
    scene.exported();
    // Acme's card gone there as well: an import that took the state for whole would delete it.
    scene.remove(kAcme + ".vcf");
    const std::string damaged = damage.damaged(testing::read_file(scene.state_file()));
    testing::write_file(scene.state_file(), damaged);
    const auto records = scene.records();
    const testing::FileSnapshot folder = testing::snapshot_of(scene.folder_path);
    const std::string stop = scene.folder_path + "/.cardoro-sync, line " +
                             std::to_string(damage.line) +
                             ": not a record Cardoro wrote. Nothing was done.";
    EXPECT_EQ(stop_of([&] { scene.imported(); }), stop);
    EXPECT_EQ(stop_of([&] { scene.exported(); }), stop);
    EXPECT_EQ(testing::snapshot_of(scene.folder_path), folder);
    EXPECT_EQ(testing::read_file(scene.state_file()), damaged);
    EXPECT_EQ(scene.records().size(), records.size());
  }
}

// The identity of a names file that had none is made by the first round that needs it; the state
// names the names file by it, so the next round would otherwise take the folder for another's.
TEST(SyncStateLost, AnImportThatAddsNothingKeepsTheIdentityTheStateNames) {
  Scene scene;
  std::filesystem::remove(scene.names.h.dir() + "/IDENTITY.TXT");
  // A card of a record already there, skipped as its duplicate.
  scene.put("zoe.vcf",
            "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:zoe-phone\r\nFN:Zoë Ann Dupré\r\nN:Dupré;Zoë "
            "Ann;;;\r\nTEL:555-0100\r\nEND:VCARD\r\n");
  // Taken for the record it holds: the names file has no identity to tell its own cards by.
  EXPECT_NE(summary_of_import(scene).find("Matched 1 record"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(scene.names.h.dir() + "/IDENTITY.TXT"));
  EXPECT_EQ(stop_of([&] { scene.exported(); }), "");
  EXPECT_EQ(stop_of([&] { scene.imported(); }), "");
}

// --- The whole round ---

// vdirsyncer between the sync folder and a second folder standing for the phone, so that no server
// is needed: the round of the real binary, after vdirsyncer was run on its own.
TEST(SyncRoundCutShort, AFolderNotInStepIsImportedBeforeTheExportAndTheRoundGoesOn) {
  if (testing::run_command("command -v vdirsyncer >/dev/null").status != 0)
    GTEST_SKIP() << "vdirsyncer is not installed";
  Scene scene;
  testing::TempDir work;
  const std::string config = work.path() + "/vdirsyncer";
  testing::write_file(config, "[general]\nstatus_path = \"" + work.path() +
                                  "/status/\"\n\n[pair names]\na = \"names_folder\"\n"
                                  "b = \"names_phone\"\ncollections = null\n"
                                  "conflict_resolution = \"b wins\"\n\n"
                                  "[storage names_folder]\ntype = \"filesystem\"\npath = \"" +
                                  scene.folder_path +
                                  "/\"\nfileext = \".vcf\"\n\n[storage names_phone]\n"
                                  "type = \"filesystem\"\npath = \"" +
                                  work.path() + "/phone/\"\nfileext = \".vcf\"\n");
  ASSERT_EQ(::mkdir((work.path() + "/phone").c_str(), 0700), 0);
  const auto vdirsyncer = [&](const std::string& command) {
    const testing::CommandRun run = testing::run_command(
        "timeout 60 vdirsyncer -c " + testing::shell_quote(config) + " " + command);
    EXPECT_EQ(run.status, 0) << run.err;
  };
  const auto cardoro_sync = [&] {
    return testing::run_command("VDIRSYNCER_CONFIG=" + testing::shell_quote(config) +
                                    " timeout 90 " + testing::shell_quote(CARDORO_BINARY) +
                                    " --with-notecards --sync " +
                                    testing::shell_quote(scene.folder_path),
                                scene.names.h.dir());
  };
  scene.exported();
  vdirsyncer("discover names");
  vdirsyncer("sync names");

  // Zoë's card changed on the phone, with more than her record holds, and brought over by hand.
  const std::string on_phone = work.path() + "/phone/" + kZoe + ".vcf";
  const std::string changed =
      with_phone_extras(testing::read_file(on_phone), "TEL:555-0100", "TEL;TYPE=home:555-0222");
  testing::write_file(on_phone, changed);
  vdirsyncer("sync names");

  const testing::CommandRun round = cardoro_sync();
  EXPECT_EQ(round.status, 0) << round.err;
  const std::string& dir = scene.folder_path;
  EXPECT_TRUE(round.out.starts_with(
      dir +
      " holds changes that were not imported (a round cut short, or vdirsyncer run on its own): "
      "they are imported first.\n"
      "Imported from " +
      dir +
      ": 0 records added, 1 changed, 0 deleted; the names file now holds 3 records.\n"
      "Changed: Zoë Ann Dupré (slot 1).\n"))
      << round.out;
  EXPECT_TRUE(round.out.ends_with(
      "Exported to " + dir +
      ": 0 new cards, 0 changed cards, 0 cards removed, 3 as they were.\n"
      "Imported from " +
      dir +
      ": 0 records added, 0 changed, 0 deleted; the names file now holds 3 records.\n"
      "Nothing in the names file was changed.\n"))
      << round.out;
  EXPECT_EQ(scene.records().at(kZoe).record.phone, "555-0222");
  EXPECT_EQ(testing::read_file(on_phone), changed);
  EXPECT_EQ(scene.cards().at(kZoe + ".vcf"), changed);
}

}  // namespace
}  // namespace cardoro
