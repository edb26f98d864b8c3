// Matching the records of a names file to the cards of its sync folder where the records' UIDs
// were never given or were lost: a names file restored from its five data files without
// IDENTITY.TXT, on the folder it was kept in step with or on one vdirsyncer filled from the
// server, or a record added here that the other side already holds.
#pragma once

#include <cstddef>
#include <vector>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_changes.hpp"
#include "exchange/names_file_sync.hpp"

namespace cardoro {

// The record of the last sync, as read_state gives it, once every record that was never given a
// UID has taken the UID of the one card of the folder that holds what it holds: the card the names
// file gave it at the last sync, or a card that gives a record what the record holds. A match is
// kept in IDENTITY.TXT and the state at once. A state of another names file is a Stop, except for a
// names file without IDENTITY.TXT: that one takes the folder over, and the cards no record
// matched become new cards to it, neither records deleted here nor changes of the other side's.
// `live` is read again where a record took a UID.
SyncState read_state_matching(State& state, CardFolder& folder, const CardFolderListing& listing,
                              NamesFileIdentity& identity, std::vector<LiveRecord>& live,
                              RecordMatches& matches);

}  // namespace cardoro
