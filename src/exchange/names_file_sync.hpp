// Keeping the names file in step with a folder of vCard files that vdirsyncer keeps in step with
// a CardDAV server: `cardoro --sync-export DIR`, then `vdirsyncer sync`, then
// `cardoro --sync-import DIR`; or all three as `cardoro --sync DIR`.
#pragma once

#include <cstdio>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/names_file_exchange.hpp"
#include "state/state.hpp"

namespace cardoro {

class CardFolder;

struct NamedSlot {
  int slot = 0;
  std::string label;
};

// Records of a names file that had lost their UIDs, or were never given one, matched to the cards
// of the folder that hold what they hold.
struct RecordMatches {
  std::size_t matched = 0;
  // Records that more than one card fits, or that fit a card another record fits too: no UID is
  // taken by guess, and each goes out as a new card.
  std::vector<NamedSlot> unsure;
  // The UIDs of matched cards that hold something other than their records: the other side's
  // newer copy, which the import takes into the record as a change made there.
  std::set<std::string, std::less<>> changed_there;
};

// An entry named as a card file that is not a plain file, left as it is.
struct LeftAloneFile {
  std::string path;     // DIR/FILE
  std::string kind;     // "a symbolic link", ...
  std::string outcome;  // what it means for the record of its card; empty: nothing to say
};

struct SyncExportReport {
  std::vector<NamedSlot> added, changed;
  std::vector<std::string> removed;  // the names on the cards taken out of the folder
  std::size_t unchanged = 0;
  // Cards of records changed or deleted here that were not written or removed: their file is no
  // longer a plain file.
  std::vector<LeftAloneFile> left_alone;
  // Notecards not sent: new or changed here; and the cards of those deleted here, kept.
  std::size_t notecards_kept = 0, deleted_notecards_kept = 0;
  RecordMatches matches;
};

// Notecards are notes, not people: without `with_notecards` one never synced stays here, and the
// card of one synced before stays in the folder as it is, whatever happens to it here.
struct SyncExportOptions {
  bool with_notecards = false;
};

// Writes a card into the folder for each live record that is new or has changed since the last
// sync (named by its UID, `UID.vcf`), removes the card of each record deleted since, and notes
// what the folder now holds. A card whose file has become a link, a FIFO or a directory is
// neither written nor removed: the change waits in the record of the sync until it is a plain
// file again. The folder must hold what the last sync left in it: cards changed or added on the
// other side since are a Stop, before anything is written, until they have been imported.
SyncExportReport sync_export(State& state, CardFolder& folder,
                             const SyncExportOptions& options = {});

struct SyncImportReport {
  ImportReport import;  // added, updated (changed), duplicates, nameless contacts
  std::vector<NamedSlot> deleted;
  // Changed on both sides: kept as the folder has it (vdirsyncer resolved it so), or as the
  // names file has it (changed here after the export; it goes out at the next one).
  std::vector<NamedSlot> kept_from_folder, kept_from_names_file;
  std::vector<std::string> nameless_files;  // cards without any name, not added
  std::vector<LeftAloneFile> left_alone;    // every entry named as a card file but not a plain file
  // Cards matched to records by their UIDs in a folder without a record of the last sync (lost,
  // or removed by the person): none of those records could be taken for a deletion.
  std::size_t matched_without_state = 0;
  // Cards not applied, new or changed since the last sync, each with the reason: "DIR/b.vcf, line
  // 5: ..." (a malformed card, a file of several cards, a UID the names file cannot keep or one
  // that another card has too). They stay in the folder as they are.
  std::vector<std::string> not_applied;
  // New cards the names file had no room for, named at the first round they wait; they stay in
  // the folder, and later rounds add them once there is room. `still_waiting`: those named before.
  std::vector<std::string> no_room;
  std::size_t still_waiting = 0;
  RecordMatches matches;
};

// Applies what the folder holds that differs from the last sync: a card added there is added
// (keeping its UID), a card changed there changes its record as Change would, a card gone from
// there deletes its record, but only a record that was in the last sync and has not changed
// since. Only plain files are read: a link, a FIFO or a directory in place of a card is named and
// left alone, and its record is kept and followed as before. A card the import cannot apply is
// named and left as it is while the others are applied: a malformed card, a UID in two cards (the
// one the last sync followed is applied), and the new cards past the room of the names file, which
// are added in the order of their names as far as there is room. A card without a UID is known by
// its file name.
SyncImportReport sync_import(State& state, CardFolder& folder, std::string_view system_date);

std::string sync_export_summary(const SyncExportReport& report, std::string_view folder);
std::string sync_import_summary(const SyncImportReport& report, std::string_view folder);

// The commands, on the data directory (locked as the screen program locks it) and a folder;
// the export makes the folder when it is missing. run_sync is the whole round: the export,
// `vdirsyncer sync` (with the configuration vdirsyncer finds for itself), then the import; a
// failed vdirsyncer run is a Stop with its error line, before anything is applied.
void run_sync_export(DataDirectory& dir, const std::string& folder, std::FILE* out,
                     const SyncExportOptions& options = {});
void run_sync_import(DataDirectory& dir, const std::string& folder, std::string_view system_date,
                     std::FILE* out);
void run_sync(DataDirectory& dir, const std::string& folder, std::string_view system_date,
              std::FILE* out, const SyncExportOptions& options = {});

}  // namespace cardoro
