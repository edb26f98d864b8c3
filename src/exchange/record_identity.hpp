// The identity a record has in other address books: the UID of its card, the same at every
// export while the record lives.
//
// A record's slot and added date tell it apart from every other record of its names file, but
// nothing in the five data files tells one names file from another: two names files begun on
// the same day hold records of the same slots and dates. So each names file gets a random
// identifier, kept in a small file of its own beside the data files (which stay exactly as they
// are). The same file also keeps the UIDs that records brought with them from another address
// book, so that a contact made on a phone keeps its identity once it is in the names file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cardoro {

class DataDirectory;

inline constexpr std::string_view identity_file_name = "IDENTITY.TXT";

struct AdoptedUid {
  int slot = 0;
  std::string added;  // the record's added stamp as written in the file (see stamp_text)
  std::string uid;
};

struct NamesFileIdentity {
  std::string names_file_id;  // 32 hexadecimal digits
  std::vector<AdoptedUid> adopted;
  bool on_disk = false;  // false: made for this run, not yet written
};

// The identity of the names file in `dir`. A missing file gives a new identifier, not yet
// written; a file that is not one Cardoro wrote is a Stop naming it, since replacing it would
// give every record a new UID and a server a second copy of each contact.
NamesFileIdentity load_identity(const DataDirectory& dir);

// Writes the identity (atomically), so that the UIDs given out stay the same.
void save_identity(DataDirectory& dir, NamesFileIdentity& identity);

// The UID of the record in `slot` added on `added` (its MMDDYY stamp): the one it brought along,
// or "cardoro-" + names file id + "-" + slot + "-" + stamp.
std::string record_uid(const NamesFileIdentity& identity, int slot, std::string_view added);
// The same into `uid`, in the room it has: the export makes one for every record.
void assign_record_uid(std::string& uid, const NamesFileIdentity& identity, int slot,
                       std::string_view added);

// A UID the names file can keep for a record: 1 to 255 printable ASCII characters, no blanks.
bool is_keepable_uid(std::string_view uid);

// The record added in `slot` on `added` keeps `uid` from now on; an earlier record of the slot
// loses what it had kept.
void keep_uid(NamesFileIdentity& identity, int slot, std::string_view added, std::string_view uid);

}  // namespace cardoro
