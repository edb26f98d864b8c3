#include "exchange/names_file_sync.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <set>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_changes.hpp"
#include "exchange/record_contacts.hpp"
#include "exchange/record_identity.hpp"
#include "exchange/sync_tool.hpp"
#include "exchange/text_lines.hpp"
#include "exchange/vcard_reader.hpp"
#include "exchange/vcard_writer.hpp"
#include "exchange/vdirsyncer_pairs.hpp"
#include "store/data_directory.hpp"
#include "store/date_stamps.hpp"
#include "text/plurals.hpp"

namespace cardoro {

namespace {

// The card the names file gives the record, as --export writes it.
std::string card_of(const LiveRecord& live, const CategoryTable& categories) {
  Contact contact = contact_of_record(live.record, categories);
  contact.uid = live.uid;
  return write_vcard({contact});
}

NamedSlot named(const LiveRecord& live, const CategoryTable& categories) {
  return {live.slot, contact_of_record(live.record, categories).full_name};
}

std::string in_folder(const CardFolder& folder, std::string_view file) {
  return folder.path() + "/" + std::string(file);
}

// The name on a card file, for the summary; the file itself where it has none.
std::string name_on_card(const CardFolder& folder, std::string_view file) {
  const ParsedContacts parsed = parse_vcard(folder.read(file));
  if (parsed.error || parsed.contacts.empty() || parsed.contacts[0].full_name.empty())
    return in_folder(folder, file);
  return parsed.contacts[0].full_name;
}

// The card of a record deleted here says what the record was.
bool is_notecard_card(const CardFolder& folder, std::string_view file) {
  const ParsedContacts parsed = parse_vcard(folder.read(file));
  return !parsed.error && parsed.contacts.size() == 1 &&
         parsed.contacts[0].kind == ContactKind::Notecard;
}

// "Ann Lee (slot 3), Acme (slot 5)"
std::string slots_by_name(const std::vector<NamedSlot>& records) {
  std::vector<std::string> pieces;
  for (const NamedSlot& record : records)
    pieces.push_back(record.label + " (slot " + std::to_string(record.slot) + ")");
  return joined(pieces, ", ");
}

void add_list(std::string& out, std::string_view heading, const std::vector<NamedSlot>& records) {
  if (!records.empty()) out += std::string(heading) + slots_by_name(records) + ".\n";
}

std::map<std::string, const NotACardFile*, std::less<>> by_file(
    const std::vector<NotACardFile>& others) {
  std::map<std::string, const NotACardFile*, std::less<>> files;
  for (const NotACardFile& other : others) files.emplace(other.file, &other);
  return files;
}

// "Left alone: DIR/a.vcf is a symbolic link, not a card file; its record, Ann Lee (slot 2), is
// kept."
void add_left_alone(std::string& out, const std::vector<LeftAloneFile>& files) {
  for (const LeftAloneFile& file : files)
    out += "Left alone: " + file.path + " is " + file.kind + ", not a card file" +
           (file.outcome.empty() ? "" : "; " + file.outcome) + ".\n";
}

// Cards the folder holds that are not as the last sync left them: the other side's changes. A
// card whose file is not a plain file is no change: it is left alone, as the import leaves it.
std::size_t cards_not_in_step(const CardFolder& folder, const CardFolderListing& listing,
                              const SyncState& synced) {
  const std::set<std::string> present(listing.cards.begin(), listing.cards.end());
  const auto not_cards = by_file(listing.others);
  std::set<std::string> tracked;
  std::size_t pending = 0;
  for (const auto& [uid, card] : synced.cards) {
    tracked.insert(card.file);
    if (not_cards.contains(card.file)) continue;
    if (!present.contains(card.file) || card_hash(folder.read(card.file)) != card.card_hash)
      ++pending;
  }
  for (const std::string& file : listing.cards)
    if (!tracked.contains(file)) ++pending;
  return pending;
}

struct FolderCard {
  std::string file;
  std::string hash;
  Contact contact;
};

// Every card of the folder, each checked, before anything is applied.
std::vector<FolderCard> read_folder_cards(const CardFolder& folder,
                                          const std::vector<std::string>& files) {
  std::vector<FolderCard> cards;
  std::map<std::string, std::string, std::less<>> file_of_uid;
  const auto refuse = [](const std::string& what) {
    return Stop{what + ". Nothing was applied.", 1};
  };
  for (const std::string& file : files) {
    const std::string where = in_folder(folder, file);
    const std::string bytes = folder.read(file);
    ParsedContacts parsed = parse_vcard(bytes);
    if (parsed.error)
      throw refuse(where + ", line " + std::to_string(parsed.error->line) + ": " +
                   parsed.error->message);
    if (parsed.contacts.size() != 1)
      throw refuse(where + " holds " + plural(parsed.contacts.size(), "card") +
                   ", where a sync folder has one in each file");
    Contact& contact = parsed.contacts[0];
    if (contact.uid.empty())
      throw refuse(where + ": a card without a UID, which a sync cannot follow");
    if (!is_keepable_uid(contact.uid))
      throw refuse(where +
                   ": a UID with blanks or characters outside ASCII, or longer than 255, "
                   "which the names file cannot keep");
    const auto [first, added] = file_of_uid.emplace(contact.uid, file);
    if (!added) throw refuse(where + ": the UID of " + in_folder(folder, first->second) + " again");
    cards.push_back({file, card_hash(bytes), std::move(contact)});
  }
  return cards;
}

}  // namespace

SyncExportReport sync_export(State& state, CardFolder& folder, const SyncExportOptions& options) {
  NamesFileIdentity identity = load_identity(*state.data_dir);
  SyncState synced = folder.read_state(identity.names_file_id);
  const CardFolderListing listing = folder.card_files();
  if (const std::size_t pending = cards_not_in_step(folder, listing, synced); pending > 0)
    throw Stop{folder.path() + " holds " + plural(pending, "card") +
                   " added, changed or deleted on the other side since the last sync: run "
                   "cardoro --sync-import " +
                   folder.path() + " first. Nothing was written.",
               1};
  if (!identity.on_disk) save_identity(*state.data_dir, identity);
  synced.names_file_id = identity.names_file_id;

  SyncExportReport report;
  const auto not_cards = by_file(listing.others);
  const auto leave_alone = [&](const std::string& file, std::string outcome) {
    report.left_alone.push_back(
        {in_folder(folder, file), not_cards.find(file)->second->kind, std::move(outcome)});
  };
  std::set<std::string> live_uids;
  std::set<std::string> taken;
  for (const auto& [uid, card] : synced.cards) taken.insert(card.file);
  for (const LiveRecord& live : read_live_records(state, identity)) {
    live_uids.insert(live.uid);
    const std::string card = card_of(live, state.CategoryTable);
    const std::string hash = card_hash(card);
    const auto seen = synced.cards.find(live.uid);
    const bool is_new = seen == synced.cards.end() || seen->second.names_hash.empty();
    if (!is_new && seen->second.names_hash == hash) {
      seen->second.written = false;
      ++report.unchanged;
      continue;
    }
    if (!options.with_notecards && is_notecard(live.record)) {
      // The record of the last sync stays as it was, so that the change goes out with
      // --with-notecards, and the import still takes a change made to it on the other side.
      if (seen != synced.cards.end()) seen->second.written = false;
      ++report.notecards_kept;
      continue;
    }
    if (seen != synced.cards.end() && not_cards.contains(seen->second.file)) {
      // Neither through a link, which could lead out of the folder, nor over what the person put
      // in the card's place: the record of the last sync stays, so the change goes out later.
      seen->second.written = false;
      leave_alone(seen->second.file, "the change of " +
                                         slots_by_name({named(live, state.CategoryTable)}) +
                                         " goes out once it is a plain file again");
      continue;
    }
    const std::string file =
        seen != synced.cards.end() ? seen->second.file : folder.free_card_file(live.uid, taken);
    taken.insert(file);
    folder.write(file, card);
    // A new card cannot meet a change on the other side; a changed one can.
    synced.cards[live.uid] = {file, hash, hash, !is_new};
    (is_new ? report.added : report.changed).push_back(named(live, state.CategoryTable));
  }
  for (auto card = synced.cards.begin(); card != synced.cards.end();) {
    // A card the names file never took (a duplicate, a card without a name) stays the other
    // side's.
    if (card->second.names_hash.empty() || live_uids.contains(card->first)) {
      card->second.written = card->second.written && live_uids.contains(card->first);
      ++card;
      continue;
    }
    if (not_cards.contains(card->second.file)) {
      card->second.written = false;
      leave_alone(card->second.file,
                  "its record was deleted here; it is removed once it is a plain file again");
      ++card;
      continue;
    }
    if (!options.with_notecards && is_notecard_card(folder, card->second.file)) {
      card->second.written = false;
      ++report.deleted_notecards_kept;
      ++card;
      continue;
    }
    report.removed.push_back(name_on_card(folder, card->second.file));
    folder.remove(card->second.file);
    card = synced.cards.erase(card);
  }
  folder.write_state(synced);
  return report;
}

SyncImportReport sync_import(State& state, CardFolder& folder, std::string_view system_date) {
  NamesFileIdentity identity = load_identity(*state.data_dir);
  const SyncState synced = folder.read_state(identity.names_file_id);
  const CardFolderListing listing = folder.card_files();
  std::vector<FolderCard> cards = read_folder_cards(folder, listing.cards);
  const std::vector<LiveRecord> live = read_live_records(state, identity);
  std::map<std::string, const LiveRecord*, std::less<>> live_by_uid;
  for (const LiveRecord& record : live) live_by_uid.emplace(record.uid, &record);
  const auto names_hash = [&state](const LiveRecord& record) {
    return card_hash(card_of(record, state.CategoryTable));
  };

  SyncImportReport report;
  SyncState next;
  next.names_file_id = identity.names_file_id;
  struct Addition {
    FittedRecord fitted;
    std::string uid;
  };
  std::vector<Addition> additions;
  std::set<std::string> in_folder_now;
  for (FolderCard& card : cards) {
    const std::string& uid = card.contact.uid;
    in_folder_now.insert(uid);
    const auto seen = synced.cards.find(uid);
    const bool known = seen != synced.cards.end();
    SyncedCard entry = known ? seen->second : SyncedCard{};
    entry.file = card.file;
    entry.card_hash = card.hash;
    entry.written = false;
    const bool changed_there = !known || seen->second.card_hash != card.hash;
    const auto record = live_by_uid.find(uid);
    if (!changed_there) {
      next.cards[uid] = entry;
      continue;
    }
    FittedRecord fitted = fit_contact(card.contact, state.CategoryTable);
    if (record != live_by_uid.end()) {
      const LiveRecord& stored = *record->second;
      if (known && !entry.names_hash.empty() && names_hash(stored) != entry.names_hash) {
        // Changed here since the last sync as well: the names file's copy goes out next time.
        report.kept_from_names_file.push_back(named(stored, state.CategoryTable));
      } else {
        if (known && seen->second.written)
          report.kept_from_folder.push_back(named(stored, state.CategoryTable));
        if (!same_content(fitted.record, stored.record))
          report.import.updated.push_back({stored.slot, std::move(fitted)});
      }
    } else if (!fitted.has_name) {
      report.nameless_files.push_back(in_folder(folder, card.file));
      entry.names_hash.clear();
    } else if (const LiveRecord* twin = duplicate_of(fitted.record, live)) {
      report.import.duplicates.push_back({twin->slot, std::move(fitted)});
      entry.names_hash.clear();
    } else {
      additions.push_back({std::move(fitted), uid});
    }
    next.cards[uid] = entry;
  }

  std::map<std::string, std::string, std::less<>> uid_of_file;
  for (const auto& [uid, entry] : synced.cards) uid_of_file.emplace(entry.file, uid);
  for (const NotACardFile& other : listing.others) {
    std::string outcome;
    const auto tracked = uid_of_file.find(other.file);
    // Not a deletion: the card is still there in a form this side does not read. Followed as the
    // last sync left it, so that the round goes on when it is a plain file again.
    if (tracked != uid_of_file.end() && in_folder_now.insert(tracked->second).second) {
      SyncedCard entry = synced.cards.find(tracked->second)->second;
      entry.written = false;
      next.cards[tracked->second] = entry;
      if (const auto record = live_by_uid.find(tracked->second); record != live_by_uid.end())
        outcome = "its record, " + slots_by_name({named(*record->second, state.CategoryTable)}) +
                  ", is kept";
    }
    report.left_alone.push_back({in_folder(folder, other.file), other.kind, std::move(outcome)});
  }

  std::vector<int> deletions;
  for (const auto& [uid, entry] : synced.cards) {
    if (in_folder_now.contains(uid) || entry.names_hash.empty()) continue;
    const auto record = live_by_uid.find(uid);
    if (record == live_by_uid.end()) continue;  // deleted on both sides
    const LiveRecord& stored = *record->second;
    if (names_hash(stored) != entry.names_hash) {
      // Out of the record of the last sync, the record goes out again as a new card.
      report.kept_from_names_file.push_back(named(stored, state.CategoryTable));
      continue;
    }
    deletions.push_back(stored.slot);
    report.deleted.push_back(named(stored, state.CategoryTable));
  }

  const auto room = static_cast<std::size_t>(free_slots(state)) + deletions.size();
  if (additions.size() > room)
    throw Stop{"The names file has room for " + plural(room, "more record") + ", but " +
                   folder.path() + " holds " + plural(additions.size(), "new contact") +
                   ". Nothing was applied.",
               1};

  const std::string today = today_stamp(system_date);
  std::set<std::string> touched;
  for (int slot : deletions) delete_in_slot(state, slot);
  for (const ImportedRecord& update : report.import.updated) {
    change_in_slot(state, update.slot, update.fitted.record, today);
    for (const LiveRecord& record : live)
      if (record.slot == update.slot) touched.insert(record.uid);
  }
  for (Addition& addition : additions) {
    const int slot = add_with_uid(state, identity, addition.fitted.record, addition.uid, today);
    report.import.added.push_back({slot, std::move(addition.fitted)});
    touched.insert(addition.uid);
  }
  // What the names file now gives for the records it took in, so that the next export does not
  // take them for changes made here.
  for (const LiveRecord& record : read_live_records(state, identity))
    if (touched.contains(record.uid)) next.cards[record.uid].names_hash = names_hash(record);
  folder.write_state(next);
  report.import.live_records = state.RecordCount - state.DeletedCount;
  return report;
}

std::string sync_export_summary(const SyncExportReport& report, std::string_view folder) {
  std::string out =
      "Exported to " + std::string(folder) + ": " + plural(report.added.size(), "new card") + ", " +
      plural(report.changed.size(), "changed card") + ", " + plural(report.removed.size(), "card") +
      " removed, " + std::to_string(report.unchanged) + " as they were.\n";
  add_list(out, "New: ", report.added);
  add_list(out, "Changed: ", report.changed);
  if (!report.removed.empty()) out += "Removed: " + joined(report.removed, ", ") + ".\n";
  add_left_alone(out, report.left_alone);
  if (report.notecards_kept > 0)
    out += "Not sent: " + plural(report.notecards_kept, "notecard") +
           " new or changed here (--with-notecards sends them).\n";
  if (report.deleted_notecards_kept > 0)
    out += "Not removed: the cards of " + plural(report.deleted_notecards_kept, "notecard") +
           " deleted here (--with-notecards removes them).\n";
  return out;
}

std::string sync_import_summary(const SyncImportReport& report, std::string_view folder) {
  const ImportReport& import = report.import;
  std::string out = "Imported from " + std::string(folder) + ": " +
                    plural(import.added.size(), "record") + " added, " +
                    std::to_string(import.updated.size()) + " changed, " +
                    std::to_string(report.deleted.size()) + " deleted; the names file now holds " +
                    plural(static_cast<std::size_t>(import.live_records), "record") + ".\n";
  std::vector<NamedSlot> added, updated;
  for (const ImportedRecord& record : import.added)
    added.push_back({record.slot, record.fitted.label});
  for (const ImportedRecord& record : import.updated)
    updated.push_back({record.slot, record.fitted.label});
  add_list(out, "Added: ", added);
  add_list(out, "Changed: ", updated);
  add_list(out, "Deleted: ", report.deleted);
  add_list(out, "Changed on both sides, kept as the other side has it: ", report.kept_from_folder);
  add_list(out,
           "Changed on both sides, kept as the names file has it (it goes out at the next "
           "--sync-export): ",
           report.kept_from_names_file);
  std::vector<NamedSlot> duplicates;
  for (const ImportedRecord& record : import.duplicates)
    duplicates.push_back({record.slot, record.fitted.label});
  add_list(out,
           "Not added, duplicates of a record of the same type, key, name and phone: ", duplicates);
  if (!report.nameless_files.empty())
    out += "Not added, for want of any name: " + joined(report.nameless_files, ", ") + ".\n";
  add_left_alone(out, report.left_alone);
  if (import.added.empty() && import.updated.empty() && report.deleted.empty())
    return out + "Nothing in the names file was changed.\n";
  if (import.added.empty() && import.updated.empty()) return out;
  return out + fitting_summary(import);
}

namespace {

void open_names_file(State& state, DataDirectory& dir) {
  dir.lock_exclusive();
  state.data_dir = &dir;
  load_names_file(state);
}

void export_into(State& state, const std::string& folder_path, std::FILE* out,
                 const SyncExportOptions& options) {
  make_card_folder(folder_path);
  CardFolder folder(folder_path);
  std::fputs(sync_export_summary(sync_export(state, folder, options), folder_path).c_str(), out);
}

void import_from(State& state, const std::string& folder_path, std::string_view system_date,
                 std::FILE* out) {
  CardFolder folder(folder_path);
  std::fputs(sync_import_summary(sync_import(state, folder, system_date), folder_path).c_str(),
             out);
}

}  // namespace

void run_sync_export(DataDirectory& dir, const std::string& folder_path, std::FILE* out,
                     const SyncExportOptions& options) {
  State state;
  open_names_file(state, dir);
  export_into(state, folder_path, out, options);
}

void run_sync_import(DataDirectory& dir, const std::string& folder_path,
                     std::string_view system_date, std::FILE* out) {
  State state;
  open_names_file(state, dir);
  import_from(state, folder_path, system_date, out);
}

void run_sync(DataDirectory& dir, const std::string& folder_path, std::string_view system_date,
              std::FILE* out, const SyncExportOptions& options) {
  const std::string config = vdirsyncer_config_path();
  if (config.empty())
    throw Stop{"vdirsyncer has no configuration: VDIRSYNCER_CONFIG is not set, and neither " +
                   joined(vdirsyncer_config_files(), " nor ") + " exists. Nothing was written.",
               1};
  std::vector<std::string> command = {"vdirsyncer", "-c", config, "sync"};
  const std::vector<std::string> pairs =
      pairs_keeping(read_contact_file(config), config, folder_path);
  if (pairs.empty())
    throw Stop{"No pair of vdirsyncer's configuration " + config + " keeps " + folder_path +
                   ": none of its filesystem storages has that path, or holds it as a "
                   "collection. Nothing was written.",
               1};
  command.insert(command.end(), pairs.begin(), pairs.end());
  State state;
  // Held for the whole round, so that nothing changes the names file between its export and
  // the import of what came back.
  open_names_file(state, dir);
  export_into(state, folder_path, out, options);
  std::fflush(out);
  const ToolRun sync = run_tool(command);
  if (sync.status != 0)
    throw Stop{"vdirsyncer sync failed: " + failure_line(sync) +
                   ". Nothing was applied to the names file.",
               1};
  for (const std::string& line : decision_lines(sync.output))
    std::fputs(("vdirsyncer: " + line + "\n").c_str(), out);
  import_from(state, folder_path, system_date, out);
}

}  // namespace cardoro
