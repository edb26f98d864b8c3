// Every test program runs with a home of its own, so that the developer's own configuration
// (~/.config/cardoro/config, CARDORO_DIR, NO_COLOR) never reaches the program under test. Set once
// here, before any test starts, it is what every child inherits: the shell commands, tmux and the
// binary. A test that wants a configuration writes one into a home it names itself.
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

class PrivateHome {
 public:
  PrivateHome() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/cardoro-home-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    owner_ = ::getpid();
    ::setenv("HOME", path_.c_str(), 1);
    for (const char* name : {"XDG_CONFIG_HOME", "CARDORO_DIR", "NO_COLOR"}) ::unsetenv(name);
  }
  // Only the test program removes it, not a forked child that ends through exit().
  ~PrivateHome() {
    if (::getpid() != owner_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PrivateHome(const PrivateHome&) = delete;
  PrivateHome& operator=(const PrivateHome&) = delete;

 private:
  std::string path_;
  pid_t owner_ = 0;
};

const PrivateHome private_home;

}  // namespace
