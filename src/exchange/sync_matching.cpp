#include "exchange/sync_matching.hpp"

#include <algorithm>
#include <map>
#include <set>

#include "exchange/record_contacts.hpp"
#include "exchange/record_identity.hpp"
#include "exchange/sync_cards.hpp"
#include "exchange/vcard_reader.hpp"

namespace cardoro {

namespace {

struct CandidateCard {
  std::string uid;
  std::string file;
  std::string bytes;
  NameRecord fitted;
};

// The cards a record without a UID may be: those no live record holds, that the last sync did not
// follow as a record's (all of them on a folder taken over).
std::vector<CandidateCard> candidate_cards(const State& state, const CardFolder& folder,
                                           const CardFolderListing& listing,
                                           const SyncState& synced, bool taken_over,
                                           const std::vector<LiveRecord>& live) {
  std::set<std::string, std::less<>> held;
  for (const LiveRecord& record : live) held.insert(record.uid);
  std::map<std::string, std::string, std::less<>> uid_of_file;
  for (const auto& [uid, entry] : synced.cards) uid_of_file.emplace(entry.file, uid);
  std::vector<CandidateCard> cards;
  for (const std::string& file : listing.cards) {
    const auto tracked = uid_of_file.find(file);
    if (!taken_over && tracked != uid_of_file.end() &&
        !synced.cards.find(tracked->second)->second.waiting)
      continue;
    std::string bytes = folder.read_head(file);
    if (bytes.size() > max_contact_file_bytes) continue;
    ParsedContacts parsed = parse_vcard(bytes);
    if (parsed.error || parsed.contacts.size() != 1) continue;
    const Contact& contact = parsed.contacts[0];
    if (!is_keepable_uid(contact.uid) || held.contains(contact.uid)) continue;
    cards.push_back(
        {contact.uid, file, std::move(bytes), fit_contact(contact, state.CategoryTable).record});
  }
  return cards;
}

LiveRecord with_uid(const LiveRecord& record, const std::string& uid) {
  LiveRecord as_card = record;
  as_card.uid = uid;
  return as_card;
}

}  // namespace

SyncState read_state_matching(State& state, CardFolder& folder, const CardFolderListing& listing,
                              NamesFileIdentity& identity, std::vector<LiveRecord>& live,
                              RecordMatches& matches) {
  if (identity.on_disk) return folder.read_state(identity.names_file_id);
  SyncState synced = folder.read_any_state();
  const bool taken_over =
      !synced.names_file_id.empty() && synced.names_file_id != identity.names_file_id;

  std::vector<const LiveRecord*> unknown;
  for (const LiveRecord& record : live)
    if (!has_kept_uid(identity, record.slot, record.record.date_added)) unknown.push_back(&record);
  const std::vector<CandidateCard> cards =
      unknown.empty() ? std::vector<CandidateCard>{}
                      : candidate_cards(state, folder, listing, synced, taken_over, live);

  // How well a card fits a record, best first: the card the names file gave the record at the
  // last sync, a card that gives a record what it holds, a card of the same contact (one an import
  // takes for a duplicate).
  enum class Fit { AsLastSynced, SameContent, SameContact, None };
  const auto fit_of = [&](const LiveRecord& record, const CandidateCard& card) {
    const auto seen = synced.cards.find(card.uid);
    if (seen != synced.cards.end() && !seen->second.names_hash.empty() &&
        card_hash(card_of(with_uid(record, card.uid), state.CategoryTable)) ==
            seen->second.names_hash)
      return Fit::AsLastSynced;
    if (same_content(card.fitted, record.record)) return Fit::SameContent;
    return is_same_contact(card.fitted, record.record) ? Fit::SameContact : Fit::None;
  };
  // A record and a card go together where each fits the other best; a record that more than one
  // card fits as well, or a card that more than one record does, is matched to none.
  std::vector<std::vector<Fit>> fits_of(unknown.size(), std::vector<Fit>(cards.size(), Fit::None));
  std::vector<Fit> record_best(unknown.size(), Fit::None), card_best(cards.size(), Fit::None);
  for (std::size_t r = 0; r < unknown.size(); ++r) {
    for (std::size_t c = 0; c < cards.size(); ++c) {
      fits_of[r][c] = fit_of(*unknown[r], cards[c]);
      record_best[r] = std::min(record_best[r], fits_of[r][c]);
      card_best[c] = std::min(card_best[c], fits_of[r][c]);
    }
  }
  std::map<const LiveRecord*, std::vector<std::pair<std::size_t, Fit>>> fits;
  std::vector<std::size_t> fitted_by(cards.size(), 0);
  for (std::size_t r = 0; r < unknown.size(); ++r) {
    for (std::size_t c = 0; c < cards.size(); ++c) {
      const Fit fit = fits_of[r][c];
      if (fit == Fit::None || fit != record_best[r] || fit != card_best[c]) continue;
      fits[unknown[r]].emplace_back(c, fit);
      ++fitted_by[c];
    }
  }
  std::set<std::string> matched_uids;
  for (const auto& [record, found] : fits) {
    if (found.size() != 1 || fitted_by[found[0].first] != 1) {
      matches.unsure.push_back(named(*record, state.CategoryTable));
      continue;
    }
    const auto [index, fit] = found[0];
    const CandidateCard& card = cards[index];
    const std::string names_hash =
        card_hash(card_of(with_uid(*record, card.uid), state.CategoryTable));
    std::string folder_hash = card_hash(card.bytes);
    const auto seen = synced.cards.find(card.uid);
    // The folder's card is the other side's change where it is not what the record holds, or not
    // what it was at the last sync: the import takes it in.
    if (fit == Fit::SameContact) {
      folder_hash = names_hash;
    } else if (fit == Fit::AsLastSynced && seen->second.card_hash != folder_hash) {
      folder_hash = seen->second.card_hash;
    }
    if (folder_hash != card_hash(card.bytes)) matches.changed_there.insert(card.uid);
    synced.cards[card.uid] = {card.file, folder_hash, names_hash, false, false};
    keep_uid(identity, record->slot, record->record.date_added, card.uid);
    matched_uids.insert(card.uid);
    ++matches.matched;
  }
  if (!taken_over && matches.matched == 0) return synced;
  if (taken_over) {
    // What the lost names file held is not known here: no card of it is a record deleted here,
    // and each is a new card to this one, as it is now.
    const std::set<std::string> present(listing.cards.begin(), listing.cards.end());
    for (auto entry = synced.cards.begin(); entry != synced.cards.end();) {
      SyncedCard& card = entry->second;
      if (matched_uids.contains(entry->first)) {
        ++entry;
        continue;
      }
      if (!present.contains(card.file)) {
        entry = synced.cards.erase(entry);
        continue;
      }
      card.card_hash = card_hash(folder.read_head(card.file));
      card.names_hash.clear();
      card.written = false;
      card.waiting = true;
      card.named_for_room = false;
      ++entry;
    }
  }
  synced.names_file_id = identity.names_file_id;
  // The state first: should the identity not follow, the next round takes the folder over again
  // and matches the same records.
  folder.write_state(synced);
  save_identity(*state.data_dir, identity);
  live = read_live_records(state, identity);
  return synced;
}

}  // namespace cardoro
