// The PDF renderer (cairo and FreeType with all they load) is a module of its own that the
// program opens only for --render-pdf: linked into the binary, those libraries would be loaded,
// relocated and given private pages by every start of the screen program, which never draws a
// PDF.
#pragma once

#include <cstddef>
#include <cstdio>

#include "paper/printer_model.hpp"

// The file name of the module, found beside the binary in the build tree, or in the binary's
// ../lib/cardoro once installed.
#define CARDORO_PDF_MODULE_FILE "cardoro-pdf.so"
#define CARDORO_PDF_MODULE_ENTRY "cardoro_draw_pdf"

extern "C" {
// paper::draw_pdf. No exception crosses the module's edge (the binary carries its own copy of
// the C++ library): a failure returns false with its message in `error`, cut to `error_size`.
using cardoro_draw_pdf_function = bool(const cardoro::paper::PrintOut& print_out, std::FILE* out,
                                       char* error, std::size_t error_size);
}
