// IDENTITY.TXT beside the data files: the random identifier of the names file and the UID each
// record has been given, by its slot and added date. The exchange makes the UIDs; the file lives
// here because a delete, in the screen program as in a sync, must forget the UID of its record.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cardoro {

class DataDirectory;

inline constexpr std::string_view identity_file_name = "IDENTITY.TXT";

struct KeptUid {
  int slot = 0;
  std::string added;  // the record's added stamp as the file writes it
  std::string uid;
};

struct IdentityFile {
  std::string names_file_id;  // 32 hexadecimal digits
  // Every UID given out is among `kept`. A file of an earlier Cardoro kept only the UIDs records
  // brought along, and gave every other record one made of its slot and added date.
  bool every_uid_kept = false;
  std::vector<KeptUid> kept;
};

// The file, or nothing where there is none. A file that is not one Cardoro wrote is a Stop naming
// its line.
std::optional<IdentityFile> read_identity_file(const DataDirectory& dir);

// Writes the file atomically.
void write_identity_file(DataDirectory& dir, const IdentityFile& file);

// A UID the names file can keep for a record: 1 to 255 printable ASCII characters, no blanks.
bool is_keepable_uid(std::string_view uid);

// The record of `slot` was deleted: the UID kept for the slot is forgotten, so that a record added
// there later, on the same day too, is given one of its own. Nothing is written where nothing was
// kept for the slot; a file Cardoro did not write is left for the exchange commands to name.
void forget_kept_uid(DataDirectory& dir, int slot);

}  // namespace cardoro
