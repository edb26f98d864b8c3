/*
 * Builds a print command's environment by copying the given one entry by entry, and finds the
 * running program's own path. Inherited entries for the program's path and the run are dropped on
 * the way, and the fresh ones are appended after the loop. PATH is rewritten where it stands.
 */
#include "ui/command_environment.hpp"

#include <algorithm>

#include <unistd.h>

#include <climits>

namespace cardoro {

namespace {

constexpr std::string_view kPathPrefix = "PATH=";

std::string absolute_entries(std::string_view path) {
  std::string kept;
  while (true) {
    const auto colon = path.find(':');
    // Without a further colon the count is npos, so the entry is the whole rest:
    // "/bin::lib:/usr/bin" gives "/bin:/usr/bin".
    const std::string_view entry = path.substr(0, colon);
    if (!entry.empty() && entry.front() == '/') {
      if (!kept.empty()) kept += ':';
      kept += entry;
    }
    if (colon == std::string_view::npos) break;
    path.remove_prefix(colon + 1);
  }
  return kept;
}

// An empty PATH would be the working directory again.
std::string system_path() {
  // Without a buffer, confstr returns the size needed, including the ending null that the resize
  // below cuts off; 0 means there is no value.
  const std::size_t size = ::confstr(_CS_PATH, nullptr, 0);
  std::string path(size, '\0');
  if (size == 0 || ::confstr(_CS_PATH, path.data(), size) == 0) return "/usr/bin:/bin";
  path.resize(size - 1);
  return path;
}

}  // namespace

std::vector<std::string> print_command_environment(const char* const* environment,
                                                   std::string_view program_path,
                                                   const paper::RunLayout& layout) {
  std::vector<std::string> out;
  const std::string program_prefix = std::string(kProgramVariable) + "=";
  const std::vector<std::string>& run_variables = paper::run_layout_variable_names();
  for (const char* const* entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    // A variable of the program's parent with one of these names would describe some other run.
    const std::string_view name = variable.substr(0, variable.find('='));
    if (variable.starts_with(program_prefix) ||
        std::find(run_variables.begin(), run_variables.end(), name) != run_variables.end())
      continue;
    // An environment without a PATH entry gets none added.
    if (variable.starts_with(kPathPrefix)) {
      std::string path = absolute_entries(variable.substr(kPathPrefix.size()));
      out.push_back(std::string(kPathPrefix) + (path.empty() ? system_path() : path));
      continue;
    }
    out.emplace_back(variable);
  }
  out.push_back(program_prefix + std::string(program_path));
  for (const auto& [name, value] : paper::run_layout_environment(layout))
    out.push_back(name + "=" + value);
  return out;
}

std::string running_program_path() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path);
  // readlink adds no ending null and cuts a long path silently, so a completely filled buffer
  // counts as a failure.
  if (n <= 0 || static_cast<std::size_t>(n) >= sizeof path) return "";
  return std::string(path, static_cast<std::size_t>(n));
}

}  // namespace cardoro
