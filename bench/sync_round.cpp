/*
 * Runs the real commands of a sync round against a local Radicale server and judges the share of
 * the time that is Cardoro's own. measure_sync_round checks the tools first, then calls run_once
 * for each run; that builds its own directories and server and, through timed, appends one figure
 * per command to the vectors of SyncRoundFigures. print_sync_round reduces those vectors to
 * medians, so one slow run weighs little. Within a run the first round has to come before the
 * others, as it is the one that meets new cards.
 */
#include "sync_round.hpp"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "figure_text.hpp"
#include "names_file.hpp"
#include "process_stats.hpp"
#include "support/dav_server.hpp"
#include "support/harness.hpp"

namespace cardoro::bench {

namespace {

// Rounds with nothing changed timed in each run, after its first round.
constexpr int kRoundsPerRun = 5;
// Cardoro's export and import of a round with nothing changed, together: well under a second.
constexpr double kOwnCeilingSeconds = 0.1;

// Throws before either push, so a failed command leaves no figure and the two vectors grow in
// step. The message reads argv[1], so argv needs at least two entries.
FinishedRun timed(const std::vector<std::string>& argv, const std::string& config,
                  std::vector<double>& seconds, std::vector<double>& cpu) {
  const FinishedRun run = run_to_exit(argv, {"VDIRSYNCER_CONFIG=" + config});
  if (run.status != 0) throw std::runtime_error(argv[0] + " " + argv[1] + " failed in the round");
  seconds.push_back(run.seconds);
  cpu.push_back(run.cpu_seconds);
  return run;
}

void run_once(const std::string& names, SyncRoundFigures& figures) {
  // Declared before the server and the setup, so it is destroyed after them, also when an
  // exception unwinds.
  testing::TempDir work;
  const std::string dir = work.path() + "/names", folder = work.path() + "/cards";
  std::filesystem::create_directories(dir);
  copy_names_file(names, dir);
  testing::DavServer server(testing::DavKind::radicale, work.path());
  if (!server.ready()) throw std::runtime_error("Radicale did not start: " + server.log());
  testing::VdirsyncerSetup setup(work.path(), folder, server);
  setup.configure("b wins");
  // vdirsyncer has to discover its collections before it can sync them.
  if (setup.discover().status != 0) throw std::runtime_error("vdirsyncer discover failed");

  const std::string cardoro = CARDORO_BINARY;
  const std::vector<std::string> round = {cardoro, "-d", dir, "--with-notecards", "--sync", folder};
  timed(round, setup.config(), figures.first_round, figures.first_round_cpu);
  // Each run overwrites the count, so the table shows that of the last one.
  figures.cards = static_cast<int>(server.cards().size());
  // Nothing here edits the names between passes, so each command finds both sides unchanged. Three
  // runs give 3 first-round figures and 15 of each other kind.
  for (int i = 0; i < kRoundsPerRun; ++i) {
    timed(round, setup.config(), figures.round, figures.round_cpu);
    timed({"/usr/bin/vdirsyncer", "-c", setup.config(), "sync", "names"}, setup.config(),
          figures.vdirsyncer, figures.vdirsyncer_cpu);
    timed({cardoro, "-d", dir, "--with-notecards", "--sync-export", folder}, setup.config(),
          figures.exported, figures.exported_cpu);
    timed({cardoro, "-d", dir, "--sync-import", folder}, setup.config(), figures.imported,
          figures.imported_cpu);
    // Starting the program and leaving at once gives the floor that export and import are compared
    // with.
    timed({cardoro, "--version"}, setup.config(), figures.floor, figures.floor_cpu);
  }
}

void print_row(const std::string& what, const std::vector<double>& seconds,
               const std::vector<double>& cpu, const std::string& lower) {
  std::printf("| %s | %s | %s | %s |\n", what.c_str(), duration_text(median(seconds)).c_str(),
              duration_text(median(cpu)).c_str(), lower.c_str());
}

}  // namespace

SyncRoundFigures measure_sync_round(const std::string& names, int runs) {
  SyncRoundFigures figures;
  figures.missing = testing::dav_missing(testing::DavKind::radicale);
  // The figure vectors are still empty here; print_sync_round tests `missing` before it takes a
  // median.
  if (!figures.missing.empty()) return figures;
  for (int run = 0; run < runs; ++run) run_once(names, figures);
  return figures;
}

bool print_sync_round(const SyncRoundFigures& f) {
  if (!f.missing.empty()) {
    std::printf("\nThe sync round was not measured: %s.\n", f.missing.c_str());
    return true;
  }
  const double floor = median(f.floor);
  std::printf(
      "\n| Sync round of %d records, Radicale on 127.0.0.1 | Start to end | CPU | Lower bound |\n"
      "|---|--:|--:|--:|\n",
      f.cards);
  print_row("`cardoro --sync`, the first round (every card new)", f.first_round, f.first_round_cpu,
            "–");
  print_row("`cardoro --sync`, nothing changed", f.round, f.round_cpu, "–");
  print_row("of it, vdirsyncer: `vdirsyncer sync names` alone", f.vdirsyncer, f.vdirsyncer_cpu,
            "–");
  print_row("of it, Cardoro: `--sync-export` alone", f.exported, f.exported_cpu,
            duration_text(floor) + " (`cardoro --version`)");
  print_row("of it, Cardoro: `--sync-import` alone", f.imported, f.imported_cpu,
            duration_text(floor) + " (`cardoro --version`)");
  // A sum of two medians, with the start-up of both processes included: 0.03 s and 0.04 s give
  // 0.07 s, which holds under 0.1 s.
  const double own = median(f.exported) + median(f.imported);
  const bool holds = own < kOwnCeilingSeconds;
  std::printf(
      "\nCardoro's own part of a round of %d unchanged records (export and import) takes under "
      "%s: %s (%s, vdirsyncer %s)\n",
      f.cards, duration_text(kOwnCeilingSeconds).c_str(), holds ? "holds" : "DOES NOT HOLD",
      duration_text(own).c_str(), duration_text(median(f.vdirsyncer)).c_str());
  return holds;
}

}  // namespace cardoro::bench
