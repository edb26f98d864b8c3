#include "core/pdf_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "paper/module_runs.hpp"
#include "paper/pdf_module_entry.hpp"
#include "paper/xml_module_entry.hpp"
#include "ui/command_environment.hpp"

namespace cardoro {

namespace {

// The directory of the running binary: the module is found from there, never through the
// library path or the working directory, so that a file planted there cannot be loaded.
std::string binary_directory() {
  const std::string path = running_program_path();
  if (path.empty())
    throw std::runtime_error("cannot find the program's own file to load the PDF renderer");
  return path.substr(0, path.rfind('/'));
}

// The line that refuses the module at `place`, which speaks edge version `*spoken` (none when
// null) where this program speaks `version`.
std::string refusal(const std::string& place, const unsigned* spoken, unsigned version) {
  const std::string its =
      spoken == nullptr ? "no edge version" : "edge version " + std::to_string(*spoken);
  return place + " speaks " + its + ", this program version " + std::to_string(version);
}

// The table of the module `file`, once it is known to speak this program's `version` of the edge.
template <typename Table>
const Table* open_module(const std::string& file, const char* entry, unsigned version,
                         const char* what) {
  const std::string directory = binary_directory();
  const std::vector<std::string> places = {
      directory + "/" + file, directory + "/../" CARDORO_PDF_MODULE_LIBDIR "/cardoro/" + file};
  std::string failures;
  for (const std::string& place : places) {
    if (::access(place.c_str(), F_OK) != 0) continue;
    void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
      failures = ::dlerror();
      continue;
    }
    // The entry's name and type, and the version as the first member of its table, are the
    // same in every build, so this much of a module of another build is safe to call.
    auto* const give = reinterpret_cast<const Table* (*)()>(::dlsym(module, entry));
    const Table* const table = give != nullptr ? give() : nullptr;
    // Kept loaded until the program ends: the PDF is drawn once per run.
    if (table != nullptr && table->edge_version == version) return table;
    failures = refusal(place, table != nullptr ? &table->edge_version : nullptr, version);
    ::dlclose(module);
  }
  if (failures.empty()) failures = "no " + file + " beside " + directory;
  throw std::runtime_error(std::string("cannot load the ") + what + ": " + failures);
}

const cardoro_pdf_functions* pdf_module() {
  static const cardoro_pdf_functions* const module = open_module<cardoro_pdf_functions>(
      CARDORO_PDF_MODULE_FILE, CARDORO_PDF_MODULE_ENTRY, CARDORO_PDF_EDGE_VERSION, "PDF renderer");
  return module;
}

const cardoro_xml_functions* xml_module() {
  static const cardoro_xml_functions* const module =
      open_module<cardoro_xml_functions>(CARDORO_XML_MODULE_FILE, CARDORO_XML_MODULE_ENTRY,
                                         CARDORO_XML_EDGE_VERSION, "label template reader");
  return module;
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

constexpr std::size_t kErrorSize = 512;

}  // namespace

ModulePdf::ModulePdf(double sheet_width, double sheet_height, cardoro_pdf_write* write,
                     void* closure) {
  module_ = pdf_module();
  char error[kErrorSize] = "";
  document_ = module_->begin(sheet_width, sheet_height, write, closure, error, sizeof error);
  if (document_ == nullptr) throw std::runtime_error(error);
}

ModulePdf::~ModulePdf() {
  char error[kErrorSize];
  if (document_ != nullptr) module_->end(document_, error, sizeof error);
}

void ModulePdf::draw_sheet(const paper::Sheet& sheet) {
  paper::module_runs(sheet, runs_);
  char error[kErrorSize] = "";
  if (module_->draw_sheet(document_, runs_.data(), runs_.size(), error, sizeof error) != 0)
    throw std::runtime_error(error);
}

void ModulePdf::end() {
  char error[kErrorSize] = "";
  cardoro_pdf_document* const document = std::exchange(document_, nullptr);
  if (module_->end(document, error, sizeof error) != 0) throw std::runtime_error(error);
}

}  // namespace cardoro

namespace cardoro {

bool read_xml_with_module(std::string_view bytes, std::vector<paper::XmlElement>& elements,
                          std::string& error) {
  const cardoro_xml_functions* const module = xml_module();
  elements.clear();
  char message[kErrorSize] = "";
  if (module->read_elements(bytes.data(), bytes.size(), collect_element, &elements, message,
                            sizeof message) == 0)
    return true;
  error = message;
  return false;
}

}  // namespace cardoro
