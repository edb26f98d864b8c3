/*
 * Runs a CardDAV server as a child process, talks to it through curl, and writes the vdirsyncer
 * configuration that ties folders to it. The DavServer constructor forks the server, waits for its
 * port, makes the address book and keeps the outcome in ready_ instead of throwing. collection()
 * gives the URL that both the curl requests and vdirsyncer use. VdirsyncerSetup copies that URL
 * when it is built, and configure() must come before discover() and run(), which read the file it
 * writes.
 */
#include "support/dav_server.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <regex>
#include <thread>

#include "support/e2e_files.hpp"
#include "support/loopback.hpp"

namespace cardoro::testing {

namespace {

const char* program(DavKind kind) {
  return kind == DavKind::radicale ? "/usr/bin/radicale" : "/usr/bin/xandikos";
}

bool installed(const std::string& tool) {
  return run_command("command -v " + shell_quote(tool) + " >/dev/null").status == 0;
}

// Radicale serves a user's collections from its folder, and makes only those asked for; Xandikos
// makes one address book of its own with --defaults, at a path of its choosing.
std::vector<std::string> server_command(DavKind kind, const std::string& storage, int port) {
  const std::string bind = "127.0.0.1";
  if (kind == DavKind::radicale) {
    const std::string config = storage + "/radicale.conf";
    // Radicale takes its address and storage from a file, Xandikos from arguments. With
    // authentication off, the user and password that curl and vdirsyncer send need no account.
    write_file(config, "[server]\nhosts = " + bind + ":" + std::to_string(port) +
                           "\n[auth]\ntype = none\n[storage]\nfilesystem_folder = " + storage +
                           "/collections\n[logging]\nlevel = warning\n");
    return {program(kind), "--config", config};
  }
  return {program(kind), "--defaults", "-d", storage + "/collections",
          "-l",          bind,         "-p", std::to_string(port)};
}

}  // namespace

const char* dav_name(DavKind kind) {
  return kind == DavKind::radicale ? "Radicale" : "Xandikos";
}

std::string dav_missing(DavKind kind) {
  const std::string package = kind == DavKind::radicale ? "radicale" : "xandikos";
  // The server is checked at the exact path execv will run; the other tools are looked up on the
  // shell's PATH.
  if (::access(program(kind), X_OK) != 0)
    return std::string(dav_name(kind)) + " (Debian's " + package + ") is not installed";
  if (!installed("vdirsyncer")) return "vdirsyncer is not installed";
  if (!installed("curl")) return "curl is not installed";
  return "";
}

DavServer::DavServer(DavKind kind, const std::string& storage)
    : kind_(kind), storage_(storage), port_(free_loopback_port()) {
  const std::vector<std::string> command = server_command(kind, storage, port_);
  const std::string log_path = storage + "/server.log";
  // Made before the fork: the child of a process with threads (the watchdog's) may only make
  // calls that allocate nothing until it execs.
  std::vector<char*> argv;
  // argv points into the strings of command, which must stay alive and unchanged until the fork.
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_ = ::fork();
  // The child asks for SIGKILL when the thread that forked it ends, sends both output streams to
  // the log and becomes the server. If exec fails, _exit leaves without running the exit handlers
  // copied from the test process.
  if (pid_ == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int out = ::open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!accepts_connections(port_) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // The order matters: the port must accept before the book can be made, and the book must exist
  // before it can answer. The first failure skips the rest and leaves ready_ false.
  ready_ = accepts_connections(port_) && make_address_book() && answers();
}

DavServer::~DavServer() {
  stop();
}

std::string DavServer::collection() const {
  // Radicale's path is the one make_address_book() creates, Xandikos's the one --defaults creates.
  // The closing slash lets http() append an item's name directly.
  const std::string path =
      kind_ == DavKind::radicale ? "/ann/contacts/" : "/user/contacts/addressbook/";
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string DavServer::log() const {
  return read_file(storage_ + "/server.log");
}

void DavServer::stop() {
  // Covers a second call, as when the destructor follows an explicit stop(), and a failed fork:
  // kill with -1 would signal every process it may reach.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // Forty waits of 50 ms give the server about two seconds to end by itself before SIGKILL.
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

// The options reach the shell as they are, so callers quote them; only the URL is quoted here.
CommandRun DavServer::http(const std::string& options, const std::string& item) const {
  return run_command("curl -sS --max-time 20 -u ann:x " + options + " " +
                     shell_quote(collection() + item));
}

bool DavServer::answers() const {
  // The body is thrown away, so the output is the status code alone; 207 is WebDAV's Multi-Status,
  // the answer to a successful PROPFIND.
  return http("-X PROPFIND -H 'Depth: 0' -o /dev/null -w '%{http_code}'").out == "207";
}

bool DavServer::make_address_book() const {
  if (kind_ == DavKind::xandikos) return true;
  return http(
             "-X MKCOL -H 'Content-Type: application/xml' -o /dev/null -w '%{http_code}' "
             "--data '<?xml version=\"1.0\"?><D:mkcol xmlns:D=\"DAV:\" "
             "xmlns:C=\"urn:ietf:params:xml:ns:carddav\"><D:set><D:prop><D:resourcetype>"
             "<D:collection/><C:addressbook/></D:resourcetype></D:prop></D:set></D:mkcol>'")
             .out == "201";
}

std::vector<std::string> DavServer::cards() const {
  const std::string listing = http("-X PROPFIND -H 'Depth: 1'").out;
  // Each server writes DAV's namespace with a prefix of its own, or none.
  static const std::regex href("<(?:[A-Za-z0-9]+:)?href>([^<]*)</");
  std::vector<std::string> cards;
  const std::string origin = "http://127.0.0.1:" + std::to_string(port_);
  for (auto it = std::sregex_iterator(listing.begin(), listing.end(), href);
       it != std::sregex_iterator(); ++it) {
    const std::string path = (*it)[1];
    if (path.empty() || path.back() == '/') continue;  // the address book itself
    cards.push_back(
        run_command("curl -sS --max-time 20 -u ann:x " + shell_quote(origin + path)).out);
  }
  return cards;
}

VdirsyncerSetup::VdirsyncerSetup(const std::string& work, const std::string& folder,
                                 const DavServer& server)
    : work_(work),
      folder_(folder),
      phone_(work + "/phone"),
      config_(work + "/vdirsyncer"),
      collection_(server.collection()) {}

void VdirsyncerSetup::configure(const std::string& conflict_resolution,
                                const std::string& other_pairs) {
  // The name "phone" gives the storages phone_folder and phone_server. Null collections make
  // vdirsyncer sync the two storages directly, without looking for collections beneath them.
  const auto pair = [&](const std::string& name, const std::string& path) {
    return "[pair " + name + "]\na = \"" + name + "_folder\"\nb = \"" + name +
           "_server\"\ncollections = null\nconflict_resolution = \"" + conflict_resolution +
           "\"\n\n[storage " + name + "_folder]\ntype = \"filesystem\"\npath = \"" + path +
           "/\"\nfileext = \".vcf\"\n\n[storage " + name +
           "_server]\ntype = \"carddav\"\nurl = \"" + collection_ +
           "\"\nusername = \"ann\"\npassword = \"x\"\n\n";
  };
  // The first section header follows other_pairs directly, so that text must end with a line
  // break.
  write_file(config_, "[general]\nstatus_path = \"" + work_ + "/status/\"\n\n" + other_pairs +
                          pair("names", folder_) + pair("phone", phone_));
}

CommandRun VdirsyncerSetup::run(const std::string& arguments) const {
  return run_command("timeout 60 vdirsyncer -c " + shell_quote(config_) + " " + arguments);
}

CommandRun VdirsyncerSetup::discover() const {
  std::filesystem::create_directories(folder_);
  std::filesystem::create_directories(phone_);
  CommandRun names = run("discover names");
  return names.status != 0 ? names : run("discover phone");
}

}  // namespace cardoro::testing
