#include "core/program.hpp"

#include "core/start_up.hpp"
#include "state/state.hpp"
#include "store/data_directory.hpp"
#include "ui/printer_stream.hpp"
#include "ui/screen_console.hpp"
#include "ui/terminal_session.hpp"

namespace cardoro {

void run_screen_program(const std::string& directory) {
  DataDirectory dir(directory);
  dir.lock_exclusive();
  run_on_terminal([&](ScreenConsole& screen) {
    FilePrinterSink printer_sink(dir.fd());
    PrinterStream printer(printer_sink);
    State state;
    state.console = &screen;
    state.printer = &printer;
    state.data_dir = &dir;
    start_up(state);
  });
}

}  // namespace cardoro
