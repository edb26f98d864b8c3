// The one way into the PDF renderer once the program has loaded it: a name that dlsym finds.
#include <cstdio>
#include <exception>
#include <type_traits>

#include "paper/pdf_drawer.hpp"
#include "paper/pdf_module_entry.hpp"

extern "C" __attribute__((visibility("default"))) bool cardoro_draw_pdf(
    const cardoro::paper::PrintOut& print_out, std::FILE* out, char* error,
    std::size_t error_size) {
  try {
    cardoro::paper::draw_pdf(print_out, out);
    return true;
  } catch (const std::exception& fault) {
    std::snprintf(error, error_size, "%s", fault.what());
  } catch (...) {
    std::snprintf(error, error_size, "the PDF renderer failed");
  }
  return false;
}

static_assert(std::is_same_v<decltype(cardoro_draw_pdf), cardoro_draw_pdf_function>);
