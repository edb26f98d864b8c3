/*
 * Registers a waiter with the data directory for the length of a scope and, while a lock is
 * awaited, covers row 25 with a message that is later undone cell by cell.
 */
#include "records/save_lock_wait.hpp"

#include "ui/prompts.hpp"
#include "ui/terminal_signals.hpp"

namespace cardoro {

namespace {
constexpr int kStatusRow = 25;
}  // namespace

SaveLockWait::SaveLockWait(State& state) : state_(state) {
  state_.data_dir->set_lock_waiter(this);
}

// Clears the waiter rather than restoring an earlier one, so two of these must not overlap on one
// data directory.
SaveLockWait::~SaveLockWait() {
  state_.data_dir->set_lock_waiter(nullptr);
}

void SaveLockWait::waiting() {
  ScreenConsole& screen = state_.screen();
  for (std::size_t column = 0; column < status_row_.size(); ++column)
    status_row_[column] = screen.cell(kStatusRow, static_cast<int>(column) + 1);
  // The message only borrows status_text, so that later status lines show their own words again.
  const std::string status = state_.status_text;
  state_.status_text = lock_wait_text;
  show_status_line(state_);
  state_.status_text = status;
  screen.refresh();
}

void SaveLockWait::still_waiting() {
  terminal_signals::end_if_stopped();
}

void SaveLockWait::done() {
  ScreenConsole& screen = state_.screen();
  // Putting the cells back changes the current colours, so they are kept for whatever is written
  // next.
  const int foreground = screen.foreground();
  const int background = screen.background();
  for (std::size_t column = 0; column < status_row_.size(); ++column) {
    const Cell& cell = status_row_[column];
    screen.set_colors(cell.fg, cell.bg);
    screen.poke(kStatusRow, static_cast<int>(column) + 1, cell.ch);
  }
  screen.set_colors(foreground, background);
  screen.refresh();
}

}  // namespace cardoro
