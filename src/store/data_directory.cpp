#include "store/data_directory.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <thread>

#include "state/state.hpp"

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
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }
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

// A names file is one person's addresses, and whoever can open a data file can also hold a lock
// on it against that person's saves: a file made here is for its owner only. Given at the create
// itself, since a umask can only take bits away. A file that is there already keeps its bits: its
// owner may have shared it on purpose.
constexpr mode_t kNewFileMode = 0600;

// The temporary file beside `name` that a whole-file write goes through. A name near NAME_MAX
// (a card file that the sync tool named after a long UID) keeps its start and gets a fingerprint
// of the whole in place of the rest, so that the temporary name is a name the disk takes too and
// still the same one every time for that file.
std::string temporary_name(std::string_view name) {
  std::string temporary = "." + as_string(name) + ".new";
  if (temporary.size() <= NAME_MAX) return temporary;
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char fingerprint[18];
  std::snprintf(fingerprint, sizeof fingerprint, "~%016llx", static_cast<unsigned long long>(hash));
  const std::string tail = std::string(fingerprint) + ".new";
  return "." + as_string(name.substr(0, NAME_MAX - 1 - tail.size())) + tail;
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

// Up to `length` bytes of the open file from `offset` into `into`: fewer where it ends sooner.
std::size_t read_into(int fd, std::string_view name, std::uint64_t offset, char* into,
                      std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::pread(fd, into + done, length - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      throw stop_for_errno(errno, as_string(name));
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return done;
}

// Up to `length` bytes of the open file from `offset`: fewer where it ends sooner.
std::string read_range(int fd, std::string_view name, std::uint64_t offset, std::size_t length) {
  // A bound of more than a few pages is mostly far beyond a file of a few bytes (an identity file
  // of 53 bytes read with a bound of 64 KiB): the string is then made as long as the file, not
  // zero-filled to the bound first.
  constexpr std::size_t kPage = 4096;
  std::size_t first = length;
  struct stat info {};
  if (length > 4 * kPage && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    const auto size = static_cast<std::uint64_t>(info.st_size);
    first = size > offset ? static_cast<std::size_t>(std::min<std::uint64_t>(size - offset, length))
                          : 0;
  }
  std::string bytes(first, '\0');
  std::size_t done = read_into(fd, name, offset, bytes.data(), first);
  // What the file grew by since it was measured, up to the bound.
  while (done == bytes.size() && done < length) {
    char piece[kPage];
    const std::size_t n =
        read_into(fd, name, offset + done, piece, std::min(sizeof piece, length - done));
    if (n == 0) break;
    bytes.append(piece, n);
    done += n;
  }
  bytes.resize(done);
  return bytes;
}

// Puts back what a failed write at `offset` had overwritten (the first `done` bytes of the range,
// whose old bytes are `old_bytes`) and cuts the file back to `old_size`. Rewriting bytes already
// on the disk and shortening the file need no room, so this can succeed where the write failed;
// should it fail too, the write's own condition is still the one reported.
void put_back(int fd, std::string_view old_bytes, std::uint64_t offset, std::uint64_t old_size,
              std::size_t done) {
  const std::string_view overwritten = old_bytes.substr(0, std::min(done, old_bytes.size()));
  for (std::size_t back = 0; back < overwritten.size();) {
    const ssize_t n = ::pwrite(fd, overwritten.data() + back, overwritten.size() - back,
                               static_cast<off_t>(offset + back));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    back += static_cast<std::size_t>(n);
  }
  if (offset + done > old_size && ::ftruncate(fd, static_cast<off_t>(old_size)) != 0) return;
  ::fdatasync(fd);
}

}  // namespace

DataDirectory::DataDirectory(const std::string& path) : path_(path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw stop_for_errno(errno, path);
}

DataDirectory::~DataDirectory() {
  release_hold();
  if (fd_ >= 0) ::close(fd_);
}

DataDirectory::FileHold::~FileHold() {
  dir_.release_hold();
}

void DataDirectory::release_hold() {
  // Every write through the held descriptor was synced before it returned, and a hold also ends
  // while a stop unwinds, so its close is not a step that can fail a save.
  if (held_fd_ >= 0) ::close(held_fd_);
  held_fd_ = -1;
  held_name_.clear();
  shared_reads_ = false;
}

DataDirectory::FileHold DataDirectory::hold_for_save(std::string_view name) {
  release_hold();
  if (exists(name)) {
    held_fd_ = open_for_writing(name, true);
    held_name_ = as_string(name);
  }
  return FileHold(*this);
}

DataDirectory::FileHold DataDirectory::hold_for_reading(std::string_view name) {
  release_hold();
  shared_reads_ = true;
  if (exists(name)) {
    held_fd_ = open_for_reading(name);
    held_name_ = as_string(name);
  }
  return FileHold(*this);
}

Stop names_file_in_use(std::string_view where) {
  Stop stop{"Another Cardoro is already using the names file in " + std::string(where), 1};
  stop.kind = Stop::Kind::NamesFileInUse;
  return stop;
}

void DataDirectory::lock_exclusive() {
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
  if (errno == EWOULDBLOCK) throw names_file_in_use("this directory");
  throw stop_for_errno(errno, "lock");
}

void DataDirectory::lock_file(int fd, int operation, std::string_view name) const {
  // Polled rather than blocking, so that a lock kept by a program that has stopped (a search
  // suspended by Ctrl-Z) costs a save a bounded wait and a clear stop instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + lock_wait_;
  while (::flock(fd, operation | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) throw stop_for_errno(errno, as_string(name));
    if (std::chrono::steady_clock::now() >= deadline)
      throw stop_for_errno(EWOULDBLOCK, as_string(name));
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void DataDirectory::lock_for_save(int fd, std::string_view name) const {
  // Looked at every 50 ms rather than blocking in flock, so that the waiter can end the wait on a
  // stop signal; the sleeps cost no CPU.
  const auto notice = std::chrono::steady_clock::now() + notice_delay_;
  bool told = false;
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) throw stop_for_errno(errno, as_string(name));
    if (lock_waiter_ != nullptr) {
      if (!told && std::chrono::steady_clock::now() >= notice) {
        told = true;
        lock_waiter_->waiting();
      }
      lock_waiter_->still_waiting();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (told) lock_waiter_->done();
}

int DataDirectory::open_for_reading(std::string_view name) const {
  if (!shared_reads_) return open_file(name, O_RDONLY);
  for (;;) {
    FileHandle file(open_file(name, O_RDONLY));
    lock_file(file.get(), LOCK_SH, name);
    // A save that gave a hard-linked file a file of its own renamed the copy over the name while
    // this descriptor may still be on the old file, which the save no longer writes.
    struct stat held {
    }, named{};
    if (::fstat(file.get(), &held) != 0) throw stop_for_errno(errno, as_string(name));
    if (::fstatat(fd_, as_string(name).c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      const int fd = file.get();
      file.release();
      return fd;
    }
  }
}

int DataDirectory::open_for_writing(std::string_view name, bool for_save) {
  // Open for reading too: the bytes a write covers are read first, to be put back should it fail
  // part way.
  FileHandle file(open_file(name, O_RDWR | O_CREAT));
  const auto lock = [&](int fd) {
    if (for_save)
      lock_for_save(fd, name);
    else
      lock_file(fd, LOCK_EX, name);
  };
  lock(file.get());
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) throw stop_for_errno(errno, as_string(name));
  // Another name of this file (a snapshot backup made with hard links) belongs to another names
  // file; written through, each would end up with half the changes, since the whole-file
  // rewrites already give this directory files of its own. The old file stays locked until the
  // copy is, so that a search never reads the old file beside an index written after it.
  if (info.st_nlink > 1) {
    FileHandle own(give_own_file(name, file.get()));
    lock(own.get());
    file.reset(own.release());
  }
  const int fd = file.get();
  file.release();
  return fd;
}

int DataDirectory::open_file(std::string_view name, int flags) const {
  // Every file of a names file is a plain file in this directory. A symbolic link is refused: the
  // in-place writes would go through it while a whole-file replace would put a file in its place,
  // leaving two names files that each hold half the changes. O_NONBLOCK keeps a FIFO of that name
  // from blocking the open; it does nothing to a plain file.
  if (open_hook_) open_hook_(name);
  const int fd = ::openat(fd_, as_string(name).c_str(),
                          flags | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK, kNewFileMode);
  if (fd < 0) {
    if (errno == ELOOP) throw file_stop("Is a symbolic link", name);
    // What a FIFO without a reader answers to an open for writing.
    if (errno == ENXIO) throw file_stop("Not a plain file", name);
    throw stop_for_errno(errno, as_string(name));
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    if (S_ISDIR(info.st_mode)) throw stop_for_errno(EISDIR, as_string(name));
    throw file_stop("Not a plain file", name);
  }
  return fd;
}

std::optional<mode_t> DataDirectory::plain_file_mode(std::string_view name) const {
  struct stat info {};
  if (::fstatat(fd_, as_string(name).c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) return std::nullopt;
    throw stop_for_errno(errno, as_string(name));
  }
  if (S_ISLNK(info.st_mode)) throw file_stop("Is a symbolic link", name);
  if (S_ISDIR(info.st_mode)) throw stop_for_errno(EISDIR, as_string(name));
  if (!S_ISREG(info.st_mode)) throw file_stop("Not a plain file", name);
  return info.st_mode & 07777;
}

int DataDirectory::create_temporary(std::string_view name, const std::string& temporary) const {
  // A temporary left by a program that was killed is removed first, so that nothing it may have
  // become (a link to another file) is written through.
  ::unlinkat(fd_, temporary.c_str(), 0);
  const int fd =
      ::openat(fd_, temporary.c_str(),
               O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, kNewFileMode);
  if (fd < 0) throw stop_for_errno(errno, as_string(name));
  return fd;
}

FileFault DataDirectory::injected(FileOp op, std::string_view name) const {
  return fault_hook_ ? fault_hook_(op, name) : FileFault{};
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
  if (is_held(name)) return read_range(held_fd_, name, offset, length);
  FileHandle file(open_for_reading(name));
  return read_range(file.get(), name, offset, length);
}

void DataDirectory::read_in_pieces(
    std::string_view name, std::uint64_t limit, std::span<char> buffer,
    const std::function<void(std::uint64_t offset, std::string_view piece)>& take) const {
  std::optional<FileHandle> file;
  if (!is_held(name)) file.emplace(open_for_reading(name));
  const int fd = file ? file->get() : held_fd_;
  for (std::uint64_t offset = 0; offset < limit;) {
    const auto wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), limit - offset));
    const std::size_t got = read_into(fd, name, offset, buffer.data(), wanted);
    if (got > 0) take(offset, std::string_view(buffer.data(), got));
    if (got < wanted) return;
    offset += got;
  }
}

