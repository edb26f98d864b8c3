/*
 * Builds the card text that the sync hashes to tell whether a record changed, and the names its
 * reports show, read from records or from the folder's cards.
 */
#include "exchange/sync_cards.hpp"

#include "exchange/record_contacts.hpp"
#include "exchange/text_lines.hpp"
#include "exchange/vcard_reader.hpp"
#include "exchange/vcard_writer.hpp"

namespace cardoro {

std::string card_of(const LiveRecord& live, const CategoryTable& categories) {
  Contact contact = contact_of_record(live.record, categories);
  // Set after the conversion, so a caller can put another UID in `live` and get the card the
  // record would have under it, as the matching does.
  contact.uid = live.uid;
  return write_vcard({contact});
}

NamedSlot named(const LiveRecord& live, const CategoryTable& categories) {
  return {live.slot, contact_of_record(live.record, categories).full_name};
}

std::string in_folder(const CardFolder& folder, std::string_view file) {
  return folder.path() + "/" + std::string(file);
}

std::string name_on_card(const CardFolder& folder, std::string_view file) {
  const ParsedContacts parsed = parse_vcard(folder.read(file));
  if (parsed.error || parsed.contacts.empty() || parsed.contacts[0].full_name.empty())
    return in_folder(folder, file);
  return parsed.contacts[0].full_name;
}

bool is_notecard_card(const CardFolder& folder, std::string_view file) {
  const ParsedContacts parsed = parse_vcard(folder.read(file));
  // A file that does not parse or holds several cards is no notecard, so the export removes it
  // with its deleted record even without --with-notecards.
  return !parsed.error && parsed.contacts.size() == 1 &&
         parsed.contacts[0].kind == ContactKind::Notecard;
}

std::string slots_by_name(const std::vector<NamedSlot>& records) {
  std::vector<std::string> pieces;
  for (const NamedSlot& record : records)
    pieces.push_back(record.label + " (slot " + std::to_string(record.slot) + ")");
  return joined(pieces, ", ");
}

std::map<std::string, const NotACardFile*, std::less<>> by_file(
    const std::vector<NotACardFile>& others) {
  std::map<std::string, const NotACardFile*, std::less<>> files;
  // The values point into `others`, which must outlive the map and stay unchanged.
  for (const NotACardFile& other : others) files.emplace(other.file, &other);
  return files;
}

}  // namespace cardoro
