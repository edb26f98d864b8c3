#include "exchange/sync_in_step.hpp"

#include <optional>
#include <set>

#include "exchange/record_contacts.hpp"
#include "exchange/record_identity.hpp"
#include "exchange/sync_cards.hpp"
#include "exchange/vcard_reader.hpp"

namespace cardoro {

namespace {

// The card fits into the record as the record already is.
bool card_in_step(const Contact& card, const LiveRecord& record, const CategoryTable& categories) {
  return same_content(fit_contact(card, categories).record, record.record);
}

}  // namespace

SyncedCard synced_in_step(const std::string& file, const std::string& hash,
                          const LiveRecord& record, const CategoryTable& categories) {
  // Not written: whichever side put the card there, vdirsyncer has yet to meet it.
  return {file, hash, card_hash(card_of(record, categories)), false};
}

std::size_t cards_not_in_step(const State& state, const CardFolder& folder,
                              const CardFolderListing& listing, SyncState& synced,
                              const NamesFileIdentity& identity,
                              const std::vector<LiveRecord>* known) {
  // The records are read only once a card is not as the state says, which a round in step never
  // meets.
  std::optional<std::vector<LiveRecord>> read;
  std::map<std::string, const LiveRecord*, std::less<>> live_by_uid;
  const auto record_of = [&](std::string_view uid) -> const LiveRecord* {
    if (known == nullptr) known = &read.emplace(read_live_records(state, identity));
    if (live_by_uid.empty()) {
      for (const LiveRecord& record : *known) live_by_uid.emplace(record.uid, &record);
    }
    const auto found = live_by_uid.find(uid);
    return found == live_by_uid.end() ? nullptr : found->second;
  };
  std::map<std::string, std::string, std::less<>> uid_of_file;
  for (const auto& [uid, card] : synced.cards) uid_of_file.emplace(card.file, uid);

  std::size_t pending = 0;
  std::vector<std::pair<std::string, SyncedCard>> in_step;
  for (const std::string& file : listing.cards) {
    // A file beyond the bound is no card, but one the import has named stays as it was.
    const std::string bytes = folder.read_head(file);
    const std::string hash = card_hash(bytes);
    const auto tracked = uid_of_file.find(file);
    if (tracked != uid_of_file.end() &&
        synced.cards.find(tracked->second)->second.card_hash == hash)
      continue;
    if (bytes.size() > max_contact_file_bytes) {
      ++pending;
      continue;
    }
    const ParsedContacts parsed = parse_vcard(bytes);
    const Contact* card =
        !parsed.error && parsed.contacts.size() == 1 ? &parsed.contacts[0] : nullptr;
    // A card of the state under another file, or another UID in a card's file, is a change of
    // the other side's, whatever it holds.
    const bool its_own_file = card != nullptr && !card->uid.empty() &&
                              (tracked != uid_of_file.end() ? tracked->second == card->uid
                                                            : !synced.cards.contains(card->uid));
    const LiveRecord* record = its_own_file ? record_of(card->uid) : nullptr;
    if (record != nullptr && card_in_step(*card, *record, state.CategoryTable))
      in_step.emplace_back(card->uid, synced_in_step(file, hash, *record, state.CategoryTable));
    else
      ++pending;
  }
  for (auto& [uid, card] : in_step) synced.cards[uid] = std::move(card);

  const std::set<std::string, std::less<>> present(listing.cards.begin(), listing.cards.end());
  const auto not_cards = by_file(listing.others);
  for (auto card = synced.cards.begin(); card != synced.cards.end();) {
    const std::string& file = card->second.file;
    if (present.contains(file) || not_cards.contains(file)) {
      ++card;
    } else if (record_of(card->first) == nullptr) {
      // Gone on both sides: an export cut short removed the card of a record deleted here.
      card = synced.cards.erase(card);
    } else {
      ++pending;
      ++card;
    }
  }
  return pending;
}

bool folder_in_step(const State& state, const CardFolder& folder) {
  const NamesFileIdentity identity = load_identity(*state.data_dir);
  SyncState synced = folder.read_state(identity.names_file_id);
  return cards_not_in_step(state, folder, folder.card_files(), synced, identity) == 0;
}

}  // namespace cardoro
