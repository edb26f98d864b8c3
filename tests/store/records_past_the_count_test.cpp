// A record count below the live entries of the index, met where the names file is loaded: the
// screen program's start-up and the import. Two or more live entries past the count stop both
// before anything is written; one, a record in flight when the program was stopped, is the slot
// the next Add takes.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "core/start_up.hpp"
#include "exchange/names_file_exchange.hpp"
#include "store/data_directory.hpp"
#include "store/index_file.hpp"
#include "store/index_key.hpp"
#include "store_fixture.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

using testing::blanks;
using testing::Harness;
using testing::stop_of;

using Files = std::map<std::string, std::string>;

// A names file of `entries` live business records whose COUNT.ZD0 says `count`.
Files names_file(int count, int entries) {
  Files files = {{"CATEGORY.ZD0", blanks(450)},
                 {"COUNT.ZD0", std::to_string(count) + "\r\n"},
                 {"SETUP.ZD0", "7,1,0,3,1,40,4,48\r\n"}};
  for (int n = 1; n <= entries; ++n) {
    files["INDEX.ZD0"] += encode_index_entry({"b", "Firm " + std::to_string(n), ""});
    files["DATA.ZD0"] += blanks(254);
  }
  return files;
}

void install(const Harness& h, const Files& files) {
  for (const auto& [name, bytes] : files) h.write_file(name, bytes);
}

Files files_of(const Harness& h) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(h.dir()))
    files[entry.path().filename().string()] = h.file(entry.path().filename().string());
  return files;
}

TEST(RecordsPastTheCount, StopStartUpWithOneLineBeforeAnythingIsWritten) {
  for (const int count : {0, 3}) {
    SCOPED_TRACE(count);
    Harness h;
    const Files files = names_file(count, 36);
    install(h, files);
    // Keys for an Add, which must never be reached; any write would fail with its own condition.
    h.type("x11Ann{Enter}Lee{F2}{F1}Q");
    h.data_dir().set_fault_hook([](FileOp, std::string_view) { return EROFS; });
    EXPECT_EQ(stop_of([&] { start_up(h.state); }), "Record count " + std::to_string(count) +
                                                       " below the 36 entries of the index " +
                                                       "(COUNT.ZD0)");
    EXPECT_EQ(files_of(h), files);
  }
}

TEST(RecordsPastTheCount, OneInFlightIsTheSlotTheNextAddTakes) {
  Harness h;
  install(h, names_file(3, 4));
  h.type("x11Ann{Enter}Lee{F2}{F1}Q");
  EXPECT_EQ(stop_of([&] { start_up(h.state); }), "(no stop)");
  EXPECT_EQ(h.file("COUNT.ZD0"), "4\r\n");
  EXPECT_EQ(h.file("INDEX.ZD0").substr(3 * index_entry_length),
            encode_index_entry({"p", personal_index_key("Lee", "Ann"), ""}));
}

// The commands load the names file as start-up does; what they would print is not printed.
TEST(RecordsPastTheCount, StopTheImportAndTheExportBeforeAnythingIsWritten) {
  const struct {
    const char* what;
    std::function<void(DataDirectory&, const std::string& dir, std::FILE*)> run;
  } commands[] = {
      {"--import", [](DataDirectory& d, const std::string& dir,
                      std::FILE* out) { run_import(d, dir + "/friends.csv", "12-31-1989", out); }},
      {"--export", [](DataDirectory& d, const std::string&,
                      std::FILE* out) { run_export(d, ExchangeFormat::Vcard, out); }},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command.what);
    Harness h;
    const Files files = names_file(3, 36);
    install(h, files);
    h.write_file("friends.csv", "First Name,Last Name\nAnn,Lee\n");
    std::FILE* out = std::tmpfile();
    EXPECT_EQ(stop_of([&] { command.run(h.data_dir(), h.dir(), out); }),
              "Record count 3 below the 36 entries of the index (COUNT.ZD0)");
    EXPECT_EQ(std::ftell(out), 0) << "something was printed";
    std::fclose(out);
    Files now = files_of(h);
    now.erase("friends.csv");
    EXPECT_EQ(now, files);
  }
}

}  // namespace
}  // namespace cardoro
