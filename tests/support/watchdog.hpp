// A death-test child that a fault would leave hanging ends itself instead, with a status of its
// own, so the test fails rather than waits. Not by alarm(): SIGALRM is one of the program's stop
// signals, and would be taken for the very ending under test.
#pragma once

#include <chrono>
#include <cstdlib>
#include <thread>

namespace cardoro::testing {

inline void end_process_after(std::chrono::seconds wait, int status) {
  std::thread([wait, status] {
    std::this_thread::sleep_for(wait);
    std::_Exit(status);
  }).detach();
}

}  // namespace cardoro::testing
