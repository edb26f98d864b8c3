/*
 * Turns the report of a sync export or import into plain text, one sentence to a line. Both
 * summaries open with a line of counts that is written even when nothing happened, then add a
 * sentence only for the outcomes that occurred, so an uneventful round stays short. The shared
 * helpers append to the caller's string, and the order of the calls is the order of the text.
 * Everything said comes from the report and the folder's name, so a new kind of outcome has to be
 * recorded in the report first.
 */
#include <algorithm>

#include "exchange/names_file_sync.hpp"
#include "exchange/sync_cards.hpp"
#include "exchange/text_lines.hpp"
#include "text/plurals.hpp"

namespace cardoro {

namespace {

// An empty list adds nothing, not even its heading, so callers pass their lists without checking
// them. The heading must end in its own colon and blank; the full stop and line end are added
// here.
void add_list(std::string& out, std::string_view heading, const std::vector<NamedSlot>& records) {
  if (!records.empty()) out += std::string(heading) + slots_by_name(records) + ".\n";
}

// "Matched 3 records to the cards F holds for them; they keep those cards' UIDs."
void add_matches(std::string& out, const RecordMatches& matches, std::string_view folder) {
  // The two sentences are independent: with `matched` at 0 and two records in `unsure`, only the
  // second one appears.
  if (matches.matched > 0)
    out += "Matched " + plural(matches.matched, "record") + " to the cards " + std::string(folder) +
           " holds for them; they keep those cards' UIDs.\n";
  add_list(out,
           "Not matched, as more than one card or record holds the same (each goes out as a new "
           "card): ",
           matches.unsure);
}

// "Left alone: DIR/a.vcf is a symbolic link, not a card file; its record, Ann Lee (slot 2), is
// kept."
void add_left_alone(std::string& out, const std::vector<LeftAloneFile>& files) {
  // The outcome is set after a semicolon and closed with a full stop here, so it must be a clause
  // without one. An empty outcome ends the sentence at "not a card file".
  for (const LeftAloneFile& file : files)
    out += "Left alone: " + file.path + " is " + file.kind + ", not a card file" +
           (file.outcome.empty() ? "" : "; " + file.outcome) + ".\n";
}

}  // namespace

std::string sync_export_summary(const SyncExportReport& report, std::string_view folder) {
  std::string out =
      "Exported to " + std::string(folder) + ": " + plural(report.added.size(), "new card") + ", " +
      plural(report.changed.size(), "changed card") + ", " + plural(report.removed.size(), "card") +
      " removed, " + std::to_string(report.unchanged) + " as they were.\n";
  add_matches(out, report.matches, folder);
  add_list(out, "New: ", report.added);
  add_list(out, "Changed: ", report.changed);
  // Removed cards are plain strings, not NamedSlots, so they are joined here rather than passed to
  // add_list.
  if (!report.removed.empty()) out += "Removed: " + joined(report.removed, ", ") + ".\n";
  add_left_alone(out, report.left_alone);
  if (report.notecards_kept > 0)
    out += "Not sent: " + plural(report.notecards_kept, "notecard") +
           " new or changed here (--with-notecards sends them).\n";
  if (report.deleted_notecards_kept > 0)
    out += "Not removed: the cards of " + plural(report.deleted_notecards_kept, "notecard") +
           " deleted here (--with-notecards removes them).\n";
  return out;
}

std::string sync_import_summary(const SyncImportReport& report, std::string_view folder) {
  const ImportReport& import = report.import;
  // Added and changed records are counted in the nested ImportReport, deleted ones in the sync's
  // own report.
  std::string out = "Imported from " + std::string(folder) + ": " +
                    plural(import.added.size(), "record") + " added, " +
                    std::to_string(import.updated.size()) + " changed, " +
                    std::to_string(report.deleted.size()) + " deleted; the names file now holds " +
                    plural(static_cast<std::size_t>(import.live_records), "record") + ".\n";
  if (report.matched_without_state > 0)
    out += std::string(folder) +
           " held no record of the last sync: " + plural(report.matched_without_state, "card") +
           " matched to the records of their UIDs, each record taken as its card has it, and "
           "none deleted for want of a card.\n";
  // add_list takes NamedSlots, so slot and label are copied out of each ImportedRecord; the label
  // is the one of the fitted record.
  std::vector<NamedSlot> added, updated;
  for (const ImportedRecord& record : import.added)
    added.push_back({record.slot, record.fitted.label});
  for (const ImportedRecord& record : import.updated)
    updated.push_back({record.slot, record.fitted.label});
  add_matches(out, report.matches, folder);
  add_list(out, "Added: ", added);
  add_list(out, "Changed: ", updated);
  add_list(out, "Deleted: ", report.deleted);
  add_list(out, "Changed on both sides, kept as the other side has it: ", report.kept_from_folder);
  add_list(out,
           "Changed on both sides, kept as the names file has it (it goes out at the next "
           "--sync-export): ",
           report.kept_from_names_file);
  std::vector<NamedSlot> duplicates;
  for (const ImportedRecord& record : import.duplicates)
    duplicates.push_back({record.slot, record.fitted.label});
  add_list(out,
           "Not added, duplicates of a record of the same type, key, name and phone: ", duplicates);
  if (!report.nameless_files.empty())
    out += "Not added, for want of any name: " + joined(report.nameless_files, ", ") + ".\n";
  if (!report.no_room.empty())
    out += "Not added, for want of room in the names file (they stay in " + std::string(folder) +
           " and come in at a later round once there is room): " + joined(report.no_room, ", ") +
           ".\n";
  if (report.still_waiting > 0)
    out += "Still waiting in " + std::string(folder) +
           " for room in the names file: " + plural(report.still_waiting, "contact") + ".\n";
  for (const std::string& card : report.not_applied)
    out += "Not applied, left as it is: " + card + ".\n";
  add_left_alone(out, report.left_alone);
  // Deletions count as a change but bring no fitted records. With 0 added, 0 changed and 2
  // deleted, this test fails and the next one returns, so neither "Nothing was changed" nor the
  // notes on fitting are written.
  if (import.added.empty() && import.updated.empty() && report.deleted.empty())
    return out + "Nothing in the names file was changed.\n";
  if (import.added.empty() && import.updated.empty()) return out;
  out += fitting_summary(import);
  // What the records had no room for is not lost: the export starts from the card.
  const auto reduced = [](const ImportedRecord& record) {
    // One non-empty list of the four is enough.
    const FitNotes& notes = record.fitted.notes;
    return !notes.cut.empty() || !notes.left_out.empty() || !notes.no_place.empty() ||
           !notes.replaced.noted.empty();
  };
  // Said once at the end, however many records were reduced, as it refers back to the details
  // above it.
  if (std::any_of(import.added.begin(), import.added.end(), reduced) ||
      std::any_of(import.updated.begin(), import.updated.end(), reduced))
    out += "What is cut, replaced or left out above stays as it is in the card in " +
           std::string(folder) + " and on the server; a change made here keeps it there.\n";
  return out;
}

}  // namespace cardoro
