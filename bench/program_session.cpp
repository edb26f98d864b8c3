/*
 * Drives a program on a pseudo-terminal and prices each change of its screen. Output goes both
 * into an emulated screen and into a running log; a step notes the log's length and the picture,
 * types its keys, waits for quiet, and measures from there. The bounds are computed from the same
 * two pictures and replayed to prove them.
 */
#include "program_session.hpp"

#include <stdexcept>
#include <utility>

namespace cardoro::bench {

namespace {

// ncurses sends one picture in a burst of writes; a pause this long means it is waiting for a key.
constexpr std::chrono::milliseconds kQuiet(120);

testing::Command program_in(const std::string& directory) {
  testing::Command command;
  command.environment = testing::terminal_environment(kTerm, kLang);
  command.directory = directory;
  return command;
}

// A terminal that was sent `shown` and then `instead`.
Picture picture_after(const std::string& shown, const std::string& instead) {
  // The earlier output is replayed first, so the bytes under test start from the same cursor
  // position and modes as the real ones did.
  testing::VirtualTerminal terminal(Picture::kRows, Picture::kColumns);
  terminal.feed(shown);
  terminal.feed(instead);
  return Picture(terminal);
}

}  // namespace

ProgramSession::ProgramSession(const std::string& directory)
    : ProgramSession(program_in(directory)) {}

// Members are initialized in the order they are declared, so the clock is read before pty_ is
// constructed.
ProgramSession::ProgramSession(const testing::Command& command)
    : started_(SteadyClock::now()),
      last_byte_(started_),
      pty_(command, testing::PtySession::Size{Picture::kRows, Picture::kColumns}) {
  pty_.on_output([this](std::string_view bytes) {
    last_byte_ = SteadyClock::now();
    screen_.feed(bytes);
  });
  first_screen_ = settle();
  // The first screen has no step before it: it counts from byte 0 against an empty picture.
  first_bytes_ = measured(0, Picture());
  if (first_bytes_.sent == 0) throw std::runtime_error("the program drew nothing");
}

SteadyClock::time_point ProgramSession::settle() {
  pty_.read_quiet(kQuiet);
  // Returning the last byte's time, not the present, keeps the quiet pause out of the start-up
  // figure.
  return last_byte_;
}

bool ProgramSession::showing(const std::string& text) const {
  for (int row = 1; row <= Picture::kRows; ++row)
    if (screen_.row_text(row).find(text) != std::string::npos) return true;
  return false;
}

StepBytes ProgramSession::step(const std::string& keys, const std::string& shown) {
  // Output still arriving from the step before is taken in first, or it would be charged to this
  // one.
  settle();
  const Picture before(screen_);
  const std::size_t start = pty_.output().size();
  pty_.write(keys);
  settle();
  if (!showing(shown))
    throw std::runtime_error("expected \"" + shown + "\" on the screen:\n" + screen_.dump());
  return measured(start, before);
}

StepBytes ProgramSession::measured(std::size_t start, const Picture& before) const {
  const Picture after(screen_);
  const std::string& output = pty_.output();
  StepBytes step;
  step.bytes = output.substr(start);
  step.sent = step.bytes.size();
  step.changed_cells = before.changed_cells(after);
  const std::string shown = output.substr(0, start);
  step.fewest_bytes = fewest(shown, before, after);
  step.fewest = step.fewest_bytes.size();
  const std::string repaint = plain_repaint(after);
  step.plain = repaint.size();
  // A bound that leaves even one cell different is no valid comparison, so it throws. as_const
  // gives both pointers the same type, which the braced list needs.
  for (const std::string* bound : {&std::as_const(step.fewest_bytes), &repaint}) {
    if (picture_after(shown, *bound).changed_cells(after) != 0)
      throw std::runtime_error("a bound's own bytes do not draw the picture: " + *bound);
  }
  return step;
}

std::size_t ProgramSession::wait_idle(std::chrono::milliseconds span) {
  const std::size_t start = pty_.output().size();
  pty_.read_quiet(span, span);
  return pty_.output().size() - start;
}

}  // namespace cardoro::bench
