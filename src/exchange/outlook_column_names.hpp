// The column names of Outlook's CSV export in the languages it is most often installed in, each
// as the English name the CSV reader knows.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace cardoro {

// The English column name, in lower case ("business street"), of a German, French, Spanish,
// Italian, Dutch or Portuguese one ("Straße geschäftlich", "Rue (bureau)"); nothing for any other
// name. Letter case and accents do not count: exports through other code pages and hand-made
// files write "STRASSE GESCHAFTLICH" or "Telephone (bureau)" for the same column.
std::optional<std::string> english_column_name(std::string_view localised_name);

}  // namespace cardoro
