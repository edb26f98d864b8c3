// The names file the benchmarks run on: a full one of 100 records, made through the program's own
// save path, so that every figure is taken on the largest file a user can have.
#pragma once

#include <string>
#include <string_view>

#include "state/state.hpp"

namespace cardoro {
class DataDirectory;
}

namespace cardoro::bench {

inline constexpr int kRecords = 100;

// The demo names file, filled up to kRecords with made-up people and firms.
void make_full_names_file(const std::string& directory);

// A file that the benchmark made, read whole (the program itself reads only what a file can
// hold).
std::string whole_file(const DataDirectory& dir, std::string_view name);

// Copies the data files of one directory into another, so that every run starts from the same
// bytes whatever the run before it changed.
void copy_names_file(const std::string& from, const std::string& to);

}  // namespace cardoro::bench
