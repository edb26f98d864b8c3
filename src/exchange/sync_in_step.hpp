// When a card that is not as the last sync left it is still in step with its record: a round cut
// short (killed, or stopped by a full disk) between its first save and the sync state leaves the
// folder and the names file holding the same, with a state that does not say so yet.
#pragma once

#include <string>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_changes.hpp"
#include "state/state.hpp"

namespace cardoro {

// What the state keeps for such a card: its file and hash, and the hash of the card the names file
// gives the record, so that neither the import nor the export takes either side for a change.
SyncedCard synced_in_step(const std::string& file, const std::string& hash,
                          const LiveRecord& record, const CategoryTable& categories);

// How many cards of the folder are not as `synced` says, once those in step with their records
// have been taken into it: a card added or rewritten here by an export cut short, or brought in by
// an import cut short, and a card removed along with its record. Those left are the other side's
// changes, waiting for the import. A card whose file is not a plain file is left alone. The live
// records are read only when needed, unless the caller has them already (`known`).
std::size_t cards_not_in_step(const State& state, const CardFolder& folder,
                              const CardFolderListing& listing, SyncState& synced,
                              const NamesFileIdentity& identity,
                              const std::vector<LiveRecord>* known = nullptr);

// Whether the folder holds nothing the import would take in: what an export needs to go on.
bool folder_in_step(const State& state, const CardFolder& folder);

}  // namespace cardoro
