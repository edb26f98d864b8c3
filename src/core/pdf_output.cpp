#include "core/pdf_output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "state/stop.hpp"

namespace cardoro {

namespace {

// cairo hands over a PDF in many small pieces.
constexpr std::size_t kBufferSize = 65536;

std::string directory_of(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The permissions a file made by fopen would have, or those of the file being replaced.
mode_t mode_for(const struct stat* replaced) {
  if (replaced != nullptr) return replaced->st_mode & 07777;
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The temporary file, for a stop signal to take away: Ctrl-C, or the screen program ending the
// command of a half-sent run, would otherwise leave a piece of a PDF beside the file.
char removed_at_a_stop[PATH_MAX];
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction stop_actions_before[std::size(kStopSignals)];

void remove_and_stop(int signal_number) {
  if (removed_at_a_stop[0] != '\0') ::unlink(removed_at_a_stop);
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// A signal the program was started to ignore (a command run in the background) stays ignored.
void remove_at_a_stop(const std::string& path) {
  if (path.size() >= sizeof removed_at_a_stop) return;
  path.copy(removed_at_a_stop, path.size());
  removed_at_a_stop[path.size()] = '\0';
  for (std::size_t k = 0; k < std::size(kStopSignals); ++k) {
    struct sigaction action {};
    action.sa_handler = remove_and_stop;
    sigemptyset(&action.sa_mask);
    ::sigaction(kStopSignals[k], nullptr, &stop_actions_before[k]);
    if (stop_actions_before[k].sa_handler != SIG_IGN)
      ::sigaction(kStopSignals[k], &action, nullptr);
  }
}

void keep_at_a_stop() {
  if (removed_at_a_stop[0] == '\0') return;
  for (std::size_t k = 0; k < std::size(kStopSignals); ++k)
    ::sigaction(kStopSignals[k], &stop_actions_before[k], nullptr);
  removed_at_a_stop[0] = '\0';
}

}  // namespace

PdfOutput::PdfOutput(const std::string& name) : name_(name) {
  buffer_.reserve(kBufferSize);
  if (name.empty() || name == "-") {
    standard_output_ = true;
    name_ = "standard output";
    fd_ = STDOUT_FILENO;
    return;
  }
  struct stat info {};
  const bool exists = ::stat(name.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) {
    fd_ = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) fail(errno);
    return;
  }
  final_ = name;
  const auto slash = name.rfind('/');
  std::string pattern = directory_of(name) + "/." +
                        (slash == std::string::npos ? name : name.substr(slash + 1)) + ".XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) fail(errno);
  if (::fchmod(fd_, mode_for(exists ? &info : nullptr)) != 0) {
    // No destructor runs for an object that was never made.
    const int error = errno;
    ::close(fd_);
    ::unlink(pattern.c_str());
    fail(error);
  }
  temporary_ = pattern;
  remove_at_a_stop(temporary_);
}

PdfOutput::~PdfOutput() {
  if (fd_ >= 0 && !standard_output_) ::close(fd_);
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    keep_at_a_stop();
  }
}

bool PdfOutput::onto_terminal() const {
  return ::isatty(fd_) == 1;
}

int PdfOutput::write(void* closure, const unsigned char* data, std::size_t length) {
  auto& output = *static_cast<PdfOutput*>(closure);
  if (!output.failure_.empty()) return 1;
  if (output.buffer_.size() + length > kBufferSize && !output.flush()) return 1;
  if (length >= kBufferSize) {
    output.buffer_.assign(data, data + length);
    return output.flush() ? 0 : 1;
  }
  output.buffer_.insert(output.buffer_.end(), data, data + length);
  return 0;
}

bool PdfOutput::flush() {
  std::size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure_ = "cannot write " + name_ + ": " + condition_text(n < 0 ? errno : EIO);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  buffer_.clear();
  return true;
}

void PdfOutput::commit() {
  if (!failure_.empty() || !flush()) throw std::runtime_error(failure_);
  // A full disk or a quota may show only at the sync or the close of a file.
  if (!temporary_.empty() && ::fsync(fd_) != 0) fail(errno);
  const int fd = std::exchange(fd_, -1);
  if (::close(fd) != 0 && errno != EINTR) fail(errno);
  if (temporary_.empty()) return;
  if (::rename(temporary_.c_str(), final_.c_str()) != 0) fail(errno);
  temporary_.clear();
  keep_at_a_stop();
  const int directory = ::open(directory_of(final_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory < 0) fail(errno);
  const bool synced = ::fsync(directory) == 0;
  const int error = errno;
  ::close(directory);
  if (!synced) fail(error);
}

void PdfOutput::fail(int error) {
  failure_ = "cannot write " + name_ + ": " + condition_text(error);
  throw std::runtime_error(failure_);
}

}  // namespace cardoro
