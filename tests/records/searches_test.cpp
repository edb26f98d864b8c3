/*
 * Checks the three searches that turn a search text into a list of slot numbers: by key, by
 * category and by type. Each case fills the index in memory, sets search_text and excluded_type,
 * calls one search and compares SelectionList up to selection_count, then looks at the messages on
 * the screen. One table of cases per search shares a fixed index, whose slot numbers are the
 * expected results. The last tests cover a repeated search, a record count that is too high and
 * slots without a type.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "records/searches.hpp"
#include "support/case_name.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::CaseName;
using testing::Harness;

// One byte standing between last and first name in a personal key; a search text can contain it to
// reach into the first name.
const std::string sep(1, key_separator);

// excluded_type is a type letter to leave out, or empty to leave out none. expected holds slot
// numbers counted from 1, in ascending order.
struct SearchCase {
  const char* name;
  std::string search_text;
  std::string excluded_type;
  std::vector<int> expected;
};

// GoogleTest picks this up by its name and argument type, so a failing case is reported by name
// instead of as raw bytes.
void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << c.name;
}

// Searches run on the screen the caller has cleared; the index is in memory only, so no file of
// the data directory exists.
struct SearchTest : ::testing::Test {
  Harness h;

  // Element n goes to slot n + 1, since slots count from 1. Slots beyond the entries keep what
  // they held, and RecordCount is what shuts them out.
  void set_index(const std::vector<IndexEntry>& entries) {
    for (std::size_t n = 0; n < entries.size(); ++n) h.state.KeyIndex[n + 1] = entries[n];
    h.state.RecordCount = static_cast<std::int16_t>(entries.size());
  }
  std::vector<int> found() const {
    std::vector<int> slots;
    // SelectionList also counts from 1. Entries behind selection_count are left over or unused and
    // do not belong to the result.
    for (int p = 1; p <= h.state.selection_count; ++p) slots.push_back(h.state.SelectionList[p]);
    return slots;
  }
  // The normal colours, 7 on 1. The messages appear in 0 on 7, and the search must switch back
  // afterwards, which expect_messages checks.
  void SetUp() override {
    h.state.SetupSettings.foreground_color = 7;
    h.state.SetupSettings.background_color = 1;
  }
  // Runs the search for the case and checks the slots it found and its messages.
  void expect_search(void (*search)(State&), const SearchCase& c) {
    // Both fields are inputs the searches read from the state, so they have to be set before the
    // call.
    h.state.search_text = c.search_text;
    h.state.excluded_type = c.excluded_type;
    search(h.state);
    EXPECT_EQ(found(), c.expected);
    expect_messages();
  }
  // "Searching" always; "Match not found" exactly when nothing was found.
  void expect_messages() {
    EXPECT_EQ(h.text(4, 7, 9), "Searching") << h.dump();
    EXPECT_EQ(h.colors(4, 7), std::make_pair(0, 7));
    // Row 6 is checked in both cases: with matches it must be blank, which catches a message
    // printed too eagerly. Its colours matter only when there is text.
    const bool none = h.state.selection_count == 0;
    EXPECT_EQ(h.text(6, 7, 15), none ? "Match not found" : std::string(15, ' ')) << h.dump();
    if (none) {
      EXPECT_EQ(h.colors(6, 7), std::make_pair(0, 7));
    }
    EXPECT_EQ(h.screen().foreground(), 7);
    EXPECT_EQ(h.screen().background(), 1);
  }
};

// --- by key --------------------------------------------------------------------------------

struct KeySearch : SearchTest, ::testing::WithParamInterface<SearchCase> {
  // Overriding SetUp replaces the inherited one, so the base version is called first to keep the
  // colours. The keys differ in case, length and place of the searched words, and slots 7 and 12
  // match by text but must stay out, one for being deleted and the other for lying past the count
  // of 11.
  void SetUp() override {
    SearchTest::SetUp();
    set_index({
        {"p", "Smith" + sep + "John", ""},     // 1
        {"p", "Smithers" + sep + "Anna", ""},  // 2
        {"p", "smithy" + sep + "Bob", ""},     // 3
        {"b", "Big John's Garage", ""},        // 4
        {"n", "Recipes from John", ""},        // 5
        {"p", "Johnson" + sep + "Mary", ""},   // 6
        {"d", "Smithe", ""},                   // 7: deleted, its old key still in memory
        {"pA", "Doe" + sep + "Johnny", ""},    // 8
        {"p", "Smit" + sep + "Al", ""},        // 9
        {"b", "", ""},                         // 10: a business without a key
        {"n", "Smirnoff notes", ""},           // 11
    });
    // A slot beyond the record count is not part of the names file.
    h.state.KeyIndex[12] = {"p", "Smile" + sep + "Joe", ""};
  }
};

TEST_P(KeySearch, FindsTheLiveSlotsWhoseKeyMatchesInSlotOrder) {
  expect_search(search_by_key, GetParam());
}

// A plain text must match the start of the key, case included: "Smi" finds 1, 2, 9 and 11, but not
// "smithy" in 3. A leading asterisk matches anywhere in the key, so "*John" also finds "Big John's
// Garage" and "Johnson". Slot 10 tells the two empty searches apart: the empty text lists it,
// while the asterisk alone needs a key to be there.
INSTANTIATE_TEST_SUITE_P(
    SearchByKey, KeySearch,
    ::testing::Values(
        SearchCase{"PrefixFindsEveryKindWhoseKeyBeginsWithIt", "Smi", "", {1, 2, 9, 11}},
        SearchCase{"SmallLettersAreADifferentPrefix", "smi", "", {3}},
        SearchCase{"PrefixReachesIntoTheFirstName", "Smith" + sep + "J", "", {1}},
        SearchCase{
            "AsteriskFindsLastNamesFirstWordsBusinessAndNotecards", "*John", "", {1, 4, 5, 6, 8}},
        SearchCase{"EmptyTextListsEveryLiveRecord", "", "", {1, 2, 3, 4, 5, 6, 8, 9, 10, 11}},
        SearchCase{
            "AsteriskAloneListsEveryLiveRecordWithAKey", "*", "", {1, 2, 3, 4, 5, 6, 8, 9, 11}},
        SearchCase{"ExcludedTypeIsSkipped", "", "n", {1, 2, 3, 4, 6, 8, 9, 10}},
        SearchCase{"AsteriskSearchSkipsTheExcludedType", "*John", "n", {1, 4, 6, 8}},
        SearchCase{"NoKeyBeginsWithALongerText", "Smithersons", "", {}},
        SearchCase{"AsteriskTextFoundNowhere", "*xyz", "", {}}),
    CaseName());

// --- by category ---------------------------------------------------------------------------

struct CategorySearch : SearchTest, ::testing::WithParamInterface<SearchCase> {
  // The first letter is the type and the rest are category codes, so "nCAD" is a notecard in C, A
  // and D.
  void SetUp() override {
    SearchTest::SetUp();
    set_index({
        {"pA", "One", ""},      // 1
        {"bBA", "Two", ""},     // 2
        {"nCAD", "Three", ""},  // 3
        {"pAB", "Four", ""},    // 4
        {"pB", "Five", ""},     // 5
        {"d", "", ""},          // 6
        {"p", "Seven", ""},     // 7: no categories
    });
    h.state.KeyIndex[6].type_and_categories = "dA";  // deleted, still carrying its old code
  }
};

// The search text is looked for as one run of codes behind the type letter.
TEST_P(CategorySearch, FindsTheLiveSlotsCarryingTheCodesInSlotOrder) {
  expect_search(search_by_category, GetParam());
}

// "AB" finds only "pAB": "bBA" has the codes in reverse, and "CD" fails on "nCAD" because A stands
// between them. Unlike the search by key, an empty text finds nothing.
INSTANTIATE_TEST_SUITE_P(
    SearchByCategory, CategorySearch,
    ::testing::Values(SearchCase{"OneCodeFoundAnywhereAmongTheCodes", "A", "", {1, 2, 3, 4}},
                      SearchCase{"TwoCodesOnlyNextToEachOtherInThatOrder", "AB", "", {4}},
                      SearchCase{"TheReversedPair", "BA", "", {2}},
                      SearchCase{"CodesThatDoNotStandTogether", "CD", "", {}},
                      SearchCase{"TheTypeLetterIsNotACode", "p", "", {}},
                      SearchCase{"EmptyTextMatchesNothing", "", "", {}},
                      SearchCase{"ExcludedTypeIsSkipped", "A", "n", {1, 2, 4}}),
    CaseName());

// --- by type -------------------------------------------------------------------------------

struct TypeSearch : SearchTest, ::testing::WithParamInterface<SearchCase> {
  // Two slots of each kind and a deleted one at 4, so a result that includes 4 betrays a missing
  // check for deletion.
  void SetUp() override {
    SearchTest::SetUp();
    set_index({{"p", "P1", ""},
               {"bX", "B2", ""},
               {"n", "N3", ""},
               {"d", "", ""},
               {"p", "P5", ""},
               {"n", "N6", ""},
               {"b", "B7", ""}});
  }
};

TEST_P(TypeSearch, FindsTheLiveSlotsOfTheChosenKindsInSlotOrder) {
  expect_search(search_by_type, GetParam());
}

// Besides the type letters there are two group letters: c takes persons and businesses, a takes
// notecards too. The excluded type wins over the chosen one, so asking for n while n is excluded
// finds nothing.
INSTANTIATE_TEST_SUITE_P(
    SearchByType, TypeSearch,
    ::testing::Values(SearchCase{"PersonalNames", "p", "", {1, 5}},
                      SearchCase{"BusinessNames", "b", "", {2, 7}},
                      SearchCase{"AllNamesNeverListsNotecards", "c", "", {1, 2, 5, 7}},
                      SearchCase{"Notecards", "n", "", {3, 6}},
                      SearchCase{"EveryRecordListsNotecardsToo", "a", "", {1, 2, 3, 5, 6, 7}},
                      SearchCase{"EveryRecordWithoutExcludedNotecards", "a", "n", {1, 2, 5, 7}},
                      SearchCase{"NotecardsWhileTheyAreExcluded", "n", "n", {}}),
    CaseName());

// --- the frame -----------------------------------------------------------------------------

TEST_F(SearchTest, AnEarlierSelectionIsForgottenWhenNothingMatches) {
  set_index({{"p", "Smith", ""}, {"p", "Jones", ""}});
  h.state.search_text = "";
  search_by_key(h.state);
  ASSERT_EQ(h.state.selection_count, 2);
  // The state still holds two selected slots from the first search; the second must start its
  // count again from 0 even though it adds nothing.
  h.state.search_text = "Brown";
  search_by_key(h.state);
  EXPECT_EQ(h.state.selection_count, 0);
  expect_messages();
}

TEST_F(SearchTest, ARecordCountBeyondTheNamesFileReadsNoFurtherThanItsLastSlot) {
  for (int n = 1; n <= names_file_capacity; ++n)
    h.state.KeyIndex[n] = {"p", "K" + std::to_string(n), ""};
  // A count this high could come from a damaged count file. The search must stop at
  // names_file_capacity instead of reading past the index, and the place at selection_capacity
  // must stay 0.
  h.state.RecordCount = 250;
  h.state.search_text = "a";
  search_by_type(h.state);
  ASSERT_EQ(h.state.selection_count, names_file_capacity);
  EXPECT_EQ(h.state.SelectionList[names_file_capacity], names_file_capacity);
  EXPECT_EQ(h.state.SelectionList[selection_capacity], 0);
}

TEST_F(SearchTest, SlotsNeverLoadedFromTheIndexAreNotListed) {
  // Slot 2 lies within the count of 3, and the empty search text fits its empty key, so the
  // missing type letter is the one thing that can keep it out.
  set_index({{"p", "Smith", ""}, {"", "", ""}, {"b", "Smythe", ""}});
  h.state.search_text = "";
  h.state.excluded_type = "n";  // so an empty type letter is not the excluded one
  search_by_key(h.state);
  EXPECT_EQ(found(), (std::vector<int>{1, 3}));
}

}  // namespace
}  // namespace cardoro
