#include "support/e2e_files.hpp"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "core/program.hpp"
#include "store/data_directory.hpp"

namespace cardoro::testing {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("no file " + path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

void install_new_names_file(const std::string& directory) {
  DataDirectory data(directory);
  std::FILE* quiet = std::fopen("/dev/null", "w");
  create_new_installation(data, quiet);
  std::fclose(quiet);
}

}  // namespace cardoro::testing
