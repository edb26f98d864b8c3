#include "exchange_fixture.hpp"

#include <dirent.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "store/data_directory.hpp"
#include "store/read_record.hpp"

extern char** environ;

namespace cardoro::testing {

namespace {

std::string read_all(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

QueryOutput QueryNamesFile::run(std::string_view text, QueryForm form) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = open_memstream(&buffer, &size);
  int status = -1;
  {
    DataDirectory dir(h.dir());
    status = run_query(dir, text, form, out);
  }
  std::fclose(out);
  std::string printed(buffer, size);
  std::free(buffer);
  return {printed, status};
}

std::vector<std::string> live_records(State& state) {
  std::vector<std::string> records;
  for (int slot = 1; slot <= state.RecordCount; ++slot) {
    const IndexEntry& entry = state.KeyIndex[static_cast<std::size_t>(slot)];
    if (is_deleted(entry)) continue;
    state.current_record = static_cast<std::int16_t>(slot);
    state.which_data = 0;
    read_record(state);
    const NameRecord& r = state.record;
    std::string line = entry.type_and_categories + "|" + entry.key + "|" + entry.resort + "|" +
                       r.name + "|" + r.phone;
    for (const std::string& address : r.address_lines) line += "|" + address;
    // A personal or business record has four comment lines; the reader leaves the other three.
    const std::size_t lines = is_notecard(r) ? 7 : 4;
    for (std::size_t i = 0; i < lines; ++i) line += "|" + r.text_lines[i];
    records.push_back(line);
  }
  return records;
}

std::string shell_quoted(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'')
      quoted += "'\\''";
    else
      quoted += c;
  }
  return quoted + "'";
}

CommandRun run_command(const std::string& command, const std::string& directory) {
  const TempDir capture;
  const std::string out_path = capture.path() + "/out", err_path = capture.path() + "/err";
  std::string script =
      "exec >" + shell_quoted(out_path) + " 2>" + shell_quoted(err_path) + " </dev/null; ";
  if (!directory.empty()) script += "cd " + shell_quoted(directory) + " && ";
  script += command;
  const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
  CommandRun run;
  pid_t pid = 0;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0)
    return run;
  int status = 0;
  if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = read_all(out_path);
  run.err = read_all(err_path);
  return run;
}

std::map<std::string, std::string> files_in(const std::string& directory) {
  std::map<std::string, std::string> files;
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return files;
  while (const dirent* entry = ::readdir(listing))
    if (entry->d_type == DT_REG) files[entry->d_name] = read_all(directory + "/" + entry->d_name);
  ::closedir(listing);
  return files;
}

CommandRun run_cardoro(const std::string& directory, const std::string& arguments) {
  return run_command(shell_quoted(CARDORO_BINARY) + " " + arguments, directory);
}

}  // namespace cardoro::testing
