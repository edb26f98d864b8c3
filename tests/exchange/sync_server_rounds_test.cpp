// Rounds of `cardoro --sync` against real CardDAV servers (Radicale and Xandikos on the loopback
// address), with a second vdirsyncer folder acting as the person's phone. Each scenario is a table
// of steps: a change here, a change on the phone, or a round; after each, the server's cards and
// the names file's records are what the step names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "exchange/names_file_changes.hpp"
#include "exchange/record_identity.hpp"
#include "exchange_fixture.hpp"
#include "store/names_file_loader.hpp"
#include "support/dav_server.hpp"
#include "support/e2e_files.hpp"
#include "support/watchdog.hpp"
#include "text/cp437.hpp"

namespace cardoro {
namespace {

using testing::DavKind;
using testing::shell_quote;
using testing::StoredSlot;

// The day the changes here are dated; the rounds date theirs by the clock, which no view shows.
constexpr const char* kDay = "010227";

// The properties sorted by their text and joined by " | ": a server may write a card's lines in an
// order of its own.
std::string in_text_order(std::vector<std::string> properties) {
  // Plain byte order is enough, since in_property_order() puts the expected views through this
  // same function.
  std::sort(properties.begin(), properties.end());
  std::string joined;
  for (const std::string& property : properties) joined += (joined.empty() ? "" : " | ") + property;
  return joined;
}

// The properties of a card that both sides care about, without their parameters, each
// "NAME:value", in_text_order(); a photo shows only that it is there.
std::string card_view(const std::string& card) {
  // First the card's folded lines are joined again, then each line is taken apart. Without that, a
  // long value would compare differently depending on where a server breaks its lines.
  std::string unfolded;
  for (std::size_t at = 0; at < card.size(); ++at) {
    // Carriage returns are dropped throughout, so from here on a line ends in a bare newline,
    // whichever line ending the card came with.
    if (card[at] == '\r') continue;
    // A newline followed by a blank or tab continues the line before. Both characters go, the
    // blank by the extra step here: "NOTE:ab", newline, " cd" becomes "NOTE:abcd".
    if (card[at] == '\n' && at + 1 < card.size() && (card[at + 1] == ' ' || card[at + 1] == '\t')) {
      ++at;
      continue;
    }
    unfolded += card[at];
  }
  // UID, N, VERSION and whatever else is not in this list drop out of the view, so the scenarios
  // need not state properties that a server or the program writes in its own way.
  static const std::vector<std::string> shown = {"FN",    "TEL",  "EMAIL", "ADR",  "ORG",
                                                 "TITLE", "BDAY", "NOTE",  "PHOTO"};
  std::vector<std::string> properties;
  std::size_t start = 0;
  while (start < unfolded.size()) {
    std::size_t end = unfolded.find('\n', start);
    // The last line may come without a newline; it then ends with the text.
    if (end == std::string::npos) end = unfolded.size();
    const std::string line = unfolded.substr(start, end - start);
    start = end + 1;
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    // The name ends at the first ';' or ':', whichever is earlier. In "TEL;TYPE=WORK:555-0123"
    // these stand at 3 and 13, so the name is TEL and the value 555-0123. With no ';' find gives
    // npos, and the colon is the smaller.
    std::string name = line.substr(0, std::min(colon, line.find(';')));
    // A property may carry a group before its name: "item1.TEL" counts as TEL.
    if (const std::size_t dot = name.find('.'); dot != std::string::npos) name.erase(0, dot + 1);
    if (std::find(shown.begin(), shown.end(), name) == shown.end()) continue;
    // Everything after the first colon is the value, later colons included. A photo's data is left
    // out, so the expected views need only the word PHOTO.
    properties.push_back(name == "PHOTO" ? name : name + ":" + line.substr(colon + 1));
  }
  return in_text_order(std::move(properties));
}

// A record's fields that are not blank, trailing blanks taken off, as UTF-8, joined by " | ".
std::string record_view(const NameRecord& record) {
  // The order is fixed: key, name, phone, address lines, text lines. Views of records are compared
  // as they stand, not sorted by field, so a value that slips into another place shows up.
  std::vector<std::string> fields = {record.key, record.name, record.phone};
  fields.insert(fields.end(), record.address_lines.begin(), record.address_lines.end());
  fields.insert(fields.end(), record.text_lines.begin(), record.text_lines.end());
  std::string view;
  for (const std::string& field : fields) {
    // Only trailing blanks go. A notecard line "  indented" keeps its two in front, and the blank
    // line above it is skipped: "Codes | ESC 27 |   indented".
    const std::string text = cp437_to_utf8(strip_trailing_blanks(field));
    if (text.empty()) continue;
    if (!view.empty()) view += " | ";
    view += text;
  }
  return view;
}

using Holdings = std::vector<std::string>;

// Card views as card_view() writes them, from views written in any order of their properties.
Holdings in_property_order(const Holdings& views) {
  // The scenarios can list properties in the order that reads best. Each view is cut at " | ",
  // sorted as card_view() sorts, and joined again; the order of the views themselves is left for
  // the test to sort.
  Holdings sorted;
  for (const std::string& view : views) {
    std::vector<std::string> properties;
    for (std::size_t start = 0; start <= view.size();) {
      std::size_t end = view.find(" | ", start);
      if (end == std::string::npos) end = view.size();
      properties.push_back(view.substr(start, end - start));
      // The separator is three characters long. After the last property this goes past the end of
      // the view, which stops the loop.
      start = end + 3;
    }
    sorted.push_back(in_text_order(std::move(properties)));
  }
  return sorted;
}

// Declared ahead because an Action takes a Rounds, while Step and Scenario, which hold Actions,
// stand before its definition.
struct Rounds;
using Action = std::function<void(Rounds&)>;

// One row: what is done, what the server's cards and the names file's records hold after it (in
// any order; nullopt: as after the row before), and lines the round's output must hold.
struct Step {
  // Put into the trace, so a failed check tells which row it belongs to.
  const char* what;
  Action act;
  std::optional<Holdings> server;
  std::optional<Holdings> names;
  std::vector<std::string> told = {};
};

struct Scenario {
  const char* name;
  // A function and not the slots themselves: the names file's contents are made when the scenario
  // is prepared, anew for each server.
  std::vector<StoredSlot> (*names_file)();
  // Handed to vdirsyncer as it stands: with "b wins" a contact changed on both sides ends as the
  // server has it, with "a wins" as the names file has it.
  const char* conflict_resolution;
  std::vector<Step> steps;
  // Both servers unless the scenario names its own; server_rounds() leaves out the others.
  std::vector<DavKind> servers = {DavKind::radicale, DavKind::xandikos};
};

// A names file, its sync folder, a server and the phone, set up as the README's recipe says
// (the folder made, both pairs discovered) before the first step.
struct Rounds {
  // The order of the members matters: folder is made from work's path, the server keeps its files
  // under it, and setup takes all three, so each has to stand after what it uses.
  testing::ExchangeNamesFile names;
  testing::TempDir work;
  std::string folder = work.path() + "/cards";
  testing::DavServer server;
  testing::VdirsyncerSetup setup{work.path(), folder, server};
  std::string output;  // what the last round printed

