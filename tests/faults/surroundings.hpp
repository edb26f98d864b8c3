// Surroundings that work against the program, made for the length of a test: a small disk, a
// read-only data directory, the rights of an unprivileged user. Mounting needs the privilege to
// mount, and becoming another user that of root; where it is missing, each says why, and the test
// is skipped with that reason.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace cardoro::testing {

// A file system mounted over a directory; the mount is taken away when this goes, before the
// directory is removed.
class Mount {
 public:
  // A tmpfs of `size` ("96k"); nullopt (and the reason) where this process may not mount.
  static std::optional<Mount> tmpfs(const std::string& path, const std::string& size,
                                    std::string& reason);
  // The directory itself, seen again through a read-only bind mount.
  static std::optional<Mount> read_only(const std::string& path, std::string& reason);

  Mount(Mount&& other) noexcept;
  Mount& operator=(Mount&& other) noexcept;
  ~Mount();

 private:
  explicit Mount(std::string path) : path_(std::move(path)) {}
  std::string path_;
};

// A disk of `size` over the directory, or why there can be none here; the fault hook's ENOSPC
// stands in for it then.
std::string small_disk(const std::string& directory, const char* size, std::optional<Mount>& disk);

// Writes the hidden file ".filler" until the file system has no room left.
void fill_file_system(const std::string& directory);

// A read-only data directory: a read-only bind mount where the process may mount (root ignores
// permissions), else the directory's write permission taken away. `condition()` is what a write
// then meets, or nullopt when neither can be done (`reason()` says why).
class ReadOnlyDirectory {
 public:
  explicit ReadOnlyDirectory(const std::string& path);
  ~ReadOnlyDirectory();
  ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
  ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;
  const std::optional<std::string>& condition() const { return condition_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::optional<Mount> mount_;
  std::optional<std::string> condition_;
  std::string reason_;
};

// What `body` returns when it runs with the rights of an unprivileged user, to whom permissions
// apply: in this process where it is not root; as root, in a child process that hands `directory`
// and its files to the user 'nobody' (uid and gid 65534) and becomes that user, so `body` must not
// use test assertions. nullopt (and the reason) where root cannot become that user.
std::optional<std::string> as_unprivileged_user(const std::string& directory,
                                                const std::function<std::string()>& body,
                                                std::string& reason);

}  // namespace cardoro::testing
