/*
 * Flattens each run of a sheet into a plain C struct, folding its three style booleans into one
 * bit mask and replacing whatever the caller's vector held.
 */
#include "paper/module_runs.hpp"

namespace cardoro::paper {

void module_runs(const Sheet& sheet, std::vector<cardoro_pdf_run>& runs) {
  runs.clear();
  runs.reserve(sheet.runs.size());
  for (const TextRun& run : sheet.runs) {
    const unsigned style = (run.bold ? CARDORO_PDF_BOLD : 0u) |
                           (run.italic ? CARDORO_PDF_ITALIC : 0u) |
                           (run.underline ? CARDORO_PDF_UNDERLINE : 0u);
    runs.push_back(
        {run.x, run.top, run.advance, run.height, run.text.data(), run.text.size(), style});
  }
}

}  // namespace cardoro::paper
