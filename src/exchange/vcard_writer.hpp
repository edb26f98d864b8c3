// Writing contacts as a vCard 4.0 file (RFC 6350).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exchange/contact.hpp"

namespace cardoro {

// One card per contact: CR LF line ends, lines folded at 75 octets without splitting a
// character, text values escaped. A person has N and FN; a business KIND:org, FN and ORG; a
// notecard KIND:x-cardoro-notecard and FN. The key and re-sort text that other address books have
// no place for ride along as X-CARDORO-KEY and X-CARDORO-RESORT; REV is the date of the last
// change (or of the adding), X-CARDORO-ADDED the date added.
std::string write_vcard(const std::vector<Contact>& contacts);
// About what the card of a full record takes: room kept for that many bytes a card spares the
// file copies as it grows.
inline constexpr std::size_t vcard_bytes_per_card = 384;

// Cards appended to the file one at a time, the buffers their lines are made in kept from card to
// card.
class VcardAppender {
 public:
  explicit VcardAppender(std::string& out) : out_(out) {}
  void append(const Contact& contact);

 private:
  std::string& out_;
  std::string line_, scratch_;
};

// A content line folded: no line longer than 75 octets, each continuation begun with a blank.
std::string fold_vcard_line(std::string_view line);

}  // namespace cardoro
