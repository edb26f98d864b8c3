#include "ui/print_command_environment.hpp"

#include <algorithm>
#include <string_view>

namespace cardoro {

std::vector<std::string> print_command_environment(const char* const* base,
                                                   const paper::RunLayout& layout) {
  const std::vector<std::string>& ours = paper::run_layout_variable_names();
  std::vector<std::string> environment;
  for (const char* const* entry = base; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text(*entry);
    const std::string_view name = text.substr(0, text.find('='));
    // A variable of the program's parent with one of these names would describe some other run.
    if (std::find(ours.begin(), ours.end(), name) == ours.end()) environment.emplace_back(text);
  }
  for (const auto& [name, value] : paper::run_layout_environment(layout))
    environment.push_back(name + "=" + value);
  return environment;
}

}  // namespace cardoro
