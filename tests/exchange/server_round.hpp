// A CardDAV server for the sync's tests: Radicale on the loopback address, vdirsyncer between it
// and the folder, and the real binary's --sync-export and --sync-import.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "exchange/names_file_changes.hpp"
#include "exchange/record_identity.hpp"
#include "exchange_fixture.hpp"
#include "store/names_file_loader.hpp"
#include "support/e2e_files.hpp"
#include "support/loopback.hpp"

namespace cardoro::testing {

inline constexpr const char* kRadicale = "/usr/bin/radicale";

inline bool installed(const std::string& tool) {
  return run_command("command -v " + tool + " >/dev/null").status == 0;
}

// Radicale serving one user's address books from a temporary folder, on 127.0.0.1 only; stopped
// when this goes, and with this process if it ends first.
class RadicaleServer {
 public:
  explicit RadicaleServer(const std::string& folder) : port_(free_loopback_port()) {
    const std::string config = folder + "/radicale.conf";
    write_file(config, "[server]\nhosts = 127.0.0.1:" + std::to_string(port_) +
                           "\n[auth]\ntype = none\n[storage]\nfilesystem_folder = " + folder +
                           "/collections\n[logging]\nlevel = warning\n");
    const std::string log = folder + "/radicale.log";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::execl(kRadicale, kRadicale, "--config", config.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!accepts_connections(port_) && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ready_ = accepts_connections(port_);
  }
  ~RadicaleServer() { stop(); }

  bool ready() const { return ready_; }
  std::string collection() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/ann/contacts/";
  }

  void stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGTERM);
    for (int i = 0; i < 40; ++i) {
      if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
        pid_ = 0;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = 0;
  }

 private:
  int port_;
  pid_t pid_ = 0;
  bool ready_ = false;
};

struct ServerRound {
  ExchangeNamesFile names;
  testing::TempDir work;
  std::string folder = work.path() + "/cards";
  std::unique_ptr<RadicaleServer> server;

  // A curl request to the server's address book; its output.
  testing::CommandRun http(const std::string& options, const std::string& item = "") {
    return run_command("curl -sS --max-time 20 -u ann:x " + options + " " +
                       shell_quote(server->collection() + item));
  }
  testing::CommandRun vdirsyncer(const std::string& command) {
    return run_command("timeout 60 vdirsyncer -c " + shell_quote(work.path() + "/vdirsyncer") +
                       " " + command);
  }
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
  NameRecord record(int slot) {
    for (const LiveRecord& live :
         read_live_records(names.h.state, load_identity(names.h.data_dir())))
      if (live.slot == slot) return live.record;
    ADD_FAILURE() << "slot " << slot << " is not live";
    return {};
  }
  // Radicale started, with an empty address book at its collection.
  bool start_server() {
    server = std::make_unique<RadicaleServer>(work.path());
    if (!server->ready()) {
      ADD_FAILURE() << "Radicale did not start";
      return false;
    }
    return http(
               "-X MKCOL -H 'Content-Type: application/xml' -o /dev/null -w '%{http_code}' "
               "--data '<?xml version=\"1.0\"?><D:mkcol xmlns:D=\"DAV:\" "
               "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:set><D:prop><D:resourcetype>"
               "<D:collection/><C:addressbook/></D:resourcetype></D:prop></D:set></D:mkcol>'")
               .out == "201";
  }
  // vdirsyncer's pair of the folder and the server, as the README's configuration has it.
  std::string names_pair(const std::string& wins) const {
    return "[pair names]\na = \"names_folder\"\nb = \"names_server\"\n"
           "collections = null\nconflict_resolution = \"" +
           wins +
           "\"\n\n"
           "[storage names_folder]\ntype = \"filesystem\"\npath = \"" +
           folder +
           "/\"\nfileext = \".vcf\"\n\n[storage names_server]\ntype = \"carddav\"\n"
           "url = \"" +
           server->collection() + "\"\nusername = \"ann\"\npassword = \"x\"\n";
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
