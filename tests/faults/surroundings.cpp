#include "surroundings.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
  Mount mount(path);
  if (::mount(nullptr, path.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0) {
    reason = std::strerror(errno);
    return std::nullopt;
  }
  return mount;
}

Mount::Mount(Mount&& other) noexcept : path_(std::move(other.path_)) {
  other.path_.clear();
}

Mount& Mount::operator=(Mount&& other) noexcept {
  std::swap(path_, other.path_);
  return *this;
}

Mount::~Mount() {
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
  mount_.reset();
  ::chmod(path_.c_str(), 0755);
}

}  // namespace cardoro::testing
