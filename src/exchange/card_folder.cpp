#include "exchange/card_folder.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "exchange/names_file_exchange.hpp"
#include "exchange/record_identity.hpp"
#include "state/stop.hpp"
#include "store/text_file_lines.hpp"

namespace cardoro {

namespace {

constexpr std::string_view kHeading = "Cardoro sync of names file ";
// A line for each card of a server far larger than a names file, with room to spare.
constexpr std::size_t kStateReadLimit = 16u << 20;

// Room to spare under NAME_MAX for the temporary names a careful writer (this one, vdirsyncer)
// gives a file on its way in.
constexpr std::size_t kLongestNamedUid = 200;

Stop damaged_state(const std::string& folder, std::size_t line) {
  return Stop{folder + "/" + std::string(sync_state_name) + ", line " + std::to_string(line) +
                  ": not a record Cardoro wrote. Nothing was done.",
              1};
}

// Splits at single blanks into at most `count` pieces, the last taking the rest of the line: with
// a count of 5, "a b 1 u my card.vcf" ends in the piece "my card.vcf". A short line gives fewer
// pieces, which the caller has to check. The pieces point into the line's own bytes.
std::vector<std::string_view> words(std::string_view line, std::size_t count) {
  std::vector<std::string_view> pieces;
  while (pieces.size() + 1 < count) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) break;
    pieces.push_back(line.substr(0, blank));
    line.remove_prefix(blank + 1);
  }
  pieces.push_back(line);
  return pieces;
}

void require_plain(const std::string& folder, std::string_view file) {
  if (!is_plain_file_name(file) && !is_card_file_name(file))
    throw Stop{"internal error: \"" + std::string(file) + "\" is not a file name of " + folder +
                   ". Nothing more was written.",
               70};
}

}  // namespace

CardFolder::CardFolder(const std::string& path) : dir_(path) {}

