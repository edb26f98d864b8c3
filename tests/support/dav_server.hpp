// CardDAV servers of the sync tests' own (Radicale or Xandikos), each on a free port of 127.0.0.1
// with its storage in a folder of the test, and vdirsyncer's configuration between that server,
// the names file's sync folder and a second folder that plays the part of a phone.
#pragma once

#include <sys/types.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/shell_run.hpp"

namespace cardoro::testing {

enum class DavKind { radicale, xandikos };

const char* dav_name(DavKind kind);
inline void PrintTo(DavKind kind, std::ostream* out) {
  *out << dav_name(kind);
}

// What this machine lacks to run rounds against the server (the server itself, vdirsyncer,
// curl), as a reason to skip; empty when nothing is missing.
std::string dav_missing(DavKind kind);

// The server, started at once and stopped when this goes (and killed with this process if it ends
// first): one address book, empty, at collection(), whose user is "ann" with the password "x".
class DavServer {
 public:
  DavServer(DavKind kind, const std::string& storage);
  ~DavServer();
  DavServer(const DavServer&) = delete;
  DavServer& operator=(const DavServer&) = delete;

  // Whether it answered for its address book within 20 seconds.
  bool ready() const { return ready_; }
  std::string collection() const;
  // What it wrote to its standard output and error, for a failure's message.
  std::string log() const;
  void stop();

  // A curl request for the address book, or an item of it, with these options.
  CommandRun http(const std::string& options, const std::string& item = "") const;
  // Every card of the address book, in the order of its listing.
  std::vector<std::string> cards() const;

 private:
  bool answers() const;
  bool make_address_book() const;

  DavKind kind_;
  std::string storage_;
  int port_;
  pid_t pid_ = 0;
  bool ready_ = false;
};

// vdirsyncer's configuration in `work`: the pair "names" between `folder` (the names file's sync
// folder) and the server, and the pair "phone" between a folder of its own and the same server,
// each with its own storages. `other_pairs` is written before them, as a configuration may hold
// pairs that are none of the names file's business.
class VdirsyncerSetup {
 public:
  VdirsyncerSetup(const std::string& work, const std::string& folder, const DavServer& server);

  void configure(const std::string& conflict_resolution, const std::string& other_pairs = "");
  const std::string& config() const { return config_; }
  const std::string& phone_folder() const { return phone_; }

  // vdirsyncer with this configuration and these arguments, stopped after a minute.
  CommandRun run(const std::string& arguments) const;
  // Both folders made where they are missing and both pairs discovered, as the README's recipe
  // has a person do once: the first run that failed, else the last.
  CommandRun discover() const;

 private:
  std::string work_, folder_, phone_, config_, collection_;
};

}  // namespace cardoro::testing
