// Draws the printer model's sheets into a PDF with cairo, in DejaVu Sans Mono, embedded so that
// the text can be selected and extracted.
#pragma once

#include <cstdio>

#include "paper/printer_model.hpp"

namespace cardoro::paper {

// Writes the PDF to `out`. Throws std::runtime_error when the font cannot be loaded or cairo
// fails.
void draw_pdf(const PrintOut& print_out, std::FILE* out);

}  // namespace cardoro::paper
