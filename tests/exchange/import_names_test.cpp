// A person's first and last names taken from another address book the way a person would expect:
// the structured name first, else the full name split.
#include <gtest/gtest.h>

#include "exchange/person_names.hpp"

namespace cardoro {
namespace {

// A comma decides first: what stands before it is the last name, and if that is empty the rest
// becomes the last name. Otherwise the last word is taken, together with the word before it when
// it is a suffix such as Jr., III or PhD. Particles such as "van" stay with the first names unless
// a comma says otherwise.
TEST(ImportNames, AFullNameSplitsIntoFirstNamesAndTheLastName) {
  const struct {
    const char* full;
    PersonName name;
  } cases[] = {
      {"John Smith", {"Smith", "John"}},
      {"John Paul Smith", {"Smith", "John Paul"}},
      {"  John \t  Paul   Smith ", {"Smith", "John Paul"}},
      {"Smith, John Paul", {"Smith", "John Paul"}},
      {"van Dyke ,  Dick", {"van Dyke", "Dick"}},
      {", Cher", {"Cher", ""}},
      {"Madonna", {"Madonna", ""}},
      {"John Smith Jr.", {"Smith Jr.", "John"}},
      {"Martin Luther King III", {"King III", "Martin Luther"}},
      {"Jane Doe PhD", {"Doe PhD", "Jane"}},
      {"Smith Jr.", {"Smith Jr.", ""}},
      {"Ludwig van Beethoven", {"Beethoven", "Ludwig van"}},
      {"", {"", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(split_full_name(c.full), c.name) << c.full;
}

// A family name settles it, and the given name is then kept untouched, leading blank included.
// Without one the full name is split and the given name ignored; only when that is missing too is
// the given name itself split.
TEST(ImportNames, TheStructuredNameComesBeforeTheFullName) {
  const struct {
    const char* what;
    Contact contact;
    PersonName name;
  } cases[] = {
      {"N with a last name",
       {.full_name = "Johnny S.", .family_name = "Smith", .given_name = "John"},
       {"Smith", "John"}},
      {"N without a last name", {.full_name = "Ann Lee", .given_name = "Annie"}, {"Lee", "Ann"}},
      {"only first names", {.given_name = "Mary Jane"}, {"Jane", "Mary"}},
      {"a blank first name is kept as typed",
       {.family_name = "Lee", .given_name = " Ann"},
       {"Lee", " Ann"}},
  };
  for (const auto& c : cases) EXPECT_EQ(person_name(c.contact), c.name) << c.what;
}

}  // namespace
}  // namespace cardoro
