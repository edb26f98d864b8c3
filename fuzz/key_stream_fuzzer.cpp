// The whole program on the screen model, fed a random stream of keys on a random (but loadable)
// names file. Whatever the keys do, the program neither crashes nor stops on a file; and each
// time it is back at the main menu, and when it quits, the files load again and hold what the
// program holds in memory: the same counts, categories and settings; for every slot the same
// index entry (a deleted slot deleted in both: its re-sort text, and the key typed into an Add
// left with quit, live on only in memory); and for every live slot the fields last saved into it,
// or those it started with. Where the keys run out inside a dialogue, the slot and the settings
// it is working on may be ahead of the files; everything else must still agree.
//
// The input is one line that describes the names file, then the keys in the key script notation
// of the tests ("11Ann{Enter}Lee{F2}{Esc}"), where the byte 127 marks the key after it as typed
// ahead. Bytes of the first line, from its start:
//   count     a digit, or any byte taken modulo 101
//   per slot  its type (p, b, n, d, or any byte taken modulo 4) and a variation byte: it picks the
//             texts and categories; with its top bit set the next six bytes go into the key, the
//             first name or business name and the first text line as they are
//   settings  four bytes: colours, then the print settings
//   codes     one byte: 0 the categories A to H, else codes that repeat, are blank or odd bytes
// Bytes missing at the end read as 0.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/start_up.hpp"
#include "fuzz_support.hpp"
#include "state/operations.hpp"
#include "store/category_file.hpp"
#include "store/count_file.hpp"
#include "store/data_directory.hpp"
#include "store/data_record.hpp"
#include "store/index_file.hpp"
#include "store/index_key.hpp"
#include "store/names_file_loader.hpp"
#include "store/read_record.hpp"
#include "store/setup_file.hpp"
#include "support/harness.hpp"
#include "ui/screen_console.hpp"
#include "ui/terminal.hpp"

using namespace cardoro;
using fuzzing::expect;

