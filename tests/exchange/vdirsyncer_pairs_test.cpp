// Which of vdirsyncer's pairs a round runs, read from its configuration, and which of its lines
// the summary keeps.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "exchange/sync_tool.hpp"
#include "exchange/vdirsyncer_pairs.hpp"
#include "state/stop.hpp"
#include "support/harness.hpp"

namespace cardoro {
namespace {

// Builds one storage section of the configuration. The closing blank line lets sections be joined
// in whatever order a case needs.
std::string storage(const std::string& name, const std::string& type, const std::string& path) {
  return "[storage " + name + "]\ntype = \"" + type + "\"\npath = \"" + path +
         "\"\nfileext = \".vcf\"\n\n";
}

// Builds one pair section. Unlike the other values, collections goes in without added quotes, so
// the caller passes null or a complete list with its own quotes.
std::string pair(const std::string& name, const std::string& a, const std::string& b,
                 const std::string& collections) {
  return "[pair " + name + "]\na = \"" + a + "\"\nb = \"" + b + "\"\ncollections = " + collections +
         "\n\n";
}

TEST(VdirsyncerPairs, OnlyThePairsWhoseFilesystemStorageIsTheFolderRun) {
  testing::TempDir home;
  const std::string top = home.path();
  // The directory and the link to it have to exist on disk, because one case reaches the folder
  // only through "linked" and can match only if the link is resolved.
  ASSERT_EQ(::mkdir((top + "/contacts").c_str(), 0700), 0);
  ASSERT_EQ(::symlink((top + "/contacts").c_str(), (top + "/linked").c_str()), 0);
  // The far side of the pairs under test. It has no path, so a match can come only from the other
  // storage.
  const std::string server = "[storage server]\ntype = \"carddav\"\nurl = \"http://x/\"\n\n";
  // A pair that must not be chosen: it does have a filesystem storage, but at another path than
  // the folder.
  const std::string calendars =
      pair("calendars", "cal_local", "cal_server", "[\"from a\", \"from b\"]") +
      storage("cal_local", "filesystem", top + "/calendars/") +
      "[storage cal_server]\ntype = \"caldav\"\nurl = \"http://127.0.0.1:1/\"\n\n";
  // A pair without collections is expected by its bare name, and one with collections as
  // pair/collection. In the triple the folder is side b, so the third name, "contacts", is
  // compared with it while the result carries the first: "three/work". With collections null the
  // storage's path must be the folder itself, so a parent directory gives no pair.
  const struct {
    const char* what;
    std::string config;
    std::string folder;
    std::vector<std::string> pairs;
  } cases[] = {
      {"the folder itself, beside a calendar pair",
       "[general]\nstatus_path = \"~/s/\"\n\n" + calendars +
           pair("names", "local", "server", "null") +
           storage("local", "filesystem", top + "/contacts/") + server,
       top + "/contacts",
       {"names"}},
      {"the storage as side b, spelt through a link and with ..",
       pair("names", "server", "local", "null") +
           storage("local", "filesystem", top + "/linked/../contacts") + server,
       top + "/linked/",
       {"names"}},
      {"a collection of the storage's folder",
       pair("books", "local", "server", "[\"from a\", \"from b\"]") +
           storage("local", "filesystem", top) + server,
       top + "/contacts",
       {"books/contacts"}},
      {"a collection named, and a triple whose folder on this side differs from its name",
       pair("named", "local", "server", "[\"contacts\"]") +
           pair("three", "server", "local", "[[\"work\", \"remote\", \"contacts\"]]") +
           pair("other", "local", "server", "[\"family\"]") + storage("local", "filesystem", top) +
           server,
       top + "/contacts",
       {"named/contacts", "three/work"}},
      {"a storage that is a parent without collections, and another type",
       pair("names", "local", "server", "null") + pair("odd", "server", "local2", "null") +
           storage("local", "filesystem", top) +
           "[storage local2]\ntype = \"singlefile\"\npath = \"" + top + "/contacts\"\n\n" + server,
       top + "/contacts",
       {}},
      {"continued values, `key: value`, comments and upper-case keys",
       "# names\n[pair names]\nA: \"local\"\nb = \"server\"\nCollections = [\n  \"from a\",\n"
       "  \"from b\"]\n; the folder\n" +
           storage("local", "filesystem", top) + server,
       top + "/contacts",
       {"names/contacts"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The lists are compared in order, and the pairs come in the order of the configuration:
    // "named" before "three".
    EXPECT_EQ(pairs_keeping(c.config, "CONFIG", c.folder), c.pairs);
  }
}

TEST(VdirsyncerPairs, ALineThatIsNoSectionOrKeyIsAStopNamingTheFileAndLine) {
  try {
    // The third line has neither = nor a colon. The path serves to name the file in the message;
    // the configuration itself is passed as text.
    pairs_keeping("[general]\nstatus_path = \"~/s/\"\nthis is not a key\n", "/home/ann/config",
                  "/home/ann/contacts");
    // Reached only if the call returns. Without it, a reader that skipped the bad line would let
    // the test pass.
    ADD_FAILURE() << "no stop";
  } catch (const Stop& stop) {
    EXPECT_EQ(stop.message,
              "/home/ann/config:3: vdirsyncer's configuration, a line that is no section or key: "
              "this is not a key");
  }
}

TEST(VdirsyncerPairs, TheSummaryKeepsConflictsDeletionsAndWarningsButNotPythonsNoise) {
  // vdirsyncer 0.19's own lines, from rounds against Radicale with "a wins" and "b wins".
  const std::string output =
      "Syncing names\n"
      "Doing conflict resolution for item ann-1...\n"
      "Copying (updating) item ann-1 to names_server\n"
      "Copying (updating) item bob-1 to names_server\n"
      "Copying (uploading) item cy-1 to names_server\n"
      "Deleting item bob-1 from names_folder\n"
      "Deleting item cy-1 from names_server\n"
      "warning: Deleting an item with no etag.\n"
      "warning: Some other thing.\n"
      "sys:1: RuntimeWarning: coroutine 'sync_collection' was never awaited\n"
      "RuntimeWarning: Enable tracemalloc to get the object allocation traceback\n";
  // Five of the eleven lines stay. The copy of ann-1 is kept because it follows that item's
  // conflict and shows which side won, while the copies of bob-1 and cy-1 are ordinary traffic.
  // The warning about a missing etag is dropped, but other warnings are kept.
  EXPECT_EQ(decision_lines(output), (std::vector<std::string>{
                                        "Doing conflict resolution for item ann-1...",
                                        "Copying (updating) item ann-1 to names_server",
                                        "Deleting item bob-1 from names_folder",
                                        "Deleting item cy-1 from names_server",
                                        "warning: Some other thing.",
                                    }));
}

TEST(VdirsyncerPairs, AFailureIsNamedByItsCriticalLineNotByPythonsNoise) {
  // The rows go down by rank: a critical line first, then the first error line, and with neither
  // the last line that is not a RuntimeWarning. The "critical: " or "error: " in front is removed
  // along with the final full stop, but the double blank inside the message stays.
  const struct {
    std::string output;
    std::string line;
  } cases[] = {
      {"critical: Please run `vdirsyncer discover cal`  before synchronization.\n"
       "sys:1: RuntimeWarning: coroutine 'sync_collection' was never awaited\n"
       "RuntimeWarning: Enable tracemalloc to get the object allocation traceback\n",
       // Without its full stop: the line goes into the middle of the summary's sentence.
       "Please run `vdirsyncer discover cal`  before synchronization"},
      {"Syncing names\nerror: names: One item changed on both sides.\nerror: Item ID: a\n",
       "names: One item changed on both sides"},
      {"Syncing names\nsomething went wrong\n"
       "RuntimeWarning: Enable tracemalloc to get the object allocation traceback\n",
       "something went wrong"},
  };
  for (const auto& c : cases) EXPECT_EQ(failure_line({1, c.output}), c.line) << c.output;
}

}  // namespace
}  // namespace cardoro
