// What the sync's export, import and summaries share about the records and the cards of a folder.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_changes.hpp"
#include "exchange/names_file_sync.hpp"

namespace cardoro {

// The card the names file gives the record, as --export writes it.
std::string card_of(const LiveRecord& live, const CategoryTable& categories);

NamedSlot named(const LiveRecord& live, const CategoryTable& categories);

// DIR/FILE
std::string in_folder(const CardFolder& folder, std::string_view file);

// The name on a card file, for the summary; the file itself where it has none.
std::string name_on_card(const CardFolder& folder, std::string_view file);

// The card of a record deleted here says what the record was.
bool is_notecard_card(const CardFolder& folder, std::string_view file);

// "Ann Lee (slot 3), Acme (slot 5)"
std::string slots_by_name(const std::vector<NamedSlot>& records);

std::map<std::string, const NotACardFile*, std::less<>> by_file(
    const std::vector<NotACardFile>& others);

}  // namespace cardoro
