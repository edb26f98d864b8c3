// A death-test child that a fault would leave hanging ends itself instead, with a status of its
// own, so the test fails rather than waits. Not by alarm(): SIGALRM is one of the program's stop
// signals, and would be taken for the very ending under test.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace cardoro::testing {

inline void end_process_after(std::chrono::seconds wait, int status) {
  std::thread([wait, status] {
    std::this_thread::sleep_for(wait);
    std::_Exit(status);
  }).detach();
}

// A test that waits on other programs (a server, a sync tool) ends the test process, with
// `status` and a line saying so, if it is not done within `wait`; done in time, it is called off.
// Child processes started with PR_SET_PDEATHSIG go with it.
class Watchdog {
 public:
  Watchdog(std::chrono::seconds wait, int status)
      : thread_([this, wait, status] {
          std::unique_lock lock(mutex_);
          if (!done_changed_.wait_for(lock, wait, [this] { return done_; })) {
            std::fprintf(stderr, "watchdog: the test did not end within %lld seconds\n",
                         static_cast<long long>(wait.count()));
            std::_Exit(status);
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_changed_.notify_one();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_changed_;
  bool done_ = false;
  std::thread thread_;
};

}  // namespace cardoro::testing
