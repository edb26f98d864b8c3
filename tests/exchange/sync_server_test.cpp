// The whole round with a real CardDAV server: Radicale on the loopback address, vdirsyncer
// between it and the folder, and the real binary's --sync-export and --sync-import.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>

#include "exchange/names_file_changes.hpp"
#include "exchange/record_identity.hpp"
#include "exchange_fixture.hpp"
#include "server_round.hpp"
#include "store/names_file_loader.hpp"
#include "support/dav_server.hpp"
#include "support/e2e_files.hpp"
#include "support/loopback.hpp"
#include "support/watchdog.hpp"

namespace cardoro {
namespace {

using testing::ExchangeNamesFile;
using testing::fixture_uid;
using testing::free_loopback_port;
using testing::run_command;
using testing::shell_quote;
using testing::write_file;

using testing::DavKind;
using testing::DavServer;
using testing::replaced;
using testing::ServerRound;

TEST(SyncWithServer, ChangesGoBothWaysThroughVdirsyncerAndRadicaleWithoutDoubling) {
  const std::string missing = testing::dav_missing(DavKind::radicale);
  if (!missing.empty()) GTEST_SKIP() << missing;
  // Radicale, vdirsyncer or curl stuck would hold the test: it ends itself instead, and the
  // server with it.
  const testing::Watchdog watchdog(std::chrono::seconds(100), 3);

  ServerRound s;
  s.names.install(testing::three_kinds());
  s.server = std::make_unique<DavServer>(DavKind::radicale, s.work.path());
  ASSERT_TRUE(s.server->ready()) << "Radicale did not start: " << s.server->log();
  s.setup = std::make_unique<testing::VdirsyncerSetup>(s.work.path(), s.folder, *s.server);
  // The configuration the README shows, with the folders of this test, after a pair of
  // calendars whose server is not there and which was never discovered: the round runs only the
  // names folder's pair, so neither stops it.
  const auto configure = [&](const std::string& wins) {
    s.setup->configure(wins,
                       "[pair calendars]\na = \"calendar_folder\"\n"
                       "b = \"calendar_server\"\ncollections = [\"from a\", \"from b\"]\n\n"
                       "[storage calendar_folder]\ntype = \"filesystem\"\npath = \"" +
                           s.work.path() +
                           "/calendars/\"\nfileext = \".ics\"\n\n[storage calendar_server]\n"
                           "type = \"caldav\"\nurl = \"http://127.0.0.1:" +
                           std::to_string(free_loopback_port()) + "/\"\n\n");
  };
  configure("b wins");
  ASSERT_EQ(s.cardoro("--with-notecards --sync-export").status, 0);
  const testing::CommandRun discover = s.vdirsyncer("discover names");
  ASSERT_EQ(discover.status, 0) << discover.err;
  EXPECT_EQ(s.three_steps(),
            "Imported from " + s.folder +
                ": 0 records added, 0 changed, 0 deleted; the names file now holds 3 records.\n"
                "Nothing in the names file was changed.\n");
  EXPECT_EQ(s.server_cards(), 3u);

  // Added, changed and deleted here: so on the server after one round.
  NamesFileIdentity identity = load_identity(s.names.h.data_dir());
  NameRecord added = s.record(4);
  added.key = "Added here";
  ASSERT_EQ(add_with_uid(s.names.h.state, identity, added, "", "030590"), 2);
  NameRecord first = s.record(1);
  first.phone = "555-0111";
  change_in_slot(s.names.h.state, 1, first, "030590");
  delete_in_slot(s.names.h.state, 3);
  // vdirsyncer's line for the card it deleted on the server comes before the import's summary.
  const testing::CommandRun deleted_here = s.sync();
  EXPECT_EQ(deleted_here.status, 0) << deleted_here.err;
  EXPECT_NE(deleted_here.out.find("\nvdirsyncer: Deleting item " + fixture_uid(3, "010290") +
                                  " from names_server\nImported from "),
            std::string::npos)
      << deleted_here.out;
  EXPECT_EQ(s.server_cards(), 3u);
  // Added after the first export, it was given a UID of its own.
  const std::string added_uid = s.uid_of(2);
  EXPECT_NE(added_uid, fixture_uid(2, "030590"));
  EXPECT_NE(s.server_card(added_uid).find("FN:Added here"), std::string::npos);
  EXPECT_NE(s.server_card(1, "123189").find("TEL:555-0111"), std::string::npos);
  EXPECT_EQ(s.server_card(3, "010290").find("BEGIN:VCARD"), std::string::npos);

  // Added, changed and deleted on the server: so in the names file after the next.
  s.put("phone-1.vcf",
        "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:phone-1\r\nFN:Nina Park\r\nN:Park;Nina;;;\r\n"
        "TEL;TYPE=CELL:555-0123\r\nEND:VCARD\r\n");
  s.put(fixture_uid(4, "070105") + ".vcf",
        replaced(s.server_card(4, "070105"), "NOTE:ESC 27", "NOTE:ESC 64"));
  s.http("-X DELETE -o /dev/null", added_uid + ".vcf");
  EXPECT_EQ(s.three_steps(),
            "Imported from " + s.folder +
                ": 1 record added, 1 changed, 1 deleted; the names file now holds 3 records.\n"
                "Added: Nina Park (slot 2).\n"
                "Changed: Codes (slot 4).\n"
                "Deleted: Added here (slot 2).\n"
                "Nothing was cut or replaced.\n");
  // The deleted record's slot is the lowest free one, and the newcomer takes it. Her only phone
  // is a mobile: it is her record's phone, and its card, which stays in the folder, keeps its
  // kind without a comment line.
  EXPECT_EQ(s.record(2).phone, "555-0123");
  EXPECT_EQ(strip_trailing_blanks(s.record(2).text_lines[0]), "");
  EXPECT_EQ(strip_trailing_blanks(s.record(4).text_lines[0]), "ESC 64");
  EXPECT_TRUE(is_deleted(s.names.h.state.KeyIndex[3]));
  // Nothing doubled: another round finds everything in step on both sides.
  EXPECT_EQ(s.round(),
            "Imported from " + s.folder +
                ": 0 records added, 0 changed, 0 deleted; the names file now holds 3 records.\n"
                "Nothing in the names file was changed.\n");
  EXPECT_EQ(s.server_cards(), 3u);
  EXPECT_EQ(s.names.h.state.RecordCount - s.names.h.state.DeletedCount, 3);

  // The same contact changed on both sides: the server's copy wins, and the import says so.
  first = s.record(1);
  first.phone = "555-0333";
  change_in_slot(s.names.h.state, 1, first, "030690");
  s.put(fixture_uid(1, "123189") + ".vcf",
        replaced(s.server_card(1, "123189"), "TEL:555-0111", "TEL:555-0444"));
  EXPECT_EQ(s.round(),
            "Imported from " + s.folder +
                ": 0 records added, 1 changed, 0 deleted; the names file now holds 3 records.\n"
                "Changed: Zoë Ann Dupré (slot 1).\n"
                "Changed on both sides, kept as the other side has it: Zoë Ann Dupré (slot 1).\n"
                "Nothing was cut or replaced.\n");
  EXPECT_EQ(s.record(1).phone, "555-0444");
  EXPECT_NE(s.server_card(1, "123189").find("TEL:555-0444"), std::string::npos);

  // Told that the names file wins, vdirsyncer writes over the server's change: the summary says
  // so in vdirsyncer's words, between the export's lines and the import's.
  configure("a wins");
  first = s.record(1);
  first.phone = "555-0666";
  change_in_slot(s.names.h.state, 1, first, "030690");
  s.put(fixture_uid(1, "123189") + ".vcf",
        replaced(s.server_card(1, "123189"), "TEL:555-0444", "TEL:555-0777"));
  const testing::CommandRun a_wins = s.sync();
  EXPECT_EQ(a_wins.status, 0) << a_wins.err;
  EXPECT_EQ(a_wins.out, "Exported to " + s.folder +
                            ": 0 new cards, 1 changed card, 0 cards removed, 2 as they were.\n"
                            "Changed: Zoë Ann Dupré (slot 1).\n"
                            "vdirsyncer: Doing conflict resolution for item " +
                            fixture_uid(1, "123189") +
                            "...\n"
                            "vdirsyncer: Copying (updating) item " +
                            fixture_uid(1, "123189") +
                            " to names_server\n"
                            "Imported from " +
                            s.folder +
                            ": 0 records added, 0 changed, 0 deleted; the names file now holds 3 "
                            "records.\n"
                            "Nothing in the names file was changed.\n");
  EXPECT_EQ(s.record(1).phone, "555-0666");
  EXPECT_NE(s.server_card(1, "123189").find("TEL:555-0666"), std::string::npos);

  // The server gone: the round stops with vdirsyncer's reason and applies nothing; the change
  // made here waits in the folder, and a later import takes nothing for a change there.
  s.server->stop();
  first = s.record(1);
  first.phone = "555-0555";
  change_in_slot(s.names.h.state, 1, first, "030790");
  const auto names_before = testing::files_in(s.names.h.dir());
  const testing::CommandRun failed = s.sync();
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(failed.out, "Exported to " + s.folder +
                            ": 0 new cards, 1 changed card, 0 cards removed, 2 as they were.\n"
                            "Changed: Zoë Ann Dupré (slot 1).\n");
  EXPECT_TRUE(
      failed.err.starts_with("cardoro: vdirsyncer sync failed: Unknown error occurred "
                             "for names: Cannot connect to host 127.0.0.1:"))
      << failed.err;
  EXPECT_TRUE(failed.err.ends_with(". Nothing was applied to the names file.\n")) << failed.err;
  EXPECT_EQ(testing::files_in(s.names.h.dir()), names_before);
  const testing::CommandRun in = s.cardoro("--sync-import");
  EXPECT_EQ(in.out, "Imported from " + s.folder +
                        ": 0 records added, 0 changed, 0 deleted; the names file now holds 3 "
                        "records.\n"
                        "Nothing in the names file was changed.\n");
  EXPECT_EQ(testing::files_in(s.names.h.dir()), names_before);
}

TEST(SyncWithServer, AConfigurationWithoutAPairForTheFolderStopsTheRoundBeforeTheExport) {
  ServerRound s;
  s.names.install(testing::three_kinds());
  const std::string config = s.work.path() + "/vdirsyncer";
  write_file(config,
             "[general]\nstatus_path = \"" + s.work.path() +
                 "/status/\"\n\n[pair names]\na = \"elsewhere\"\nb = \"server\"\n"
                 "collections = null\n\n[storage elsewhere]\ntype = \"filesystem\"\npath = \"" +
                 s.work.path() +
                 "/other/\"\nfileext = \".vcf\"\n\n[storage server]\n"
                 "type = \"carddav\"\nurl = \"http://127.0.0.1:1/\"\n");
  const auto names_before = testing::files_in(s.names.h.dir());
  const testing::CommandRun run = s.sync();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "cardoro: No pair of vdirsyncer's configuration " + config + " keeps " +
                         s.folder +
                         ": none of its filesystem storages has that path, or holds it as a "
                         "collection. Nothing was written.\n");
  EXPECT_EQ(testing::files_in(s.names.h.dir()), names_before);
  EXPECT_NE(::access(s.folder.c_str(), F_OK), 0) << "the folder was made";

  // No configuration at all: the places vdirsyncer would have read are named.
  const testing::CommandRun none =
      run_command("env -u VDIRSYNCER_CONFIG -u XDG_CONFIG_HOME HOME=" + shell_quote(s.work.path()) +
                      " " + shell_quote(CARDORO_BINARY) + " --sync " + shell_quote(s.folder),
                  s.names.h.dir());
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err,
            "cardoro: vdirsyncer has no configuration: VDIRSYNCER_CONFIG is not set, "
            "and neither " +
                s.work.path() + "/.vdirsyncer/config nor " + s.work.path() +
                "/.config/vdirsyncer/config exists. Nothing was written.\n");
  EXPECT_EQ(testing::files_in(s.names.h.dir()), names_before);
  EXPECT_NE(::access(s.folder.c_str(), F_OK), 0) << "the folder was made";
}

}  // namespace
}  // namespace cardoro
