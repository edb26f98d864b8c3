#include "core/pdf_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "paper/pdf_module_entry.hpp"
#include "paper/xml_module_entry.hpp"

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

void* open_module() {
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
    if (::dlsym(module, CARDORO_PDF_MODULE_ENTRY) != nullptr) return module;
    failures = place + " has no " CARDORO_PDF_MODULE_ENTRY;
  }
  if (failures.empty()) failures = "no " CARDORO_PDF_MODULE_FILE " beside " + directory;
  throw std::runtime_error("cannot load the PDF renderer: " + failures);
}

void* module_entry(const char* name) {
  static void* const module = open_module();
  void* entry = ::dlsym(module, name);
  if (entry == nullptr)
    throw std::runtime_error(std::string("the PDF renderer has no ") + name +
                             ": it is not this program's");
  return entry;
}

void collect_element(void* context, int depth, const char* name,
                     const char* const* attributes) noexcept {
  auto* elements = static_cast<std::vector<paper::XmlElement>*>(context);
  try {
    paper::XmlElement element;
    element.depth = depth;
    element.name = name;
    for (const char* const* a = attributes; a[0] != nullptr && a[1] != nullptr; a += 2)
      element.attributes.emplace_back(a[0], a[1]);
    elements->push_back(std::move(element));
  } catch (...) {
    // Out of memory: the elements read so far stand for the file, which is then cut short.
  }
}

}  // namespace

void draw_pdf_with_module(const paper::PrintOut& print_out, std::FILE* out) {
  static auto* const draw =
      reinterpret_cast<cardoro_draw_pdf_function*>(module_entry(CARDORO_PDF_MODULE_ENTRY));
  char error[512] = "";
  if (!draw(print_out, out, error, sizeof error)) throw std::runtime_error(error);
}

}  // namespace cardoro

namespace cardoro {

bool read_xml_with_module(std::string_view bytes, std::vector<paper::XmlElement>& elements,
                          std::string& error) {
  static auto* const read =
      reinterpret_cast<cardoro_read_xml_elements_function*>(module_entry(CARDORO_XML_MODULE_ENTRY));
  elements.clear();
  char message[512] = "";
  if (read(bytes.data(), bytes.size(), collect_element, &elements, message, sizeof message))
    return true;
  error = message;
  return false;
}

}  // namespace cardoro
