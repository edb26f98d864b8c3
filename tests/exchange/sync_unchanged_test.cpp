// A round that finds nothing changed on either side writes nothing: neither a card, nor the sync
// state, nor a data file, and so waits for no flush to the disk.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange_fixture.hpp"
#include "support/e2e_files.hpp"

namespace cardoro {
namespace {

constexpr const char* kToday = "03-05-1990";

// Every write, flush and rename asked of a directory, by the file's name.
struct Recorded {
  std::vector<std::string> calls;
  DataDirectory::FaultHook hook() {
    return [this](FileOp op, std::string_view name) {
      calls.push_back(std::string(op == FileOp::Write  ? "write "
                                  : op == FileOp::Sync ? "sync "
                                                       : "rename ") +
                      std::string(name));
      return FileFault{};
    };
  }
};

TEST(SyncUnchanged, ARoundWithNothingChangedOnEitherSideWritesNothing) {
  testing::ExchangeNamesFile names;
  names.install(testing::three_kinds());
  testing::TempDir folder_dir;
  CardFolder folder(folder_dir.path());
  const SyncExportOptions options{.with_notecards = true};
  sync_export(names.h.state, folder, options);
  sync_import(names.h.state, folder, kToday);
  // The export after the import no longer counts its cards as its own writes.
  sync_export(names.h.state, folder, options);
  const std::string state_before = testing::read_file(folder.path() + "/.cardoro-sync");

  Recorded in_folder, in_names;
  folder.directory().set_fault_hook(in_folder.hook());
  names.h.data_dir().set_fault_hook(in_names.hook());
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(sync_export_summary(sync_export(names.h.state, folder, options), "F"),
              "Exported to F: 0 new cards, 0 changed cards, 0 cards removed, 3 as they were.\n");
    EXPECT_EQ(sync_import_summary(sync_import(names.h.state, folder, kToday), "F"),
              "Imported from F: 0 records added, 0 changed, 0 deleted; the names file now holds 3 "
              "records.\nNothing in the names file was changed.\n");
  }
  EXPECT_EQ(in_folder.calls, std::vector<std::string>{});
  EXPECT_EQ(in_names.calls, std::vector<std::string>{});
  EXPECT_EQ(testing::read_file(folder.path() + "/.cardoro-sync"), state_before);

  // A change on the other side is still recorded, once, and written last.
  folder.directory().set_fault_hook(nullptr);
  const std::string card =
      testing::files_in(folder.path())[testing::fixture_uid(4, "070105") + ".vcf"];
  ASSERT_NE(card.find("ESC 27"), std::string::npos);
  std::string changed = card;
  changed.replace(changed.find("ESC 27"), 6, "ESC 64");
  folder.write(testing::fixture_uid(4, "070105") + ".vcf", changed);
  in_folder.calls.clear();
  folder.directory().set_fault_hook(in_folder.hook());
  sync_import(names.h.state, folder, kToday);
  EXPECT_EQ(in_folder.calls,
            (std::vector<std::string>{"write .cardoro-sync", "sync .cardoro-sync",
                                      "rename .cardoro-sync", "sync .cardoro-sync"}));
  EXPECT_NE(testing::read_file(folder.path() + "/.cardoro-sync"), state_before);
}

}  // namespace
}  // namespace cardoro