  explicit Rounds(DavKind kind) : server(kind, work.path()) {}

  // An ASSERT leaves only this function, not the step that called it. The test asks
  // HasFatalFailure() after each step and stops there.
  void vdirsyncer(const std::string& arguments) {
    const testing::CommandRun run = setup.run(arguments);
    ASSERT_EQ(run.status, 0) << "vdirsyncer " << arguments << ": " << run.out << run.err;
  }
  // The configuration has to be written before discover, which reads it to find the pairs. Nothing
  // is synced yet, so the first round of a scenario meets an empty server.
  void prepare(const Scenario& scenario) {
    names.install(scenario.names_file());
    setup.configure(scenario.conflict_resolution);
    const testing::CommandRun discovered = setup.discover();
    ASSERT_EQ(discovered.status, 0) << discovered.out << discovered.err;
  }
  // Loaded from the directory on each call and never kept, because rounds and imports run as
  // separate processes that may have changed it since.
  NamesFileIdentity identity() { return load_identity(names.h.data_dir()); }
  std::vector<LiveRecord> live() { return read_live_records(names.h.state, identity()); }
  // Searches the records in memory, which names_hold() reloaded after the step before. The key is
  // compared as UTF-8, so "Dupré" finds a record that stores its é as one CP437 byte.
  LiveRecord live_named(const std::string& key) {
    for (const LiveRecord& record : live())
      if (cp437_to_utf8(strip_trailing_blanks(record.record.key)) == key) return record;
    // A function that returns a value cannot use ASSERT; the failure is recorded and an empty
    // record handed back.
    ADD_FAILURE() << "no record with the key " << key;
    return {};
  }
  // The phone's card file whose FN is `name`.
  std::filesystem::path phone_card(const std::string& name) {
    // Goes by the card's contents because the file names differ: a card added by a step has the
    // name the step gave it, one from the server the name vdirsyncer chose. The separators put
    // around the view and the name make it match a whole property: "FN:Ann" does not find "FN:Ann
    // Lee".
    for (const auto& entry : std::filesystem::directory_iterator(setup.phone_folder()))
      if ((" | " + card_view(testing::read_file(entry.path())) + " | ")
              .find(" | FN:" + name + " | ") != std::string::npos)
        return entry.path();
    // Callers test for the empty path and give up their change, the failure being recorded
    // already.
    ADD_FAILURE() << "the phone has no card of " << name;
    return {};
  }

  Holdings server_holds() {
    // Asked of the server itself, not of a folder, so a card shows here only once vdirsyncer has
    // really sent it.
    Holdings views;
    for (const std::string& card : server.cards()) views.push_back(card_view(card));
    std::sort(views.begin(), views.end());
    return views;
  }
  Holdings names_hold() {
    // The program under test is another process, and the state in memory is out of date after it
    // ran. Reading the file again gives the check what is on disk, and gives the next step's
    // change_here or delete_here the right records and slots to work from.
    load_names_file(names.h.state);
    Holdings views;
    for (const LiveRecord& record : live()) views.push_back(record_view(record.record));
    std::sort(views.begin(), views.end());
    return views;
  }
};

// --- The steps -----------------------------------------------------------------------------

// `cardoro --sync` as the person runs it, vdirsyncer finding its configuration in the
// environment.
Action round(const std::string& options = "") {
  // The options are captured by copy, as everything the other actions hold is: the table is built
  // at startup and its steps run long after this call has returned.
  return [options](Rounds& r) {
    // Runs in the names directory, with the configuration passed in the environment of that one
    // command. The limit of 90 seconds lies below the test's own of 110, so a stuck round normally
    // fails as a round, with its output shown.
    const testing::CommandRun run = testing::run_command(
        "VDIRSYNCER_CONFIG=" + shell_quote(r.setup.config()) + " timeout 90 " +
            shell_quote(CARDORO_BINARY) + " " + options + " --sync " + shell_quote(r.folder),
        r.names.h.dir());
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // Only standard output is kept; a line that a step names in `told` has to be printed there.
    r.output = run.out;
  };
}

// Changes here, through the program's own functions, as the screen program saves them.
Action change_here(const std::string& key, std::function<void(NameRecord&)> change) {
  // The record is looked up when the step runs, not when the table is built, since its slot
  // depends on what the rounds before it did.
  return [key, change](Rounds& r) {
    const LiveRecord record = r.live_named(key);
    // The whole record is copied, changed and put back into the same slot, so every field the step
    // does not mention keeps its value.
    NameRecord changed = record.record;
    change(changed);
    change_in_slot(r.names.h.state, record.slot, changed, kDay);
  };
}
Action phone_here(const std::string& key, const std::string& phone) {
  return change_here(key, [phone](NameRecord& record) { record.phone = phone; });
}
// A personal record of these names and phone.
Action add_here(const std::string& last, const std::string& first, const std::string& phone) {
  return [last, first, phone](Rounds& r) {
    NameRecord record;
    // Type p is a personal record, with the last name as the key and the first as the name. Park
    // and Nina become the card "FN:Nina Park" and the record view "Park | Nina".
    record.record_type = "p";
    record.key = last;
    record.name = first;
    record.phone = phone;
    NamesFileIdentity identity = r.identity();
    add_with_uid(r.names.h.state, identity, record, "", kDay);
  };
}
Action delete_here(const std::string& key) {
  // As in change_here, the slot is found at the time the step runs, so two of these in one step
  // work: the second one searches the state the first has already changed.
  return [key](Rounds& r) { delete_in_slot(r.names.h.state, r.live_named(key).slot); };
}
// A received card taken in by the real binary's --import.
Action import_here(const std::string& card) {
  // The file goes beside the sync folder, not into it: in there vdirsyncer would send it as a card
  // of its own.
  return [card](Rounds& r) {
    const std::string file = r.work.path() + "/received.vcf";
    testing::write_file(file, card);
    const testing::CommandRun run =
        testing::run_cardoro(r.names.h.dir(), "--import " + shell_quote(file));
    EXPECT_EQ(run.status, 0) << run.out << run.err;
  };
}

// Changes on the phone: its folder brought up to date with the server, changed, and sent.
Action on_phone(std::function<void(Rounds&)> change) {
  // Without the first sync the change could be made to a card the phone holds in an older form, or
  // find no card at all. The second one sends it. Both name the pair "phone" alone, so the names
  // file learns of the change only at the next round, and the rows expect the server changed and
  // the records as they were.
  return [change](Rounds& r) {
    r.vdirsyncer("sync phone");
    change(r);
    r.vdirsyncer("sync phone");
  };
}
// The file's name is free and need not follow the card's UID.
Action add_on_phone(const std::string& file, const std::string& card) {
  return on_phone(
      [file, card](Rounds& r) { testing::write_file(r.setup.phone_folder() + "/" + file, card); });
}
// The card of `name` on the phone, its first `from` made `to`; written anew, as a phone's address
// book writes a whole card.
Action edit_on_phone(const std::string& name, const std::string& from, const std::string& to) {
  return on_phone([name, from, to](Rounds& r) {
    const std::filesystem::path path = r.phone_card(name);
    // phone_card() has reported the missing card by now; there is nothing to edit.
    if (path.empty()) return;
    std::string card = testing::read_file(path);
    const std::size_t at = card.find(from);
    ASSERT_NE(at, std::string::npos) << from << " in " << card;
    // Only the first match is replaced, so `from` has to be long enough to point to one place, as
    // "TEL;TYPE=CELL:+7 912 345-67-89" does among five phones.
    card.replace(at, from.size(), to);
    // The new text is written to a second file, which then takes the old one's place. The path
    // thus gets a new file in one step, never a half-written one, and before the sync that follows
    // looks at the folder.
    const std::string fresh = path.string() + ".new";
    testing::write_file(fresh, card);
    std::filesystem::rename(fresh, path);
  });
}
// The phone, brought up to date, shows the card of `name` with this property.
Action phone_shows(const std::string& name, const std::string& property) {
  // An on_phone() whose change only looks: the first sync fetches the card from the server, and
  // the second has nothing to send.
  return on_phone([name, property](Rounds& r) {
    const std::filesystem::path path = r.phone_card(name);
    if (path.empty()) return;
    EXPECT_NE((" | " + card_view(testing::read_file(path)) + " | ").find(" | " + property + " | "),
              std::string::npos)
        << testing::read_file(path);
  });
}
// Removing the file is the deletion; the sync after it carries that to the server.
Action delete_on_phone(const std::string& name) {
  return on_phone([name](Rounds& r) {
    const std::filesystem::path path = r.phone_card(name);
    if (!path.empty()) std::filesystem::remove(path);
  });
}

// The body must be whole lines, each with its own CRLF, because END:VCARD follows it directly.
std::string vcard(const std::string& uid, const std::string& body) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid + "\r\n" + body + "END:VCARD\r\n";
}

// A copy of the names directory on a second computer, a laptop, with a sync folder and a
// vdirsyncer configuration of its own, kept in step with the same server.
struct Laptop {
  // These stand before setup, which is built from folder.
  std::string dir, folder;
  // Nothing is created on disk by building a Laptop. Its names, cards and configuration live under
  // the work directory, so each step can make a new one from the same Rounds and find what the
  // last one left. The server is the one Rounds runs, which is how the two computers meet.
  testing::VdirsyncerSetup setup;

