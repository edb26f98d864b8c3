// A folder of vCard files, one card in each, as vdirsyncer's `filesystem` storage keeps an
// address book, and the record Cardoro keeps in it of what the folder and the names file held
// when they were last in step.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "store/data_directory.hpp"

namespace cardoro {

inline constexpr std::string_view card_extension = ".vcf";
// A dot file: vdirsyncer lists only the files that end in the extension.
inline constexpr std::string_view sync_state_name = ".cardoro-sync";

// What one card of the folder was when the folder and the names file were last in step.
struct SyncedCard {
  std::string file;        // its name in the folder
  std::string card_hash;   // of the file's bytes
  std::string names_hash;  // of the card the names file gives its record; empty: no record
  bool written = false;    // the last --sync-export wrote a change of it
  // A card the names file has not taken yet (one past its room, or one of a folder taken over by
  // a names file restored without its identity): no change of the other side's, and the next
  // import tries it again as a new card.
  bool waiting = false;
  bool named_for_room = false;  // waiting, and named once as left there for want of room
};

struct SyncState {
  std::string names_file_id;                             // empty: the folder was never synced
  std::map<std::string, SyncedCard, std::less<>> cards;  // by UID
};

// An entry of the folder named as a card file that is not a plain file: a symbolic link (as
// git-annex and stow make), a FIFO, a directory. Nothing reads, writes or removes it.
struct NotACardFile {
  std::string file;
  std::string kind;  // "a symbolic link", "a FIFO", "a directory", "a device or socket"
};

struct CardFolderListing {
  std::vector<std::string> cards;    // plain files ending in .vcf, not dot files, in name order
  std::vector<NotACardFile> others;  // in name order
};

class CardFolder {
 public:
  explicit CardFolder(const std::string& path);

  const std::string& path() const { return dir_.path(); }
  DataDirectory& directory() { return dir_; }

  // The entries named as card files, told apart by what they are, without opening any.
  CardFolderListing card_files() const;
  // The bytes of a card file; a file larger than max_contact_file_bytes is a Stop.
  std::string read(std::string_view file) const;
  // The bytes of a card file, up to one more than max_contact_file_bytes: a file that gives more
  // than the bound is no card, yet it can be told from what it was.
  std::string read_head(std::string_view file) const;
  // Both take only a plain file name of the folder (see is_plain_file_name): anything else is a
  // fault of the program, stopped before it reaches the disk.
  void write(std::string_view file, std::string_view bytes);
  void remove(std::string_view file);
  // The name for a new card of `uid`: card_file_name(uid), or that name with "-2", "-3", ...
  // before the extension where the folder already holds an entry of that name or `taken` names it.
  std::string free_card_file(std::string_view uid, const std::set<std::string>& taken) const;

  // The record of the last sync, empty when there is none. A record of another names file is a
  // Stop: its cards are not this names file's.
  SyncState read_state(std::string_view names_file_id) const;
  // The same, of whichever names file it is.
  SyncState read_any_state() const;
  void write_state(const SyncState& state);

 private:
  DataDirectory dir_;
};

// Makes the folder where it is missing, with every missing folder above it, each for its owner
// only (0700). A folder that is there is left as it is; a file or anything else in the place of
// one of them is a Stop naming it.
void make_card_folder(const std::string& path);

// A name of a file directly in the folder: not empty, within NAME_MAX, no `/` and no control
// character, not a dot file (nor `.` or `..`).
bool is_plain_file_name(std::string_view name);

// A name the folder's cards may have: a plain file name ending in the extension, or one with a
// single dot before such a name, as vdirsyncer names the card of a UID that begins with a dot.
// Cardoro makes no such name itself (see card_file_name) but reads and rewrites one it finds.
bool is_card_file_name(std::string_view name);

// The file name a card of `uid` is made under. A UID of letters, digits and "-_@+=." that does not
// begin with a dot and is not long keeps its own name, as vdirsyncer and earlier exports gave it;
// any other UID is named by its hash, for the sync state records each card's file.
std::string card_file_name(std::string_view uid);

// A short fingerprint of the bytes (64-bit FNV-1a, in hexadecimal): enough to tell whether a
// card has changed since it was last seen.
std::string card_hash(std::string_view bytes);

}  // namespace cardoro