int DataDirectory::write_all(int fd, std::string_view name, std::string_view bytes,
                             std::uint64_t offset, std::size_t& done) {
  done = 0;
  while (done < bytes.size()) {
    const FileFault fault = injected(FileOp::Write, name);
    if (fault.error && fault.bytes_first == 0) return fault.error;
    std::size_t length = bytes.size() - done;
    if (fault.error) length = std::min(length, fault.bytes_first);
    // pwrite, never O_APPEND: Linux ignores the offset of a file opened for appending.
    const ssize_t n = ::pwrite(fd, bytes.data() + done, length, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
    if (fault.error) return fault.error;
  }
  return 0;
}

void DataDirectory::write_whole(int fd, std::string_view name, std::string_view bytes,
                                std::uint64_t offset) {
  std::size_t done = 0;
  if (const int error = write_all(fd, name, bytes, offset, done))
    throw stop_for_errno(error, as_string(name));
}

void DataDirectory::sync(int fd, std::string_view name, bool data_only) {
  // A failed sync is a failed save: the data may be lost already, so it is never retried.
  int error = injected(FileOp::Sync, name).error;
  if (!error && (data_only ? ::fdatasync(fd) : ::fsync(fd)) != 0) error = errno;
  if (error) throw stop_for_errno(error, as_string(name));
}

void DataDirectory::rename_over(const std::string& temporary, std::string_view name) {
  int error = injected(FileOp::Rename, name).error;
  if (!error && ::renameat(fd_, temporary.c_str(), fd_, as_string(name).c_str()) != 0)
    error = errno;
  if (error) throw stop_for_errno(error, as_string(name));
  sync(fd_, name, false);
}

int DataDirectory::give_own_file(std::string_view name, int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw stop_for_errno(errno, as_string(name));
  const TemporaryFile temporary(fd_, temporary_name(name));
  FileHandle copy(create_temporary(name, temporary.name()));
  if (::fchmod(copy.get(), info.st_mode & 07777) != 0) throw stop_for_errno(errno, as_string(name));
  constexpr std::size_t kPiece = 64 * 1024;
  for (std::uint64_t offset = 0;;) {
    const std::string piece = read_range(fd, name, offset, kPiece);
    if (piece.empty()) break;
    write_whole(copy.get(), name, piece, offset);
    offset += piece.size();
  }
  sync(copy.get(), name, false);
  if (const int error = copy.close_checked()) throw stop_for_errno(error, as_string(name));
  rename_over(temporary.name(), name);
  return open_file(name, O_RDWR);
}

void DataDirectory::write_at(std::string_view name, std::uint64_t offset, std::string_view bytes) {
  const bool held = is_held(name);
  const bool existed = held || exists(name);
  FileHandle file(held ? -1 : open_for_writing(name));
  const int fd = held ? held_fd_ : file.get();
  struct stat info {};
  if (::fstat(fd, &info) != 0) throw stop_for_errno(errno, as_string(name));

  const auto old_size = static_cast<std::uint64_t>(info.st_size);
  const std::string old_bytes =
      offset < old_size ? read_range(fd, name, offset, bytes.size()) : std::string();
  std::size_t done = 0;
  if (const int error = write_all(fd, name, bytes, offset, done)) {
    if (!existed)
      ::unlinkat(fd_, as_string(name).c_str(), 0);
    else if (done > 0)
      put_back(fd, old_bytes, offset, old_size, done);
    throw stop_for_errno(error, as_string(name));
  }
  sync(fd, name, true);
  if (held) return;
  if (const int error = file.close_checked()) throw stop_for_errno(error, as_string(name));
}

void DataDirectory::replace_file(std::string_view name, std::string_view bytes) {
  const std::optional<mode_t> old_mode = plain_file_mode(name);
  const TemporaryFile temporary(fd_, temporary_name(name));
  FileHandle file(create_temporary(name, temporary.name()));
  // The new file takes the old one's place, and so its bits: a save never opens a file its owner
  // had closed to others, nor closes one they shared.
  if (old_mode && ::fchmod(file.get(), *old_mode) != 0)
    throw stop_for_errno(errno, as_string(name));
  write_whole(file.get(), name, bytes, 0);
  sync(file.get(), name, false);
  if (const int error = file.close_checked()) throw stop_for_errno(error, as_string(name));
  rename_over(temporary.name(), name);
}

bool DataDirectory::create_file(std::string_view name, std::string_view bytes) {
  if (exists(name)) return false;
  // Written whole under a temporary name and then given its own: a file created in place and cut
  // short by a full disk or a crash would stay behind empty, and every later start would stop on
  // it while a new installation kept it as it is.
  const TemporaryFile temporary(fd_, temporary_name(name));
  FileHandle file(create_temporary(name, temporary.name()));
  write_whole(file.get(), name, bytes, 0);
  sync(file.get(), name, false);
  if (const int error = file.close_checked()) throw stop_for_errno(error, as_string(name));
  int error = injected(FileOp::Rename, name).error;
  if (!error) error = link_without_replacing(fd_, temporary.name(), name);
  if (error == EEXIST) return false;
  if (error) throw stop_for_errno(error, as_string(name));
  sync(fd_, name, false);
  return true;
}

}  // namespace cardoro
