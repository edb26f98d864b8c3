// Start-up's loader of the data files: the order of the files, and the promise that reading a
// damaged file never writes one.
#include <gtest/gtest.h>

#include "store/names_file_loader.hpp"
#include "store_fixture.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::blanks;
using testing::Harness;
using testing::stop_of;

TEST(StartUpLoaders, RepairingSettingsInMemoryWritesNoFile) {
  Harness h;
  const std::string category = "F" + blanks(14) + "Family" + blanks(9) + blanks(28 * 15);
  const std::string setup = "99,7,300,9,0,70,1,0\r\n";
  const std::string index = "b" + blanks(8) + "Acme" + blanks(13) + blanks(10);
  h.write_file("CATEGORY.ZD0", category);
  h.write_file("COUNT.ZD0", "1\r\n");
  h.write_file("SETUP.ZD0", setup);
  h.write_file("INDEX.ZD0", index);
  // Any write, sync or rename would fail the load.
  h.data_dir().set_fault_hook([](FileOp, std::string_view) { return EROFS; });
  EXPECT_EQ(stop_of([&] { load_data_files(h.state); }), "(no stop)");
  const SetupSettings& s = h.state.SetupSettings;
  EXPECT_EQ(s.foreground_color, 15);
  EXPECT_EQ(s.background_color, 7);
  EXPECT_EQ(s.label_width_choice, 6);
  EXPECT_EQ(s.text_lines_per_page, 8);
  EXPECT_EQ(h.file("SETUP.ZD0"), setup);
  EXPECT_EQ(h.file("CATEGORY.ZD0"), category);
  EXPECT_EQ(h.state.KeyIndex[1].key, "Acme");
}

TEST(StartUpLoaders, ANewInstallationNeedsNoNamesFileOrIndex) {
  Harness h;
  h.write_file("CATEGORY.ZD0", blanks(450));
  h.write_file("COUNT.ZD0", "0\r\n");
  h.write_file("SETUP.ZD0", "7,1,0,3,1,40,4,48\r\n");
  load_data_files(h.state);
  EXPECT_EQ(h.state.RecordCount, 0);
  EXPECT_EQ(h.state.DeletedCount, 0);
  EXPECT_FALSE(h.has_file("INDEX.ZD0"));
  EXPECT_FALSE(h.has_file("DATA.ZD0"));
}

// Start-up takes its colours at this point; a damaged index must not keep them from it.
TEST(StartUpLoaders, TheSettingsAreInBeforeTheIndexIsRead) {
  Harness h;
  h.write_file("CATEGORY.ZD0", blanks(450));
  h.write_file("COUNT.ZD0", "1\r\n");
  h.write_file("SETUP.ZD0", "14,4,0,3,1,40,4,48\r\n");
  h.write_file("INDEX.ZD0", "x" + blanks(35));
  int foreground_then = -1;
  EXPECT_EQ(stop_of([&] {
              load_data_files(h.state,
                              [&] { foreground_then = h.state.SetupSettings.foreground_color; });
            }),
            "Unknown record type in entry 1 (INDEX.ZD0)");
  EXPECT_EQ(foreground_then, 14);
}

// The export and the import load without the settings: a names file whose SETUP.ZD0 is gone
// still exports and imports, though the screen program would stop on it.
TEST(StartUpLoaders, TheExchangeLoaderLeavesTheSettingsUnread) {
  Harness h;
  h.write_file("CATEGORY.ZD0", "F" + blanks(14) + "Family" + blanks(9) + blanks(28 * 15));
  h.write_file("COUNT.ZD0", "1\r\n");
  h.write_file("INDEX.ZD0", "bF" + blanks(7) + "Acme" + blanks(13) + "West" + blanks(6));
  EXPECT_EQ(stop_of([&] { load_names_file(h.state); }), "(no stop)");
  EXPECT_EQ(h.state.CategoryTable.description(1), "Family");
  EXPECT_EQ(h.state.RecordCount, 1);
  EXPECT_EQ(h.state.KeyIndex[1].type_and_categories, "bF");
  EXPECT_EQ(h.state.KeyIndex[1].resort, "West");
  EXPECT_FALSE(h.has_file("SETUP.ZD0"));

  State screen_program;
  screen_program.data_dir = &h.data_dir();
  EXPECT_EQ(stop_of([&] { load_data_files(screen_program); }), "File not found (SETUP.ZD0)");
}

}  // namespace
}  // namespace cardoro
