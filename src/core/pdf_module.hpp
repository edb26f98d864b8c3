// Opens the PDF renderer module when a PDF is to be drawn, so that the screen program never
// loads cairo.
#pragma once

#include <cstdio>

#include "paper/printer_model.hpp"

namespace cardoro {

// paper::draw_pdf through the module; throws std::runtime_error when the module cannot be
// loaded, as draw_pdf does when it fails.
void draw_pdf_with_module(const paper::PrintOut& print_out, std::FILE* out);

}  // namespace cardoro
