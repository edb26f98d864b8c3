// The data directory: every access to the data files goes through here, by a directory descriptor
// and openat, so that nothing depends on the process's working directory.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cardoro {

enum class FileOp { Write, Sync, Rename };

class DataDirectory {
 public:
  // Opens the directory; a failure is a Stop naming the condition.
  explicit DataDirectory(const std::string& path);
  ~DataDirectory();
  DataDirectory(const DataDirectory&) = delete;
  DataDirectory& operator=(const DataDirectory&) = delete;

  int fd() const { return fd_; }
  const std::string& path() const { return path_; }

  // One program at a time per data directory: an exclusive lock on the directory itself, held
  // until this object goes. Another program holding it is a Stop with a clear message.
  void lock_exclusive();

  // Every file read or written here must be a plain file of this directory: a symbolic link, a
  // directory or a FIFO in its place is a Stop naming what it is, before anything goes through it.

  bool exists(std::string_view name) const;
  // The first `limit` bytes, all of the file when it is shorter. Every read is bounded by what the
  // file can hold, so that a file grown to gigabytes costs no more time or memory than a whole
  // one. A missing file is the Stop "File not found".
  std::string read_head(std::string_view name, std::size_t limit) const;
  // Up to `length` bytes from `offset`: fewer when the file ends sooner.
  std::string read_at(std::string_view name, std::uint64_t offset, std::size_t length) const;

  // Writes the bytes in place at `offset` (creating the file when it is missing) and flushes them
  // to the disk before returning.
  void write_at(std::string_view name, std::uint64_t offset, std::string_view bytes);
  // Replaces the whole file atomically: a temporary file in this directory, written, synced and
  // renamed over the old one, then the directory synced. A crash leaves the old or the new file.
  void replace_file(std::string_view name, std::string_view bytes);
  // Creates the file with these bytes, whole or not at all; never overwrites. Returns false when
  // it already exists.
  bool create_file(std::string_view name, std::string_view bytes);

  // Tests and fault-injection runs: called before every write, sync and rename; a non-zero result
  // is the errno with which that call then fails.
  using FaultHook = std::function<int(FileOp, std::string_view name)>;
  void set_fault_hook(FaultHook hook) { fault_hook_ = std::move(hook); }

 private:
  // A descriptor of the plain file, or a Stop naming what stands in its place.
  int open_file(std::string_view name, int flags) const;
  void require_plain_or_missing(std::string_view name) const;
  int create_temporary(std::string_view name, const std::string& temporary) const;
  int injected(FileOp op, std::string_view name) const;
  void write_all(int fd, std::string_view name, std::string_view bytes, std::uint64_t offset);
  void sync(int fd, std::string_view name, bool data_only);

  std::string path_;
  int fd_ = -1;
  FaultHook fault_hook_;
};

// A fault hook that fails the k-th call (1-based) of one kind of operation with `error`.
DataDirectory::FaultHook fail_nth(FileOp op, int k, int error);

}  // namespace cardoro
