// The permission bits of the files a test's program made, and the umask they were made under.
#pragma once

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <map>
#include <string>

namespace cardoro::testing {

// The process's umask for as long as this lives: what it makes, and every program it starts
// meanwhile, are made under it. The one before is put back after.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : before_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(before_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t before_;
};

// The permission bits of the entry itself (a link is not followed) in octal, as "0600";
// "missing" when there is none.
inline std::string mode_of(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "missing";
  char text[8];
  std::snprintf(text, sizeof text, "%04o", static_cast<unsigned>(info.st_mode & 07777));
  return text;
}

// The permission bits of every entry of the folder, dot files too, by name.
inline std::map<std::string, std::string> modes_in(const std::string& folder) {
  std::map<std::string, std::string> modes;
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return modes;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") modes[name] = mode_of(folder + "/" + name);
  }
  ::closedir(listing);
  return modes;
}

}  // namespace cardoro::testing
