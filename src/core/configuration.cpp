#include "core/configuration.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "state/stop.hpp"

namespace cardoro {

namespace {

constexpr std::string_view kBlanks = " \t\r";
// Far more than a person writes by hand: a larger file (a device that never ends, a file named by
// mistake) is not read on.
constexpr std::size_t kLargestFile = 64 * 1024;

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A directory of the file: relative to nothing a person could foresee, so it must be absolute or
// begin with the home directory. Returns the fault, if any.
std::string directory_value(std::string_view key, std::string_view value, std::string_view home,
                            std::string& out) {
  if (value == "~" || value.starts_with("~/")) {
    if (home.empty()) return "~ in '" + std::string(key) + "' needs HOME to be set";
    out = std::string(home) + std::string(value.substr(1));
    return "";
  }
  if (!value.starts_with('/'))
    return "'" + std::string(key) + "' must be an absolute path or begin with ~/, not '" +
           std::string(value) + "'";
  out = value;
  return "";
}

// Sets `key` from `value`; returns the fault, if any.
std::string set(Configuration& settings, std::string_view key, std::string_view value,
                std::string_view home) {
  if (key != "dir" && key != "print-to" && key != "paper" && key != "sync" &&
      key != "sync-notecards")
    return "unknown key '" + std::string(key) + "'";
  if (value.empty()) return "'" + std::string(key) + "' has no value";
  if (key == "dir") return directory_value(key, value, home, settings.dir);
  if (key == "sync") return directory_value(key, value, home, settings.sync);
  if (key == "sync-notecards") {
    if (value != "yes" && value != "no")
      return "'sync-notecards' must be yes or no, not '" + std::string(value) + "'";
    settings.sync_notecards = value == "yes";
    return "";
  }
  if (key == "paper") {
    if (value != "letter" && value != "a4")
      return "'paper' must be letter or a4, not '" + std::string(value) + "'";
    settings.paper = value;
    return "";
  }
  settings.print_to = value;
  return "";
}

// The whole file, or the errno of what went wrong.
int read_whole_file(const std::string& path, std::string& text) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat status {};
  int error = ::fstat(fd, &status) != 0 ? errno : S_ISDIR(status.st_mode) ? EISDIR : 0;
  char buffer[4096];
  while (error == 0) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got > 0)
      text.append(buffer, static_cast<std::size_t>(got));
    else if (errno != EINTR)
      error = errno;
    if (text.size() > kLargestFile) error = EFBIG;
  }
  ::close(fd);
  return error;
}

}  // namespace

ParsedConfiguration parse_configuration(std::string_view text, std::string_view home) {
  ParsedConfiguration parsed;
  int number = 0;
  while (!text.empty() && parsed.problem.empty()) {
    ++number;
    const auto end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#') continue;
    // A control character would end a path early or reach the terminal with the fault's line.
    const auto control = std::find_if(line.begin(), line.end(), [](char c) {
      return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f;
    });
    if (control != line.end()) {
      char code[8];
      std::snprintf(code, sizeof code, "0x%02x", static_cast<unsigned char>(*control));
      parsed.problem = std::to_string(number) + ": a control character (" + code + ")";
      break;
    }
    const auto equals = line.find('=');
    std::string fault;
    if (equals == std::string_view::npos || equals == 0)
      fault = "expected 'key = value', not '" + std::string(line) + "'";
    else
      fault = set(parsed.settings, trimmed(line.substr(0, equals)),
                  trimmed(line.substr(equals + 1)), home);
    if (!fault.empty()) parsed.problem = std::to_string(number) + ": " + fault;
  }
  return parsed;
}

std::string default_configuration_path(const char* xdg_config_home, const char* home) {
  if (xdg_config_home != nullptr && xdg_config_home[0] == '/')
    return std::string(xdg_config_home) + "/cardoro/config";
  if (home != nullptr && home[0] != '\0') return std::string(home) + "/.config/cardoro/config";
  return "";
}

LoadedConfiguration load_configuration(const std::string& path, bool must_exist,
                                       std::string_view home) {
  LoadedConfiguration loaded;
  std::string text;
  const int error = read_whole_file(path, text);
  // A folder on the way that is a file holds no configuration either.
  if (!must_exist && (error == ENOENT || error == ENOTDIR)) return loaded;
  if (error != 0) {
    loaded.problem = path + ": " + condition_text(error);
    return loaded;
  }
  loaded.found = true;
  ParsedConfiguration parsed = parse_configuration(text, home);
  if (!parsed.problem.empty()) loaded.problem = path + ":" + parsed.problem;
  loaded.settings = std::move(parsed.settings);
  return loaded;
}

}  // namespace cardoro
