// How fast and light Cardoro is, the way its users feel it: start-up, the bytes each common step
// sends to the terminal, the CPU used while waiting for a key, memory (also with data files grown
// to gigabytes), and the searches and print runs of a full names file. Every figure is the median
// of several runs and has its bounds beside it, measured in the same run. Prints one Markdown
// table, then a second: the software printer drawing the demo names file's address book and
// labels runs, beside a peer converter on the same bytes; then a sync round of the names file
// against a local CardDAV server, vdirsyncer's time apart from Cardoro's.
//
// Usage: cardoro_bench [--quick] [--runs N] [--idle-seconds N] [--show]
#include <sys/types.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "abook_comparison.hpp"
#include "core/version.hpp"
#include "figure_text.hpp"
#include "in_process.hpp"
#include "names_file.hpp"
#include "process_stats.hpp"
#include "program_session.hpp"
#include "render_bench.hpp"
#include "store/data_files.hpp"
#include "support/harness.hpp"
#include "sync_round.hpp"

namespace cardoro::bench {

namespace {

struct Options {
  int runs = 5;
  int idle_seconds = 10;
  bool show = false;  // print what each step sent, escaped
};

// Keys as xterm sends them with the keypad in application mode, as curses leaves it.
constexpr const char* kDown = "\x1bOB";
constexpr const char* kUp = "\x1bOA";
constexpr const char* kF2 = "\x1bOQ";

std::string bytes_text(double bytes) {
  return format("%.0f B", bytes);
}

// One line of the table: the medians of the figure and of its bounds.
struct Row {
  std::string what;
  std::function<std::string(double)> shown;
  std::vector<double> figure, lower, upper;  // an empty bound has no meaning for the figure
};

std::string cell(const Row& row, const std::vector<double>& values) {
  return values.empty() ? "–" : row.shown(median(values));
}

std::string ratio(const Row& row) {
  const double lower = median(row.lower);
  if (row.lower.empty() || lower <= 0) return "–";
  return format("%.1f", median(row.figure) / lower);
}

// The phases of one session of the real program, in the order a user meets them.
struct Session {
  double start_up = 0;
  StepBytes first_screen, main_menu, highlight, typed_key, list, list_page, form, typed_in_form;
  double peak_kib = 0;
  double private_kib = 0;  // anonymous memory at the main menu
  double start_cpu = 0;    // CPU time used up to the first full screen
  double idle_cpu = 0, idle_floor_cpu = 0, idle_wall = 0;
  double idle_wakeups = 0, idle_bytes = 0;
};

// The program waiting for a key, beside a process that does nothing but block.
void measure_idle(ProgramSession& program, int seconds, Session& s) {
  const BlockedProcess blocked;
  const double cpu = cpu_seconds(program.pid());
  const double floor = cpu_seconds(blocked.pid());
  const long long switches = context_switches(program.pid());
  const auto start = SteadyClock::now();
  s.idle_bytes = static_cast<double>(program.wait_idle(std::chrono::seconds(seconds)));
  s.idle_wall = std::chrono::duration<double>(SteadyClock::now() - start).count();
  s.idle_cpu = cpu_seconds(program.pid()) - cpu;
  s.idle_floor_cpu = cpu_seconds(blocked.pid()) - floor;
  s.idle_wakeups = static_cast<double>(context_switches(program.pid()) - switches);
}

Session run_session(const std::string& names, int idle_seconds) {
  testing::TempDir dir;
  copy_names_file(names, dir.path());
  ProgramSession program(dir.path());
  Session s;
  s.start_up = std::chrono::duration<double>(program.start_up()).count();
  s.start_cpu = cpu_seconds(program.pid());
  s.first_screen = program.first_screen();
  // A full names file opens with its notice, then the opening page.
  program.step("x", "(Push any key to continue)");
  s.main_menu = program.step("x", "Enter desired value:");
  s.peak_kib = static_cast<double>(peak_resident_kib(program.pid()));
  s.private_kib = static_cast<double>(anonymous_kib(program.pid()));
  s.highlight = program.step(kDown, "Enter desired value:");
  program.step(kUp, "Enter desired value:");

  measure_idle(program, idle_seconds, s);

  program.step("2", "Every Record");  // Change, then the Selection menu
  program.step("1", "Which Key?");
  s.typed_key = program.step("*", "Which Key? *");
  s.list = program.step("\r", "More...");
  s.list_page = program.step(kF2, "SEL");
  s.form = program.step("a", "Rec#");
  // The first character typed into a field is where the terminal's cursor may be far away; the
  // next ones follow it.
  program.step("Z", "Rec#");
  s.typed_in_form = program.step("q", "Rec#");
  return s;
}

// The full names file with COUNT.ZD0, SETUP.ZD0 and CATEGORY.ZD0 grown to 4 GiB each (sparse
// files, which cost no disk): the program reads only what each can hold, so neither its start nor
// its memory may grow with them.
constexpr off_t kHugeFile = off_t{4} << 30;
constexpr double kHugeFilesMemoryCeilingKib = 10 * 1024;

struct HugeFilesRun {
  double start_up = 0;
  double peak_kib = 0;
};

HugeFilesRun run_on_huge_files(const std::string& names) {
  testing::TempDir dir;
  copy_names_file(names, dir.path());
  for (const std::string_view name : {count_file_name, setup_file_name, category_file_name}) {
    const std::string path = dir.path() + "/" + std::string(name);
    if (::truncate(path.c_str(), kHugeFile) != 0)
      throw std::runtime_error("cannot grow " + std::string(name));
  }
  ProgramSession program(dir.path());
  HugeFilesRun run;
  run.start_up = std::chrono::duration<double>(program.start_up()).count();
  program.step("x", "(Push any key to continue)");
  program.step("x", "Enter desired value:");
  run.peak_kib = static_cast<double>(peak_resident_kib(program.pid()));
  return run;
}

std::string machine_text() {
  std::string model = "unknown CPU";
  std::ifstream cpuinfo("/proc/cpuinfo");
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.rfind("model name", 0) == 0) {
      model = line.substr(line.find(':') + 2);
      break;
    }
  }
  struct utsname system {};
  ::uname(&system);
  char date[32];
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y-%m-%d", std::localtime(&now));
  // Other work on the machine slows the timed figures; the byte counts do not change.
  std::string load = "?";
  std::ifstream("/proc/loadavg") >> load;
  return std::string(date) + ", " + model + " (" + std::to_string(::sysconf(_SC_NPROCESSORS_ONLN)) +
         " CPUs, load " + load + "), " + system.sysname + " " + system.release;
}

