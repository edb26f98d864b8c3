#include "store/data_directory.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>

#include "core/state.hpp"

namespace cardoro {

namespace {

// Closes a descriptor on every way out.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int get() const { return fd_; }
  // Closes now and reports a failed close (which can be the first sign of a failed write).
  int close_checked() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

std::string as_string(std::string_view name) {
  return std::string(name);
}

Stop file_condition(std::string_view condition, std::string_view name) {
  return Stop{std::string(condition) + " (" + std::string(name) + ")", 1};
}

// The temporary file beside `name` that a whole-file write goes through.
std::string temporary_name(std::string_view name) {
  return "." + as_string(name) + ".new";
}

// A temporary file that must not stay behind, whatever fails after it was created.
class TemporaryFile {
 public:
  TemporaryFile(int directory_fd, std::string name) : dir_(directory_fd), name_(std::move(name)) {}
  ~TemporaryFile() { ::unlinkat(dir_, name_.c_str(), 0); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& name() const { return name_; }

 private:
  int dir_;
  std::string name_;
};

// Gives the temporary file the name `name` unless a file of that name exists (EEXIST then). A
// file system whose rename cannot refuse to replace gets a second hard link instead, which
// refuses the same way.
int link_without_replacing(int directory_fd, const std::string& temporary, std::string_view name) {
  const std::string target = as_string(name);
  if (::renameat2(directory_fd, temporary.c_str(), directory_fd, target.c_str(),
                  RENAME_NOREPLACE) == 0)
    return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  return ::linkat(directory_fd, temporary.c_str(), directory_fd, target.c_str(), 0) == 0 ? 0
                                                                                         : errno;
}

}  // namespace

DataDirectory::DataDirectory(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw stop_for_errno(errno, path);
}

DataDirectory::~DataDirectory() {
  if (fd_ >= 0) ::close(fd_);
}

void DataDirectory::lock_exclusive() {
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK)
    throw Stop{"Another Cardoro is already using the names file in this directory", 1};
  throw stop_for_errno(errno, "lock");
}

int DataDirectory::open_file(std::string_view name, int flags) const {
  // Every file of a names file is a plain file in this directory. A symbolic link is refused: the
  // in-place writes would go through it while a whole-file replace would put a file in its place,
  // leaving two names files that each hold half the changes. O_NONBLOCK keeps a FIFO of that name
  // from blocking the open; it does nothing to a plain file.
  const int fd = ::openat(fd_, as_string(name).c_str(),
                          flags | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, 0666);
  if (fd < 0) {
    if (errno == ELOOP) throw file_condition("Is a symbolic link", name);
    // What a FIFO without a reader answers to an open for writing.
    if (errno == ENXIO) throw file_condition("Not a plain file", name);
    throw stop_for_errno(errno, as_string(name));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    if (S_ISDIR(info.st_mode)) throw stop_for_errno(EISDIR, as_string(name));
    throw file_condition("Not a plain file", name);
  }
  return fd;
}

void DataDirectory::require_plain_or_missing(std::string_view name) const {
  struct stat info {};
  if (::fstatat(fd_, as_string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return;
    throw stop_for_errno(errno, as_string(name));
  }
  if (S_ISLNK(info.st_mode)) throw file_condition("Is a symbolic link", name);
  if (S_ISDIR(info.st_mode)) throw stop_for_errno(EISDIR, as_string(name));
  if (!S_ISREG(info.st_mode)) throw file_condition("Not a plain file", name);
}

int DataDirectory::create_temporary(std::string_view name, const std::string& temporary) const {
  // A temporary left by a program that was killed is removed first, so that nothing it may have
  // become (a link to another file) is written through.
  ::unlinkat(fd_, temporary.c_str(), 0);
  const int fd = ::openat(fd_, temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, 0666);
  if (fd < 0) throw stop_for_errno(errno, as_string(name));
  return fd;
}

int DataDirectory::injected(FileOp op, std::string_view name) const {
  return fault_hook_ ? fault_hook_(op, name) : 0;
}

bool DataDirectory::exists(std::string_view name) const {
  // A link counts as there, so that reading it stops with what it is instead of passing over it.
  struct stat info {};
  return ::fstatat(fd_, as_string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::string DataDirectory::read_head(std::string_view name, std::size_t limit) const {
  return read_at(name, 0, limit);
}

std::string DataDirectory::read_at(std::string_view name, std::uint64_t offset,
                                   std::size_t length) const {
  FileHandle file(open_file(name, O_RDONLY));
  std::string bytes(length, '\0');
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n =
        ::pread(file.get(), bytes.data() + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw stop_for_errno(errno, as_string(name));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  bytes.resize(done);
  return bytes;
}

void DataDirectory::write_all(int fd, std::string_view name, std::string_view bytes,
                              std::uint64_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    if (const int error = injected(FileOp::Write, name))
      throw stop_for_errno(error, as_string(name));
    // pwrite, never O_APPEND: Linux ignores the offset of a file opened for appending.
    const ssize_t n =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw stop_for_errno(errno, as_string(name));
    }
    done += static_cast<std::size_t>(n);
  }
}

void DataDirectory::sync(int fd, std::string_view name, bool data_only) {
  // A failed sync is a failed save: the data may be lost already, so it is never retried.
  int error = injected(FileOp::Sync, name);
  if (!error && (data_only ? ::fdatasync(fd) : ::fsync(fd)) != 0) error = errno;
  if (error) throw stop_for_errno(error, as_string(name));
}

void DataDirectory::write_at(std::string_view name, std::uint64_t offset, std::string_view bytes) {
  FileHandle file(open_file(name, O_WRONLY | O_CREAT));
  write_all(file.get(), name, bytes, offset);
  sync(file.get(), name, true);
  if (const int error = file.close_checked()) throw stop_for_errno(error, as_string(name));
}

void DataDirectory::replace_file(std::string_view name, std::string_view bytes) {
  require_plain_or_missing(name);
  const TemporaryFile temporary(fd_, temporary_name(name));
  FileHandle file(create_temporary(name, temporary.name()));
  write_all(file.get(), name, bytes, 0);
  sync(file.get(), name, false);
  if (const int error = file.close_checked()) throw stop_for_errno(error, as_string(name));
  int error = injected(FileOp::Rename, name);
  if (!error && ::renameat(fd_, temporary.name().c_str(), fd_, as_string(name).c_str()) != 0)
    error = errno;
  if (error) throw stop_for_errno(error, as_string(name));
  sync(fd_, name, false);
}

bool DataDirectory::create_file(std::string_view name, std::string_view bytes) {
  if (exists(name)) return false;
  // Written whole under a temporary name and then given its own: a file created in place and cut
  // short by a full disk or a crash would stay behind empty, and every later start would stop on
  // it while a new installation kept it as it is.
  const TemporaryFile temporary(fd_, temporary_name(name));
  FileHandle file(create_temporary(name, temporary.name()));
  write_all(file.get(), name, bytes, 0);
  sync(file.get(), name, false);
  if (const int error = file.close_checked()) throw stop_for_errno(error, as_string(name));
  int error = injected(FileOp::Rename, name);
  if (!error) error = link_without_replacing(fd_, temporary.name(), name);
  if (error == EEXIST) return false;
  if (error) throw stop_for_errno(error, as_string(name));
  sync(fd_, name, false);
  return true;
}

DataDirectory::FaultHook fail_nth(FileOp op, int k, int error) {
  auto count = std::make_shared<int>(0);
  return [=](FileOp seen, std::string_view) {
    if (seen != op) return 0;
    return ++*count == k ? error : 0;
  };
}

}  // namespace cardoro
