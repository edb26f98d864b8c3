#include "support/cups_spooler.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <thread>

#include "support/e2e_files.hpp"
#include "support/loopback.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::testing {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kBackend = "/usr/lib/cups/backend/cups-pdf";
constexpr const char* kPpd = "/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd";
// Every client command the test runs is ended after this long, so none can hang the test.
constexpr int kClientSeconds = 30;

// A program of cups-daemon or cups-client: the administrator's ones are in sbin, which an
// ordinary user's PATH may lack.
std::string find_tool(const std::string& name) {
  for (const char* folder : {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}) {
    const std::string path = std::string(folder) + "/" + name;
    if (::access(path.c_str(), X_OK) == 0) return path;
  }
  return "";
}

std::string tail(const std::string& path, std::size_t bytes) {
  std::string text;
  try {
    text = read_file(path);
  } catch (const std::exception&) {
    return "(no " + path + ")\n";
  }
  if (text.size() > bytes) text = "..." + text.substr(text.size() - bytes);
  return path + ":\n" + text + "\n";
}

}  // namespace

std::string CupsSpooler::unavailable() {
  if (find_tool("cupsd").empty()) return "cupsd (cups-daemon) is not installed";
  for (const char* tool : {"lp", "lpadmin", "lpstat"})
    if (find_tool(tool).empty()) return std::string(tool) + " (cups-client) is not installed";
  if (::access(kBackend, F_OK) != 0 || ::access(kPpd, F_OK) != 0)
    return "the cups-pdf backend (printer-driver-cups-pdf) is not installed";
  if (find_tool("unshare").empty() || find_tool("mount").empty())
    return "unshare and mount (util-linux) are not installed";
  if (::geteuid() != 0)
    return "cups-pdf's backend may be run by root alone (mode 0700), and only root may bind its "
           "settings over /etc/cups";
  return "";
}

CupsSpooler::CupsSpooler(const std::string& folder)
    : folder_(folder), socket_(folder + "/cups.sock"), port_(free_loopback_port()) {
  // The scheduler's filters run as the user lp, which must pass through the folder to the spool.
  ::chmod(folder_.c_str(), 0755);
  // The scheduler makes none of its folders itself.
  for (const char* sub : {"etc", "log", "out", "pdf-spool", "spool/tmp", "cache", "state"})
    fs::create_directories(folder_ + "/" + sub);
  write_configuration();
  start();
  try {
    wait_until_ready();
    add_queue();
  } catch (...) {
    stop();
    throw;
  }
}

CupsSpooler::~CupsSpooler() {
  stop();
}

