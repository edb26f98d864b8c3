/*
 * Makes each condition with Linux mounts, file modes or a forked child. small_disk and
 * ReadOnlyDirectory take their mounts from the Mount factories, which return a live Mount or fill
 * `reason` from errno; destroying the Mount unmounts it. as_unprivileged_user gives up root in a
 * child, because that step cannot be taken back, and gets the result through a pipe and the exit
 * code.
 */
#include "surroundings.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace cardoro::testing {

std::optional<Mount> Mount::tmpfs(const std::string& path, const std::string& size,
                                  std::string& reason) {
  const std::string options = "size=" + size + ",mode=0755";
  if (::mount("cardoro-test", path.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  return Mount(path);
}

std::optional<Mount> Mount::read_only(const std::string& path, std::string& reason) {
  if (::mount(path.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  // Owns the bind mount before the remount is tried, so a failure below unmounts it on return.
  Mount mount(path);
  // Linux ignores MS_RDONLY on the call that creates a bind mount; only this second call makes it
  // read-only.
  if (::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  return mount;
}

// An empty path means nothing is owned. Without the clear, the source's destructor could unmount
// the same path as well.
Mount::Mount(Mount&& other) noexcept : path_(std::move(other.path_)) {
  other.path_.clear();
}

Mount& Mount::operator=(Mount&& other) noexcept {
  std::swap(path_, other.path_);
  return *this;
}

Mount::~Mount() {
  // MNT_DETACH takes the mount out of the tree even while files on it are open, where a plain
  // unmount would fail with EBUSY.
  if (!path_.empty()) ::umount2(path_.c_str(), MNT_DETACH);
}

std::string small_disk(const std::string& directory, const char* size, std::optional<Mount>& disk) {
  std::string reason;
  disk = Mount::tmpfs(directory, size, reason);
  return disk ? ""
              : "no tmpfs can be mounted here (" + reason + "); the fault hook's ENOSPC stands in";
}

void fill_file_system(const std::string& directory) {
  const int fd = ::open((directory + "/.filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  const std::string block(4096, 'f');
  while (::write(fd, block.data(), block.size()) > 0) {
  }
  const int error = errno;
  ::close(fd);
  ASSERT_EQ(error, ENOSPC);
}

ReadOnlyDirectory::ReadOnlyDirectory(const std::string& path) : path_(path) {
  std::string reason;
  mount_ = Mount::read_only(path, reason);
  if (mount_) {
    condition_ = "Read-only file system";
  } else if (::geteuid() != 0 && ::chmod(path.c_str(), 0555) == 0) {
    condition_ = "Permission denied";
  } else {
    reason_ = "neither a read-only mount (" + reason + ") nor permissions (root) can stop writes";
  }
}

ReadOnlyDirectory::~ReadOnlyDirectory() {
  // Unmounted first, since chmod through the read-only mount would fail.
  mount_.reset();
  ::chmod(path_.c_str(), 0755);
}

namespace {

constexpr uid_t kNobody = 65534;

std::string failed(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

// The directory and its files handed to nobody, and this process become nobody; "" or why not.
std::string become_nobody(const std::string& directory) {
  // Order matters: only root may give files away or change groups, so setuid comes last. The
  // iterator does not descend, so files in subdirectories keep their owner.
  if (::chown(directory.c_str(), kNobody, kNobody) != 0) return failed("chown");
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    if (::lchown(entry.path().c_str(), kNobody, kNobody) != 0) return failed("chown");
  if (::setgroups(0, nullptr) != 0) return failed("setgroups");
  if (::setgid(kNobody) != 0) return failed("setgid");
  if (::setuid(kNobody) != 0) return failed("setuid");
  return "";
}

}  // namespace

std::optional<std::string> as_unprivileged_user(const std::string& directory,
                                                const std::function<std::string()>& body,
                                                std::string& reason) {
  if (::geteuid() != 0) return body();
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error(failed("pipe"));
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error(failed("fork"));
  if (pid == 0) {
    ::close(channel[0]);
    // 0: what the body returned; 1: why nobody could not be become; 2: the body threw.
    std::string message = become_nobody(directory);
    int code = message.empty() ? 0 : 1;
    if (code == 0) {
      try {
        message = body();
      } catch (const std::exception& error) {
        message = error.what();
        code = 2;
      } catch (...) {
        code = 2;
      }
    }
    for (std::size_t done = 0; done < message.size();) {
      const ssize_t n = ::write(channel[1], message.data() + done, message.size() - done);
      if (n <= 0) ::_exit(3);
      done += static_cast<std::size_t>(n);
    }
    ::_exit(code);
  }
  ::close(channel[1]);
  std::string message;
  char buffer[512];
  // Drained before waitpid: a child whose message overfills the pipe would block in write and
  // never exit. End of file comes only because the parent closed its own write end.
  for (ssize_t n; (n = ::read(channel[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    message.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(channel[0]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal gives -1, which ends in the throw below, as do code 2 and code 3
  // (the pipe write failed).
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  if (code == 0) return message;
  if (code == 1) {
    reason = "root cannot become the user 'nobody' here (" + message + ")";
    return std::nullopt;
  }
  throw std::runtime_error("the run as 'nobody' ended badly (status " + std::to_string(status) +
                           "): " + message);
}

}  // namespace cardoro::testing
