// The data directory: every access to the data files goes through here, by a directory descriptor
// and openat, so that nothing depends on the process's working directory.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "state/stop.hpp"

namespace cardoro {

enum class FileOp { Write, Sync, Rename };

// What the fault hook makes of one call. Made from a plain errno and read as one, so that a hook
// returning EIO (or 0) means what it always did: the call fails with it before doing anything.
struct FileFault {
  FileFault(int errno_value = 0) : error(errno_value) {}  // implicit: a hook may return an errno
  // A write of which the first `bytes` reach the file before it fails with `errno_value`, as a
  // full disk takes part of a write and then refuses the rest.
  static FileFault short_write(std::size_t bytes, int errno_value) {
    FileFault fault(errno_value);
    fault.bytes_first = bytes;
    return fault;
  }
  operator int() const { return error; }

  int error = 0;
  std::size_t bytes_first = 0;  // for a write only
};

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
  // until this object goes. Another program holding it is names_file_in_use("this directory").
  void lock_exclusive();

  // A search of the names file beside the program that has it open (`cardoro --query`) and that
  // program's saves keep out of each other through locks on the data files themselves (flock on
  // the file's own descriptor, which the directory's lock above does not touch): a write in place
  // holds an exclusive lock on its file, and a read made while a FileHold for reading is in force
  // a shared one, taken after the file was opened and kept only if the name still stands for the
  // file so locked (a hard-linked file given a file of its own meanwhile is opened again). So no
  // such read ever sees a record half written.
  //
  // A hold keeps the lock on one file for longer than one call: a save holds DATA.ZD0 from its
  // DATA record to its index entry, and a search holds it while it reads the count, the index and
  // the records, so that it never meets a record whose DATA is new and whose entry is old. While a
  // hold is in force, reads and writes of that file go through its descriptor. A missing file is
  // not held (a search then finds what the per-call locks give it).
  class FileHold {
   public:
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

   private:
    friend class DataDirectory;
    explicit FileHold(DataDirectory& dir) : dir_(dir) {}
    DataDirectory& dir_;
  };
  [[nodiscard]] FileHold hold_for_save(std::string_view name);
  [[nodiscard]] FileHold hold_for_reading(std::string_view name);

  // How long a lock of a data file is waited for before the call stops with "Device busy": a
  // search holds one for as long as reading a names file takes, a save for as long as its writes.
  // The hold for a save is the exception: it waits for as long as the search keeps the file.
  void set_lock_wait(std::chrono::milliseconds wait) { lock_wait_ = wait; }

  // What a save that waits for a search to let go of its file tells the person. Anyone who can
  // read the file can keep a shared lock on it, and a save that gave up would lose the record
  // just typed, so the hold for a save waits without a limit; the program that shows a screen
  // says why it waits and can still be ended. Without a waiter the hold waits silently.
  class LockWaiter {
   public:
    virtual ~LockWaiter() = default;
    // Once, when the save has waited for notice_delay.
    virtual void waiting() = 0;
    // At every look at the lock while waiting; a Stop thrown here ends the wait (a stop signal)
    // before anything is written.
    virtual void still_waiting() = 0;
    // Once the lock has come, when waiting() was called.
    virtual void done() = 0;
  };
  void set_lock_waiter(LockWaiter* waiter) { lock_waiter_ = waiter; }
  // Tests: how long a save waits before the waiter hears of it.
  void set_lock_notice_delay(std::chrono::milliseconds delay) { notice_delay_ = delay; }

  // Every file read or written here must be a plain file of this directory: a symbolic link, a
  // directory or a FIFO in its place is a Stop naming what it is, before anything goes through it.
  // A file made here is readable and writable by its owner only (0600, even where the umask lets
  // others read new files); one that was there keeps its permission bits, through a replace too.

  bool exists(std::string_view name) const;
  // The first `limit` bytes, all of the file when it is shorter. Every read is bounded by what the
  // file can hold, so that a file grown to gigabytes costs no more time or memory than a whole
  // one. A missing file is the Stop "File not found".
  std::string read_head(std::string_view name, std::size_t limit) const;
  // Up to `length` bytes from `offset`: fewer when the file ends sooner.
  std::string read_at(std::string_view name, std::uint64_t offset, std::size_t length) const;
  // The first `limit` bytes (fewer when the file is shorter) through one descriptor, a piece as
  // long as `buffer` at a time, each given to `take` with its offset while it is in the buffer:
  // a reader of a whole file then needs no more room than the buffer.
  void read_in_pieces(
      std::string_view name, std::uint64_t limit, std::span<char> buffer,
      const std::function<void(std::uint64_t offset, std::string_view piece)>& take) const;