void CupsSpooler::write_configuration() const {
  const std::string& f = folder_;
  write_file(f + "/etc/cups-files.conf",
             "ServerRoot " + f + "/etc\n" + "RequestRoot " + f + "/spool\n" + "TempDir " + f +
                 "/spool/tmp\n" + "CacheDir " + f + "/cache\n" + "StateDir " + f + "/state\n" +
                 "ServerKeychain " + f + "/etc/ssl\n" + "CreateSelfSignedCerts no\n" + "ErrorLog " +
                 f + "/log/error_log\n" + "AccessLog " + f + "/log/access_log\n" + "PageLog " + f +
                 "/log/page_log\n");
  // Nobody but the test reaches it: the socket in its folder and a loopback port.
  write_file(f + "/etc/cupsd.conf", "Listen " + socket_ + "\n" +
                                        "Listen 127.0.0.1:" + std::to_string(port_) + "\n" +
                                        "LogLevel debug\n"
                                        "Browsing No\n"
                                        "BrowseLocalProtocols none\n"
                                        "WebInterface No\n"
                                        "DefaultAuthType None\n"
                                        "<Location />\n  Order allow,deny\n  Allow from all\n"
                                        "</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                        "  </Limit>\n</Policy>\n");
  // Bound over /etc/cups, this is the one cups-pdf reads: every job into out/, named after its
  // title and job number, the backend's own spool and log beside it.
  write_file(f + "/etc/cups-pdf.conf", "Out " + f + "/out\n" + "AnonDirName " + f + "/out\n" +
                                           "Spool " + f + "/pdf-spool\n" + "Log " + f + "/log\n" +
                                           "Label 1\n");
}

void CupsSpooler::start() {
  const std::string cupsd = find_tool("cupsd");
  const std::string unshare = find_tool("unshare");
  const std::string out = folder_ + "/log/cupsd.out";
  const std::string bind_and_run =
      "mount --bind \"$1\" /etc/cups && exec \"$2\" -f -c \"$3\" -s \"$4\"";
  const std::string etc = folder_ + "/etc";
  const std::string conf = etc + "/cupsd.conf";
  const std::string files = etc + "/cups-files.conf";
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("cannot fork the scheduler");
  if (pid_ == 0) {
    // Its own process group, so that stopping it reaches the filters it started; and it dies
    // with the test process, so that a crashed test leaves no scheduler behind.
    ::setpgid(0, 0);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int null = ::open("/dev/null", O_RDONLY);
    const int log = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (null < 0 || log < 0) ::_exit(127);
    ::dup2(null, STDIN_FILENO);
    ::dup2(log, STDOUT_FILENO);
    ::dup2(log, STDERR_FILENO);
    ::execl(unshare.c_str(), "unshare", "--mount", "--propagation", "private", "/bin/sh", "-c",
            bind_and_run.c_str(), "sh", etc.c_str(), cupsd.c_str(), conf.c_str(), files.c_str(),
            static_cast<char*>(nullptr));
    ::_exit(127);
  }
}

void CupsSpooler::wait_until_ready() {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  for (;;) {
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("the scheduler ended at its start (" +
                               (WIFEXITED(status)
                                    ? "exit status " + std::to_string(WEXITSTATUS(status))
                                    : "signal " + std::to_string(WTERMSIG(status))) +
                               "):\n" + logs());
    }
    if (accepts_connections(port_) &&
        run_shell(client("lpstat", "-r")).output.find("scheduler is running") != std::string::npos)
      return;
    if (Clock::now() >= deadline)
      throw std::runtime_error("the scheduler did not answer within 20 s:\n" + logs());
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

void CupsSpooler::add_queue() const {
  // cups-filters hands a PDF to a PostScript queue through Ghostscript by default, which draws
  // the letters as shapes; poppler's pdftops keeps them text, so the PDF that comes out can be
  // read back.
  const ShellResult added =
      run_shell(client("lpadmin", std::string("-p ") + kQueue + " -E -v cups-pdf:/ -P " + kPpd +
                                      " -o pdftops-renderer-default=pdftops"));
  if (added.status != 0)
    throw std::runtime_error("lpadmin failed: " + added.output + "\n" + logs());
}

std::string CupsSpooler::client(const std::string& tool, const std::string& arguments) const {
  return "timeout " + std::to_string(kClientSeconds) + " " + shell_quote(find_tool(tool)) + " -h " +
         shell_quote(socket_) + " " + arguments;
}

std::vector<std::string> CupsSpooler::wait_for_printed(std::chrono::seconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    const ShellResult jobs = run_shell(client("lpstat", std::string("-o ") + kQueue));
    std::vector<std::string> printed;
    for (const auto& entry : fs::directory_iterator(folder_ + "/out"))
      if (entry.path().extension() == ".pdf") printed.push_back(entry.path().string());
    if (jobs.status == 0 && jobs.output.empty() && !printed.empty()) {
      std::sort(printed.begin(), printed.end());
      return printed;
    }
    if (Clock::now() >= deadline)
      throw std::runtime_error("no PDF came out of the queue in time; jobs: " + jobs.output + "\n" +
                               logs());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

std::string CupsSpooler::logs() const {
  std::string text = tail(folder_ + "/log/cupsd.out", 2000) +
                     tail(folder_ + "/log/error_log", 6000) +
                     tail(folder_ + "/log/cups-pdf-" + kQueue + "_log", 2000);
  return text;
}

void CupsSpooler::stop() noexcept {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  siginfo_t info{};
  while (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
         info.si_pid == 0 && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Filters or a backend of a job cut short go with it. Until the scheduler is reaped, its group
  // id cannot be taken by another process.
  ::kill(-pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

}  // namespace cardoro::testing
