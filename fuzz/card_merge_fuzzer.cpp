// The other side's card as any bytes, and a record taken from it and then changed here: the card
// written back keeps every byte where the record did not change, and reads as one card again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "exchange/card_merge.hpp"
#include "exchange/record_contacts.hpp"
#include "exchange/sync_cards.hpp"
#include "exchange/vcard_reader.hpp"
#include "fuzz_support.hpp"

using namespace cardoro;
using fuzzing::expect;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view card(reinterpret_cast<const char*>(data), size);
  const ParsedContacts parsed = parse_vcard(card);
  if (parsed.error || parsed.contacts.size() != 1) return 0;
  CategoryTable categories;
  categories.code(1) = "F";
  categories.description(1) = "Family";
  LiveRecord live{1, fit_contact(parsed.contacts[0], categories).record, "uid-1"};
  live.record.date_added = "010190";
  live.record.date_changed = "030590";
  if (parsed.contacts[0].kind != ContactKind::Group)
    expect(merged_card(card, card_of(live, categories), live, categories) == card,
           "a record as it came from the card changed the card");

  // A change of each kind of field the record holds, one after another.
  const auto changes = {
      +[](NameRecord& r) { r.name = "Zo\x89"; },
      +[](NameRecord& r) { r.phone = "+1 555-0199"; },
      +[](NameRecord& r) { r.address_lines[0] = "1 Elm St"; },
      +[](NameRecord& r) { r.text_lines[0] = "mobile: 555-0123"; },
      +[](NameRecord& r) { r.text_lines[1] = "ann@example.org"; },
      +[](NameRecord& r) { r.categories = "F"; },
  };
  for (const auto change : changes) {
    change(live.record);
    const std::string merged = merged_card(card, card_of(live, categories), live, categories);
    const ParsedContacts back = parse_vcard(merged);
    expect(!back.error && back.contacts.size() == 1,
           "the card written back does not read as one card: " +
               (back.error ? back.error->message : std::to_string(back.contacts.size())));
  }
  return 0;
}
