/*
 * Turns the print settings into the paper::RunLayout that describe_run hands to the printer. Each
 * call fills a fresh layout, so fields it does not set keep their defaults instead of values from
 * an earlier run. Label and card geometry is read from PrintRun, so text_width and column_gap must
 * be final before the call.
 */
#include "print/run_description.hpp"

#include "print/print_formats.hpp"
#include "ui/printer_stream.hpp"

namespace cardoro {

namespace {

namespace pf = print_format;

// The card sizes of the Card Size menu.
constexpr int kSmallCard = 1;

// The four label formats share one RunFormat; a number without a case becomes Unknown.
paper::RunFormat format_of(int print_format) {
  switch (print_format) {
    case pf::kOneUpLabels:
    case pf::kTwoUpLabels:
    case pf::kThreeUpLabels:
    case pf::kCustomLabels:
      return paper::RunFormat::Labels;
    case pf::kFileCards:
      return paper::RunFormat::FileCards;
    case pf::kAddressBook:
      return paper::RunFormat::AddressBook;
    case pf::kPageSize:
      return paper::RunFormat::PageSize;
    case pf::kSetupPrinter:
      return paper::RunFormat::SetupPrinter;
    default:
      return paper::RunFormat::Unknown;
  }
}

}  // namespace

void describe_run_format(State& state) {
  paper::RunLayout layout;
  layout.format = format_of(state.print_format);
  state.printer->describe_run(layout);
}

// Label sizes that are neither custom nor laser keep the layout's default left margin.
void describe_label_run(State& state, int across, int label_lines, int row_lines) {
  const PrintRun& run = state.PrintRun;
  paper::RunLayout layout;
  layout.format = paper::RunFormat::Labels;
  layout.across = across;
  layout.width = run.text_width;
  // The distance from the start of one label to the start of the next: a width of 30 with a gap of
  // 2 gives 32.
  layout.pitch = run.text_width + run.column_gap;
  // The line start of the label row: Custom Labels are indented by their gap, laser rows by the
  // left margin asked for.
  if (state.print_format == pf::kCustomLabels)
    layout.left_margin = run.column_gap;
  else if (run.label_size_choice == pf::kLaserLabels)
    layout.left_margin = state.PrintJob.left_margin;
  layout.lines = label_lines;
  layout.row_lines = row_lines;
  state.printer->describe_run(layout);
}

void describe_card_run(State& state, int block_lines, int card_lines) {
  const PrintRun& run = state.PrintRun;
  paper::RunLayout layout;
  layout.format = paper::RunFormat::FileCards;
  layout.across = 1;
  layout.width = run.text_width;
  layout.pitch = run.text_width + run.column_gap;
  // The gap serves as the indent here too, as for Custom Labels.
  layout.left_margin = run.column_gap;
  layout.lines = block_lines;
  layout.row_lines = card_lines;
  // Any card_size other than 1 is described as 3x5.
  layout.card_size = state.PrintJob.card_size == kSmallCard ? "2-1/6x4" : "3x5";
  state.printer->describe_run(layout);
}

}  // namespace cardoro
