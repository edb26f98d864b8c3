// Data files grown to gigabytes, as sparse files that cost no disk: each is read only as far as
// it can hold. Every case runs in a child with a few hundred MB of address space, where a read of
// the whole file fails at once.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>

#include "store/category_file.hpp"
#include "store/count_file.hpp"
#include "store/help_file.hpp"
#include "store/setup_file.hpp"
#include "store_fixture.hpp"
#include "support/harness.hpp"
#include "support/memory_limit.hpp"

namespace cardoro {
namespace {

using testing::blanks;
using testing::Harness;
using testing::zeros;

constexpr off_t kHugeFile = off_t{4} << 30;
constexpr std::size_t kAddressSpace = std::size_t{256} << 20;

// `head`, then a hole up to 4 GiB, which reads as zero bytes.
void write_huge_file(const Harness& h, const std::string& name, const std::string& head) {
  h.write_file(name, head);
  ASSERT_EQ(::truncate((h.dir() + "/" + name).c_str(), kHugeFile), 0) << name;
}

// What the loader made of the file, written back in the file's own format.
std::string loaded(Harness& h, const std::string& name) {
  if (name == "COUNT.ZD0") {
    load_record_count(h.state);
    return encode_count_file(h.state.RecordCount);
  }
  if (name == "SETUP.ZD0") {
    load_setup_settings(h.state);
    return encode_setup_file(h.state.SetupSettings);
  }
  load_category_table(h.state);
  return encode_category_file(h.state.CategoryTable);
}

std::string lines_of(const HelpPage& page) {
  std::string text;
  for (const std::string& line : page) text += line;
  return text;
}

TEST(HugeDataFiles, AreReadOnlyAsFarAsTheyCanHold) {
  std::string categories = "F" + blanks(14) + "Family" + blanks(9) + blanks(28 * 15);
  // A file of zero bytes is thirty fields of zero bytes, as any 450 bytes are; each code is its
  // first byte, written back padded with blanks.
  std::string zero_table;
  for (int field = 0; field < 15; ++field) zero_table += zeros(1) + blanks(14) + zeros(15);
  const struct {
    std::string name, head, outcome;
  } cases[] = {
      {"COUNT.ZD0", "42\r\n", "42\r\n"},
      {"COUNT.ZD0", "", "No record count (COUNT.ZD0)"},
      {"COUNT.ZD0", blanks(10000) + "5\r\n", "Record count past the first 4096 bytes (COUNT.ZD0)"},
      {"SETUP.ZD0", "15,0,12,1,5,30,2,16\r\n", "15,0,12,1,5,30,2,16\r\n"},
      {"SETUP.ZD0", "", "Settings past the first 4096 bytes (SETUP.ZD0)"},
      {"SETUP.ZD0", std::string(8000, '\n') + "7,1,0,3,1,40,4,48\r\n",
       "Settings past the first 4096 bytes (SETUP.ZD0)"},
      {"CATEGORY.ZD0", categories, categories},
      {"CATEGORY.ZD0", "", zero_table},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name + " starting with " + std::to_string(c.head.size()) + " bytes");
    Harness h;
    write_huge_file(h, c.name, c.head);
    EXPECT_EQ(testing::run_in_capped_child(kAddressSpace, [&] { return loaded(h, c.name); }),
              c.outcome);
  }
}

// The help file is read a page at a time, wherever the page lies.
TEST(HugeDataFiles, AHelpFileIsReadOnePageAtATime) {
  Harness h;
  write_huge_file(h, help_file_name, std::string(builtin_help_file()));
  const std::string page_72 = lines_of(read_help_page(h.data_dir(), 72));
  EXPECT_TRUE(page_72.starts_with("Welcome to Cardoro"));
  const struct {
    int page;
    std::string text;
  } cases[] = {
      {72, page_72},
      {10'000'000, zeros(help_file_record_length)},  // in the hole, 3.4 GB on
      {INT_MAX, blanks(help_file_record_length)},    // far past the end
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::run_in_capped_child(
                  kAddressSpace, [&] { return lines_of(read_help_page(h.data_dir(), c.page)); }),
              c.text)
        << "page " << c.page;
  }
  ASSERT_EQ(::unlink((h.dir() + "/" + help_file_name).c_str()), 0);
  EXPECT_EQ(lines_of(read_help_page(h.data_dir(), INT_MAX)), blanks(help_file_record_length))
      << "the built-in copy";
}

}  // namespace
}  // namespace cardoro
