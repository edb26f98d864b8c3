// The identity a record has in other address books: the UID of its card, the same at every
// export while the record lives, and no other record's.
//
// Nothing in the five data files tells one names file from another, nor a record from the one
// that filled its slot again on the same day, nor the records two copies of a names directory
// each added. So each names file gets a random identifier, kept in IDENTITY.TXT beside the data
// files (which stay exactly as they are), and each record is given a UID at its first export,
// made of that identifier and a hash of the record as it then is, and kept in the same file by
// its slot and added date. A delete forgets it. The same file keeps the UIDs that records brought
// with them from another address book, so that a contact made on a phone keeps its identity.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "state/state.hpp"
#include "store/identity_file.hpp"

namespace cardoro {

class DataDirectory;

struct NamesFileIdentity {
  std::string names_file_id;  // 32 hexadecimal digits
  // Every UID given out is among `kept`; false for a file of an earlier Cardoro, which gave a
  // record without a kept UID one made of its slot and added date.
  bool every_uid_kept = true;
  std::vector<KeptUid> kept;
  bool on_disk = false;  // false: made for this run, not yet written
};

// The identity of the names file in `dir`. A missing file gives a new identifier, not yet
// written; a file that is not one Cardoro wrote is a Stop naming it, since replacing it would
// give every record a new UID and a server a second copy of each contact.
NamesFileIdentity load_identity(const DataDirectory& dir);

// Writes the identity (atomically), so that the UIDs given out stay the same.
void save_identity(DataDirectory& dir, NamesFileIdentity& identity);

// The UID of the record in `slot`: the one kept for it, else the one its first export gives it
// (an earlier Cardoro's: "cardoro-" + names file id + "-" + slot + "-" + added stamp).
std::string record_uid(const NamesFileIdentity& identity, int slot, const NameRecord& record);
// The same into `uid`, in the room it has: the export makes one for every record.
void assign_record_uid(std::string& uid, const NamesFileIdentity& identity, int slot,
                       const NameRecord& record);

// True when a UID is kept for the record in `slot` added on `added`.
bool has_kept_uid(const NamesFileIdentity& identity, int slot, std::string_view added);

// The record added in `slot` on `added` keeps `uid` from now on; an earlier record of the slot
// loses what it had kept.
void keep_uid(NamesFileIdentity& identity, int slot, std::string_view added, std::string_view uid);

// The record in `slot` added on `added` goes out with `uid`: it keeps it from now on, where it
// keeps none yet. True when it kept none.
bool keep_given_uid(NamesFileIdentity& identity, int slot, std::string_view added,
                    std::string_view uid);

// Writes the identity when a UID was given out, or the identity is new or an earlier Cardoro's,
// so that every later export gives the same UIDs.
void save_given_uids(DataDirectory& dir, NamesFileIdentity& identity, bool given);

}  // namespace cardoro