  // Writes the bytes in place at `offset` (creating the file when it is missing) and flushes them
  // to the disk before returning. A write that fails part way puts back the bytes it had
  // overwritten and the old length, so that a record is never left half new and half old. A file
  // with other names (hard links, as snapshot backups make) is first given a file of its own, a
  // copy renamed over it, so that the other names keep their bytes.
  void write_at(std::string_view name, std::uint64_t offset, std::string_view bytes);
  // Replaces the whole file atomically: a temporary file in this directory, written, synced and
  // renamed over the old one, then the directory synced. A crash leaves the old or the new file.
  void replace_file(std::string_view name, std::string_view bytes);
  // Creates the file with these bytes, whole or not at all; never overwrites. Returns false when
  // it already exists.
  bool create_file(std::string_view name, std::string_view bytes);

  // Tests and fault-injection runs: called before every write, sync and rename; a non-zero result
  // is the errno with which that call then fails (a write after writing `bytes_first` of its
  // bytes). The undo of a failed in-place write does not go through it.
  using FaultHook = std::function<FileFault(FileOp, std::string_view name)>;
  void set_fault_hook(FaultHook hook) { fault_hook_ = std::move(hook); }

  // Tests: called with the name of every data file opened here, for reading or writing, so that
  // a test can tell how often a command opens each file.
  using OpenHook = std::function<void(std::string_view name)>;
  void set_open_hook(OpenHook hook) { open_hook_ = std::move(hook); }

 private:
  // A descriptor of the plain file, or a Stop naming what stands in its place.
  int open_file(std::string_view name, int flags) const;
  // Waits for the flock (LOCK_SH or LOCK_EX) on `fd` for at most lock_wait_.
  void lock_file(int fd, int operation, std::string_view name) const;
  // Waits for the exclusive flock on `fd` until it comes, telling lock_waiter_.
  void lock_for_save(int fd, std::string_view name) const;
  // The file open for a read: under a shared lock while reads are shared, and then the file that
  // the name stands for once it is locked.
  int open_for_reading(std::string_view name) const;
  // The file open for reading and writing under an exclusive lock, a file of its own; for a
  // save's hold, the lock is waited for until it comes.
  int open_for_writing(std::string_view name, bool for_save = false);
  bool is_held(std::string_view name) const { return held_fd_ >= 0 && held_name_ == name; }
  void release_hold();
  // The permission bits of the plain file, nothing when it is missing, or a Stop naming what
  // stands in its place.
  std::optional<mode_t> plain_file_mode(std::string_view name) const;
  int create_temporary(std::string_view name, const std::string& temporary) const;
  FileFault injected(FileOp op, std::string_view name) const;
  // 0, or the errno that stopped the write after `done` bytes had reached the file.
  int write_all(int fd, std::string_view name, std::string_view bytes, std::uint64_t offset,
                std::size_t& done);
  void write_whole(int fd, std::string_view name, std::string_view bytes, std::uint64_t offset);
  void sync(int fd, std::string_view name, bool data_only);
  void rename_over(const std::string& temporary, std::string_view name);
  // Replaces the file `fd` is open on by a copy that has no other name; returns a descriptor of
  // the copy, open for reading and writing.
  int give_own_file(std::string_view name, int fd);

  std::string path_;
  int fd_ = -1;
  FaultHook fault_hook_;
  OpenHook open_hook_;
  std::chrono::milliseconds lock_wait_{10000};
  LockWaiter* lock_waiter_ = nullptr;
  std::chrono::milliseconds notice_delay_{1000};
  bool shared_reads_ = false;
  std::string held_name_;
  int held_fd_ = -1;
};

// The stop of a names file that another program holds, the directory said as `where`: "this
// directory", or the directory the person named.
Stop names_file_in_use(std::string_view where);

}  // namespace cardoro
