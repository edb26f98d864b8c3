#include "exchange/record_identity.hpp"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iterator>

#include "exchange/record_lines.hpp"
#include "state/state.hpp"
#include "store/data_directory.hpp"

namespace cardoro {

namespace {

constexpr std::string_view kHeading = "Cardoro names file ";
constexpr std::size_t kIdDigits = 32;
constexpr std::size_t kMaxUidLength = 255;
// The heading and a kept UID for each of the hundred slots, with room to spare.
constexpr std::size_t kReadLimit = 64 * 1024;

constexpr char kHexDigits[] = "0123456789abcdef";

std::string hex_of(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 15];
  }
  return text;
}

bool is_hex_id(std::string_view text) {
  return text.size() == kIdDigits && text.find_first_not_of(kHexDigits) == std::string_view::npos;
}

std::string new_names_file_id() {
  char bytes[kIdDigits / 2];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw stop_for_errno(errno, "random numbers");
    }
    got += static_cast<std::size_t>(n);
  }
  return hex_of(std::string_view(bytes, sizeof bytes));
}

// A stamp of six digits as it stands; anything else (a damaged names file) in hexadecimal, so
// that a UID holds only characters every reader and file system takes.
std::string stamp_text(std::string_view stamp) {
  const bool digits = stamp.size() == 6 && std::all_of(stamp.begin(), stamp.end(),
                                                       [](char c) { return c >= '0' && c <= '9'; });
  return digits ? std::string(stamp) : "x" + hex_of(stamp);
}

Stop damaged_file(std::size_t line) {
  return file_stop("Not a Cardoro identity file, line " + std::to_string(line), identity_file_name);
}

// "7 030590 UID"
AdoptedUid parse_kept_line(std::string_view line, std::size_t number) {
  const std::size_t first = line.find(' ');
  const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  if (second == std::string_view::npos) throw damaged_file(number);
  const std::string_view slot_text = line.substr(0, first);
  AdoptedUid kept;
  kept.added = std::string(line.substr(first + 1, second - first - 1));
  kept.uid = std::string(line.substr(second + 1));
  if (slot_text.empty() || slot_text.size() > 3 ||
      slot_text.find_first_not_of("0123456789") != std::string_view::npos)
    throw damaged_file(number);
  kept.slot = std::stoi(std::string(slot_text));
  if (kept.slot < 1 || kept.slot > names_file_capacity || kept.added.empty() ||
      !is_keepable_uid(kept.uid))
    throw damaged_file(number);
  return kept;
}

}  // namespace

NamesFileIdentity load_identity(const DataDirectory& dir) {
  NamesFileIdentity identity;
  if (!dir.exists(identity_file_name)) {
    identity.names_file_id = new_names_file_id();
    return identity;
  }
  const std::string bytes = dir.read_head(identity_file_name, kReadLimit + 1);
  if (bytes.size() > kReadLimit) throw file_stop("File too long", identity_file_name);
  const std::vector<std::string_view> lines = record_lines(bytes);
  for (std::size_t number = 1; number <= lines.size(); ++number) {
    const std::string_view line = lines[number - 1];
    if (number == 1) {
      if (!line.starts_with(kHeading) || !is_hex_id(line.substr(kHeading.size())))
        throw damaged_file(number);
      identity.names_file_id = std::string(line.substr(kHeading.size()));
    } else if (!line.empty()) {
      identity.adopted.push_back(parse_kept_line(line, number));
    }
  }
  if (identity.names_file_id.empty()) throw damaged_file(1);
  identity.on_disk = true;
  return identity;
}

void save_identity(DataDirectory& dir, NamesFileIdentity& identity) {
  std::string bytes = std::string(kHeading) + identity.names_file_id + "\r\n";
  for (const AdoptedUid& kept : identity.adopted)
    bytes += std::to_string(kept.slot) + " " + kept.added + " " + kept.uid + "\r\n";
  dir.replace_file(identity_file_name, bytes);
  identity.on_disk = true;
}

std::string record_uid(const NamesFileIdentity& identity, int slot, std::string_view added) {
  std::string uid;
  assign_record_uid(uid, identity, slot, added);
  return uid;
}

void assign_record_uid(std::string& uid, const NamesFileIdentity& identity, int slot,
                       std::string_view added) {
  const std::string stamp = stamp_text(added);
  for (const AdoptedUid& kept : identity.adopted)
    if (kept.slot == slot && kept.added == stamp) {
      uid = kept.uid;
      return;
    }
  constexpr std::string_view kPrefix = "cardoro-";
  char slot_text[12];
  const auto slot_end = std::to_chars(slot_text, std::end(slot_text), slot).ptr;
  uid.assign(kPrefix).append(identity.names_file_id).append(1, '-');
  uid.append(slot_text, slot_end).append(1, '-').append(stamp);
}

bool is_keepable_uid(std::string_view uid) {
  return !uid.empty() && uid.size() <= kMaxUidLength &&
         std::all_of(uid.begin(), uid.end(), [](char c) { return c > ' ' && c < 127; });
}

void keep_uid(NamesFileIdentity& identity, int slot, std::string_view added, std::string_view uid) {
  std::erase_if(identity.adopted, [slot](const AdoptedUid& kept) { return kept.slot == slot; });
  identity.adopted.push_back({slot, stamp_text(added), std::string(uid)});
}

}  // namespace cardoro
