// The one way into the PDF renderer once the program has loaded it: a name that dlsym finds,
// giving the functions of the module's edge.
#include <cstdio>
#include <exception>
#include <type_traits>

#include "paper/pdf_drawer.hpp"
#include "paper/pdf_module_entry.hpp"

struct cardoro_pdf_document {
  cardoro::paper::PdfDocument drawer;
};

namespace {

// Runs `step`, turning whatever it throws into a message and a non-zero result.
template <typename Step>
int guarded(char* error, std::size_t error_size, Step&& step) {
  try {
    step();
    return 0;
  } catch (const std::exception& fault) {
    std::snprintf(error, error_size, "%s", fault.what());
  } catch (...) {
    std::snprintf(error, error_size, "the PDF renderer failed");
  }
  return 1;
}

cardoro_pdf_document* begin(double sheet_width, double sheet_height, cardoro_pdf_write* write,
                            void* closure, char* error, std::size_t error_size) {
  cardoro_pdf_document* document = nullptr;
  guarded(error, error_size, [&] {
    document = new cardoro_pdf_document{{sheet_width, sheet_height, write, closure}};
  });
  return document;
}

int draw_sheet(cardoro_pdf_document* document, const cardoro_pdf_run* runs, std::size_t count,
               char* error, std::size_t error_size) {
  return guarded(error, error_size, [&] { document->drawer.draw_sheet(runs, count); });
}

int end(cardoro_pdf_document* document, char* error, std::size_t error_size) {
  const int failed = guarded(error, error_size, [&] { document->drawer.end(); });
  delete document;
  return failed;
}

const cardoro_pdf_functions kFunctions = {CARDORO_PDF_EDGE_VERSION, begin, draw_sheet, end};

}  // namespace

extern "C" __attribute__((visibility("default"))) const cardoro_pdf_functions* cardoro_pdf_edge() {
  return &kFunctions;
}

static_assert(std::is_same_v<decltype(cardoro_pdf_edge), cardoro_pdf_entry>);
