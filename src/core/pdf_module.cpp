#include "core/pdf_module.hpp"

#include <dlfcn.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "paper/module_runs.hpp"
#include "paper/pdf_module_entry.hpp"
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

const cardoro_pdf_functions* load_renderer() {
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
      return reinterpret_cast<cardoro_pdf_entry*>(entry)();
    failures = place + " has no " CARDORO_PDF_MODULE_ENTRY;
  }
  if (failures.empty()) failures = "no " CARDORO_PDF_MODULE_FILE " beside " + directory;
  throw std::runtime_error("cannot load the PDF renderer: " + failures);
}

constexpr std::size_t kErrorSize = 512;

}  // namespace

ModulePdf::ModulePdf(double sheet_width, double sheet_height, cardoro_pdf_write* write,
                     void* closure) {
  static const cardoro_pdf_functions* const module = load_renderer();
  module_ = module;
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
