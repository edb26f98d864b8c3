// A CUPS spooler of the test's own: Debian's cupsd with its configuration, spool, cache, state
// and log folders in a folder of the test, listening only on a socket in that folder and on a
// free loopback port, with one queue of Debian's cups-pdf, which writes every job it prints as
// a PDF into the folder.
//
// cups-pdf reads its settings from /etc/cups alone, and writes where they say (by default into
// the home folder of the job's user). So the scheduler runs in a mount namespace of its own in
// which the folder's configuration is bound over /etc/cups: nothing of the machine's /etc is
// written, and the binding ends with the scheduler. The scheduler is stopped when the object
// goes, whatever happened, and dies with the test process if that ends first.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/shell_run.hpp"

namespace cardoro::testing {

class CupsSpooler {
 public:
  // Why no spooler can run here, or empty when one can: a package that is not installed, or a
  // user other than root (cups-pdf's backend may be run by root alone, and only root may bind a
  // folder over /etc/cups).
  static std::string unavailable();

  // Starts the scheduler in `folder` and sets up the queue; throws with the scheduler's log when
  // either fails.
  explicit CupsSpooler(const std::string& folder);
  ~CupsSpooler();
  CupsSpooler(const CupsSpooler&) = delete;
  CupsSpooler& operator=(const CupsSpooler&) = delete;

  static constexpr const char* kQueue = "pdf";
  // The scheduler's socket, for `lp -h`.
  const std::string& socket() const { return socket_; }
  int port() const { return port_; }

  // Waits until the queue holds no job and a PDF has come out, and gives the paths of the PDFs
  // cups-pdf wrote, in the order of their names; throws with the logs when none come in time.
  std::vector<std::string> wait_for_printed(std::chrono::seconds timeout) const;

  // The end of the scheduler's error log and of cups-pdf's log, for failure messages.
  std::string logs() const;

 private:
  void write_configuration() const;
  void start();
  void wait_until_ready();
  void add_queue() const;
  void stop() noexcept;
  std::string client(const std::string& tool, const std::string& arguments) const;

  std::string folder_;
  std::string socket_;
  int port_ = 0;
  pid_t pid_ = -1;
};

}  // namespace cardoro::testing
