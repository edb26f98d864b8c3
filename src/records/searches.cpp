#include "records/searches.hpp"

#include <algorithm>
#include <string_view>

#include "ui/prompts.hpp"

namespace cardoro {

namespace {

template <typename Test>
void search(State& state, Test matches) {
  state.selection_count = 0;
  show_searching(state);
  const int last_slot = std::clamp<int>(state.RecordCount, 0, names_file_capacity);
  for (int n = 1; n <= last_slot; ++n) {
    const IndexEntry& entry = state.KeyIndex[n];
    // Only live slots are ever found: not a free one, nor an entry never loaded from the index.
    if (!is_live(entry) || record_type_of(entry) == state.excluded_type) continue;
    if (!matches(entry)) continue;
    // A selection has no room beyond its last position; the slots of a names file never fill it.
    if (state.selection_count == selection_capacity) break;
    state.SelectionList[++state.selection_count] = static_cast<std::int16_t>(n);
  }
  if (state.selection_count == 0) show_no_match(state);
}

}  // namespace

void search_by_key(State& state) {
  const std::string_view text = state.search_text;
  if (text.starts_with('*')) {
    const std::string_view part = text.substr(1);
    search(state, [part](const IndexEntry& entry) {
      return part.empty() ? !entry.key.empty() : entry.key.find(part) != std::string::npos;
    });
  } else {
    search(state, [text](const IndexEntry& entry) { return entry.key.starts_with(text); });
  }
}

void search_by_category(State& state) {
  const std::string_view codes = state.search_text;
  search(state, [codes](const IndexEntry& entry) {
    return !codes.empty() &&
           std::string_view(entry.type_and_categories).substr(1).find(codes) != std::string::npos;
  });
}

void search_by_type(State& state) {
  const std::string_view wanted = state.search_text;
  search(state, [wanted](const IndexEntry& entry) {
    if (wanted == "a") return true;
    if (wanted == "c") return is_personal(entry) || is_business(entry);
    return wanted.size() == 1 && wanted[0] == type_letter(entry);
  });
}

}  // namespace cardoro