namespace {

// More keys make runs slower without reaching further.
constexpr std::size_t kMaxKeys = 4000;
// A print run may ask for thousands of copies; the paper runs out before the run gets slow.
constexpr std::size_t kPaper = 1 << 20;
constexpr const char* kPaperOut = "The fuzz run's paper ran out";

// Every repeat count of the script ("{Down*5}") is at most kMaxKeys: the parser would otherwise
// make the keys of a count in the millions before their number could be looked at.
bool repeats_within_limit(std::string_view script) {
  for (std::size_t star = script.find('*'); star != std::string_view::npos;
       star = script.find('*', star + 1)) {
    std::size_t count = 0;
    for (std::size_t i = star + 1; i < script.size() && script[i] >= '0' && script[i] <= '9'; ++i)
      if ((count = count * 10 + static_cast<std::size_t>(script[i] - '0')) > kMaxKeys) return false;
  }
  return true;
}

class HeaderBytes {
 public:
  explicit HeaderBytes(std::string_view bytes) : bytes_(bytes) {}
  std::uint8_t next() {
    return pos_ < bytes_.size() ? static_cast<std::uint8_t>(bytes_[pos_++]) : 0;
  }
  std::string raw(std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += static_cast<char>(next());
    return text;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

const char* const kKeys[] = {"Smith", "O'Brien",        "",        "ABCDEFGHIJKLMNOPQ", "Lee",
                             "Zed",   "Mary-Elizabeth", "\x84ring"};
const char* const kNames[] = {"John Paul",
                              "",
                              " Ann",
                              "Mary-Elizabeth Ann",
                              "Acme Tools",
                              "=",
                              "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123",
                              "Jos\x82"};
const char* const kCategories[] = {"", "A", "AB", "Z", "BA", "ABCDEFGH", "A A", "H"};

struct GeneratedNamesFile {
  fuzzing::Files files;
  std::map<int, NameRecord> records;  // the live slots as written
};

NameRecord generated_record(int n, char type, std::uint8_t v, HeaderBytes& in) {
  NameRecord r;
  r.record_type = std::string(1, type);
  r.key = kKeys[v % 8];
  r.name = kNames[(v / 8) % 8];
  r.phone = v & 1 ? "555-01" + std::to_string(n) : "";
  r.address_lines = {std::to_string(n) + " Elm St", v & 2 ? "Town" : "", ""};
  for (std::size_t i = 0; i < r.text_lines.size(); ++i)
    r.text_lines[i] = (v >> (i % 7)) & 1 ? "line " + std::to_string(i + 1) : "";
  r.categories = kCategories[(v / 4) % 8];
  r.resort = v & 4 ? "R" + std::to_string(n) : "";
  r.date_added = "010190";
  r.date_changed = v & 8 ? "020290" : "99";
  if (v & 0x80) {
    r.key += in.raw(2);
    r.name += in.raw(2);
    r.text_lines[0] += in.raw(2);
  }
  return r;
}

CategoryTable generated_categories(std::uint8_t choice) {
  CategoryTable table;
  for (int k = 1; k <= 15; ++k) {
    if (choice == 0) {
      if (k <= 8) table.code(k) = std::string(1, static_cast<char>('A' + k - 1));
    } else {
      // Repeated codes, blank codes, a code that is the key separator or a control byte.
      const int code = (choice * k) % 11;
      if (code > 0)
        table.code(k) = std::string(1, code == 10 ? key_separator : "ABAZ?\x1d\r1 a"[code - 1]);
    }
    table.description(k) = choice % 3 == 0 ? "Group " + std::to_string(k) : "";
  }
  return table;
}

GeneratedNamesFile generate(std::string_view header) {
  HeaderBytes in(header);
  GeneratedNamesFile g;
  const std::uint8_t c = in.next();
  const int count = c >= '0' && c <= '9' ? c - '0' : c % (names_file_capacity + 1);
  std::string data, index;
  for (int n = 1; n <= count; ++n) {
    const std::uint8_t t = in.next();
    const char type =
        t == 'p' || t == 'b' || t == 'n' || t == 'd' ? static_cast<char>(t) : "pbnd"[t % 4];
    const NameRecord r = generated_record(n, type == 'd' ? 'p' : type, in.next(), in);
    data += encode_data_record(r);
    if (type == 'd') {
      index += encode_index_entry({"d", "", r.resort});
      continue;
    }
    const std::string key = type == 'p' ? personal_index_key(r.key, r.name) : r.key;
    index += encode_index_entry({r.record_type + r.categories, key, r.resort});
    g.records[n] = r;
  }
  const std::uint8_t colours = in.next(), s1 = in.next(), s2 = in.next(), s3 = in.next();
  const SetupSettings settings{static_cast<std::int16_t>(colours % 16),
                               static_cast<std::int16_t>((colours / 16) % 8),
                               static_cast<std::int16_t>(s1 % 4 == 3   ? 12
                                                         : s1 % 4 == 2 ? s1
                                                                       : 0),
                               static_cast<std::int16_t>(1 + s1 % 6),
                               static_cast<std::int16_t>(1 + s2 % 99),
                               static_cast<std::int16_t>(30 + s2 % 31),
                               static_cast<std::int16_t>(2 + s3 % 29),
                               static_cast<std::int16_t>(8 * (1 + s3 % 10))};
  g.files = {{"COUNT.ZD0", encode_count_file(count)},
             {"SETUP.ZD0", encode_setup_file(settings)},
             {"CATEGORY.ZD0", encode_category_file(generated_categories(in.next()))}};
  if (count > 0) {
    g.files["DATA.ZD0"] = data;
    g.files["INDEX.ZD0"] = index;
  }
  return g;
}

// The printer's paper, of limited length.
class PaperRoll final : public PrinterSink {
 public:
  void open() override {}
  void write(std::string_view bytes) override {
    used_ += bytes.size();
    if (used_ > kPaper) throw Stop{kPaperOut, 1};
  }
  void close() override {}

 private:
  std::size_t used_ = 0;
};

bool same_entry(const IndexEntry& a, const IndexEntry& b) {
  return a.type_and_categories == b.type_and_categories && a.key == b.key && a.resort == b.resort;
}

// How far the program's memory must agree with its files.
enum class AtRest {
  Fully,      // at the main menu or quit: every dialogue is finished
  InDialogue  // the Setup dialogues step the settings in memory and write them when left; Add and
              // Model put the form's entry into their slot before the form ends
};

void check_reloaded(State& live, const std::map<int, NameRecord>& last_saved, AtRest at_rest) {
  State reloaded;
  reloaded.data_dir = live.data_dir;
  try {
    load_data_files(reloaded);
  } catch (const Stop& stop) {
    fuzzing::fail("the files the program left do not load: " + stop.message);
  }
  const bool fully = at_rest == AtRest::Fully;
  expect(reloaded.RecordCount == live.RecordCount, "the record count is not the one in memory");
  expect(reloaded.DeletedCount == live.DeletedCount, "the deleted count is not the one in memory");
  expect(!fully || reloaded.CategoryTable.positions == live.CategoryTable.positions,
         "the categories are not those in memory");
  expect(
      !fully || encode_setup_file(reloaded.SetupSettings) == encode_setup_file(live.SetupSettings),
      "the settings are not those in memory");
  for (int n = 1; n <= live.RecordCount; ++n) {
    if (!fully && n == live.current_record) continue;
    const IndexEntry& in_memory = live.KeyIndex[static_cast<std::size_t>(n)];
    const IndexEntry& on_disk = reloaded.KeyIndex[static_cast<std::size_t>(n)];
    const std::string where = " of slot " + std::to_string(n) + " (memory '" +
                              in_memory.type_and_categories + "' '" + in_memory.key + "', files '" +
                              on_disk.type_and_categories + "' '" + on_disk.key + "')";
    const bool deleted = is_deleted(on_disk);
    expect(is_deleted(in_memory) == deleted, "deleted in one of memory and files only" + where);
    if (deleted) continue;
    expect(same_entry(in_memory, on_disk), "the index entry" + where + " is not the one in memory");
    const auto saved = last_saved.find(n);
    expect(saved != last_saved.end(), "a live slot" + where + " that nobody wrote");
    reloaded.current_record = static_cast<std::int16_t>(n);
    reloaded.record = NameRecord{};
    read_record(reloaded);
    const std::string difference =
        fuzzing::field_difference(reloaded.record, fuzzing::stored_form(saved->second));
    expect(difference.empty(), "the fields" + where + " are not those saved: " + difference);
  }
}

// The keys of the stream, one per wait, as a person types after seeing the screen; before each
// wait it lets the caller look at the program. A key after the byte 127 was typed ahead: a poll
// sees it too (the print run's Esc, the keys a field drops before it is shown).
class KeyStream final : public Terminal {
 public:
  static constexpr const char* kAhead = "\x7f";

  KeyStream(const std::deque<std::string>& keys, std::function<void()> before_wait)
      : before_wait_(std::move(before_wait)) {
    bool ahead = false;
    for (const std::string& key : keys) {
      if (key == kAhead && !ahead) {
        ahead = true;
        continue;
      }
      keys_.push_back({key, ahead});
      ahead = false;
    }
  }
  void present(const ScreenConsole&) override {}
  std::string poll_key() override {
    if (keys_.empty() || !keys_.front().ahead) return "";
    return take();
  }
  std::string wait_key() override {
    before_wait_();
    if (keys_.empty()) throw Stop{testing::ScriptedTerminal::kOutOfKeys, 1};
    return take();
  }
  void beep() override {}

 private:
  struct Key {
    std::string text;
    bool ahead;
  };
  std::string take() {
    std::string key = std::move(keys_.front().text);
    keys_.pop_front();
    return key;
  }
  std::deque<Key> keys_;
  std::function<void()> before_wait_;
};

bool at_main_menu(const State& state) {
  return state.current_operation == operation::kMainMenu &&
         state.menu.menu_heading[1] == "Main Menu";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzing::use_memory_file_system();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  const std::string_view header = input.substr(0, line_end);
  const std::string_view script =
      line_end == std::string_view::npos ? std::string_view() : input.substr(line_end + 1);
  if (!repeats_within_limit(script)) return -1;
  std::deque<std::string> keys;
  try {
    keys = testing::parse_keys(script);
  } catch (const std::exception&) {
    return -1;  // not a key script
  }
  if (keys.size() > kMaxKeys) return -1;

  const GeneratedNamesFile names_file = generate(header);
  static fuzzing::ScratchDirectory directory;
  directory.fill(names_file.files);
  DataDirectory dir(directory.path());
  State state;
  // What each slot last had saved into it: the record in memory when its DATA record is written.
  std::map<int, NameRecord> last_saved = names_file.records;
  KeyStream terminal(keys, [&] {
    if (at_main_menu(state)) check_reloaded(state, last_saved, AtRest::Fully);
  });
  testing::FixedClock clock;
  ScreenConsole screen(terminal, clock);
  PaperRoll paper;
  PrinterStream printer(paper);
  state.console = &screen;
  state.printer = &printer;
  state.data_dir = &dir;
  dir.set_fault_hook([&](FileOp op, std::string_view file) {
    if (op == FileOp::Write && file == "DATA.ZD0") last_saved[state.current_record] = state.record;
    return 0;
  });

  AtRest at_rest = AtRest::Fully;
  try {
    start_up(state);
  } catch (const Stop& stop) {
    expect(stop.message == testing::ScriptedTerminal::kOutOfKeys || stop.message == kPaperOut,
           "the program stopped: " + stop.message);
    if (!at_main_menu(state)) at_rest = AtRest::InDialogue;
  }
  check_reloaded(state, last_saved, at_rest);
  return 0;
}
