/*
 * Puts the demo names file on a harness and runs the program from its opening page to Quit,
 * returning the printed bytes.
 */
#include "demo_print_run.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/program.hpp"
#include "core/start_up.hpp"
#include "store/index_maintenance.hpp"
#include "store/names_file_loader.hpp"

namespace cardoro::testing {

void install_demo_names_file(Harness& h, const std::vector<NameRecord>& more) {
  std::FILE* quiet = std::fopen("/dev/null", "w");
  ASSERT_NE(quiet, nullptr);
  create_demo_names_file(h.data_dir(), quiet);
  std::fclose(quiet);
  if (more.empty()) return;
  // A State of its own adds the records, so h.state stays untouched until start_up.
  State names;
  names.data_dir = &h.data_dir();
  load_data_files(names);
  for (const NameRecord& record : more) add_record(names, record, "123189");
}

std::string print_from_main_menu(Harness& h, const std::string& keys) {
  h.type("x");  // past the opening page
  h.type("6");  // Print
  h.type(keys);
  h.type("{Esc}");  // Quit at the main menu
  try {
    start_up(h.state);
  } catch (const Stop& stop) {
    ADD_FAILURE() << "stopped: " << stop.message << "\n" << h.dump();
  }
  // Keys left over mean the run ended earlier than the caller's keys expect.
  EXPECT_EQ(h.terminal.keys_left(), 0u) << h.dump();
  return h.printer_sink.bytes;
}

}  // namespace cardoro::testing
