// Signals while the terminal is in the program's hands. Every signal whose default action ends the
// process without a core dump (SIGINT, SIGTERM, SIGHUP, SIGUSR1, SIGALRM, the real-time signals,
// ...) only sets a flag and wakes the key wait, which then ends the program normally; SIGWINCH
// wakes it to redraw. The signals whose default action dumps core (crashes, Ctrl-\ too) put the
// terminal back with async-signal-safe calls only and are raised again. SIGPIPE is ignored, so
// that a write to a pipe with no reader fails with its condition.
#pragma once

#include <string>

namespace cardoro::terminal_signals {

// Installs the handlers; must run before curses takes the terminal.
void install();
// Puts back the handlers that were there before install().
void uninstall();

// What a crash handler restores: the terminal's modes as they are now (call before curses takes
// it), then the bytes that undo curses' screen settings (known once curses is up).
void remember_terminal_modes(int terminal_fd);
void set_restore_sequence(const std::string& restore_sequence);
void forget_terminal();

// The read end of the self-pipe: readable whenever a signal has arrived.
int wake_fd();
// Empties the self-pipe.
void drain_wake();
// The stop signal that arrived (SIGINT, SIGTERM, SIGHUP, ...), or 0.
int stop_signal();
// Once a stop signal has arrived, ends the program (throws Stop) as Quit does; after SIGHUP with
// the line "The terminal was closed". Every change is already on disk.
void end_if_stopped();
// Ends the program as after SIGHUP: the terminal has gone.
[[noreturn]] void end_for_closed_terminal();
// True once after each SIGWINCH.
bool take_resize();

}  // namespace cardoro::terminal_signals
