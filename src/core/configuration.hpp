// The configuration file: the names directory, the print command, the paper and the sync folder a
// person sets once instead of at every start. Read here, at the top, and handed down as values.
#pragma once

#include <string>
#include <string_view>

namespace cardoro {

// What the file sets; an empty field was not set.
struct Configuration {
  std::string dir;       // absolute, "~/" already made the home directory
  std::string print_to;  // a command for /bin/sh -c, as written
  std::string paper;     // "letter" or "a4"
  std::string sync;      // absolute, like dir
  bool sync_notecards = false;
};

// The settings of a file's text, or its first fault: `problem` is then "LINE: what is wrong".
struct ParsedConfiguration {
  Configuration settings;
  std::string problem;
};

// Lines of `key = value`: blanks around the key and the value do not count, the value runs to the
// end of the line (so it may hold '=' and '#'), and only a line whose first non-blank character
// is '#' is a comment. A later line for the same key wins. `home` stands for a leading "~"; with
// no home, a value beginning with "~/" is a fault.
ParsedConfiguration parse_configuration(std::string_view text, std::string_view home);

// $XDG_CONFIG_HOME/cardoro/config, or $HOME/.config/cardoro/config when XDG_CONFIG_HOME is unset,
// empty or relative; empty when neither gives a place.
std::string default_configuration_path(const char* xdg_config_home, const char* home);

// The file read and parsed. A file that is not there is no configuration at all, unless the person
// named it (`must_exist`). `problem` is the whole line the program prints: "PATH:3: ..." or
// "PATH: Permission denied".
struct LoadedConfiguration {
  Configuration settings;
  bool found = false;
  std::string problem;
};
LoadedConfiguration load_configuration(const std::string& path, bool must_exist,
                                       std::string_view home);

}  // namespace cardoro
