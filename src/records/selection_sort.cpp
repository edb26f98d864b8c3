#include "records/selection_sort.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace cardoro {

namespace {

// The selection is sorted 36 entries at a time, each block merged into the sorted front part, so
// that the work space stays one block however large the selection is.
constexpr int kBlockSize = 36;

// Record 0, and any number outside the names file, has the empty text: the sentinel that ends
// every scan towards the front.
std::string_view sort_text(const State& state, int record) {
  if (record < 1 || record > names_file_capacity) return {};
  const IndexEntry& entry = state.KeyIndex[record];
  return state.sort_field == 2 ? entry.resort : entry.key;
}

// Byte codes compared as unsigned: code page 437 order, capitals before small letters, and a
// text that begins another sorts first.
bool sorts_before(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

}  // namespace

void sort_selection(State& state) {
  auto& list = state.SelectionList;
  const int n = std::clamp(state.selection_count, 0, selection_capacity);
  const auto smaller = [&state](int a, int b) {
    return sorts_before(sort_text(state, a), sort_text(state, b));
  };
  list[0] = 0;
  std::array<std::int16_t, kBlockSize + 1> block{};  // place 0 holds record 0
  for (int lo = 1; lo <= n;) {
    const int hi = std::min(lo + kBlockSize - 1, n);
    const int m = hi - lo + 1;
    std::copy(list.begin() + lo, list.begin() + hi + 1, block.begin() + 1);
    // Only a strictly smaller text moves an entry forward, so equal texts keep their order, and
    // nothing is smaller than the sentinel's empty text.
    for (int p = 2; p <= m; ++p)
      for (int q = p; smaller(block[q], block[q - 1]); --q) std::swap(block[q], block[q - 1]);
    // Merging from the end fills the list's free places behind the front part first, so nothing
    // is overwritten before it has been moved. On equal texts the block entry, which came later,
    // stays behind; the front part cannot run out, since its sentinel is never larger than a
    // block entry.
    int a = m;
    int b = lo - 1;
    for (int k = hi; k > 0; --k) {
      if (smaller(block[a], list[b])) {
        list[k] = list[b];
        --b;
      } else {
        list[k] = block[a];
        --a;
      }
      if (a == 0) break;
    }
    lo = hi + 1;
  }
}

}  // namespace cardoro
