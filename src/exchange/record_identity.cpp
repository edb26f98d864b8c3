#include "exchange/record_identity.hpp"

#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iterator>

#include "exchange/card_folder.hpp"
#include "state/stop.hpp"
#include "store/data_directory.hpp"

namespace cardoro {

namespace {

constexpr std::size_t kIdDigits = 32;
constexpr std::string_view kPrefix = "cardoro-";

constexpr char kHexDigits[] = "0123456789abcdef";

// Two digits a byte, the high half first: the byte 0x3A gives "3a". Without the cast a byte above
// 127 could be negative and index before the table.
std::string hex_of(std::string_view bytes) {
  std::string text;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    text += kHexDigits[byte >> 4];
    text += kHexDigits[byte & 15];
  }
  return text;
}

std::string new_names_file_id() {
  char bytes[kIdDigits / 2];
  std::size_t got = 0;
  while (got < sizeof bytes) {
    // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop asks
    // for the rest until all 16 are there.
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

// The kept UIDs stand in the order of their slots, one to a slot: every export looks up each of
// a hundred records.
auto first_of_slot(const std::vector<KeptUid>& kept, int slot) {
  return std::lower_bound(kept.begin(), kept.end(), slot,
                          [](const KeptUid& uid, int wanted) { return uid.slot < wanted; });
}

const KeptUid* kept_for(const NamesFileIdentity& identity, int slot, std::string_view stamp) {
  for (auto kept = first_of_slot(identity.kept, slot);
       kept != identity.kept.end() && kept->slot == slot; ++kept)
    if (kept->added == stamp) return &*kept;
  return nullptr;
}

// What the record holds when it is given its UID: two records added to two copies of a names
// directory in the same slot on the same day are told apart by it, while a record copied along
// before its first export is given the same UID in both copies.
std::string record_fingerprint(const NamesFileIdentity& identity, int slot, std::string_view stamp,
                               const NameRecord& record) {
  std::string text = identity.names_file_id + '\x1f' + std::to_string(slot) + '\x1f';
  text.append(stamp);
  for (const std::string* field : {&record.record_type, &record.key, &record.name, &record.phone,
                                   &record.categories, &record.resort})
    text.append(1, '\x1f').append(*field);
  for (const std::string& line : record.address_lines) text.append(1, '\x1f').append(line);
  for (const std::string& line : record.text_lines) text.append(1, '\x1f').append(line);
  return card_hash(text);
}

}  // namespace

NamesFileIdentity load_identity(const DataDirectory& dir) {
  NamesFileIdentity identity;
  std::optional<IdentityFile> file = read_identity_file(dir);
  if (!file) {
    identity.names_file_id = new_names_file_id();
    return identity;
  }
  identity.names_file_id = std::move(file->names_file_id);
  identity.every_uid_kept = file->every_uid_kept;
  identity.kept = std::move(file->kept);
  // Written in that order; a file of an earlier Cardoro may not be.
  const auto by_slot = [](const KeptUid& a, const KeptUid& b) { return a.slot < b.slot; };
  if (!std::is_sorted(identity.kept.begin(), identity.kept.end(), by_slot))
    std::stable_sort(identity.kept.begin(), identity.kept.end(), by_slot);
  identity.on_disk = true;
  return identity;
}

void save_identity(DataDirectory& dir, NamesFileIdentity& identity) {
  write_identity_file(dir, {identity.names_file_id, identity.every_uid_kept, identity.kept});
  identity.on_disk = true;
}

std::string record_uid(const NamesFileIdentity& identity, int slot, const NameRecord& record) {
  std::string uid;
  assign_record_uid(uid, identity, slot, record);
  return uid;
}

void assign_record_uid(std::string& uid, const NamesFileIdentity& identity, int slot,
                       const NameRecord& record) {
  const std::string stamp = stamp_text(record.date_added);
  if (const KeptUid* kept = kept_for(identity, slot, stamp)) {
    uid = kept->uid;
    return;
  }
  uid.assign(kPrefix).append(identity.names_file_id).append(1, '-');
  if (identity.every_uid_kept) {
    uid.append(record_fingerprint(identity, slot, stamp, record));
    return;
  }
  char slot_text[12];
  const auto slot_end = std::to_chars(slot_text, std::end(slot_text), slot).ptr;
  uid.append(slot_text, slot_end).append(1, '-').append(stamp);
}

bool has_kept_uid(const NamesFileIdentity& identity, int slot, std::string_view added) {
  return kept_for(identity, slot, stamp_text(added)) != nullptr;
}

void keep_uid(NamesFileIdentity& identity, int slot, std::string_view added, std::string_view uid) {
  std::erase_if(identity.kept, [slot](const KeptUid& kept) { return kept.slot == slot; });
  identity.kept.insert(first_of_slot(identity.kept, slot),
                       {slot, stamp_text(added), std::string(uid)});
}

bool keep_given_uid(NamesFileIdentity& identity, int slot, std::string_view added,
                    std::string_view uid) {
  if (has_kept_uid(identity, slot, added)) return false;
  keep_uid(identity, slot, added, uid);
  return true;
}

void save_given_uids(DataDirectory& dir, NamesFileIdentity& identity, bool given) {
  if (!given && identity.on_disk && identity.every_uid_kept) return;
  // From here on a record without a kept UID was never given one.
  identity.every_uid_kept = true;
  save_identity(dir, identity);
}

}  // namespace cardoro
