// The three searches of the Selection menu. Each is one pass over the in-memory KeyIndex (no file
// is read): it fills SelectionList positions 1..selection_count with the matching slots in
// ascending slot order, skipping deleted slots and slots of excluded_type, and shows "Searching"
// and, when nothing matched, "Match not found" on the screen the caller has prepared.
#pragma once

#include "state/state.hpp"

namespace cardoro {

// Slots whose key begins with search_text; when search_text begins with "*", slots whose key
// contains the rest of it anywhere ("*" alone: every slot with a non-empty key).
void search_by_key(State& state);
// Slots whose category codes contain search_text as one unbroken string; "" matches nothing.
void search_by_category(State& state);
// Slots of the kind search_text names: "p", "b", "n", "c" (personal or business) or "a" (every
// live kind).
void search_by_type(State& state);

}  // namespace cardoro
