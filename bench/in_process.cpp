#include "in_process.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <sstream>
#include <stdexcept>

#include "names_file.hpp"
#include "print/print_run.hpp"
#include "print_jobs.hpp"
#include "program_session.hpp"
#include "records/searches.hpp"
#include "records/selection_sort.hpp"
#include "state/state.hpp"
#include "store/data_directory.hpp"
#include "store/data_files.hpp"
#include "store/names_file_loader.hpp"
#include "support/harness.hpp"
#include "support/pty_session.hpp"
#include "text/cp437.hpp"
#include "ui/clock.hpp"
#include "ui/curses_terminal.hpp"
#include "ui/printer_stream.hpp"
#include "ui/screen_console.hpp"

namespace cardoro::bench {

namespace {

using Seconds = std::chrono::duration<double>;

// Searches and sorts are a few microseconds, print runs a few milliseconds: each run times this
// many and takes the mean.
constexpr int kSearchesPerRun = 2000;
constexpr int kPrintsPerRun = 5;

// The real presenter draws every picture on the terminal; the keys come from a script, so that a
// dialogue's questions are answered the same way in every run.
class ScriptedKeys final : public Terminal {
 public:
  explicit ScriptedKeys(CursesTerminal& shown) : shown_(shown) {}
  void present(const ScreenConsole& screen) override { shown_.present(screen); }
  std::string poll_key() override { return shown_.poll_key(); }
  std::string wait_key() override {
    if (keys_.empty()) throw Stop{"the key script ran out", 1};
    std::string key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void beep() override { shown_.beep(); }

  void type(const std::string& script) { keys_ = testing::parse_keys(script); }
  std::size_t keys_left() const { return keys_.size(); }

 private:
  CursesTerminal& shown_;
  std::deque<std::string> keys_;
};

double elapsed(SteadyClock::time_point since) {
  return Seconds(SteadyClock::now() - since).count();
}

std::size_t printer_file_size(const DataDirectory& dir) {
  struct stat status {};
  return ::fstatat(dir.fd(), FilePrinterSink::kFileName, &status, 0) == 0
             ? static_cast<std::size_t>(status.st_size)
             : 0;
}

// The least any program must do to print: read the records (the whole names file at once) and
// send the printed bytes (in one write, appended to a file of their own as to the printer's).
double print_floor(DataDirectory& dir, const std::string& printed) {
  const auto start = SteadyClock::now();
  const std::string records = whole_file(dir, data_file_name);
  const int fd = ::openat(dir.fd(), "FLOOR.PRN", O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0 || ::write(fd, printed.data(), printed.size()) != static_cast<ssize_t>(printed.size()))
    throw Stop{"cannot write FLOOR.PRN", 1};
  ::close(fd);
  const double seconds = elapsed(start);
  if (records.empty()) throw Stop{"DATA.ZD0 is empty", 1};
  return seconds;
}

// The same selection made by one pass over the index and sorted by the standard library.
void library_search_sort(State& state) {
  int count = 0;
  for (int n = 1; n <= state.RecordCount; ++n)
    if (!state.KeyIndex[n].key.empty())
      state.SelectionList[static_cast<std::size_t>(++count)] = static_cast<std::int16_t>(n);
  state.selection_count = count;
  std::stable_sort(state.SelectionList.begin() + 1, state.SelectionList.begin() + count + 1,
                   [&state](int a, int b) {
                     const std::string& x = state.KeyIndex[a].key;
                     const std::string& y = state.KeyIndex[b].key;
                     return std::lexicographical_compare(
                         x.begin(), x.end(), y.begin(), y.end(), [](char p, char q) {
                           return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
                         });
                   });
}

template <typename Job>
double mean_seconds(Job job) {
  const auto start = SteadyClock::now();
  for (int i = 0; i < kSearchesPerRun; ++i) job();
  return elapsed(start) / kSearchesPerRun;
}

void report(int fd, const std::string& line) {
  const std::string text = line + "\n";
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) std::_Exit(3);
}

std::string figures_line(const char* kind, const std::string& name, double seconds, double floor,
                         std::size_t bytes = 0, int records = 0) {
  std::ostringstream line;
  line.precision(12);
  line << kind << '\t' << name << '\t' << seconds << '\t' << floor << '\t' << bytes << '\t'
       << records;
  return line.str();
}

// One run's search plus sort of every record, and the standard library's at the same job.
std::string time_search(State& state) {
  const double program = mean_seconds([&] {
    state.search_text = "*";
    state.excluded_type.clear();
    search_by_key(state);
    state.sort_field = 1;
    sort_selection(state);
  });
  const int found = state.selection_count;
  const double floor = mean_seconds([&] { library_search_sort(state); });
  return figures_line("search", "search", program, floor, 0, found);
}

// One run's print of the format, and the least it could cost.
std::string time_print(State& state, ScriptedKeys& keys, DataDirectory& dir,
                       const PrintFormat& format) {
  double seconds = 0, floor = 0;
  std::string printed;
  for (int i = 0; i < kPrintsPerRun; ++i) {
    prepare_print(state, format);
    keys.type(format.keys);
    const std::size_t paper = printer_file_size(dir);
    const auto start = SteadyClock::now();
    run_print(state);
    seconds += elapsed(start);
    if (keys.keys_left() != 0) throw Stop{std::string(format.name) + ": keys left over", 1};
    printed = dir.read_at(FilePrinterSink::kFileName, paper, printer_file_size(dir) - paper);
    floor += print_floor(dir, printed);
  }
  return figures_line("print", format.name, seconds / kPrintsPerRun, floor / kPrintsPerRun,
                      printed.size(), state.records_read_count);
}

// The model's picture, for a script that went astray.
std::string screen_text(const ScreenConsole& screen) {
  std::string text;
  for (int row = 1; row <= ScreenConsole::kRows; ++row) {
    text += "\n|";
    for (int column = 1; column <= ScreenConsole::kColumns; ++column)
      append_utf8(text, cp437_to_unicode(screen.cell(row, column).ch));
  }
  return text;
}

// Every run: the search, then each format, on the names file of `directory`.
void run_rounds(ScreenConsole& screen, ScriptedKeys& keys, const std::string& directory, int runs,
                int report_fd) {
  DataDirectory dir(directory);
  FilePrinterSink sink(dir.fd());
  PrinterStream printer(sink);
  State state;
  state.console = &screen;
  state.printer = &printer;
  state.data_dir = &dir;
  load_data_files(state);
  for (int run = 0; run < runs; ++run) {
    report(report_fd, time_search(state));
    for (const PrintFormat& format : print_formats())
      report(report_fd, time_print(state, keys, dir, format));
  }
}

int run_child(const std::string& directory, int runs, int report_fd) {
  ::setenv("TERM", kTerm, 1);
  ::setenv("LANG", kLang, 1);
  ::unsetenv("LC_ALL");
  ::unsetenv("LC_CTYPE");
  try {
    CursesTerminal shown(STDIN_FILENO, STDOUT_FILENO);
    ScriptedKeys keys(shown);
    SystemClock clock;
    ScreenConsole screen(keys, clock);
    try {
      run_rounds(screen, keys, directory, runs, report_fd);
    } catch (const Stop& stop) {
      report(report_fd, "error\t" + stop.message + screen_text(screen));
      return 1;
    }
  } catch (const Stop& stop) {
    report(report_fd, "error\t" + stop.message);
    return 1;
  }
  return 0;
}

TimedJob& job_named(std::vector<TimedJob>& jobs, const std::string& name) {
  for (TimedJob& job : jobs)
    if (job.name == name) return job;
  jobs.push_back(TimedJob{name, {}, {}, 0, 0});
  return jobs.back();
}

}  // namespace

InProcessFigures measure_in_process(const std::string& directory, int runs) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  std::string lines;
  {
    testing::PtySession pty([&] { return run_child(directory, runs, pipe_fds[1]); },
                            testing::PtySession::Size{25, 80});
    ::close(pipe_fds[1]);
    // Meanwhile the terminal is read, or the child would block on a full one.
    const auto status = pty.wait_exit(std::chrono::minutes(5));
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0)
      lines.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    if (!status || !status->exited || status->code != 0)
      throw std::runtime_error("the in-process run failed (" + testing::describe(status) +
                               "): " + lines);
  }
  InProcessFigures figures;
  figures.search_sort.name = "search";
  std::istringstream in(lines);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, name, seconds, floor, bytes, records;
    std::getline(fields, kind, '\t');
    std::getline(fields, name, '\t');
    fields >> seconds >> floor >> bytes >> records;
    TimedJob& job = kind == "search" ? figures.search_sort : job_named(figures.print_formats, name);
    job.seconds.push_back(std::stod(seconds));
    job.floor_seconds.push_back(std::stod(floor));
    job.printed_bytes = std::stoul(bytes);
    job.records = std::stoi(records);
  }
  return figures;
}

}  // namespace cardoro::bench
