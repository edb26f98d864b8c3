/*
 * Runs a piece of test code in a forked child under an address-space limit and carries its string
 * result back through a pipe. The child turns exceptions into text, writes the text and leaves;
 * the parent reads to the end, reaps the child and lets its exit status decide whether the text
 * counts.
 */
#include "support/memory_limit.hpp"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <exception>
#include <stdexcept>

#include "state/state.hpp"

namespace cardoro::testing {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

void write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

std::string why_address_space_cannot_be_capped() {
  return kAddressSanitizer ? "AddressSanitizer reserves more address space than any cap allows"
                           : "";
}

std::string run_in_capped_child(std::size_t bytes, const std::function<std::string()>& body) {
  int channel[2];
  if (::pipe(channel) != 0) throw std::runtime_error("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork");
  if (pid == 0) {
    ::close(channel[0]);
    if (why_address_space_cannot_be_capped().empty()) {
      // Soft and hard limit are the same. A child that cannot set them exits with 3, which the
      // parent reports as "(no result)".
      const rlimit cap{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
      if (::setrlimit(RLIMIT_AS, &cap) != 0) ::_exit(3);
    }
    std::string result;
    try {
      result = body();
    } catch (const Stop& stop) {
      result = stop.message;
    } catch (const std::exception& error) {
      result = std::string("exception: ") + error.what();
    }
    write_all(channel[1], result);
    ::_exit(0);
  }
  ::close(channel[1]);
  // The parent has closed its own write end, so read returns 0 once the child's end is gone.
  // Reading comes before waitpid because a result larger than the pipe's buffer would otherwise
  // block the child for good.
  std::string result;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
    result.append(buffer, static_cast<std::size_t>(n));
  ::close(channel[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "(no result)";
}

}  // namespace cardoro::testing
