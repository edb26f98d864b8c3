// What the terminal presenter costs: the bytes it sends for a full screen, for a one-cell change
// and for nothing changed, and the CPU the program uses while it waits for a key.
//
// The presenter runs in a forked child on a pseudo-terminal; a pair of pipes separates the
// phases, so that each phase's bytes are counted on their own. Usage:
//   terminal_bench [--idle-seconds N] [--show]
// --show prints the small phases' bytes, escaped, to see what a change costs.
#include <poll.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/pty_session.hpp"
#include "ui/clock.hpp"
#include "ui/curses_terminal.hpp"
#include "ui/screen_console.hpp"

namespace {

using cardoro::testing::milliseconds;
using cardoro::testing::PtySession;

// Child -> parent: one byte when a phase has been drawn (and, at the end, the CPU it used while
// waiting). Parent -> child: one byte to start the next phase.
struct Channel {
  int done[2];
  int go[2];
};

constexpr const char* kPhases[] = {
    "start-up (terminal taken)", "full screen",     "one cell changed",
    "one row of text changed",   "nothing changed", "full screen composed again unseen",
};
constexpr int kPhaseCount = static_cast<int>(std::size(kPhases));

void signal_done(const Channel& channel) {
  const char byte = 1;
  if (::write(channel.done[1], &byte, 1) != 1) std::_Exit(3);
}

void wait_go(const Channel& channel) {
  char byte;
  if (::read(channel.go[0], &byte, 1) != 1) std::_Exit(3);
}

long cpu_microseconds() {
  struct rusage usage {};
  ::getrusage(RUSAGE_SELF, &usage);
  return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000L + usage.ru_utime.tv_usec +
         usage.ru_stime.tv_usec;
}

// A full picture: every cell a different glyph from its neighbours, the two colour pairs of the
// program in bands.
void compose_full_screen(cardoro::ScreenConsole& screen) {
  for (int row = 1; row <= cardoro::ScreenConsole::kRows; ++row) {
    if (row % 5 == 1) {
      screen.set_colors(0, 7);
    } else {
      screen.set_colors(7, 1);
    }
    for (int column = 1; column <= cardoro::ScreenConsole::kColumns; ++column)
      screen.poke(row, column, static_cast<std::uint8_t>(32 + (row * 7 + column) % 224));
  }
}

int run_presenter(const std::string& term, const Channel& channel) {
  ::setenv("TERM", term.c_str(), 1);
  ::setenv("LANG", "C.UTF-8", 1);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_CTYPE");
  ::unsetenv("ESCDELAY");
  cardoro::CursesTerminal terminal(STDIN_FILENO, STDOUT_FILENO);
  cardoro::SystemClock clock;
  cardoro::ScreenConsole screen(terminal, clock);
  signal_done(channel);

  wait_go(channel);
  compose_full_screen(screen);
  terminal.present(screen);
  signal_done(channel);

  wait_go(channel);
  screen.poke(12, 40, 'X');
  terminal.present(screen);
  signal_done(channel);

  wait_go(channel);
  screen.set_colors(7, 1);
  screen.move_cursor(23, 3);
  screen.write_text("Last key: F1  (code 0, scan 59)");
  terminal.present(screen);
  signal_done(channel);

  wait_go(channel);
  terminal.present(screen);
  signal_done(channel);

  // Composed unseen: while page 1 shows, the presenter keeps the last picture.
  wait_go(channel);
  screen.show_page(1);
  compose_full_screen(screen);
  screen.show_page(0);
  terminal.present(screen);
  signal_done(channel);

  wait_go(channel);
  const long before = cpu_microseconds();
  signal_done(channel);
  const std::string key = screen.wait_key();
  const long used = cpu_microseconds() - before;
  const std::string report = std::to_string(used) + "\n";
  if (::write(channel.done[1], report.data(), report.size()) < 0) return 3;
  return key.empty() ? 4 : 0;
}

// user + system time of a process in clock ticks, as the kernel counts them.
long process_ticks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  // After the name: state is field 3; utime and stime are fields 14 and 15.
  for (int n = 3; n <= 15 && fields >> field; ++n) {
    if (n == 14) utime = std::stol(field);
    if (n == 15) stime = std::stol(field);
  }
  return utime + stime;
}

