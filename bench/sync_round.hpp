// A sync round of the full names file against a CardDAV server of the benchmark's own (Radicale
// on 127.0.0.1), with vdirsyncer between: the whole `cardoro --sync`, and apart from it the time
// vdirsyncer takes and the time Cardoro's own export and import take.
#pragma once

#include <string>
#include <vector>

namespace cardoro::bench {

struct SyncRoundFigures {
  std::string missing;  // why nothing was measured (Radicale, vdirsyncer or curl missing)
  int cards = 0;        // on the server after the first round
  // Start to end of each command, and its CPU time (with its children's), one figure per round.
  std::vector<double> first_round, first_round_cpu;  // the first `cardoro --sync`: every card new
  std::vector<double> round, round_cpu;              // `cardoro --sync`, nothing changed
  std::vector<double> vdirsyncer, vdirsyncer_cpu;    // `vdirsyncer sync names` alone, the same
  std::vector<double> exported, exported_cpu;        // `cardoro --sync-export` alone
  std::vector<double> imported, imported_cpu;        // `cardoro --sync-import` alone
  std::vector<double> floor, floor_cpu;              // `cardoro --version`
};

// For each run, a fresh copy of the names file in `names` and a fresh server: the first round,
// then rounds with nothing changed on either side.
SyncRoundFigures measure_sync_round(const std::string& names, int runs);

// The table, and whether Cardoro's own part of a round with nothing changed stays under its
// ceiling (true when nothing could be measured).
bool print_sync_round(const SyncRoundFigures& figures);

}  // namespace cardoro::bench
