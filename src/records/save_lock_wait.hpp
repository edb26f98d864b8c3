// A save that waits for a search to let go of the names file (cardoro --query, or any program
// that keeps a shared lock on DATA.ZD0): the status line says why nothing happens, and a stop
// signal still ends the program, before anything of the record is written.
#pragma once

#include <array>

#include "state/state.hpp"
#include "store/data_directory.hpp"
#include "ui/screen_console.hpp"

namespace cardoro {

inline constexpr char lock_wait_text[] =
    "Waiting for the names file: another program is reading it";

// Told to the data directory for as long as it is in scope.
class SaveLockWait : public DataDirectory::LockWaiter {
 public:
  explicit SaveLockWait(State& state);
  ~SaveLockWait() override;
  SaveLockWait(const SaveLockWait&) = delete;
  SaveLockWait& operator=(const SaveLockWait&) = delete;

  void waiting() override;
  void still_waiting() override;
  void done() override;

 private:
  State& state_;
  // Row 25 as it was before the message, put back once the lock has come.
  std::array<Cell, 80> status_row_{};
};

}  // namespace cardoro
