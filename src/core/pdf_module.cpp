#include "core/pdf_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "paper/pdf_module_entry.hpp"

namespace cardoro {

namespace {

// The directory of the running binary: the module is found from there, never through the
// library path or the working directory, so that a file planted there cannot be loaded.
std::string binary_directory() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= path.size())
    throw std::runtime_error("cannot find the program's own file to load the PDF renderer");
  path.resize(static_cast<std::size_t>(n));
  return path.substr(0, path.rfind('/'));
}

cardoro_draw_pdf_function* load_renderer() {
  const std::string directory = binary_directory();
  const std::vector<std::string> places = {
      directory + "/" CARDORO_PDF_MODULE_FILE,
      directory + "/../" CARDORO_PDF_MODULE_LIBDIR "/cardoro/" CARDORO_PDF_MODULE_FILE};
  std::string failures;
  for (const std::string& place : places) {
    if (::access(place.c_str(), F_OK) != 0) continue;
    // Kept loaded until the program ends: the PDF is drawn once per run.
    void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      failures = ::dlerror();
      continue;
    }
    if (void* entry = ::dlsym(module, CARDORO_PDF_MODULE_ENTRY))
      return reinterpret_cast<cardoro_draw_pdf_function*>(entry);
    failures = place + " has no " CARDORO_PDF_MODULE_ENTRY;
  }
  if (failures.empty()) failures = "no " CARDORO_PDF_MODULE_FILE " beside " + directory;
  throw std::runtime_error("cannot load the PDF renderer: " + failures);
}

}  // namespace

void draw_pdf_with_module(const paper::PrintOut& print_out, std::FILE* out) {
  static cardoro_draw_pdf_function* const draw = load_renderer();
  char error[512] = "";
  if (!draw(print_out, out, error, sizeof error)) throw std::runtime_error(error);
}

}  // namespace cardoro
