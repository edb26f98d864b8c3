// What the export reads: a full names file costs it one open of DATA.ZD0, whatever the format.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "exchange_fixture.hpp"
#include "store/data_directory.hpp"

namespace cardoro {
namespace {

using testing::ExchangeNamesFile;

// Exports a names file filled to its capacity, once as vCard and once as CSV, while the open hook
// of a DataDirectory counts how often each data file is opened. The export goes to a temporary
// file, which is read back so that its records can be counted and its text compared with what
// export_names_file makes of the fixture's state. Each format has its own fixture and map, so its
// counts start at zero.
TEST(ExportReads, AFullNamesFileOpensEachDataFileOnce) {
  std::vector<testing::StoredSlot> slots;
  for (int n = 1; n <= names_file_capacity; ++n) slots.push_back(testing::filler_slot(n));
  // Index 49 is slot 50, so 99 of the 100 slots are live.
  slots[49] = testing::deleted_slot("Gone", "Old Name");
  for (const auto& [what, format, each_record] :
       {std::tuple{"vcard", ExchangeFormat::Vcard, "BEGIN:VCARD\r\n"},
        std::tuple{"csv", ExchangeFormat::Csv, "\r\n"}}) {
    SCOPED_TRACE(what);
    ExchangeNamesFile names;
    names.install(slots);
    DataDirectory dir(names.h.dir());
    std::map<std::string, int, std::less<>> opens;
    dir.set_open_hook([&](std::string_view name) { ++opens[std::string(name)]; });
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    run_export(dir, format, out);
    // The position after the export is the length of the text.
    std::string text(static_cast<std::size_t>(std::ftell(out)), '\0');
    std::rewind(out);
    ASSERT_EQ(std::fread(text.data(), 1, text.size(), out), text.size());
    std::fclose(out);

    // The whole map is compared, so one more file fails as surely as a second open.
    EXPECT_EQ(opens, (std::map<std::string, int, std::less<>>{{"CATEGORY.ZD0", 1},
                                                              {"COUNT.ZD0", 1},
                                                              {"DATA.ZD0", 1},
                                                              {"IDENTITY.TXT", 1},
                                                              {"INDEX.ZD0", 1}}));
    // Every live record came out, the CSV file with its header line.
    std::size_t records = 0;
    for (std::size_t at = text.find(each_record); at != std::string::npos;
         at = text.find(each_record, at + 1))
      ++records;
    EXPECT_EQ(records, format == ExchangeFormat::Vcard ? 99u : 100u);
    EXPECT_EQ(text, export_names_file(names.h.state, format));
  }
}

}  // namespace
}  // namespace cardoro
