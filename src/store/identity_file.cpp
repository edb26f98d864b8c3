/*
 * Reads, checks and rewrites the text file that ties record slots to their UIDs. Reading parses
 * the whole file into an IdentityFile and stops at the first line that does not fit; writing
 * builds the whole text again and replaces the file. Forgetting a UID is a read, an erase and a
 * write, the write only when something was erased.
 */
#include "store/identity_file.hpp"

#include <algorithm>
#include <charconv>

#include "state/state.hpp"
#include "state/stop.hpp"
#include "store/data_directory.hpp"
#include "store/text_file_lines.hpp"

namespace cardoro {

namespace {

constexpr std::string_view kHeading = "Cardoro names file ";
// Written by the Cardoro that keeps every UID it gives out; a file without it is an earlier one's.
constexpr std::string_view kEveryUidKept = "uids 2";
constexpr std::size_t kIdDigits = 32;
constexpr std::size_t kMaxUidLength = 255;
// The heading and a kept UID for each of the hundred slots, with room to spare.
constexpr std::size_t kReadLimit = 64 * 1024;

bool is_hex_id(std::string_view text) {
  return text.size() == kIdDigits &&
         text.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

Stop damaged_file(std::size_t line) {
  return file_stop("Not a Cardoro identity file, line " + std::to_string(line), identity_file_name);
}

// "7 030590 UID"
KeptUid parse_kept_line(std::string_view line, std::size_t number) {
  // In "7 030590 UID" the blanks are at 1 and 8, which gives slot 7, added "030590" and the rest
  // as the UID. A further blank stays in the UID, and is_keepable_uid then refuses it.
  const std::size_t first = line.find(' ');
  const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  if (second == std::string_view::npos) throw damaged_file(number);
  const std::string_view slot_text = line.substr(0, first);
  KeptUid kept;
  kept.added = std::string(line.substr(first + 1, second - first - 1));
  kept.uid = std::string(line.substr(second + 1));
  // With one to three decimal digits, from_chars below can neither fail nor overflow, so its
  // result goes unchecked.
  if (slot_text.empty() || slot_text.size() > 3 ||
      slot_text.find_first_not_of("0123456789") != std::string_view::npos)
    throw damaged_file(number);
  std::from_chars(slot_text.data(), slot_text.data() + slot_text.size(), kept.slot);
  if (kept.slot < 1 || kept.slot > names_file_capacity || kept.added.empty() ||
      !is_keepable_uid(kept.uid))
    throw damaged_file(number);
  return kept;
}

}  // namespace

std::optional<IdentityFile> read_identity_file(const DataDirectory& dir) {
  if (!dir.exists(identity_file_name)) return std::nullopt;
  // The one byte past the limit tells a file that is too long from one that just fits.
  const std::string bytes = dir.read_head(identity_file_name, kReadLimit + 1);
  if (bytes.size() > kReadLimit) throw file_stop("File too long", identity_file_name);
  IdentityFile file;
  const std::vector<std::string_view> lines = record_lines(bytes);
  file.kept.reserve(lines.size());
  for (std::size_t number = 1; number <= lines.size(); ++number) {
    const std::string_view line = lines[number - 1];
    if (number == 1) {
      if (!line.starts_with(kHeading) || !is_hex_id(line.substr(kHeading.size())))
        throw damaged_file(number);
      file.names_file_id = std::string(line.substr(kHeading.size()));
    } else if (number == 2 && line == kEveryUidKept) {
      file.every_uid_kept = true;
    } else if (!line.empty()) {
      file.kept.push_back(parse_kept_line(line, number));
    }
  }
  // The identifier is still empty only when the file had no lines at all.
  if (file.names_file_id.empty()) throw damaged_file(1);
  return file;
}

void write_identity_file(DataDirectory& dir, const IdentityFile& file) {
  std::string bytes = std::string(kHeading) + file.names_file_id + "\r\n";
  if (file.every_uid_kept) bytes += std::string(kEveryUidKept) + "\r\n";
  for (const KeptUid& kept : file.kept)
    bytes += std::to_string(kept.slot) + " " + kept.added + " " + kept.uid + "\r\n";
  dir.replace_file(identity_file_name, bytes);
}

bool is_keepable_uid(std::string_view uid) {
  // Bytes above 126 fail whether char is signed or not: as negative values they are not above the
  // blank.
  return !uid.empty() && uid.size() <= kMaxUidLength &&
         std::all_of(uid.begin(), uid.end(), [](char c) { return c > ' ' && c < 127; });
}

void forget_kept_uid(DataDirectory& dir, int slot) {
  std::optional<IdentityFile> file;
  try {
    file = read_identity_file(dir);
  } catch (const Stop&) {
    // Not the delete's business: the next exchange command names the file and stops.
    return;
  }
  // Every entry of the slot is erased, so duplicates go too.
  if (!file ||
      std::erase_if(file->kept, [slot](const KeptUid& kept) { return kept.slot == slot; }) == 0)
    return;
  // This is outside the try, so a Stop from the write reaches the caller.
  write_identity_file(dir, *file);
}

}  // namespace cardoro
