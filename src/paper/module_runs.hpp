// A sheet as the PDF module's plain C edge takes it: its runs, pointing into the sheet's own text.
#pragma once

#include <vector>

#include "paper/pdf_module_entry.hpp"
#include "paper/printer_model.hpp"

namespace cardoro::paper {

// Fills `runs` with the sheet's runs, which stay valid while the sheet does.
void module_runs(const Sheet& sheet, std::vector<cardoro_pdf_run>& runs);

}  // namespace cardoro::paper
