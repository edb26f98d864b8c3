// The small names file the journeys start from, so that expected screens and printed bytes stay
// readable. Slot by slot:
//   1  personal  Ann Lee, (555) 014-2231, 12 Orchard Lane / Millbrook, VT 05701; categories F,
//                re-sort "2", comment "Likes lilacs"
//   2  business  key Corner Bakery, name Corner Bakery Ltd, 555-0199, 2 Market Square;
//                categories W, re-sort "1"
//   3  notecard  key Compressed; lines "27 15", "1000 0 x 18", and one ending in 65 at its last
//                character
//   4  personal  Bob Moe, no phone, 9 Elm Row; categories FR
// All were added on 12-31-89 and never changed.
#pragma once

#include <string>
#include <vector>

#include "state/state.hpp"

namespace cardoro::testing {

// A record of these texts, the rest empty.
NameRecord record(const std::string& type, const std::string& key, const std::string& name,
                  const std::string& categories, const std::string& resort = "");

std::vector<NameRecord> sample_records();
// A new installation holding the sample records.
void install_sample_names_file(const std::string& directory);

}  // namespace cardoro::testing
