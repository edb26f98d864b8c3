#include <algorithm>
#include <map>
#include <set>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange/record_contacts.hpp"
#include "exchange/record_identity.hpp"
#include "exchange/sync_cards.hpp"
#include "exchange/sync_in_step.hpp"
#include "exchange/sync_matching.hpp"
#include "exchange/vcard_reader.hpp"
#include "store/date_stamps.hpp"
#include "text/plurals.hpp"

namespace cardoro {

namespace {

struct FolderCard {
  std::string file;
  std::string hash;
  Contact contact;  // its UID: the card's, or the one it is known by
};

// A card the import does not apply, with the reason, followed by `uid` in the sync state.
struct UnappliedCard {
  std::string file;
  std::string hash;
  std::string uid;
  std::string why;
};

struct FolderCards {
  std::vector<FolderCard> cards;
  std::vector<UnappliedCard> unapplied;
};

// A card without a UID (some servers take those) is known by its file name, as vdirsyncer knows
// it; a record it becomes goes out under that UID into the same file.
std::string uid_of_file_name(std::string_view file) {
  const std::string_view stem = file.substr(0, file.size() - card_extension.size());
  return is_keepable_uid(stem) ? std::string(stem) : "cardoro-file-" + card_hash(file);
}

// Every card of the folder, each checked, before anything is applied. A card that cannot be
// applied is followed by the UID the last sync knew its file by, else by its file name.
FolderCards read_folder_cards(const CardFolder& folder, const std::vector<std::string>& files,
                              const SyncState& synced) {
  std::map<std::string, std::string, std::less<>> uid_of_file;
  for (const auto& [uid, entry] : synced.cards) uid_of_file.emplace(entry.file, uid);
  const auto followed_as = [&](const std::string& file) {
    const auto tracked = uid_of_file.find(file);
    return tracked != uid_of_file.end() ? tracked->second : "cardoro-file-" + card_hash(file);
  };
  FolderCards read;
  std::map<std::string, std::vector<std::size_t>, std::less<>> cards_of_uid;
  for (const std::string& file : files) {
    const std::string where = in_folder(folder, file);
    const std::string bytes = folder.read_head(file);
    const std::string hash = card_hash(bytes);
    const auto unapplied = [&](const std::string& why) {
      read.unapplied.push_back({file, hash, followed_as(file), where + why});
    };
    if (bytes.size() > max_contact_file_bytes) {
      unapplied(" is larger than " + std::to_string(max_contact_file_bytes >> 20) +
                " MB: not a card");
      continue;
    }
    ParsedContacts parsed = parse_vcard(bytes);
    if (parsed.error) {
      unapplied(", line " + std::to_string(parsed.error->line) + ": " + parsed.error->message);
      continue;
    }
    if (parsed.contacts.size() != 1) {
      unapplied(" holds " + plural(parsed.contacts.size(), "card") +
                ", where a sync folder has one in each file");
      continue;
    }
    Contact& contact = parsed.contacts[0];
    if (contact.uid.empty()) {
      const auto tracked = uid_of_file.find(file);
      contact.uid = tracked != uid_of_file.end() ? tracked->second : uid_of_file_name(file);
    }
    if (!is_keepable_uid(contact.uid)) {
      unapplied(
          ": a UID with blanks or characters outside ASCII, or longer than 255, which the names "
          "file cannot keep");
      continue;
    }
    cards_of_uid[contact.uid].push_back(read.cards.size());
    read.cards.push_back({file, hash, std::move(contact)});
  }
  // A UID in two cards: the card the last sync followed under it is still its card, and the
  // others are left as they are. Where it followed none, no guess is made.
  std::set<std::size_t> repeated;
  for (const auto& [uid, cards] : cards_of_uid) {
    if (cards.size() < 2) continue;
    const auto seen = synced.cards.find(uid);
    for (std::size_t i : cards) {
      const FolderCard& card = read.cards[i];
      if (seen != synced.cards.end() && seen->second.file == card.file) continue;
      const std::size_t other = cards[i == cards[0] ? 1 : 0];
      repeated.insert(i);
      read.unapplied.push_back({card.file, card.hash, followed_as(card.file),
                                in_folder(folder, card.file) + ": the UID of " +
                                    in_folder(folder, read.cards[other].file) + " again"});
    }
  }
  for (auto i = read.cards.size(); i-- > 0;)
    if (repeated.contains(i)) read.cards.erase(read.cards.begin() + static_cast<std::ptrdiff_t>(i));
  return read;
}

}  // namespace

SyncImportReport sync_import(State& state, CardFolder& folder, std::string_view system_date) {
  NamesFileIdentity identity = load_identity(*state.data_dir);
  const CardFolderListing listing = folder.card_files();
  std::vector<LiveRecord> live = read_live_records(state, identity);
  SyncImportReport report;
  const SyncState synced =
      read_state_matching(state, folder, listing, identity, live, report.matches);
  FolderCards read = read_folder_cards(folder, listing.cards, synced);
  std::vector<FolderCard>& cards = read.cards;
  std::map<std::string, const LiveRecord*, std::less<>> live_by_uid;
  for (const LiveRecord& record : live) live_by_uid.emplace(record.uid, &record);
  const auto names_hash = [&state](const LiveRecord& record) {
    return card_hash(card_of(record, state.CategoryTable));
  };

  SyncState next;
  next.names_file_id = identity.names_file_id;
  struct Addition {
    FittedRecord fitted;
    std::string uid;
    bool named_before = false;  // waiting for room since an earlier round, unchanged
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
    entry.waiting = entry.named_for_room = false;
    const bool changed_there =
        !known || seen->second.card_hash != card.hash || seen->second.waiting;
    const auto record = live_by_uid.find(uid);
    if (!changed_there) {
      next.cards[uid] = entry;
      continue;
    }
    FittedRecord fitted = fit_contact(card.contact, state.CategoryTable);
    if (record != live_by_uid.end()) {
      const LiveRecord& stored = *record->second;
      if (!known && synced.names_file_id.empty()) ++report.matched_without_state;
      if (same_content(fitted.record, stored.record)) {
        // Already in step: taken in by a round cut short before it wrote the state, or the same
        // on both sides. Nothing to apply, and nothing for the export to send.
        next.cards[uid] = synced_in_step(card.file, card.hash, stored, state.CategoryTable);
        continue;
      }
      if (known && !entry.names_hash.empty() && names_hash(stored) != entry.names_hash) {
        // Changed here since the last sync as well: the names file's copy goes out next time.
        report.kept_from_names_file.push_back(named(stored, state.CategoryTable));
      } else {
        if (known && seen->second.written)
          report.kept_from_folder.push_back(named(stored, state.CategoryTable));
        report.import.updated.push_back({stored.slot, std::move(fitted)});
      }
    } else if (!fitted.has_name) {
      report.nameless_files.push_back(in_folder(folder, card.file));
      entry.names_hash.clear();
    } else if (const LiveRecord* twin = duplicate_of(fitted.record, live)) {
      report.import.duplicates.push_back({twin->slot, std::move(fitted)});
      entry.names_hash.clear();
    } else {
      additions.push_back(
          {std::move(fitted), uid,
           known && seen->second.named_for_room && seen->second.card_hash == card.hash});
    }
    next.cards[uid] = entry;
  }
  for (const UnappliedCard& card : read.unapplied) {
    const auto seen = synced.cards.find(card.uid);
    const bool known = seen != synced.cards.end();
    // Named once, when it is new or changed; its record, if it has one, is kept as it is.
    if (!known || seen->second.card_hash != card.hash) report.not_applied.push_back(card.why);
    SyncedCard entry = known ? seen->second : SyncedCard{};
    entry.file = card.file;
    entry.card_hash = card.hash;
    entry.written = false;
    entry.waiting = entry.named_for_room = false;
    next.cards[card.uid] = entry;
    in_folder_now.insert(card.uid);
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

  // As many as there is room for, in the order of their names; the others wait in the folder,
  // neither added nor taken for the other side's changes, until a later round has room.
  const auto room = static_cast<std::size_t>(free_slots(state)) + deletions.size();
  if (additions.size() > room) {
    std::stable_sort(additions.begin(), additions.end(), [](const Addition& a, const Addition& b) {
      return a.fitted.label < b.fitted.label;
    });
    for (auto waiting = additions.begin() + static_cast<std::ptrdiff_t>(room);
         waiting != additions.end(); ++waiting) {
      next.cards[waiting->uid].waiting = next.cards[waiting->uid].named_for_room = true;
      if (waiting->named_before) {
        ++report.still_waiting;
      } else {
        report.no_room.push_back(waiting->fitted.label);
      }
    }
    additions.resize(room);
  }

  // The state names the names file by its identity, which must then be on the disk, or the next
  // round would take the folder for another names file's.
  if (!identity.on_disk) save_identity(*state.data_dir, identity);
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
