// A round of the sync against a CardDAV server on the loopback address: the server, vdirsyncer
// between it and the folder, and the real binary's --sync-export, --sync-import and --sync.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "exchange/names_file_changes.hpp"
#include "exchange/record_identity.hpp"
#include "exchange_fixture.hpp"
#include "store/names_file_loader.hpp"
#include "support/dav_server.hpp"
#include "support/e2e_files.hpp"

namespace cardoro::testing {

struct ServerRound {
  ExchangeNamesFile names;
  testing::TempDir work;
  std::string folder = work.path() + "/cards";
  std::unique_ptr<DavServer> server;
  std::unique_ptr<testing::VdirsyncerSetup> setup;

  // A curl request to the server's address book; its output.
  testing::CommandRun http(const std::string& options, const std::string& item = "") {
    return server->http(options, item);
  }
  testing::CommandRun vdirsyncer(const std::string& command) { return setup->run(command); }
  testing::CommandRun cardoro(const std::string& option) {
    return testing::run_cardoro(names.h.dir(), option + " " + shell_quote(folder));
  }
  // The round a user runs in three steps: the names file's changes out, vdirsyncer, the other
  // side's in; the import's summary.
  std::string three_steps() {
    const testing::CommandRun out = cardoro("--with-notecards --sync-export");
    EXPECT_EQ(out.status, 0) << out.err;
    const testing::CommandRun sync = vdirsyncer("sync names");
    EXPECT_EQ(sync.status, 0) << sync.err;
    const testing::CommandRun in = cardoro("--sync-import");
    EXPECT_EQ(in.status, 0) << in.err;
    load_names_file(names.h.state);
    return in.out;
  }
  // The same as one command, vdirsyncer finding its configuration as it would in a user's
  // shell.
  testing::CommandRun sync() {
    testing::CommandRun run = run_command(
        "VDIRSYNCER_CONFIG=" + shell_quote(work.path() + "/vdirsyncer") + " timeout 90 " +
            shell_quote(CARDORO_BINARY) + " --with-notecards --sync " + shell_quote(folder),
        names.h.dir());
    load_names_file(names.h.state);
    return run;
  }
  // Its import's summary, after the export's.
  std::string round() {
    const testing::CommandRun run = sync();
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.starts_with("Exported to " + folder + ": ")) << run.out;
    return run.out.substr(std::min(run.out.find("Imported from "), run.out.size()));
  }
  // The cards the server holds, counted from its listing.
  std::size_t server_cards() {
    const std::string listing = http("-X PROPFIND -H 'Depth: 1'").out;
    std::size_t count = 0;
    for (std::size_t at = listing.find(".vcf</"); at != std::string::npos;
         at = listing.find(".vcf</", at + 1))
      ++count;
    return count;
  }
  std::string server_card(int slot, const std::string& added) {
    return server_card(fixture_uid(slot, added));
  }
  std::string server_card(const std::string& uid) { return http("", uid + ".vcf").out; }
  // The UID the record in `slot` went out with.
  std::string uid_of(int slot) {
    for (const LiveRecord& live :
         read_live_records(names.h.state, load_identity(names.h.data_dir())))
      if (live.slot == slot) return live.uid;
    ADD_FAILURE() << "slot " << slot << " is not live";
    return {};
  }
  // The server started with an empty address book, and vdirsyncer's configuration written as the
  // README's has it.
  bool start_server(DavKind kind, const std::string& conflict_resolution) {
    server = std::make_unique<DavServer>(kind, work.path());
    if (!server->ready()) {
      ADD_FAILURE() << "the server did not start: " << server->log();
      return false;
    }
    setup = std::make_unique<VdirsyncerSetup>(work.path(), folder, *server);
    setup->configure(conflict_resolution);
    return true;
  }
  NameRecord record(int slot) {
    for (const LiveRecord& live :
         read_live_records(names.h.state, load_identity(names.h.data_dir())))
      if (live.slot == slot) return live.record;
    ADD_FAILURE() << "slot " << slot << " is not live";
    return {};
  }
  void put(const std::string& item, std::string card) {
    const std::string path = work.path() + "/upload.vcf";
    write_file(path, card);
    EXPECT_EQ(http("-X PUT -H 'Content-Type: text/vcard' --data-binary @" + shell_quote(path) +
                       " -o /dev/null -w '%{http_code}'",
                   item)
                  .out.substr(0, 1),
              "2");
  }
};

inline std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from << " in " << text;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

}  // namespace cardoro::testing
