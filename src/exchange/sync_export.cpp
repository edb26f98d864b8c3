#include <set>

#include "exchange/card_folder.hpp"
#include "exchange/card_merge.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange/record_identity.hpp"
#include "exchange/sync_cards.hpp"
#include "exchange/sync_in_step.hpp"
#include "exchange/sync_matching.hpp"
#include "text/plurals.hpp"

namespace cardoro {

SyncExportReport sync_export(State& state, CardFolder& folder, const SyncExportOptions& options) {
  NamesFileIdentity identity = load_identity(*state.data_dir);
  const CardFolderListing listing = folder.card_files();
  std::vector<LiveRecord> live_records = read_live_records(state, identity);
  SyncExportReport report;
  SyncState synced =
      read_state_matching(state, folder, listing, identity, live_records, report.matches);
  // A matched card that the import takes into its record is no change the export could write
  // over: the export writes only records changed here since. It keeps its old hash in the state,
  // so that the import takes it in.
  std::map<std::string, std::string> hash_before_match;
  for (const std::string& uid : report.matches.changed_there) {
    SyncedCard& card = synced.cards[uid];
    hash_before_match.emplace(uid, card.card_hash);
    card.card_hash = card_hash(folder.read_head(card.file));
  }
  const std::size_t pending =
      cards_not_in_step(state, folder, listing, synced, identity, &live_records);
  for (const auto& [uid, hash] : hash_before_match) synced.cards[uid].card_hash = hash;
  if (pending > 0)
    throw Stop{folder.path() + " holds " + plural(pending, "card") +
                   " added, changed or deleted on the other side since the last sync: run "
                   "cardoro --sync-import " +
                   folder.path() + " first. Nothing was written.",
               1};
  bool given = false;
  for (const LiveRecord& live : live_records)
    given |= keep_given_uid(identity, live.slot, live.record.date_added, live.uid);
  save_given_uids(*state.data_dir, identity, given);
  synced.names_file_id = identity.names_file_id;

  const auto not_cards = by_file(listing.others);
  const auto leave_alone = [&](const std::string& file, std::string outcome) {
    report.left_alone.push_back(
        {in_folder(folder, file), not_cards.find(file)->second->kind, std::move(outcome)});
  };
  const std::set<std::string> present(listing.cards.begin(), listing.cards.end());
  std::set<std::string> live_uids;
  std::set<std::string> taken;
  for (const auto& [uid, card] : synced.cards) taken.insert(card.file);
  for (const LiveRecord& live : live_records) {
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
    // The other side's card is the fuller copy: only what the record holds and changed goes into
    // it. A card that is still the record's own as the last sync wrote it is written anew.
    std::string written = card;
    if (!is_new && present.contains(file)) {
      const std::string last = folder.read(file);
      if (card_hash(last) != seen->second.names_hash)
        written = merged_card(last, card, live, state.CategoryTable);
    }
    folder.write(file, written);
    // A new card cannot meet a change on the other side; a changed one can.
    synced.cards[live.uid] = {file, card_hash(written), hash, !is_new};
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

}  // namespace cardoro
