// The lines an address label prints of a record: what the record form's width warning and the
// import's summary both measure.
#include "state/label_lines.hpp"

#include <gtest/gtest.h>

#include <string>

namespace cardoro {
namespace {

NameRecord record(const std::string& type, const std::string& key, const std::string& name) {
  NameRecord made;
  made.record_type = type;
  made.key = key;
  made.name = name;
  made.address_lines = {"12 Elm Street", "Suite 300", "Springfield, IL 62701"};
  return made;
}

TEST(LabelLines, APersonsNameLineIsFirstAndLastNameABusinessesItsNameAlone) {
  const struct {
    const char* what;
    NameRecord from;
    std::string name_line;
  } cases[] = {
      {"a person", record("p", "Lee", "Ann"), "Ann Lee"},
      // The label leaves room for the first name even where there is none.
      {"a person without a first name", record("p", "Lee", ""), " Lee"},
      {"a business", record("b", "ACME", "Acme Tools Ltd"), "Acme Tools Ltd"},
  };
  for (const auto& c : cases) {
    const LabelLines lines = label_lines(c.from);
    EXPECT_EQ(lines[0], c.name_line) << c.what;
    EXPECT_EQ(lines[1], "12 Elm Street") << c.what;
    EXPECT_EQ(lines[3], "Springfield, IL 62701") << c.what;
  }
}

TEST(LabelLines, TheLongestLineIsMeasuredOverTheNameAndEveryAddressLine) {
  EXPECT_EQ(longest_line(label_lines(record("p", "Lee", "Ann"))),
            std::string("Springfield, IL 62701").size());
  EXPECT_EQ(longest_line(label_lines(true, "Bartholomew Alexander", "Featherstonehaugh",
                                     {"1 A St", "", ""})),
            std::string("Bartholomew Alexander Featherstonehaugh").size());
  EXPECT_EQ(longest_line(LabelLines{}), 0u);
}

}  // namespace
}  // namespace cardoro
