/*
 * Carries out one print job from start to finish. run_print resets the counters, names the format
 * to the printer and hands over to that format's own run; a print_format outside the cases prints
 * nothing, yet still closes the printer and clears editor_answer. finish_run gives printed formats
 * their common ending.
 */
#include "print/print_run.hpp"

#include "print/page_control.hpp"
#include "print/print_formats.hpp"
#include "print/run_description.hpp"
#include "ui/printer_stream.hpp"

namespace cardoro {

namespace pf = print_format;

void run_print(State& state) {
  state.records_read_count = 0;
  state.PrintRun.lines_on_page = 0;
  describe_run_format(state);
  switch (state.print_format) {
    case pf::kOneUpLabels:
    case pf::kTwoUpLabels:
    case pf::kThreeUpLabels:
    case pf::kCustomLabels:
      check_printer(state);
      run_labels(state);
      break;
    case pf::kPageSize:
      check_printer(state);
      run_page_size(state);
      break;
    case pf::kFileCards:
      check_printer(state);
      run_file_cards(state);
      break;
    case pf::kSetupPrinter:
      check_printer(state);
      run_setup_printer(state);
      break;
    case pf::kAddressBook:
      // The book asks its own questions, previews and checks the printer itself.
      run_address_book(state);
      break;
    default:
      break;
  }
  state.printer->close_printer();
  state.editor.editor_answer.clear();
}

void finish_run(State& state) {
  // label_size_choice counts only together with an Up Labels format, so a laser choice does not
  // make file cards or Custom Labels end as a page.
  const bool laser_sheet = state.print_format <= pf::kThreeUpLabels &&
                           state.PrintRun.label_size_choice == pf::kLaserLabels;
  if (state.print_format == pf::kPageSize || laser_sheet)
    end_sheet(state);
  else
    state.printer->printer_write(" ", true);
  state.printer->close_printer();
}

}  // namespace cardoro
