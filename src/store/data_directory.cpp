#include "store/data_directory.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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
  return ::openat(fd_, as_string(name).c_str(), flags | O_CLOEXEC | O_NOCTTY, 0666);
}

int DataDirectory::injected(FileOp op, std::string_view name) const {
  return fault_hook_ ? fault_hook_(op, name) : 0;
}

bool DataDirectory::exists(std::string_view name) const {
  struct stat info {};
  return ::fstatat(fd_, as_string(name).c_str(), &info, 0) == 0;
}

std::string DataDirectory::read_file(std::string_view name) const {
  FileHandle file(open_file(name, O_RDONLY));
  if (file.get() < 0) throw stop_for_errno(errno, as_string(name));
  std::string bytes;
  char buffer[8192];
  for (;;) {
    const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw stop_for_errno(errno, as_string(name));
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  return bytes;
}

std::string DataDirectory::read_at(std::string_view name, std::uint64_t offset,
                                   std::size_t length) const {
  FileHandle file(open_file(name, O_RDONLY));
  if (file.get() < 0) throw stop_for_errno(errno, as_string(name));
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
  if (file.get() < 0) throw stop_for_errno(errno, as_string(name));
  write_all(file.get(), name, bytes, offset);
  sync(file.get(), name, true);
  if (const int error = file.close_checked()) throw stop_for_errno(error, as_string(name));
}

void DataDirectory::replace_file(std::string_view name, std::string_view bytes) {
  const std::string temporary = "." + as_string(name) + ".new";
  FileHandle file(open_file(temporary, O_WRONLY | O_CREAT | O_TRUNC));
  if (file.get() < 0) throw stop_for_errno(errno, as_string(name));
  // Whatever fails from here on, the temporary file must not stay behind.
  struct Cleanup {
    const DataDirectory& dir;
    const std::string& name;
    bool armed = true;
    ~Cleanup() {
      if (armed) ::unlinkat(dir.fd(), name.c_str(), 0);
    }
  } cleanup{*this, temporary};

  write_all(file.get(), name, bytes, 0);
  sync(file.get(), name, false);
  if (const int error = file.close_checked()) throw stop_for_errno(error, as_string(name));
  int error = injected(FileOp::Rename, name);
  if (!error && ::renameat(fd_, temporary.c_str(), fd_, as_string(name).c_str()) != 0)
    error = errno;
  if (error) throw stop_for_errno(error, as_string(name));
  cleanup.armed = false;
  sync(fd_, name, false);
}

bool DataDirectory::create_file(std::string_view name, std::string_view bytes) {
  FileHandle file(open_file(name, O_WRONLY | O_CREAT | O_EXCL));
  if (file.get() < 0) {
    if (errno == EEXIST) return false;
    throw stop_for_errno(errno, as_string(name));
  }
  write_all(file.get(), name, bytes, 0);
  sync(file.get(), name, false);
  if (const int error = file.close_checked()) throw stop_for_errno(error, as_string(name));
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