std::string escaped(const std::string& bytes) {
  std::string out;
  for (unsigned char ch : bytes) {
    if (ch == 0x1b) {
      out += "\\e";
    } else if (ch < 0x20 || ch == 0x7f) {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", ch);
      out += code;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

struct Figures {
  std::vector<std::size_t> bytes;
  std::vector<std::string> sent;  // the bytes themselves, for --show
  std::size_t idle_bytes = 0;
  long idle_cpu_us = -1;
  long idle_ticks = -1;
};

bool wait_done(PtySession& pty, const Channel& channel) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pollfd watched{channel.done[0], POLLIN, 0};
  while (::poll(&watched, 1, 0) <= 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    // Keep the terminal drained: the child may be blocked writing to it.
    pty.read_quiet(milliseconds(2), milliseconds(2));
  }
  return true;
}

void take_done(const Channel& channel, std::string* report = nullptr) {
  char buffer[64];
  const ssize_t n = ::read(channel.done[0], buffer, sizeof buffer);
  if (report && n > 0) report->append(buffer, static_cast<std::size_t>(n));
}

Figures measure(const std::string& term, int idle_seconds) {
  Channel channel{};
  if (::pipe(channel.done) != 0 || ::pipe(channel.go) != 0) std::exit(2);
  PtySession pty([&] { return run_presenter(term, channel); }, PtySession::Size{25, 80});
  Figures figures;
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    const std::size_t before = pty.output().size();
    if (!wait_done(pty, channel)) {
      std::fprintf(stderr, "%s: no answer in phase %s\n", term.c_str(), kPhases[phase]);
      std::exit(1);
    }
    take_done(channel);
    // The last bytes may still be on their way through the terminal.
    pty.read_quiet(milliseconds(50));
    figures.bytes.push_back(pty.output().size() - before);
    figures.sent.push_back(pty.output().substr(before));
    if (::write(channel.go[1], "g", 1) != 1) std::exit(2);
  }
  wait_done(pty, channel);
  take_done(channel);
  if (idle_seconds > 0) {
    const std::size_t before = pty.output().size();
    const long ticks = process_ticks(pty.pid());
    pty.read_quiet(milliseconds(idle_seconds * 1000), milliseconds(idle_seconds * 1000));
    figures.idle_ticks = process_ticks(pty.pid()) - ticks;
    figures.idle_bytes = pty.output().size() - before;
  }
  pty.write("x");
  std::string report;
  if (wait_done(pty, channel)) take_done(channel, &report);
  figures.idle_cpu_us = report.empty() ? -1 : std::stol(report);
  pty.wait_exit(milliseconds(5000));
  for (int fd : {channel.done[0], channel.done[1], channel.go[0], channel.go[1]}) ::close(fd);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  int idle_seconds = 10;
  bool show = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--idle-seconds") == 0 && i + 1 < argc) {
      idle_seconds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--show") == 0) {
      show = true;
    } else {
      std::fprintf(stderr, "usage: %s [--idle-seconds N] [--show]\n", argv[0]);
      return 2;
    }
  }
  const std::vector<std::string> terms = {"xterm-256color", "xterm", "vt100"};
  std::vector<Figures> figures;
  for (std::size_t t = 0; t < terms.size(); ++t)
    figures.push_back(measure(terms[t], t == 0 ? idle_seconds : 0));

  std::printf("Bytes sent to an 80 x 25 terminal (LANG=C.UTF-8)\n\n");
  std::printf("%-36s", "phase");
  for (const auto& term : terms) std::printf("%16s", term.c_str());
  std::printf("\n");
  for (int phase = 0; phase < kPhaseCount; ++phase) {
    std::printf("%-36s", kPhases[phase]);
    for (const auto& f : figures) std::printf("%16zu", f.bytes[phase]);
    std::printf("\n");
  }
  if (show) {
    for (std::size_t t = 0; t < terms.size(); ++t)
      for (int phase = 0; phase < kPhaseCount; ++phase)
        if (figures[t].bytes[phase] < 400)
          std::printf("\n%s, %s:\n  %s\n", terms[t].c_str(), kPhases[phase],
                      escaped(figures[t].sent[phase]).c_str());
  }
  if (idle_seconds > 0) {
    const long tick = ::sysconf(_SC_CLK_TCK);
    std::printf("\nWaiting %d s for a key (%s)\n", idle_seconds, terms[0].c_str());
    std::printf("  CPU, user + system (getrusage)   %ld us\n", figures[0].idle_cpu_us);
    std::printf("  CPU, user + system (/proc)       %ld ticks of %ld ms\n", figures[0].idle_ticks,
                1000 / tick);
    std::printf("  bytes sent meanwhile             %zu\n", figures[0].idle_bytes);
  }
  return 0;
}