  explicit Laptop(Rounds& r)
      : dir(r.work.path() + "/laptop/names"),
        folder(r.work.path() + "/laptop/cards"),
        setup(r.work.path() + "/laptop", folder, r.server) {}

  // The same command as round(), but run in the laptop's names directory and with its own
  // configuration. The output is shown only on failure, since a row's `told` lines are about this
  // computer's rounds.
  void sync() {
    const testing::CommandRun run =
        testing::run_command("VDIRSYNCER_CONFIG=" + shell_quote(setup.config()) + " timeout 90 " +
                                 shell_quote(CARDORO_BINARY) + " --sync " + shell_quote(folder),
                             dir);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
  }
  // The names of its records, as its --export gives them.
  std::set<std::string> names() {
    const testing::CommandRun run = testing::run_cardoro(dir, "--export vcard");
    EXPECT_EQ(run.status, 0) << run.err;
    // A set, so the order of the laptop's slots does not matter; it may differ from this
    // computer's, as each takes the other's person later than its own.
    std::set<std::string> found;
    // The newline in the search text ties FN to the start of a line. Those four characters are
    // skipped, and the name runs to the next carriage return, the one that ends the FN line.
    for (std::size_t at = run.out.find("\nFN:"); at != std::string::npos;
         at = run.out.find("\nFN:", at + 1))
      found.insert(run.out.substr(at + 4, run.out.find('\r', at) - at - 4));
    return found;
  }
};

// A person taken in by --import, as a received card is, in the names directory `dir`.
void import_into(const std::string& dir, const std::string& file, const std::string& card) {
  // Unlike import_here, this takes the directory as an argument, so one step can import on both
  // computers. The callers give each card a file of its own.
  testing::write_file(file, card);
  const testing::CommandRun run = testing::run_cardoro(dir, "--import " + shell_quote(file));
  EXPECT_EQ(run.status, 0) << run.out << run.err;
}

// --- The names files the scenarios start from ------------------------------------------------

std::vector<StoredSlot> two_people() {
  using testing::index_entry;
  using testing::person_data;
  using testing::sep;
  // The bytes \x82 and \x89 are é and ë in CP437, as the names file stores them; the views show
  // them as UTF-8. The second address line is left out on purpose: the card has to keep its place
  // as an empty line, while the record's view skips it.
  return {
      {index_entry("p", "Dupr\x82" + sep + "Zo\x89", ""), person_data({.name = "Zo\x89 Ann",
                                                                       .phone = "555-0100",
                                                                       .address1 = "1 Rue Haute",
                                                                       .address3 = "Paris, 75001",
                                                                       .added = "123189"})},
      {index_entry("b", "Acme", ""),
       person_data({.name = "Acme Tools", .phone = "555-0200", .added = "010290"})},
  };
}

std::vector<StoredSlot> person_and_notecard() {
  using testing::index_entry;
  using testing::notecard_data;
  using testing::person_data;
  using testing::sep;
  // The notecard has an empty line in the middle and blanks at the start of the last one, so the
  // round trip shows whether both survive in the card's NOTE.
  return {
      {index_entry("p", "Lee" + sep + "Ann", ""),
       person_data({.name = "Ann", .phone = "555-0300", .added = "123189"})},
      {index_entry("n", "Codes", ""), notecard_data({"ESC 27", "", "  indented"}, "070105", "99")},
  };
}

// A list at namespace scope keeps its strings for the whole run, so it can be handed to
// filler_cards() while the table below is built. It has to stand above that table, because both
// are initialised at startup in the order of this file.
const std::initializer_list<std::string> kFourFromThePhone = {"FN:Ann Lee", "FN:Bo Moe",
                                                              "FN:Cy Noe", "FN:Di Poe"};

// A names file with room for two more records.
std::vector<StoredSlot> ninety_eight_people() {
  // The names file holds 100 records, so with 98 the four contacts added on the phone are two too
  // many.
  std::vector<StoredSlot> slots;
  for (int n = 1; n <= 98; ++n) slots.push_back(testing::filler_slot(n));
  return slots;
}

// What the server's cards and the names file's records of fillers `first` to `last` are, and more.
Holdings filler_cards(int first, int last, std::initializer_list<std::string> more = {}) {
  // The additions come first and the fillers after them; the test sorts both sides, so only the
  // contents count. filler_cards(3, 98, kFourFromThePhone) is 96 fillers and 4 more, a full names
  // file.
  Holdings cards(more);
  for (int n = first; n <= last; ++n) cards.push_back("FN:Ann Filler" + std::to_string(n));
  return cards;
}
// The same people as filler_cards() gives, but as record_view() writes them: "Filler7 | Ann" here
// is "FN:Ann Filler7" there.
Holdings filler_records(int first, int last, std::initializer_list<std::string> more = {}) {
  Holdings records(more);
  for (int n = first; n <= last; ++n) records.push_back("Filler" + std::to_string(n) + " | Ann");
  return records;
}

// The cards and records of two_people(), as the first round leaves them but for their phones.
std::string zoe_card(const std::string& phone) {
  // The doubled backslashes stand for the card's own escapes: \n between address lines, twice in a
  // row for the blank second one, and \, for the comma in "Paris, 75001".
  return "FN:Zoë Ann Dupré | TEL:" + phone + " | ADR:;;1 Rue Haute\\n\\nParis\\, 75001;;;;";
}
std::string zoe_record(const std::string& phone) {
  return "Dupré | Zoë Ann | " + phone + " | 1 Rue Haute | Paris, 75001";
}
// The phone is the one two_people() stores, so these are Zoë's card and record before any step
// changes them.
const std::string kZoeCard = zoe_card("555-0100");
const std::string kZoeRecord = zoe_record("555-0100");
// A business has its name in ORG as well as in FN. The key "Acme" appears in no shown property of
// the card, only in the record's view.
std::string acme_card(const std::string& phone) {
  return "FN:Acme Tools | ORG:Acme Tools | TEL:" + phone;
}
std::string acme_record(const std::string& phone) {
  return "Acme | Acme Tools | " + phone;
}
const Holdings kTwoCards = {acme_card("555-0200"), kZoeCard};
const Holdings kTwoRecords = {acme_record("555-0200"), kZoeRecord};

// Takes the list by value and returns the longer copy, so kTwoCards and kTwoRecords stay as they
// are for the other scenarios.
Holdings with(Holdings holdings, std::initializer_list<std::string> more) {
  holdings.insert(holdings.end(), more);
  return holdings;
}

// The first round, then Acme's phone changed here (555-0211) and on the phone (555-0222) before
// the next round; then `after`.
std::vector<Step> changed_on_both_sides(std::initializer_list<Step> after) {
  // No round comes between the two changes, and that makes the conflict: at the next one the names
  // file has 555-0211, the server 555-0222, and the last sync knew 555-0200. Two scenarios share
  // these rows and differ in conflict_resolution and in what follows.
  std::vector<Step> steps = {
      {"the first round", round(), kTwoCards, kTwoRecords},
      {"a phone changed here", phone_here("Acme", "555-0211"), std::nullopt,
       Holdings{acme_record("555-0211"), kZoeRecord}},
      {"the same contact's phone changed on the phone",
       edit_on_phone("Acme Tools", "555-0200", "555-0222"),
       Holdings{acme_card("555-0222"), kZoeCard}, std::nullopt},
  };
  steps.insert(steps.end(), after);
  return steps;
}

// More than a record can take: five phones, three e-mail addresses, a photo, a birthday and a
// title. The title and most of the phones are found nowhere in the expected record, so a card
// rebuilt from the record alone would lose them on the server.
const std::string kIvan =
    "FN:Иван Жуков\r\nN:Жуков;Иван;;;\r\nTEL;TYPE=CELL:+7 912 345-67-89\r\n"
    "TEL;TYPE=WORK:+7 495 123-45-67\r\nTEL;TYPE=HOME:+7 495 765-43-21\r\n"
    "TEL;TYPE=FAX:+7 495 123-45-68\r\nTEL;TYPE=PAGER:+7 495 000-00-01\r\n"
    "EMAIL;TYPE=HOME:ivan@example.ru\r\nEMAIL;TYPE=WORK:i.zhukov@firm.example\r\n"
    "EMAIL:ivan.zhukov@mail.example\r\nADR;TYPE=WORK:;;ul. Tverskaya 7;Moskva;;125009;Russia\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsL\r\n"
    "BDAY:1980-04-12\r\nORG:Firma OOO\r\nTITLE:Glavny inzhener\r\n";
// His card as the server holds it, with this mobile phone and title.
std::string ivan_view(const std::string& mobile, const std::string& title) {
  // Written in the card's own order, which in_property_order() sorts before the comparison. Only
  // the mobile and the title vary, as they are all that the steps change.
  return "FN:Иван Жуков | TEL:" + mobile +
         " | TEL:+7 495 123-45-67 | TEL:+7 495 765-43-21 | TEL:+7 495 123-45-68 | "
         "TEL:+7 495 000-00-01 | EMAIL:ivan@example.ru | EMAIL:i.zhukov@firm.example | "
         "EMAIL:ivan.zhukov@mail.example | ADR:;;ul. Tverskaya 7;Moskva;;125009;Russia | PHOTO | "
         "BDAY:1980-04-12 | ORG:Firma OOO | TITLE:" +
         title;
}
const std::string kTanaka = "FN:田中 太郎\r\nN:田中;太郎;;;\r\nTEL;TYPE=CELL:+81 90-1234-5678\r\n";

// A scenario is its name, the names file it starts from, vdirsyncer's conflict_resolution and its
// steps (and the servers it runs on, where not both). A step is one of the actions above, or a
// lambda of its own, with what the server's cards (card_view) and the names file's records
// (record_view) hold after it, std::nullopt where a side is as the step before left it, and
// lines the round's output holds.
const std::vector<Scenario> kScenarios = {
    {"AddedChangedAndDeletedHere",
     two_people,
     "b wins",
     {
         {"the first round sends every record",
          round(),
          kTwoCards,
          kTwoRecords,
          {"Exported to ", ": 2 new cards, 0 changed cards"}},
         {"a record added here", add_here("Park", "Nina", "555-0123"), std::nullopt,
          with(kTwoRecords, {"Park | Nina | 555-0123"})},
         {"a received card imported here",
          import_here(
              vcard("received-1", "FN:Omar Haddad\r\nN:Haddad;Omar;;;\r\nTEL:555-0404\r\n")),
          std::nullopt, with(kTwoRecords, {"Park | Nina | 555-0123", "Haddad | Omar | 555-0404"})},
         {"the round sends both",
          round(),
          with(kTwoCards, {"FN:Nina Park | TEL:555-0123", "FN:Omar Haddad | TEL:555-0404"}),
          std::nullopt,
          {": 2 new cards, 0 changed cards"}},
         {"a phone changed here", phone_here("Acme", "555-0299"), std::nullopt,
          Holdings{acme_record("555-0299"), kZoeRecord, "Park | Nina | 555-0123",
                   "Haddad | Omar | 555-0404"}},
         {"a record deleted here", delete_here("Park"), std::nullopt,
          Holdings{acme_record("555-0299"), kZoeRecord, "Haddad | Omar | 555-0404"}},
         {"the round changes the one card and deletes the other",
          round(),
          Holdings{acme_card("555-0299"), kZoeCard, "FN:Omar Haddad | TEL:555-0404"},
          std::nullopt,
          {"Changed: Acme Tools", "Removed: Nina Park", "vdirsyncer: Deleting item"}},
         {"a round with nothing changed changes nothing",
          round(),
          std::nullopt,
          std::nullopt,
          {"0 records added, 0 changed, 0 deleted; the names file now holds 3 records.\n"
           "Nothing in the names file was changed.\n"}},
     }},
    {"RestoredWithoutItsIdentityOntoANewFolder",
     two_people,
     "b wins",
     {
         {"the first round", round(), kTwoCards, kTwoRecords},
         {"the names file restored from its five data files, and synced into a folder never synced "
          "on this computer",
          [](Rounds& r) {
            // The identity file is not one of the five data files, so a names file restored from
            // those alone comes without it, and the records must be matched to the server's cards
            // by what they hold.
            std::filesystem::remove(r.names.h.dir() + "/IDENTITY.TXT");
            std::filesystem::remove_all(r.folder);
            // vdirsyncer's status records what it last saw on each side. Left in place, it would
            // make the emptied folder look like cards deleted here.
            std::filesystem::remove_all(r.work.path() + "/status");
            // As the README has it done once on a new computer.
            std::filesystem::create_directories(r.folder);
            // Only the pair "names" is discovered again; no later step of this scenario syncs the
            // phone.
            r.vdirsyncer("discover names");
          },
          std::nullopt, std::nullopt},
         {"the round fetches the server's cards first and matches them, sending none twice",
          round(),
          kTwoCards,
          kTwoRecords,
          {" was never synced: the server's contacts are fetched and matched first",
           "Matched 2 "
           "records to the cards"}},
         {"a phone changed here then goes out into the card it matched",
          phone_here("Acme", "555-0299"), std::nullopt,
          Holdings{acme_record("555-0299"), kZoeRecord}},
         {"the round changes that card alone",
          round(),
          Holdings{acme_card("555-0299"), kZoeCard},
          std::nullopt,
          {": 0 new cards, 1 changed card"}},
     }},
    {"MoreNewContactsOnThePhoneThanTheNamesFileHasRoomFor",
     ninety_eight_people,
     "b wins",
     {
         {"the first round",
          round(),
          filler_cards(1, 98),
          filler_records(1, 98),
          {": 98 new cards"}},
         {"four contacts added on the phone", on_phone([](Rounds& r) {
            // In neither the order of the first names nor of the last, while the next row expects
            // Ann Lee and Bo Moe to get the two slots. The first pair is spelled out because the
            // type of the whole list is taken from it.
            for (const auto& [first, last] :
                 {std::pair{"Cy", "Noe"}, {"Ann", "Lee"}, {"Di", "Poe"}, {"Bo", "Moe"}})
              testing::write_file(r.setup.phone_folder() + "/" + first + ".vcf",
                                  vcard(std::string("phone-") + first,
                                        std::string("FN:") + first + " " + last + "\r\nN:" + last +
                                            ";" + first + ";;;\r\n"));
          }),
          filler_cards(1, 98, kFourFromThePhone), std::nullopt},
         {"the round adds the two that fit, in the order of their names, and names the others",
          round(),
          std::nullopt,
          filler_records(1, 98, {"Lee | Ann", "Moe | Bo"}),
          {"2 records added", "Added: Ann Lee (slot 99), Bo Moe (slot 100).",
           "\nNot added, for want of room in the names file (they stay in ",
           "): Cy Noe, Di Poe.\n"}},
         {"the next round goes on, deletes nothing on the server, and says they still wait",
          round(),
          std::nullopt,
          std::nullopt,
          {"Still waiting in ", "for room in the names file: 2 contacts."}},
         {"two records deleted here",
          [](Rounds& r) {
            // Two actions called one after the other make a single row. The file then has 98
            // records again, which is room for exactly the two contacts that wait.
            delete_here("Filler1")(r);
            delete_here("Filler2")(r);
          },
          std::nullopt, filler_records(3, 98, {"Lee | Ann", "Moe | Bo"})},
         {"the round removes their cards and takes the two that waited",
          round(),
          filler_cards(3, 98, kFourFromThePhone),
          filler_records(3, 98, {"Lee | Ann", "Moe | Bo", "Noe | Cy", "Poe | Di"}),
          {": 0 new cards, 0 changed cards, 2 cards removed", "2 records added"}},
     }},
    {"TwoComputersEachAddAPersonInTheSameSlotOnTheSameDay",
     two_people,
     "b wins",
     {
         {"the first round", round(), kTwoCards, kTwoRecords},
         {"the names directory copied to a laptop, whose first round changes nothing",
          [](Rounds& r) {
            // Only the parent is made here; the copy below creates the names directory itself.
            std::filesystem::create_directories(r.work.path() + "/laptop");
            // The whole directory is copied, the identity file with it, after the first round. The
            // laptop's records are therefore already known by the UIDs of the cards on the server,
            // and its first round neither adds nor doubles anyone.
            std::filesystem::copy(r.names.h.dir(), r.work.path() + "/laptop/names",
                                  std::filesystem::copy_options::recursive);
            Laptop laptop(r);
            // The laptop has to be configured and discovered once, as prepare() does for this
            // computer; later steps only sync.
            laptop.setup.configure("b wins");
            ASSERT_EQ(laptop.setup.discover().status, 0);
            laptop.sync();
            EXPECT_EQ(laptop.names(), (std::set<std::string>{"Acme Tools", "Zoë Ann Dupré"}));
          },
          std::nullopt, std::nullopt},
         {"a person added on each computer, both into slot 3 on the same day",
          [](Rounds& r) {
            // Neither computer has synced since the other's import, so both put their person into
            // the first free slot, 3. The rounds that follow must still keep them as two cards and
            // two people, and slot 4 is where this computer ends up putting the laptop's.
            Laptop laptop(r);
            import_into(
                laptop.dir, r.work.path() + "/nina.vcf",
                vcard("received-nina", "FN:Nina Park\r\nN:Park;Nina;;;\r\nTEL:555-0123\r\n"));
            import_into(
                r.names.h.dir(), r.work.path() + "/omar.vcf",
                vcard("received-omar", "FN:Omar Haddad\r\nN:Haddad;Omar;;;\r\nTEL:555-0404\r\n"));
          },
          std::nullopt, with(kTwoRecords, {"Haddad | Omar | 555-0404"})},
         {"the laptop's round sends its person", [](Rounds& r) { Laptop(r).sync(); },
          with(kTwoCards, {"FN:Nina Park | TEL:555-0123"}), std::nullopt},
         {"this computer's round sends its own and takes the laptop's: both are on the server",
          round(),
          with(kTwoCards, {"FN:Nina Park | TEL:555-0123", "FN:Omar Haddad | TEL:555-0404"}),
          with(kTwoRecords, {"Haddad | Omar | 555-0404", "Park | Nina | 555-0123"}),
          {"Added: Nina Park (slot 4)."}},
         {"the laptop's next round takes this computer's person, and nobody is lost",
          [](Rounds& r) {
            // Omar reached the server in this computer's last round. The laptop has to add him
            // beside Nina, who has held slot 3 there all along.
            Laptop laptop(r);
            laptop.sync();
            EXPECT_EQ(laptop.names(), (std::set<std::string>{"Acme Tools", "Nina Park",
                                                             "Omar Haddad", "Zoë Ann Dupré"}));
          },
          std::nullopt, std::nullopt},
     }},
    {"AddedChangedAndDeletedOnThePhone",
     two_people,
     "b wins",
     {
         {"the first round", round(), kTwoCards, kTwoRecords},
         {"a contact added on the phone",
          add_on_phone("nina.vcf", vcard("phone-nina",
                                         "FN:Nina Park\r\nN:Park;Nina;;;\r\n"
                                         "TEL;TYPE=WORK:555-0123\r\n")),
          with(kTwoCards, {"FN:Nina Park | TEL:555-0123"}), std::nullopt},
         {"the round adds her here",
          round(),
          std::nullopt,
          with(kTwoRecords, {"Park | Nina | 555-0123"}),
          {"1 record added, 0 changed, 0 deleted", "Added: Nina Park (slot 3)."}},
         {"a phone changed on the phone", edit_on_phone("Acme Tools", "555-0200", "555-0222"),
          Holdings{acme_card("555-0222"), kZoeCard, "FN:Nina Park | TEL:555-0123"}, std::nullopt},
         {"the round changes it here",
          round(),
          std::nullopt,
          Holdings{acme_record("555-0222"), kZoeRecord, "Park | Nina | 555-0123"},
          {"Changed: Acme Tools (slot 2)."}},
         {"a contact deleted on the phone", delete_on_phone("Zoë Ann Dupré"),
          Holdings{acme_card("555-0222"), "FN:Nina Park | TEL:555-0123"}, std::nullopt},
         {"the round deletes it here",
          round(),
          std::nullopt,
          Holdings{acme_record("555-0222"), "Park | Nina | 555-0123"},
          {"Deleted: Zoë Ann Dupré (slot 1)."}},
     }},
    {"ChangedOnBothSidesTheServerWins", two_people, "b wins",
     changed_on_both_sides({
         {"the round keeps the phone's copy on both sides and says so",
          round(),
          std::nullopt,
          Holdings{acme_record("555-0222"), kZoeRecord},
          {"Changed on both sides, kept as the other side has it: Acme Tools (slot 2)."}},
         {"and the next round finds both in step",
          round(),
          std::nullopt,
          std::nullopt,
          {"Nothing in the names file was changed.\n"}},
     })},
    {"ChangedOnBothSidesTheNamesFileWins", two_people, "a wins",
     changed_on_both_sides({
         {"the round sends the names file's copy and says so in vdirsyncer's words",
          round(),
          Holdings{acme_card("555-0211"), kZoeCard},
          std::nullopt,
          {"vdirsyncer: Doing conflict resolution for item ",
           "Nothing in the names file was changed.\n"}},
         {"and the phone gets it", phone_shows("Acme Tools", "TEL:555-0211"), std::nullopt,
          std::nullopt},
     })},
    {"DeletedOnOneSideAndChangedOnTheOther",
     two_people,
     "b wins",
     {
         {"the first round", round(), kTwoCards, kTwoRecords},
         {"a record deleted here", delete_here("Acme"), std::nullopt, Holdings{kZoeRecord}},
         {"its contact's phone changed on the phone",
          edit_on_phone("Acme Tools", "555-0200", "555-0222"),
          Holdings{acme_card("555-0222"), kZoeCard}, std::nullopt},
         {"the round brings the changed contact back here, and says so",
          round(),
          std::nullopt,
          Holdings{acme_record("555-0222"), kZoeRecord},
          {"Removed: Acme Tools.\n", "Added: Acme Tools (slot 2).\n"}},
         {"a phone changed here", phone_here("Dupré", "555-0111"), std::nullopt,
          Holdings{acme_record("555-0222"), zoe_record("555-0111")}},
         {"the same contact deleted on the phone", delete_on_phone("Zoë Ann Dupré"),
          Holdings{acme_card("555-0222")}, std::nullopt},
         {"the round sends the changed record back to the server",
          round(),
          Holdings{acme_card("555-0222"), zoe_card("555-0111")},
          std::nullopt,
          {"Changed: Zoë Ann Dupré (slot 1).\n", "Nothing in the names file was changed.\n"}},
         {"and the next round finds both in step",
          round(),
          std::nullopt,
          std::nullopt,
          {": 0 new cards, 0 changed cards, 0 cards removed, 2 as they were.\n",
           "Nothing in the names file was changed.\n"}},
     }},
    {"ANotecardGoesOutOnlyWhenAskedFor",
     person_and_notecard,
     "b wins",
     {
         {"a round without --with-notecards keeps it here",
          round(),
          Holdings{"FN:Ann Lee | TEL:555-0300"},
          Holdings{"Codes | ESC 27 |   indented", "Lee | Ann | 555-0300"},
          {"Not sent: 1 notecard new or changed here (--with-notecards sends them)."}},
         {"a round with it sends it",
          round("--with-notecards"),
          Holdings{"FN:Ann Lee | TEL:555-0300", "FN:Codes | NOTE:ESC 27\\n\\n  indented"},
          std::nullopt,
          {": 1 new card, 0 changed cards"}},
         {"its text changed on the phone", edit_on_phone("Codes", "ESC 27", "ESC 64"),
          Holdings{"FN:Ann Lee | TEL:555-0300", "FN:Codes | NOTE:ESC 64\\n\\n  indented"},
          std::nullopt},
         {"comes back with a round without the option",
          round(),
          std::nullopt,
          Holdings{"Codes | ESC 64 |   indented", "Lee | Ann | 555-0300"},
          {"Changed: Codes (slot 2)."}},
     }},
    {"UidsFromTheServerThatAreNoFileNames",
     two_people,
     "b wins",
     {
         {"the first round", round(), kTwoCards, kTwoRecords},
         {"contacts whose UIDs are a URL and 250 letters added on the phone",
          on_phone([](Rounds& r) {
            // The first UID holds colons and slashes, so it cannot serve as a file name as it
            // stands. The second, with 250 letters, is within the 255 that the names file can
            // keep. The files on the phone have short names of their own.
            const std::string phone = r.setup.phone_folder();
            testing::write_file(phone + "/url.vcf",
                                vcard("https://dav.example.org/ann/cards/7f3a9c",
                                      "FN:Nina Park\r\nN:Park;Nina;;;\r\nTEL:555-0123\r\n"));
            testing::write_file(
                phone + "/long.vcf",
                vcard(std::string(250, 'u'), "FN:Lee Wong\r\nN:Wong;Lee;;;\r\nTEL:555-0505\r\n"));
          }),
          with(kTwoCards, {"FN:Nina Park | TEL:555-0123", "FN:Lee Wong | TEL:555-0505"}),
          std::nullopt},
         {"the round adds them",
          round(),
          std::nullopt,
          with(kTwoRecords, {"Park | Nina | 555-0123", "Wong | Lee | 555-0505"}),
          {"2 records added, 0 changed, 0 deleted"}},
         {"their phones changed here",
          [](Rounds& r) {
            // Both in one row, so the next round has to find two cards at once by UIDs that do not
            // simply give the file's name, and report 2 changed cards, not new ones.
            phone_here("Park", "555-0124")(r);
            phone_here("Wong", "555-0506")(r);
          },
          std::nullopt, with(kTwoRecords, {"Park | Nina | 555-0124", "Wong | Lee | 555-0506"})},
         {"the round changes each one's card on the server",
          round(),
          with(kTwoCards, {"FN:Nina Park | TEL:555-0124", "FN:Lee Wong | TEL:555-0506"}),
          std::nullopt,
          {": 0 new cards, 2 changed cards"}},
         {"and the next round finds both in step",
          round(),
          std::nullopt,
          std::nullopt,
          {"0 records added, 0 changed, 0 deleted", "Nothing in the names file was changed.\n"}},
     }},
    // Radicale refuses to store an item whose name begins with a dot, so only Xandikos serves a
    // phone's card of such a UID; vdirsyncer names its file in the folder after the UID.
    {"AUidBeginningWithADotFromTheServer",
     two_people,
     "b wins",
     {
         {"the first round", round(), kTwoCards, kTwoRecords},
         {"a contact whose UID begins with a dot added on the phone",
          add_on_phone("dot.vcf", vcard(".hidden-7",
                                        "FN:Omar Haddad\r\nN:Haddad;Omar;;;\r\n"
                                        "TEL:555-0404\r\n")),
          with(kTwoCards, {"FN:Omar Haddad | TEL:555-0404"}), std::nullopt},
         {"the round adds him",
          round(),
          std::nullopt,
          with(kTwoRecords, {"Haddad | Omar | 555-0404"}),
          {"Added: Omar Haddad (slot 3)."}},
         {"his phone changed here", phone_here("Haddad", "555-0405"), std::nullopt,
          with(kTwoRecords, {"Haddad | Omar | 555-0405"})},
         {"the round changes his one card on the server",
          round(),
          with(kTwoCards, {"FN:Omar Haddad | TEL:555-0405"}),
          std::nullopt,
          {": 0 new cards, 1 changed card"}},
         {"his contact deleted on the phone", delete_on_phone("Omar Haddad"), kTwoCards,
          std::nullopt},
         {"the round deletes him here",
          round(),
          std::nullopt,
          kTwoRecords,
          {"Deleted: Omar Haddad (slot 3)."}},
     },
     {DavKind::xandikos}},
    {"AFullerContactChangedOnThePhoneStaysWholeOnTheServer",
     two_people,
     "b wins",
     {
         {"the first round", round(), kTwoCards, kTwoRecords},
         {"contacts with more than a record holds added on the phone", on_phone([](Rounds& r) {
            // One card has more properties than a record has room for, the other a name that CP437
            // cannot write. Later rows change the first in several ways and expect the second to
            // stay untouched each time.
            testing::write_file(r.setup.phone_folder() + "/ivan.vcf", vcard("phone-ivan", kIvan));
            testing::write_file(r.setup.phone_folder() + "/tanaka.vcf",
                                vcard("phone-tanaka", kTanaka));
          }),
          with(kTwoCards, {ivan_view("+7 912 345-67-89", "Glavny inzhener"),
                           "FN:田中 太郎 | TEL:+81 90-1234-5678"}),
          std::nullopt},
         {"the round takes what fits into records",
          round(),
          std::nullopt,
          with(kTwoRecords,
               {"Zhukov | Ivan | +7 912 3456789 | ul. Tverskaya 7 | 125009 Moskva | Russia | "
                "ivan@example.ru | i.zhukov@firm.example | ivan.zhukov@mail.example | "
                "work: +7 495 123-45-67",
                "?? | ?? | +81 9012345678"}),
          {"2 records added, 0 changed, 0 deleted"}},
         {"his title changed on the phone, which no record holds",
          edit_on_phone("Иван Жуков", "TITLE:Glavny inzhener", "TITLE:Direktor"),
          with(kTwoCards,
               {ivan_view("+7 912 345-67-89", "Direktor"), "FN:田中 太郎 | TEL:+81 90-1234-5678"}),
          std::nullopt},
         {"the round leaves his record as it is and his card whole",
          round(),
          std::nullopt,
          std::nullopt,
          {"Nothing in the names file was changed.\n"}},
         {"his mobile changed on the phone",
          edit_on_phone("Иван Жуков", "TEL;TYPE=CELL:+7 912 345-67-89",
                        "TEL;TYPE=CELL:+7 912 345-67-00"),
          with(kTwoCards,
               {ivan_view("+7 912 345-67-00", "Direktor"), "FN:田中 太郎 | TEL:+81 90-1234-5678"}),
          std::nullopt},
         {"the round changes his record and leaves every card on the server as the phone has it",
          round(),
          std::nullopt,
          with(kTwoRecords,
               {"Zhukov | Ivan | +7 912 3456700 | ul. Tverskaya 7 | 125009 Moskva | Russia | "
                "ivan@example.ru | i.zhukov@firm.example | ivan.zhukov@mail.example | "
                "work: +7 495 123-45-67",
                "?? | ?? | +81 9012345678"}),
          {"0 records added, 1 changed, 0 deleted"}},
         {"his phone changed here", phone_here("Zhukov", "+7 499 5550100"), std::nullopt,
          with(kTwoRecords,
               {"Zhukov | Ivan | +7 499 5550100 | ul. Tverskaya 7 | 125009 Moskva | Russia | "
                "ivan@example.ru | i.zhukov@firm.example | ivan.zhukov@mail.example | "
                "work: +7 495 123-45-67",
                "?? | ?? | +81 9012345678"})},
         {"the round sends that phone alone: every other property of his card stays as the "
          "phone made it",
          round(),
          with(kTwoCards,
               {ivan_view("+7 499 5550100", "Direktor"), "FN:田中 太郎 | TEL:+81 90-1234-5678"}),
          std::nullopt,
          {"1 changed card"}},
     }},
};

// GoogleTest finds this by the argument's type, so it has to stay in Scenario's namespace. Without
// it a failing case would print the parameter as raw bytes.
void PrintTo(const Scenario& scenario, std::ostream* out) {
  *out << scenario.name;
}

// The fixture carries nothing itself: each case builds its own Rounds from the server kind and the
// scenario it is given.
class ServerRounds : public ::testing::TestWithParam<std::tuple<DavKind, Scenario>> {};

// Plays a scenario's rows in order against one server. After each row both sides are read afresh
// and compared with what is expected, which carries over from row to row, so a row that states
// only one side still checks that the other did not move.
TEST_P(ServerRounds, EachStepLeavesBothSidesHoldingWhatItNames) {
  const auto& [kind, scenario] = GetParam();
  // A text saying what this machine lacks for the server, or empty when it can run; the case is
  // then skipped before any process is started.
  const std::string missing = testing::dav_missing(kind);
  if (!missing.empty()) GTEST_SKIP() << missing;
  // A server, vdirsyncer or curl stuck would hold the test: it ends itself instead, and the
  // server with it.
  const testing::Watchdog watchdog(std::chrono::seconds(110), 3);
  Rounds r(kind);
  // A server that did not start gives its log here, where the cause is; otherwise every later step
  // would fail with a message about something else.
  ASSERT_TRUE(r.server.ready()) << testing::dav_name(kind) << " did not start: " << r.server.log();
  r.prepare(scenario);
  // The ASSERTs in prepare() leave only prepare(), so the test has to ask whether one failed.
  if (HasFatalFailure()) return;
  // What both sides hold before the first row. It stands in for "the row before" when the first
  // row leaves a side as nullopt.
  Holdings server = r.server_holds(), names = r.names_hold();
  for (const Step& step : scenario.steps) {
    SCOPED_TRACE(step.what);
    // Without this, a line in `told` could be found in the output of an earlier round.
    r.output.clear();
    step.act(r);
    // Stops at the first row that could not be carried out, because the rows after it build on its
    // result. A mere difference in the holdings does not stop the scenario.
    if (HasFatalFailure()) return;
    // Only the cards need their properties sorted; the records' views have a fixed order of fields
    // and are taken as written.
    if (step.server) server = in_property_order(*step.server);
    if (step.names) names = *step.names;
    // server_holds() and names_hold() return sorted lists, so the expected ones must be sorted
    // too, which frees the table from the order of slots and of the server's listing.
    std::sort(server.begin(), server.end());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(r.server_holds(), server);
    EXPECT_EQ(r.names_hold(), names);
    // Parts of the output are enough, since a round also prints paths and vdirsyncer's own
    // messages, which vary.
    for (const std::string& line : step.told)
      EXPECT_NE(r.output.find(line), std::string::npos) << line << "\nin:\n" << r.output;
  }
}

// Each case is the scenario's name and the server's.
struct RoundsCaseName {
  std::string operator()(
      const ::testing::TestParamInfo<std::tuple<DavKind, Scenario>>& param) const {
    // Test names may hold only letters, digits and underscores and must be unique. The scenario's
    // name and the server's together are, because each scenario runs once on a server.
    return std::string(std::get<1>(param.param).name) + "_" +
           testing::dav_name(std::get<0>(param.param));
  }
};

// Each scenario on each server it names, the servers' rounds apart.
std::vector<std::tuple<DavKind, Scenario>> server_rounds() {
  // Eleven of the twelve scenarios run on both servers and the one of the UID with a dot on
  // Xandikos alone, which makes 23 cases.
  std::vector<std::tuple<DavKind, Scenario>> cases;
  // The server is the outer loop, so all of Radicale's cases come before the first of Xandikos.
  for (const DavKind kind : {DavKind::radicale, DavKind::xandikos})
    for (const Scenario& scenario : kScenarios)
      if (std::find(scenario.servers.begin(), scenario.servers.end(), kind) !=
          scenario.servers.end())
        cases.emplace_back(kind, scenario);
  return cases;
}

// The cases are copies of the entries in kScenarios, so that table has to be built before they are
// made; it stands above in this same file.
INSTANTIATE_TEST_SUITE_P(BothServers, ServerRounds, ::testing::ValuesIn(server_rounds()),
                         RoundsCaseName());

}  // namespace
}  // namespace cardoro
