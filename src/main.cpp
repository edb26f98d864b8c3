// cardoro: the name-and-address manager. Without options it starts the screen program in the
// current directory.
#include <cstdio>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/program.hpp"
#include "core/render_pdf.hpp"
#include "core/start_up.hpp"
#include "core/version.hpp"
#include "exchange/names_file_exchange.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange/names_query.hpp"
#include "state/state.hpp"
#include "store/data_directory.hpp"
#include "ui/clock.hpp"
#include "ui/key_test.hpp"
#include "ui/screen_console.hpp"
#include "ui/terminal_session.hpp"

namespace {

constexpr const char* kUsage =
    "Usage: cardoro [OPTION]\n"
    "A name-and-address manager for an 80 x 25 terminal. Without an option it opens the names\n"
    "file of the current directory.\n"
    "\n"
    "  --new       write the files of a new, empty names file into the current directory\n"
    "              (an existing file is never overwritten)\n"
    "  --demo      the same, with a names file of made-up sample records to try things on\n"
    "  --export vcard|csv\n"
    "              write every record of the names file to standard output, as a vCard 4.0\n"
    "              or a CSV file for other address books\n"
    "  --import FILE [--dry-run] [--from-encoding NAME]\n"
    "              add the contacts of a vCard (3.0 or 4.0) or CSV file to the names file,\n"
    "              updating the records they came from; --dry-run only says what it would do;\n"
    "              a file not in UTF-8 names its encoding as iconv knows it (WINDOWS-1252)\n"
    "  --import FILE [--dry-run]\n"
    "              add the contacts of a vCard (3.0 or 4.0) or CSV file to the names file,\n"
    "              updating the records they came from; --dry-run only says what it would do\n"
    "  --sync DIR  keep the names file in step with a CardDAV server: --sync-export DIR,\n"
    "              then vdirsyncer sync, then --sync-import DIR\n"
    "  --sync-export DIR\n"
    "              write the records changed since the last sync into DIR, a folder of vCard\n"
    "              files that vdirsyncer keeps in step with the server\n"
    "  --sync-import DIR\n"
    "              apply the cards added, changed and deleted in DIR since then\n"
    "  --query TEXT [--mutt]\n"
    "              print every record that holds TEXT, in any letter case and accent; with\n"
    "              --mutt, their e-mail addresses for a mail program's query command\n"
    "  --render-pdf [FILE] [-o OUT.pdf] [--paper letter|a4] [--laser] [--offset X,Y]\n"
    "               [--booklet]\n"
    "              draw a printer stream (LPT1.PRN, or standard input) as the printer would\n"
    "              put it on paper, into a PDF (standard output without -o); --booklet\n"
    "              orders the sheets of a two-sided address book for a duplex printer\n"
    "  --print-to COMMAND\n"
    "              start the names file with each print run piped into COMMAND (run by\n"
    "              /bin/sh -c) instead of appended to LPT1.PRN, such as 'lp -o raw'\n"
    "  --keytest   show every key as the program reads it, to check the terminal\n"
    "  --help      show this help and end\n"
    "  --version   show the version and end\n";

// The exchange commands read the names file as start-up does, and meet a missing file the same
// way.
template <typename Command>
void on_names_file(Command command) {
  cardoro::DataDirectory dir(".");
  try {
    command(dir);
  } catch (const cardoro::Stop& stop) {
    throw cardoro::with_new_names_file_hint(stop, dir);
  }
}

int run(const std::vector<std::string_view>& args) {
  if (args.empty()) {
    cardoro::run_screen_program(".");
    return 0;
  }
  const std::string_view option = args[0];
  if (option == "--export" && args.size() == 2 && (args[1] == "vcard" || args[1] == "csv")) {
    const auto format =
        args[1] == "vcard" ? cardoro::ExchangeFormat::Vcard : cardoro::ExchangeFormat::Csv;
    on_names_file([&](cardoro::DataDirectory& dir) { cardoro::run_export(dir, format, stdout); });
    return 0;
  }
  cardoro::ImportOptions import_options;
  bool import_args = option == "--import" && args.size() >= 2;
  for (std::size_t i = 2; import_args && i < args.size(); ++i) {
    if (args[i] == "--dry-run")
      import_options.dry_run = true;
    else if (args[i] == "--from-encoding" && i + 1 < args.size() && !args[i + 1].empty())
      import_options.from_encoding = std::string(args[++i]);
    else
      import_args = false;
  }
  if (import_args) {
    const std::string path(args[1]);
    on_names_file([&](cardoro::DataDirectory& dir) {
      cardoro::run_import(dir, path, cardoro::date_text(cardoro::SystemClock().now()), stdout,
                          import_options);
    });
    return 0;
  }
  const bool sync_option =
      option == "--sync" || option == "--sync-export" || option == "--sync-import";
  if (sync_option && args.size() == 2) {
    const std::string folder(args[1]);
    const std::string today = cardoro::date_text(cardoro::SystemClock().now());
    on_names_file([&](cardoro::DataDirectory& dir) {
      if (option == "--sync-export")
        cardoro::run_sync_export(dir, folder, stdout);
      else if (option == "--sync-import")
        cardoro::run_sync_import(dir, folder, today, stdout);
      else
        cardoro::run_sync(dir, folder, today, stdout);
    });
    return 0;
  }
  if (option == "--query" && (args.size() == 2 || (args.size() == 3 && args[2] == "--mutt"))) {
    const auto form = args.size() == 3 ? cardoro::QueryForm::Mutt : cardoro::QueryForm::Lines;
    int status = 1;
    on_names_file([&](cardoro::DataDirectory& dir) {
      status = cardoro::run_query(dir, args[1], form, stdout);
    });
    return status;
  }
  if (option == "--print-to" && args.size() == 2 && !args[1].empty()) {
    cardoro::run_screen_program(".", std::string(args[1]));
    return 0;
  }
  if (option == "--export" || option == "--import" || option == "--print-to" || sync_option ||
      option == "--query") {
    std::fprintf(stderr, "cardoro: %s needs %s\n%s", std::string(option).c_str(),
                 option == "--export"     ? "vcard or csv"
                 : option == "--import"   ? "the name of a file"
                 : option == "--print-to" ? "a command"
                 : option == "--query"    ? "the text to search for, then --mutt or nothing"
                                          : "the name of a folder",
                 kUsage);
    return 2;
  }
  if (option == "--render-pdf") {
    const auto request = cardoro::parse_render_pdf_options({args.begin() + 1, args.end()});
    if (!request.problem.empty()) {
      std::fprintf(stderr, "cardoro: %s\n%s", request.problem.c_str(), kUsage);
      return 2;
    }
    return cardoro::run_render_pdf(request);
  }
  if (args.size() > 1) {
    std::fprintf(stderr, "cardoro: too many arguments\n%s", kUsage);
    return 2;
  }
  if (option == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (option == "--version") {
    std::printf("cardoro %s\n", cardoro::kVersion);
    return 0;
  }
  if (option == "--new") {
    cardoro::DataDirectory dir(".");
    dir.lock_exclusive();
    cardoro::create_new_installation(dir, stdout);
    return 0;
  }
  if (option == "--demo") {
    cardoro::DataDirectory dir(".");
    dir.lock_exclusive();
    cardoro::create_demo_names_file(dir, stdout);
    return 0;
  }
  if (option == "--keytest") {
    cardoro::run_on_terminal([](cardoro::ScreenConsole& screen) { cardoro::run_key_test(screen); });
    return 0;
  }
  std::fprintf(stderr, "cardoro: unknown option %.*s\n%s", static_cast<int>(option.size()),
               option.data(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  try {
    return run(args);
  } catch (const cardoro::Stop& stop) {
    // The terminal is already given back: the session unwound before this point.
    if (!stop.message.empty()) std::fprintf(stderr, "cardoro: %s\n", stop.message.c_str());
    return stop.exit_status;
  } catch (const std::exception& fault) {
    // A fault of the program itself. Caught here, after the terminal was given back on the way
    // out, its line is seen; left to end the program it would be written onto the program's
    // screen and vanish with it. Every change made before it is already on disk.
    std::fprintf(stderr, "cardoro: internal error: %s\n", fault.what());
    return 70;
  }
}
