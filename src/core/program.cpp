/*
 * Takes the directory's lock before the terminal is touched, then joins the screen, the printer
 * and the directory in one State for start_up to run on.
 */
#include "core/program.hpp"

#include "core/start_up.hpp"
#include "state/state.hpp"
#include "store/data_directory.hpp"
#include "ui/command_printer.hpp"
#include "ui/printer_stream.hpp"
#include "ui/screen_console.hpp"
#include "ui/terminal_session.hpp"

namespace cardoro {

void run_screen_program(const std::string& directory, const std::string& print_command,
                        bool colours) {
  DataDirectory dir(directory);
  dir.lock_exclusive();
  run_on_terminal(
      [&](ScreenConsole& screen) {
        FilePrinterSink file_sink(dir.fd());
        CommandPrinterSink command_sink(dir.fd(), print_command);
        PrinterSink& printer_sink =
            print_command.empty() ? static_cast<PrinterSink&>(file_sink) : command_sink;
        PrinterStream printer(printer_sink);
        // State keeps bare pointers to these objects, so they are made before it and stay alive
        // until start_up returns.
        State state;
        state.console = &screen;
        state.printer = &printer;
        state.data_dir = &dir;
        start_up(state);
      },
      colours);
}

}  // namespace cardoro