CardFolderListing CardFolder::card_files() const {
  const int fd = ::openat(dir_.fd(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) throw stop_for_errno(errno, path());
  DIR* listing = ::fdopendir(fd);
  if (listing == nullptr) {
    const int error = errno;
    ::close(fd);
    throw stop_for_errno(error, path());
  }
  CardFolderListing files;
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    if (!is_card_file_name(name)) continue;
    struct stat info {};
    // Gone since it was listed: nothing to read, nothing to tell.
    if (::fstatat(dir_.fd(), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
      errno = 0;
      continue;
    }
    // Only plain files are read: vdirsyncer makes nothing else, a link could lead anywhere, and a
    // FIFO would hold the round until something wrote to it.
    if (S_ISREG(info.st_mode)) {
      files.cards.emplace_back(name);
    } else {
      files.others.push_back({std::string(name), S_ISLNK(info.st_mode)    ? "a symbolic link"
                                                 : S_ISFIFO(info.st_mode) ? "a FIFO"
                                                 : S_ISDIR(info.st_mode)  ? "a directory"
                                                                          : "a device or socket"});
    }
  }
  const int error = errno;
  ::closedir(listing);
  if (error != 0) throw stop_for_errno(error, path());
  std::sort(files.cards.begin(), files.cards.end());
  std::sort(files.others.begin(), files.others.end(),
            [](const NotACardFile& a, const NotACardFile& b) { return a.file < b.file; });
  return files;
}

std::string CardFolder::read_head(std::string_view file) const {
  return dir_.read_head(file, max_contact_file_bytes + 1);
}

std::string CardFolder::read(std::string_view file) const {
  std::string bytes = read_head(file);
  if (bytes.size() > max_contact_file_bytes)
    throw Stop{path() + "/" + std::string(file) + " is larger than " +
                   std::to_string(max_contact_file_bytes >> 20) +
                   " MB: not a card. Nothing was applied.",
               1};
  return bytes;
}

void CardFolder::write(std::string_view file, std::string_view bytes) {
  require_plain(path(), file);
  dir_.replace_file(file, bytes);
}

void CardFolder::remove(std::string_view file) {
  require_plain(path(), file);
  if (::unlinkat(dir_.fd(), std::string(file).c_str(), 0) != 0 && errno != ENOENT)
    throw stop_for_errno(errno, std::string(file));
}

std::string CardFolder::free_card_file(std::string_view uid,
                                       const std::set<std::string>& taken) const {
  const std::string name = card_file_name(uid);
  const std::string stem = name.substr(0, name.size() - card_extension.size());
  for (int n = 1;; ++n) {
    std::string file = n == 1 ? name : stem + "-" + std::to_string(n) + std::string(card_extension);
    struct stat info {};
    // Whatever the entry is, it is not this card's: a file the other side or the person put there,
    // a directory, a link.
    if (taken.contains(file) || ::fstatat(dir_.fd(), file.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0)
      continue;
    if (errno != ENOENT) throw stop_for_errno(errno, path() + "/" + file);
    return file;
  }
}

SyncState CardFolder::read_state(std::string_view names_file_id) const {
  SyncState state = read_any_state();
  if (!state.names_file_id.empty() && state.names_file_id != names_file_id)
    throw Stop{path() + " is kept in step with another names file. Nothing was done.", 1};
  return state;
}

SyncState CardFolder::read_any_state() const {
  SyncState state;
  if (!dir_.exists(sync_state_name)) return state;
  std::set<std::string_view> files;
  const std::string bytes = dir_.read_head(sync_state_name, kStateReadLimit + 1);
  if (bytes.size() > kStateReadLimit) throw damaged_state(path(), 1);
  const std::vector<std::string_view> lines = record_lines(bytes);
  // Every line is written whole with its line end: a state cut short could name a card by part
  // of its file's name, and its card would then be taken for one deleted on the other side.
  if (!bytes.ends_with('\n')) throw damaged_state(path(), std::max<std::size_t>(lines.size(), 1));
  for (std::size_t number = 1; number <= lines.size(); ++number) {
    const std::string_view line = lines[number - 1];
    if (number == 1) {
      if (!line.starts_with(kHeading)) throw damaged_state(path(), number);
      state.names_file_id = std::string(line.substr(kHeading.size()));
      continue;
    }
    if (line.empty()) continue;
    // "CARD-HASH NAMES-HASH|- WRITTEN UID FILE"; in place of WRITTEN, n for a card the next
    // import takes as new, r for one that is also named as waiting for room
    const std::vector<std::string_view> fields = words(line, 5);
    // The UID holds no blank (a names file keeps no other), so a file name with blanks, as a
    // person may give the other side's card, is the rest of the line.
    if (fields.size() != 5 || fields[2].find_first_not_of("01nr") != std::string_view::npos ||
        fields[2].size() != 1 || !is_keepable_uid(fields[3]) ||
        (!is_plain_file_name(fields[4]) && !is_card_file_name(fields[4])))
      throw damaged_state(path(), number);
    // Two cards of one file, or one UID twice: the round could take one of them for a card
    // deleted on the other side.
    if (!files.emplace(fields[4]).second) throw damaged_state(path(), number);
    SyncedCard card{std::string(fields[4]),
                    std::string(fields[0]),
                    fields[1] == "-" ? "" : std::string(fields[1]),
                    fields[2] == "1",
                    fields[2] == "n" || fields[2] == "r",
                    fields[2] == "r"};
    if (!state.cards.emplace(std::string(fields[3]), std::move(card)).second)
      throw damaged_state(path(), number);
  }
  if (state.names_file_id.empty()) throw damaged_state(path(), 1);
  return state;
}

void CardFolder::write_state(const SyncState& state) {
  std::string bytes = std::string(kHeading) + state.names_file_id + "\r\n";
  for (const auto& [uid, card] : state.cards)
    bytes += card.card_hash + " " + (card.names_hash.empty() ? "-" : card.names_hash) + " " +
             (card.named_for_room ? "r"
              : card.waiting      ? "n"
              : card.written      ? "1"
                                  : "0") +
             " " + uid + " " + card.file + "\r\n";
  // A round that changed nothing finds the record already as it would write it: written again,
  // the same bytes would cost two flushes to the disk and the round's longest wait.
  if (dir_.exists(sync_state_name) && dir_.read_head(sync_state_name, bytes.size() + 1) == bytes)
    return;
  dir_.replace_file(sync_state_name, bytes);
}

void make_card_folder(const std::string& path) {
  // Level by level from the top, as a fresh home lacks ~/.contacts as well as its cardoro: each
  // is made, or found to be a folder already (a link to one is taken as the person set it up).
  for (std::size_t end = path.find_first_not_of('/'); end != std::string::npos;) {
    end = path.find('/', end);
    const std::string level = path.substr(0, end);
    if (end != std::string::npos) end = path.find_first_not_of('/', end);
    if (::mkdir(level.c_str(), 0700) == 0) continue;
    const int error = errno;
    struct stat info {};
    if (error != EEXIST) throw stop_for_errno(error, level);
    if (::stat(level.c_str(), &info) != 0) throw stop_for_errno(errno, level);
    if (!S_ISDIR(info.st_mode)) throw stop_for_errno(ENOTDIR, level);
  }
}

bool is_plain_file_name(std::string_view name) {
  // A control character would end a line of the sync state early (a line feed) or reach the
  // terminal in a summary.
  return !name.empty() && name.size() <= NAME_MAX && !name.starts_with('.') &&
         name.find('/') == std::string_view::npos &&
         std::none_of(name.begin(), name.end(),
                      [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

bool is_card_file_name(std::string_view name) {
  if (!name.ends_with(card_extension) || name.size() > NAME_MAX) return false;
  // One dot at most: ".." and anything made of dots stays out, and so do the sync state and the
  // temporary names of careful writers, none of which ends in the extension.
  if (name.starts_with('.')) name.remove_prefix(1);
  return name.size() > card_extension.size() && is_plain_file_name(name);
}

std::string card_file_name(std::string_view uid) {
  const bool plain = !uid.empty() && uid.size() <= kLongestNamedUid && !uid.starts_with('.') &&
                     std::all_of(uid.begin(), uid.end(), [](char c) {
                       return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                              (c >= '0' && c <= '9') ||
                              std::string_view("-_@+=.").find(c) != std::string_view::npos;
                     });
  return (plain ? std::string(uid) : "cardoro-" + card_hash(uid)) + std::string(card_extension);
}

// A 64-bit hash for noticing changed bytes, not a cryptographic one. The multiplication wraps
// modulo 2^64, which unsigned arithmetic guarantees.
std::string card_hash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (char c : bytes) {
    // Without the cast a byte above 127 could be sign-extended and flip the upper bits too, giving
    // different hashes on platforms where char is signed.
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ull;
  }
  constexpr char kDigits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the right, four bits at a time, so the highest digit comes first and leading zeros
  // keep the length at 16: a value of 31 would end in "001f".
  for (int i = 15; i >= 0; --i, hash >>= 4) text[static_cast<std::size_t>(i)] = kDigits[hash & 15];
  return text;
}

}  // namespace cardoro
