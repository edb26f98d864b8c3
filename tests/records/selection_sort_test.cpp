#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "records/selection_sort.hpp"
#include "support/case_name.hpp"

namespace cardoro {
namespace {

// The sort reads nothing but KeyIndex and the selection, so a bare State will do.
struct SelectionSort : ::testing::Test {
  State state;

  // Gives slot n (1-based) the key keys[n - 1] and the re-sort text resorts[n - 1].
  void set_texts(const std::vector<std::string>& keys,
                 const std::vector<std::string>& resorts = {}) {
    for (std::size_t n = 0; n < keys.size(); ++n)
      state.KeyIndex[n + 1] = {"p", keys[n], n < resorts.size() ? resorts[n] : ""};
  }
  void select(const std::vector<int>& records) {
    state.selection_count = static_cast<int>(records.size());
    for (std::size_t p = 0; p < records.size(); ++p)
      state.SelectionList[p + 1] = static_cast<std::int16_t>(records[p]);
  }
  std::vector<int> sorted(int field = 1) {
    state.sort_field = field;
    sort_selection(state);
    return {state.SelectionList.begin() + 1,
            state.SelectionList.begin() + 1 + state.selection_count};
  }
};

struct OrderCase {
  const char* name;
  std::vector<std::string> keys;  // of slots 1, 2, ..., selected in that order
  std::vector<int> expected;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
  *os << c.name;
}

struct SelectionSortOrder : SelectionSort, ::testing::WithParamInterface<OrderCase> {};

TEST_P(SelectionSortOrder, PutsTheSelectionInTheOrderOfTheKeys) {
  set_texts(GetParam().keys);
  std::vector<int> all(GetParam().keys.size());
  for (std::size_t n = 0; n < all.size(); ++n) all[n] = static_cast<int>(n + 1);
  select(all);
  EXPECT_EQ(sorted(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    SelectionSort, SelectionSortOrder,
    ::testing::Values(
        OrderCase{"AKeyThatBeginsAnotherSortsFirst", {"Smithers", "Smith"}, {2, 1}},
        OrderCase{"CapitalsBeforeSmallLetters", {"smith", "Smith", "Zed", "apple"}, {2, 3, 4, 1}},
        // Bytes from 128 up (accented letters, box lines) come after every ASCII character.
        OrderCase{"BytesAbove127ComeAfterAscii", {"\x80xe", "z", "\xe1", "~"}, {2, 4, 1, 3}},
        OrderCase{"TheEmptyKeySortsFirst", {"b", "", "a"}, {2, 3, 1}},
        OrderCase{"EqualKeysKeepTheirOrderWithinABlock",
                  {"B", "A", "B", "A", "B", "A"},
                  {2, 4, 6, 1, 3, 5}},
        OrderCase{"OneRecordStaysWhereItIs", {"Q"}, {1}}),
    testing::CaseName());

TEST_F(SelectionSort, EqualKeysKeepTheirOrderAcrossBlocks) {
  // 37 records, one block of 36 and one of 1, selected from the last slot down. The odd slots,
  // the last one of them in the second block, share their key, and so do the even slots.
  std::vector<std::string> keys(37);
  std::vector<int> selection;
  for (int n = 37; n >= 1; --n) {
    keys[n - 1] = n % 2 == 1 ? "Same" : "Another";
    selection.push_back(n);
  }
  set_texts(keys);
  select(selection);
  state.SelectionList[38] = 77;  // beyond the selection: not the sort's business
  state.SelectionList[0] = 55;
  std::vector<int> expected;
  for (int n = 36; n >= 2; n -= 2) expected.push_back(n);
  for (int n = 37; n >= 1; n -= 2) expected.push_back(n);
  EXPECT_EQ(sorted(), expected);
  EXPECT_EQ(state.SelectionList[38], 77);
  EXPECT_EQ(state.SelectionList[0], 0);  // the sentinel, record 0
}

TEST_F(SelectionSort, TheSmallestKeyInALaterBlockMovesToTheFront) {
  std::vector<std::string> keys(37, "M");
  keys[36] = "A";
  keys[0] = "Z";
  set_texts(keys);
  std::vector<int> selection(37);
  for (int n = 0; n < 37; ++n) selection[n] = n + 1;
  select(selection);
  std::vector<int> expected = {37};
  for (int n = 2; n <= 36; ++n) expected.push_back(n);
  expected.push_back(1);
  EXPECT_EQ(sorted(), expected);
}

TEST_F(SelectionSort, ByResortTextWhenEveryResortTextIsEmptyKeepsTheOrder) {
  set_texts({"C", "A", "B"});
  select({3, 1, 2});
  EXPECT_EQ(sorted(2), (std::vector<int>{3, 1, 2}));
}

TEST_F(SelectionSort, ByResortTextIgnoresTheKeys) {
  set_texts({"A", "B", "C"}, {"3", "1", "2"});
  select({1, 2, 3});
  EXPECT_EQ(sorted(2), (std::vector<int>{2, 3, 1}));
}

TEST_F(SelectionSort, AnEmptySelectionTouchesNothingButTheSentinel) {
  state.SelectionList[1] = 9;
  select({});
  EXPECT_TRUE(sorted().empty());
  EXPECT_EQ(state.SelectionList[1], 9);
}

// Any selection, of up to 101 records (a print by typed numbers may name a record twice), drawn
// from keys of a small alphabet so that many are equal, comes out as a stable sort by unsigned
// byte order would put it.
TEST_F(SelectionSort, EqualsAStableSortByByteOrderForRandomSelections) {
  std::mt19937 random(20261220);
  const std::string alphabet = "Aa\x84 ";
  auto random_text = [&] {
    std::string text(std::uniform_int_distribution<int>(0, 3)(random), ' ');
    for (char& c : text) c = alphabet[std::uniform_int_distribution<std::size_t>(0, 3)(random)];
    return text;
  };
  const auto bytes = [](const std::string& text) {
    return std::vector<unsigned char>(text.begin(), text.end());
  };
  for (int round = 0; round < 3000; ++round) {
    std::vector<std::string> keys(names_file_capacity), resorts(names_file_capacity);
    for (auto& k : keys) k = random_text();
    for (auto& r : resorts) r = random_text();
    set_texts(keys, resorts);
    const int field = std::uniform_int_distribution<int>(1, 2)(random);
    const int count = std::uniform_int_distribution<int>(0, selection_capacity)(random);
    std::vector<int> selection(count);
    for (int& record : selection)
      record = std::uniform_int_distribution<int>(1, names_file_capacity)(random);
    select(selection);

    std::vector<int> expected = selection;
    const auto& texts = field == 1 ? keys : resorts;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](int a, int b) { return bytes(texts[a - 1]) < bytes(texts[b - 1]); });
    ASSERT_EQ(sorted(field), expected) << "round " << round << ", " << count << " records";
  }
}

}  // namespace
}  // namespace cardoro
