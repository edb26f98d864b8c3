/*
 * Holds the table of print runs and puts a State into the condition a chosen run starts from. A
 * caller looks a format up by name, passes it to prepare_print, and then types the format's keys
 * itself.
 */
#include "print_jobs.hpp"

#include <cstring>
#include <stdexcept>
#include <string>

#include "print/print_formats.hpp"
#include "records/searches.hpp"
#include "records/selection_sort.hpp"
#include "state/operations.hpp"
#include "state/which_data.hpp"

namespace cardoro::bench {

namespace pf = print_format;
namespace wd = which_data;

const std::vector<PrintFormat>& print_formats() {
  // Built once, on the first call, so references to its entries stay valid until the program ends.
  static const std::vector<PrintFormat> formats = {
      {pf::kOneUpLabels, "1 Up Labels", wd::kNotAsked, "x"},
      {pf::kTwoUpLabels, "2 Up Labels", wd::kNotAsked, "x"},
      {pf::kThreeUpLabels, "3 Up Labels", wd::kNotAsked, "x"},
      {pf::kAddressBook, "Address Book", wd::kAllData, "{Enter}ny12x"},
      {pf::kPageSize, "Page Size", wd::kAllData, "x{Enter}2"},
      {pf::kFileCards, "File Cards", wd::kAllData, "x1"},
      {pf::kCustomLabels, "Custom Labels", wd::kNotAsked, "x{Enter}1{Enter}"},
      {pf::kSetupPrinter, "Setup Printer", wd::kNotAsked, "x"},
  };
  return formats;
}

const PrintFormat& print_format_named(const char* name) {
  // The match is exact, capitals and spaces included; an unknown name throws.
  for (const PrintFormat& format : print_formats())
    if (std::strcmp(format.name, name) == 0) return format;
  throw std::invalid_argument(std::string("no print format ") + name);
}

void prepare_print(State& state, const PrintFormat& format) {
  state.current_operation = operation::kPrint;  // on the main menu
  state.print_format = format.number;
  state.which_data = format.which_data;
  // The two range tests depend on the numeric order of the format and data constants, so
  // renumbering them changes what is excluded.
  const bool labels = format.number <= pf::kThreeUpLabels || format.number == pf::kCustomLabels;
  const bool names_only = (format.number == pf::kAddressBook || format.number == pf::kPageSize) &&
                          format.which_data <= wd::kPhoneNameAddress;
  state.excluded_type = labels || names_only ? "n" : "";
  state.search_text = "a";
  search_by_type(state);
  state.sort_field = 1;
  sort_selection(state);
  state.status_text = std::string("Print, ") + format.name;
  // Fresh values drop what an earlier run left behind, so one State can serve several formats in
  // turn.
  state.PrintJob = PrintJob{};
  state.PrintRun = PrintRun{};
}

}  // namespace cardoro::bench