std::string escaped(const std::string& bytes) {
  std::string out;
  for (const unsigned char ch : bytes) {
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

void add_bytes_row(std::vector<Row>& rows, const std::string& what, const std::vector<Session>& all,
                   StepBytes Session::*step, bool show) {
  if (show) {
    const StepBytes& last = all.back().*step;
    std::printf("%s:\n  sent:   %s\n  fewest: %s\n\n", what.c_str(), escaped(last.bytes).c_str(),
                escaped(last.fewest_bytes).c_str());
  }
  Row row{"Bytes: " + what, bytes_text, {}, {}, {}};
  for (const Session& s : all) {
    row.figure.push_back(static_cast<double>((s.*step).sent));
    row.lower.push_back(static_cast<double>((s.*step).fewest));
    row.upper.push_back(static_cast<double>((s.*step).plain));
  }
  rows.push_back(row);
}

std::vector<double> collect(const std::vector<Session>& all, double Session::*field) {
  std::vector<double> values;
  for (const Session& s : all) values.push_back(s.*field);
  return values;
}

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const bool has_value = i + 1 < argc;
    if (std::strcmp(argv[i], "--quick") == 0) {
      options.runs = 3;
      options.idle_seconds = 1;
    } else if (std::strcmp(argv[i], "--show") == 0) {
      options.show = true;
    } else if (std::strcmp(argv[i], "--runs") == 0 && has_value) {
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (std::strcmp(argv[i], "--idle-seconds") == 0 && has_value) {
      options.idle_seconds = std::max(1, std::atoi(argv[++i]));
    } else {
      return std::nullopt;
    }
  }
  return options;
}

// What the session runs of the real program measured, with the floors of starting it.
struct ProgramFigures {
  std::vector<Session> sessions;
  std::vector<double> exit_seconds, exit_kib;  // `cardoro --version`, start to end
  std::vector<double> huge_start_up, huge_peak_kib;
  StartFigures abook;
  StartFigures cardoro_conversions;  // only its to_vcard
};

// A conversion takes about a millisecond, so each run times many, to take the median of them all.
constexpr int kConversionsPerRun = 40;

std::vector<Row> table_rows(const Options& options, const ProgramFigures& program,
                            const InProcessFigures& in_process) {
  const std::vector<Session>& sessions = program.sessions;
  std::vector<Row> rows;
  rows.push_back({"Start-up to the first full screen",
                  duration_text,
                  collect(sessions, &Session::start_up),
                  program.exit_seconds,
                  {}});
  rows.push_back({"Start-up with 4 GB sparse COUNT/SETUP/CATEGORY files",
                  duration_text,
                  program.huge_start_up,
                  program.exit_seconds,
                  {}});
  const auto bytes_row = [&](const std::string& what, StepBytes Session::*step) {
    add_bytes_row(rows, what, sessions, step, options.show);
  };
  bytes_row("first full screen (the full names file's notice)", &Session::first_screen);
  bytes_row("full screen (opening page to main menu)", &Session::main_menu);
  bytes_row("menu highlight move", &Session::highlight);
  bytes_row("first character typed in a field (Which Key?)", &Session::typed_key);
  bytes_row("selection list (from the field)", &Session::list);
  bytes_row("selection-list page (F2)", &Session::list_page);
  bytes_row("record form (from the list)", &Session::form);
  bytes_row("next character typed in a field (record form)", &Session::typed_in_form);
  rows.push_back({"CPU while waiting " + std::to_string(options.idle_seconds) + " s for a key",
                  duration_text, collect(sessions, &Session::idle_cpu),
                  collect(sessions, &Session::idle_floor_cpu),
                  collect(sessions, &Session::idle_wall)});
  rows.push_back({"Peak resident memory at the main menu",
                  memory_text,
                  collect(sessions, &Session::peak_kib),
                  program.exit_kib,
                  {}});
  rows.push_back(
      {"Peak resident memory at the main menu with 4 GB sparse COUNT/SETUP/CATEGORY files",
       memory_text,
       program.huge_peak_kib,
       program.exit_kib,
       {}});
  const TimedJob& search = in_process.search_sort;
  rows.push_back({"Search plus sort of " + std::to_string(search.records) + " records",
                  duration_text,
                  search.seconds,
                  search.floor_seconds,
                  {}});
  for (const TimedJob& job : in_process.print_formats) {
    rows.push_back({"Print " + job.name + " (" + std::to_string(job.records) + " records read, " +
                        std::to_string(job.printed_bytes) + " B printed)",
                    duration_text,
                    job.seconds,
                    job.floor_seconds,
                    {}});
  }
  return rows;
}

void print_table(const Options& options, const std::vector<Row>& rows) {
  std::printf("Cardoro %s, %s; TERM=%s, 80 x 25, %d records; median of %d run%s\n\n", kVersion,
              machine_text().c_str(), kTerm, kRecords, options.runs, options.runs == 1 ? "" : "s");
  std::printf(
      "| Figure | Median | Lower bound | Upper bound | Median / lower bound |\n"
      "|---|--:|--:|--:|--:|\n");
  for (const Row& row : rows)
    std::printf("| %s | %s | %s | %s | %s |\n", row.what.c_str(), cell(row, row.figure).c_str(),
                cell(row, row.lower).c_str(), cell(row, row.upper).c_str(), ratio(row).c_str());
}

// What must hold: no CPU while waiting for a key, a highlight move for less than a tenth of a
// full repaint of the same screen, and memory that stays small whatever the size of the files.
bool print_checks(const ProgramFigures& program) {
  const std::vector<Session>& sessions = program.sessions;
  const double idle_cpu = median(collect(sessions, &Session::idle_cpu));
  const double wakeups = median(collect(sessions, &Session::idle_wakeups));
  const double idle_bytes = median(collect(sessions, &Session::idle_bytes));
  std::vector<double> moves, repaints;
  for (const Session& s : sessions) {
    moves.push_back(static_cast<double>(s.highlight.sent));
    repaints.push_back(static_cast<double>(s.highlight.plain));
  }
  const double move = median(moves), repaint = median(repaints);
  const bool idle_holds = idle_cpu == 0;
  const bool move_holds = move * 10 < repaint;
  std::printf("\nIdle CPU is zero: %s (%s of CPU, %.0f wake-ups, %.0f B sent while waiting)\n",
              idle_holds ? "holds" : "DOES NOT HOLD", duration_text(idle_cpu).c_str(), wakeups,
              idle_bytes);
  std::printf("A highlight move costs less than a tenth of a full repaint: %s (%.0f B, %.1f %% of ",
              move_holds ? "holds" : "DOES NOT HOLD", move, 100 * move / repaint);
  std::printf("%.0f B)\n", repaint);
  const double huge_kib = median(program.huge_peak_kib);
  const bool huge_holds = huge_kib < kHugeFilesMemoryCeilingKib;
  std::printf("Memory stays under %s with 4 GB data files: %s (%s)\n",
              memory_text(kHugeFilesMemoryCeilingKib).c_str(),
              huge_holds ? "holds" : "DOES NOT HOLD", memory_text(huge_kib).c_str());
  return idle_holds && move_holds && huge_holds;
}

// The software printer must draw the address book and every labels run well under a second.
constexpr double kRenderCeilingSeconds = 0.5;

// Each run's time for all the demo names file's streams together.
std::vector<double> run_totals(
    const std::vector<RenderedStream>& rendered,
    const std::function<const std::vector<double>&(const RenderedStream&)>& times) {
  std::vector<double> totals;
  for (const RenderedStream& stream : rendered) {
    const std::vector<double>& values = times(stream);
    if (totals.size() < values.size()) totals.resize(values.size());
    for (std::size_t run = 0; run < values.size(); ++run) totals[run] += values[run];
  }
  return totals;
}

// The fastest installed peer's median over cardoro's, or 0 when none is installed.
double fastest_peer_ratio(const std::vector<double>& own,
                          const std::vector<std::vector<double>>& peers) {
  double fastest = 0;
  for (const std::vector<double>& peer : peers) {
    if (!peer.empty() && (fastest == 0 || median(peer) < fastest)) fastest = median(peer);
  }
  return fastest > 0 && median(own) > 0 ? fastest / median(own) : 0;
}

void print_render_row(const std::string& what, const std::string& bytes, const std::string& sheets,
                      const std::vector<double>& own,
                      const std::vector<std::vector<double>>& peers) {
  std::printf("| %s | %s | %s | %s |", what.c_str(), bytes.c_str(), sheets.c_str(),
              duration_text(median(own)).c_str());
  for (const std::vector<double>& peer : peers)
    std::printf(" %s |", peer.empty() ? "not installed" : duration_text(median(peer)).c_str());
  const double ratio = fastest_peer_ratio(own, peers);
  std::printf(" %s |\n", ratio > 0 ? format("%.1f", ratio).c_str() : "–");
}

// The software printer beside its peers on the same printer streams; each figure the median of
// the runs, from starting the program (or the pipeline) to its end.
void print_render_table(const RenderFigures& figures) {
  std::printf("\n| Printer stream | Bytes | Sheets | `cardoro --render-pdf` |");
  for (const RenderPeer& peer : figures.peers) std::printf(" %s |", peer.name);
  std::printf(" Fastest peer / cardoro |\n|---|--:|--:|--:|");
  for (std::size_t n = 0; n < figures.peers.size(); ++n) std::printf("--:|");
  std::printf("--:|\n");
  std::size_t bytes = 0;
  int sheets = 0;
  std::vector<RenderedStream> demo;
  for (const RenderedStream& stream : figures.streams) {
    print_render_row(stream.name, bytes_text(static_cast<double>(stream.bytes)),
                     std::to_string(stream.sheets), stream.seconds, stream.peer_seconds);
    if (stream.name.find("100 records") != std::string::npos) continue;
    demo.push_back(stream);
    bytes += stream.bytes;
    sheets += stream.sheets;
  }
  std::vector<std::vector<double>> peer_totals;
  for (std::size_t peer = 0; peer < figures.peers.size(); ++peer) {
    peer_totals.push_back(run_totals(
        demo, [peer](const RenderedStream& stream) -> const auto& {
          return stream.peer_seconds[peer];
        }));
  }
  print_render_row(
      "All of the demo names file's", bytes_text(static_cast<double>(bytes)),
      std::to_string(sheets),
      run_totals(
          demo, [](const RenderedStream& stream) -> const auto& { return stream.seconds; }),
      peer_totals);
}

bool print_render_checks(const RenderFigures& figures) {
  std::vector<RenderedStream> demo;
  for (const RenderedStream& stream : figures.streams) {
    if (stream.name.find("100 records") == std::string::npos) demo.push_back(stream);
  }
  const double total = median(run_totals(
      demo, [](const RenderedStream& stream) -> const auto& { return stream.seconds; }));
  const bool quick = total < kRenderCeilingSeconds;
  std::printf("The address book and every labels run render in under %s: %s (%s)\n",
              duration_text(kRenderCeilingSeconds).c_str(), quick ? "holds" : "DOES NOT HOLD",
              duration_text(total).c_str());
  // The closest a peer came, as a share of its own time that cardoro took; a peer not installed
  // cannot be beaten.
  bool fastest = true;
  std::string closest;
  double closest_share = 0;
  for (const RenderedStream& stream : figures.streams) {
    for (std::size_t peer = 0; peer < figures.peers.size(); ++peer) {
      const std::vector<double>& times = stream.peer_seconds[peer];
      const double share = times.empty() ? 0 : median(stream.seconds) / median(times);
      if (times.empty() || share >= 1) fastest = false;
      if (times.empty() || share > closest_share) {
        closest_share = times.empty() ? 2 : share;
        closest = std::string(figures.peers[peer].name) + " on " + stream.name + ": " +
                  (times.empty() ? std::string("not installed")
                                 : duration_text(median(stream.seconds)) + " against " +
                                       duration_text(median(times)));
      }
    }
  }
  std::printf(
      "`--render-pdf` takes less time than each peer on each stream: %s (the closest, %s)\n",
      fastest ? "holds" : "DOES NOT HOLD", closest.c_str());
  return quick && fastest;
}

int run(const Options& options) {
  testing::TempDir names;
  make_full_names_file(names.path());
  const AbookHome abook(names.path());
  ProgramFigures program;
  for (int run = 0; run < options.runs; ++run) {
    const FinishedRun floor = run_to_exit({CARDORO_BINARY, "--version"});
    if (floor.status != 0) throw std::runtime_error("cardoro --version failed");
    program.exit_seconds.push_back(floor.seconds);
    program.exit_kib.push_back(static_cast<double>(floor.peak_kib));
    // A program started first after `cardoro --version` starts faster than one started after a
    // whole session; taking turns keeps that out of the comparison of the two start-ups.
    const bool huge_first = run % 2 == 1;
    HugeFilesRun huge;
    if (huge_first) huge = run_on_huge_files(names.path());
    program.sessions.push_back(run_session(names.path(), options.idle_seconds));
    if (!huge_first) huge = run_on_huge_files(names.path());
    program.huge_start_up.push_back(huge.start_up);
    program.huge_peak_kib.push_back(huge.peak_kib);
    abook.run_once(program.abook);
    abook.time_conversions(kConversionsPerRun, program.cardoro_conversions, program.abook);
  }
  testing::TempDir print_dir;
  copy_names_file(names.path(), print_dir.path());
  const InProcessFigures in_process = measure_in_process(print_dir.path(), options.runs);

  const RenderFigures rendered = measure_render_pdf(options.runs);
  const SyncRoundFigures sync_round = measure_sync_round(names.path(), options.runs);

  print_table(options, table_rows(options, program, in_process));
  print_render_table(rendered);
  const bool checks_hold = print_checks(program);
  const bool render_holds = print_render_checks(rendered);
  const StartFigures cardoro{
      collect(program.sessions, &Session::start_up), collect(program.sessions, &Session::peak_kib),
      collect(program.sessions, &Session::private_kib),
      collect(program.sessions, &Session::start_cpu), program.cardoro_conversions.to_vcard};
  const bool ahead_of_abook = print_abook_comparison(cardoro, program.abook);
  const bool sync_holds = print_sync_round(sync_round);
  return checks_hold && render_holds && ahead_of_abook && sync_holds ? 0 : 1;
}

}  // namespace

}  // namespace cardoro::bench

int main(int argc, char** argv) {
  const auto options = cardoro::bench::parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: %s [--quick] [--runs N] [--idle-seconds N] [--show]\n", argv[0]);
    return 2;
  }
  try {
    return cardoro::bench::run(*options);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "cardoro_bench: %s\n", error.what());
    return 1;
  } catch (const cardoro::Stop& stop) {
    std::fprintf(stderr, "cardoro_bench: %s\n", stop.message.c_str());
    return 1;
  }
}
