/*
 * Runs the sync commands: an export of the names file into a folder of cards, an import from it,
 * or a whole round with vdirsyncer between the two. Each command locks the data directory and
 * loads the names file before it touches the cards. A round first settles what the folder or the
 * server holds that the names file has not seen, then exports, runs vdirsyncer and imports the
 * result.
 */
#include "exchange/names_file_sync.hpp"

#include "exchange/card_folder.hpp"
#include "exchange/contact_file.hpp"
#include "exchange/sync_in_step.hpp"
#include "exchange/sync_tool.hpp"
#include "exchange/text_lines.hpp"
#include "exchange/vdirsyncer_pairs.hpp"
#include "store/data_directory.hpp"

namespace cardoro {

namespace {

void open_names_file(State& state, DataDirectory& dir) {
  // The lock comes before the load, so that what is read stays current while the command works.
  // The State keeps a pointer to `dir`, which must outlive it.
  dir.lock_exclusive();
  state.data_dir = &dir;
  load_names_file(state);
}

void export_into(State& state, const std::string& folder_path, std::FILE* out,
                 const SyncExportOptions& options) {
  make_card_folder(folder_path);
  CardFolder folder(folder_path);
  // The export is finished before its summary is printed, so one that throws reports nothing as
  // done.
  std::fputs(sync_export_summary(sync_export(state, folder, options), folder_path).c_str(), out);
}

void import_from(State& state, const std::string& folder_path, std::string_view system_date,
                 std::FILE* out) {
  CardFolder folder(folder_path);
  std::fputs(sync_import_summary(sync_import(state, folder, system_date), folder_path).c_str(),
             out);
}

}  // namespace

void run_sync_export(DataDirectory& dir, const std::string& folder_path, std::FILE* out,
                     const SyncExportOptions& options) {
  State state;
  open_names_file(state, dir);
  export_into(state, folder_path, out, options);
}

void run_sync_import(DataDirectory& dir, const std::string& folder_path,
                     std::string_view system_date, std::FILE* out) {
  State state;
  open_names_file(state, dir);
  import_from(state, folder_path, system_date, out);
}

void run_sync(DataDirectory& dir, const std::string& folder_path, std::string_view system_date,
              std::FILE* out, const SyncExportOptions& options) {
  const std::string config = vdirsyncer_config_path();
  if (config.empty())
    throw Stop{"vdirsyncer has no configuration: VDIRSYNCER_CONFIG is not set, and neither " +
                   joined(vdirsyncer_config_files(), " nor ") + " exists. Nothing was written.",
               1};
  std::vector<std::string> command = {"vdirsyncer", "-c", config, "sync"};
  // Only the pairs that keep this folder are named on the command line. An empty list must stop
  // the round, as vdirsyncer given no pair names syncs all of them.
  const std::vector<std::string> pairs =
      pairs_keeping(read_contact_file(config), config, folder_path);
  if (pairs.empty())
    throw Stop{"No pair of vdirsyncer's configuration " + config + " keeps " + folder_path +
                   ": none of its filesystem storages has that path, or holds it as a "
                   "collection. Nothing was written.",
               1};
  command.insert(command.end(), pairs.begin(), pairs.end());
  State state;
  // Held for the whole round, so that nothing changes the names file between its export and
  // the import of what came back.
  open_names_file(state, dir);
  // Made here already, as the checks below open the folder before export_into would make it.
  make_card_folder(folder_path);
  const auto run_vdirsyncer = [&] {
    std::fflush(out);
    const ToolRun sync = run_tool(command);
    // The throw skips the import that would follow this run, so the cards of a failed sync are not
    // taken for the server's answer.
    if (sync.status != 0)
      throw Stop{"vdirsyncer sync failed: " + failure_line(sync) +
                     ". Nothing was applied to the names file.",
                 1};
    for (const std::string& line : decision_lines(sync.output))
      std::fputs(("vdirsyncer: " + line + "\n").c_str(), out);
  };
  CardFolder folder(folder_path);
  if (!folder.directory().exists(sync_state_name)) {
    // A names file restored without its identity, or a second computer, would otherwise send
    // each contact the server already holds as a new one.
    std::fputs(
        (folder_path + " was never synced: the server's contacts are fetched and matched first, so "
                       "that none goes out twice.\n")
            .c_str(),
        out);
    // A first round runs vdirsyncer twice and imports twice: here to fetch, and again after the
    // export. A folder in step needs one run and one import.
    run_vdirsyncer();
    import_from(state, folder_path, system_date, out);
  } else if (!folder_in_step(state, folder)) {
    // The export would stop there: what came in first goes into the names file.
    std::fputs((folder_path +
                " holds changes that were not imported (a round cut short, or vdirsyncer run on "
                "its own): they are imported first.\n")
                   .c_str(),
               out);
    // No vdirsyncer run is needed before this import, as the changes already lie in the folder.
    import_from(state, folder_path, system_date, out);
  }
  export_into(state, folder_path, out, options);
  run_vdirsyncer();
  import_from(state, folder_path, system_date, out);
}

}  // namespace cardoro
