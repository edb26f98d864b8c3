#include <map>
#include <set>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange/record_contacts.hpp"
#include "exchange/record_identity.hpp"
#include "exchange/sync_cards.hpp"
#include "exchange/vcard_reader.hpp"
#include "store/date_stamps.hpp"
#include "text/plurals.hpp"

namespace cardoro {

namespace {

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
  if (!touched.empty())
    for (const LiveRecord& record : read_live_records(state, identity))
      if (touched.contains(record.uid)) next.cards[record.uid].names_hash = names_hash(record);
  folder.write_state(next);
  report.import.live_records = state.RecordCount - state.DeletedCount;
  return report;
}

}  // namespace cardoro
