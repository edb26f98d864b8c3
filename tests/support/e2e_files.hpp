// Files of a data directory for the tests that run the real binary.
#pragma once

#include <string>

namespace cardoro::testing {

std::string read_file(const std::string& path);
void write_file(const std::string& path, const std::string& bytes);
// The starter files of a new installation, as `cardoro --new` writes them.
void install_new_names_file(const std::string& directory);

}  // namespace cardoro::testing
