// Which of vdirsyncer's pairs keep the sync folder, read from vdirsyncer's own configuration, so
// that a round runs those alone: another pair's server being down, or a pair not yet discovered,
// is no reason to stop the names round.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace cardoro {

// The configuration file vdirsyncer reads, in its order: $VDIRSYNCER_CONFIG, else
// ~/.vdirsyncer/config where it exists, else $XDG_CONFIG_HOME/vdirsyncer/config (by default
// ~/.config/vdirsyncer/config). Empty when none of them exists.
std::string vdirsyncer_config_path();
// The two files looked for where the variable is not set, in that order.
std::vector<std::string> vdirsyncer_config_files();

// The arguments of `vdirsyncer sync` that reach the folder: PAIR for a pair whose filesystem
// storage is the folder itself (`collections = null`), PAIR/COLLECTION where the storage's path
// holds the folder as one of the pair's collections. Paths are compared after ~ and links are
// resolved. A line that is no section, key or continuation is a Stop naming the file and line.
std::vector<std::string> pairs_keeping(std::string_view config_text, std::string_view config_file,
                                       const std::string& folder);

// What vdirsyncer decided that the person should see: the conflicts it resolved (each with the
// copy it then made, which says which side won), the items it deleted on either side, and its
// warnings but those that are only noise.
std::vector<std::string> decision_lines(std::string_view output);

}  // namespace cardoro
