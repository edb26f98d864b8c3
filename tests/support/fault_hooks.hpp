// Fault hooks for the data directory's seam, for the tests, the fuzz targets and the benchmarks.
// Header-only, so that each of them has it whatever it links.
#pragma once

#include <memory>
#include <string_view>

#include "store/data_directory.hpp"

namespace cardoro::testing {

// Fails the k-th call (1-based) of one kind of operation with `fault` (an errno, or a short
// write); every other call goes through.
inline DataDirectory::FaultHook fail_nth(FileOp op, int k, FileFault fault) {
  auto count = std::make_shared<int>(0);
  return [=](FileOp seen, std::string_view) {
    if (seen != op) return FileFault{};
    return ++*count == k ? fault : FileFault{};
  };
}

}  // namespace cardoro::testing
