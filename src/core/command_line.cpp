#include "core/command_line.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <optional>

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

namespace cardoro {

namespace {

using Kind = OptionRow::Kind;

// The exchange commands read the names file as start-up does, and meet a missing file the same
// way.
template <typename Command>
void on_names_file(const CommandLine& line, Command command) {
  DataDirectory dir(line.directory);
  try {
    command(dir);
  } catch (const Stop& stop) {
    throw with_new_names_file_hint(stop, dir);
  }
}

int usage_error(const std::string& problem) {
  std::fprintf(stderr, "cardoro: %s\nTry 'cardoro --help'.\n", problem.c_str());
  return 2;
}

int run_new(const CommandLine& line) {
  DataDirectory dir(line.directory);
  dir.lock_exclusive();
  create_new_installation(dir, stdout);
  return 0;
}

int run_demo(const CommandLine& line) {
  DataDirectory dir(line.directory);
  dir.lock_exclusive();
  create_demo_names_file(dir, stdout);
  return 0;
}

int run_export_command(const CommandLine& line) {
  const auto format = line.value == "vcard" ? ExchangeFormat::Vcard : ExchangeFormat::Csv;
  on_names_file(line, [&](DataDirectory& dir) { run_export(dir, format, stdout); });
  return 0;
}

// The value of the modifier `name` given with the command, if it was given.
std::optional<std::string> modifier(const CommandLine& line, std::string_view name) {
  for (const auto& [row, value] : line.modifiers)
    if (row->name == name) return value;
  return std::nullopt;
}

int run_import_command(const CommandLine& line) {
  ImportOptions options;
  options.dry_run = modifier(line, "--dry-run").has_value();
  options.from_encoding = modifier(line, "--from-encoding").value_or("");
  on_names_file(line, [&](DataDirectory& dir) {
    run_import(dir, line.value, date_text(SystemClock().now()), stdout, options);
  });
  return 0;
}

int run_query_command(const CommandLine& line) {
  const QueryForm form = modifier(line, "--mutt") ? QueryForm::Mutt : QueryForm::Lines;
  int status = 1;
  on_names_file(line,
                [&](DataDirectory& dir) { status = run_query(dir, line.value, form, stdout); });
  return status;
}

int run_sync_command(const CommandLine& line) {
  on_names_file(line, [&](DataDirectory& dir) {
    run_sync(dir, line.value, date_text(SystemClock().now()), stdout);
  });
  return 0;
}

int run_sync_export_command(const CommandLine& line) {
  on_names_file(line, [&](DataDirectory& dir) { run_sync_export(dir, line.value, stdout); });
  return 0;
}

int run_sync_import_command(const CommandLine& line) {
  on_names_file(line, [&](DataDirectory& dir) {
    run_sync_import(dir, line.value, date_text(SystemClock().now()), stdout);
  });
  return 0;
}

int run_print_to(const CommandLine& line) {
  run_screen_program(line.directory, line.value);
  return 0;
}

int run_render_pdf_command(const CommandLine& line) {
  // Its own parser checks what only it knows (the offset's numbers, a single file), given the
  // options in the form it reads them.
  std::vector<std::string_view> options;
  for (const auto& [row, value] : line.modifiers) {
    options.push_back(row->name);
    if (!row->value.empty()) options.push_back(value);
  }
  options.insert(options.end(), line.operands.begin(), line.operands.end());
  const RenderPdfRequest request = parse_render_pdf_options(options);
  if (!request.problem.empty()) return usage_error(request.problem);
  return run_render_pdf(request);
}

int run_key_test_command(const CommandLine&) {
  run_on_terminal([](ScreenConsole& screen) { run_key_test(screen); });
  return 0;
}

// An answer that did not reach standard output (a full disk, a closed pipe) is no success.
int answered(const char* what) {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "cardoro: cannot write the %s: %s\n", what, condition_text(errno).c_str());
  return 1;
}

int run_help(const CommandLine&) {
  std::fputs(usage_text().c_str(), stdout);
  return answered("help");
}

int run_version(const CommandLine&) {
  std::printf("cardoro %s\n", kVersion);
  return answered("version");
}

// The order of the rows is the order of the help; each modifier follows its command. A row names
// only the fields it sets, the rest keep their defaults, which is what GCC 12 warns of.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
constexpr std::array kOptions{
    OptionRow{.kind = Kind::Directory,
              .name = "--dir",
              .letter = 'd',
              .value = "DIR",
              .needs = "--dir needs the name of a directory",
              .help = "use the names file in DIR instead of the one in the\n"
                      "current directory (so do its printer file and log)\n"},
    OptionRow{.name = "--new",
              .help = "write the files of a new, empty names file (an\n"
                      "existing file is never overwritten)\n",
              .opens_names_file = true,
              .run = run_new},
    OptionRow{.name = "--demo",
              .help = "the same, with a names file of made-up sample records\n"
                      "to try things on\n",
              .opens_names_file = true,
              .run = run_demo},
    OptionRow{.name = "--export",
              .value = "vcard|csv",
              .needs = "--export needs vcard or csv",
              .help = "write every record of the names file to standard\n"
                      "output, as a vCard 4.0 or a CSV file for other\n"
                      "address books\n",
              .opens_names_file = true,
              .run = run_export_command},
    OptionRow{.name = "--import",
              .value = "FILE",
              .needs = "--import needs the name of a file",
              .help = "add the contacts of a vCard (3.0 or 4.0) or CSV file\n"
                      "(- reads standard input) to the names file\n",
              .opens_names_file = true,
              .run = run_import_command},
    OptionRow{.kind = Kind::Modifier,
              .name = "--dry-run",
              .help = "only say what the import would do; write nothing\n",
              .modifies = "--import"},
    OptionRow{.kind = Kind::Modifier,
              .name = "--from-encoding",
              .value = "NAME",
              .needs = "--from-encoding needs the name of an encoding, such as WINDOWS-1252",
              .help = "the file's encoding as iconv names it, for a file\n"
                      "not in UTF-8\n",
              .modifies = "--import"},
    OptionRow{.name = "--query",
              .value = "TEXT",
              .needs = "--query needs the text to search for",
              .help = "print every record that holds TEXT, in any letter\n"
                      "case and accent\n",
              .opens_names_file = true,
              .run = run_query_command},
    OptionRow{.kind = Kind::Modifier,
              .name = "--mutt",
              .help = "print their e-mail addresses for a mail program's\n"
                      "query command\n",
              .modifies = "--query"},
    OptionRow{.name = "--sync",
              .value = "DIR",
              .needs = "--sync needs the name of a folder",
              .help = "keep the names file in step with a CardDAV server:\n"
                      "--sync-export DIR, vdirsyncer sync, --sync-import DIR\n",
              .opens_names_file = true,
              .run = run_sync_command},
    OptionRow{.name = "--sync-export",
              .value = "DIR",
              .needs = "--sync-export needs the name of a folder",
              .help = "write the records changed since the last sync into\n"
                      "DIR, a folder of vCard files that vdirsyncer syncs\n",
              .opens_names_file = true,
              .run = run_sync_export_command},
    OptionRow{.name = "--sync-import",
              .value = "DIR",
              .needs = "--sync-import needs the name of a folder",
              .help = "apply the cards added, changed and deleted in DIR\n"
                      "since the last sync\n",
              .opens_names_file = true,
              .run = run_sync_import_command},
    OptionRow{.name = "--print-to",
              .value = "COMMAND",
              .needs = "--print-to needs a command",
              .help = "start the names file with each print run piped into\n"
                      "COMMAND (run by /bin/sh -c) instead of appended to\n"
                      "LPT1.PRN, such as 'lp -o raw'\n",
              .opens_names_file = true,
              .run = run_print_to},
    OptionRow{.name = "--render-pdf",
              .help = "draw a printer stream (the file FILE, such as\n"
                      "LPT1.PRN, or standard input without one or with -) as\n"
                      "the printer would put it on paper, into a PDF\n",
              .operands = "[FILE]",
              .run = run_render_pdf_command},
    OptionRow{.kind = Kind::Modifier,
              .name = "-o",
              .value = "OUT.pdf",
              .needs = "-o needs the name of the PDF file",
              .help = "the PDF file (standard output without -o, or with -)\n",
              .modifies = "--render-pdf"},
    OptionRow{.kind = Kind::Modifier,
              .name = "--paper",
              .value = "letter|a4",
              .needs = "--paper needs letter or a4",
              .help = "the sheet: US Letter (the default) or A4\n",
              .modifies = "--render-pdf"},
    OptionRow{.kind = Kind::Modifier,
              .name = "--laser",
              .help = "a laser printer's page: the text starts half an inch\n"
                      "down\n",
              .modifies = "--render-pdf"},
    OptionRow{.kind = Kind::Modifier,
              .name = "--offset",
              .value = "X,Y",
              .needs = "--offset needs X,Y in inches, such as 0.1,-0.05",
              .help = "shift everything by X and Y inches\n",
              .modifies = "--render-pdf"},
    OptionRow{.kind = Kind::Modifier,
              .name = "--booklet",
              .help = "order the sheets of a two-sided address book for a\n"
                      "duplex printer\n",
              .modifies = "--render-pdf"},
    OptionRow{.name = "--keytest",
              .help = "show every key as the program reads it, to check the\n"
                      "terminal\n",
              .run = run_key_test_command},
    OptionRow{.name = "--help", .letter = 'h', .help = "show this help and end\n", .run = run_help},
    OptionRow{.name = "--version",
              .letter = 'V',
              .help = "show the version and end\n",
              .run = run_version},
};
#pragma GCC diagnostic pop

const OptionRow* find_option(std::string_view name) {
  for (const OptionRow& row : kOptions) {
    if (row.name == name) return &row;
    if (row.letter != 0 && name.size() == 2 && name[0] == '-' && name[1] == row.letter) return &row;
  }
  return nullptr;
}

// A value of the form "a|b" allows only a or b.
bool allowed_value(const OptionRow& row, std::string_view value) {
  if (value.empty()) return false;
  if (row.value.find('|') == std::string_view::npos) return true;
  std::string_view choices = row.value;
  for (;;) {
    const auto bar = choices.find('|');
    if (choices.substr(0, bar) == value) return true;
    if (bar == std::string_view::npos) return false;
    choices.remove_prefix(bar + 1);
  }
}

// Reads one option at args[at], moving `at` past its value; returns the problem, if any.
std::string read_option(const std::vector<std::string_view>& args, std::size_t& at,
                        CommandLine& line) {
  std::string_view name = args[at];
  std::optional<std::string_view> attached;
  if (name.starts_with("--")) {
    if (const auto equals = name.find('='); equals != std::string_view::npos) {
      attached = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
  }
  const OptionRow* row = find_option(name);
  if (row == nullptr) return "unknown option " + std::string(name);
  std::string value;
  if (row->value.empty()) {
    if (attached) return std::string(name) + " takes no value";
  } else {
    if (attached) {
      value = *attached;
    } else if (at + 1 < args.size()) {
      value = args[++at];
    }
    if (!allowed_value(*row, value)) return std::string(row->needs);
  }
  switch (row->kind) {
    case Kind::Command:
      if (line.command != nullptr) return "too many arguments";
      line.command = row;
      line.value = std::move(value);
      break;
    case Kind::Modifier:
      line.modifiers.emplace_back(row, std::move(value));
      break;
    case Kind::Directory:
      line.directory = std::move(value);
      line.directory_given = true;
      break;
  }
  return "";
}

// What the whole line lacks or has too much of, once every argument is read.
std::string check_combination(const CommandLine& line) {
  for (const auto& [row, value] : line.modifiers) {
    if (line.command == nullptr || line.command->name != row->modifies)
      return std::string(row->name) + " goes only with " + std::string(row->modifies);
  }
  const bool takes_operands = line.command != nullptr && !line.command->operands.empty();
  if (!line.operands.empty() && !takes_operands) return "too many arguments";
  if (line.directory_given && line.command != nullptr && !line.command->opens_names_file)
    return "--dir does not go with " + std::string(line.command->name);
  return "";
}

// "  -d, --dir DIR" and the like, as the help's left column shows it.
std::string left_column(const OptionRow& row) {
  std::string text = row.kind == Kind::Modifier ? "        " : "  ";
  if (row.letter != 0) {
    text += '-';
    text += row.letter;
    text += ", ";
  } else if (row.kind != Kind::Modifier) {
    text += "    ";
  }
  text += row.name;
  if (!row.value.empty()) text.append(" ").append(row.value);
  if (!row.operands.empty()) text.append(" ").append(row.operands);
  return text;
}

}  // namespace

std::span<const OptionRow> option_table() {
  return kOptions;
}

CommandLine parse_command_line(const std::vector<std::string_view>& args) {
  CommandLine line;
  bool only_operands = false;
  for (std::size_t at = 0; at < args.size() && line.problem.empty(); ++at) {
    const std::string_view arg = args[at];
    if (!only_operands && arg == "--") {
      only_operands = true;
    } else if (only_operands || arg.size() < 2 || arg[0] != '-') {
      // "-" is an operand: standard input or output where a file is named.
      line.operands.emplace_back(arg);
    } else {
      line.problem = read_option(args, at, line);
    }
  }
  if (line.problem.empty()) line.problem = check_combination(line);
  return line;
}

std::string usage_text() {
  constexpr std::size_t text_column = 24;
  std::string text =
      "Usage: cardoro [-d DIR] [OPTION]\n"
      "A name-and-address manager for an 80 x 25 terminal. Without an option it opens\n"
      "the names file of the current directory, or of DIR.\n"
      "\n";
  for (const OptionRow& row : kOptions) {
    std::string left = left_column(row);
    if (left.size() + 2 > text_column) {
      text += left + "\n";
      left.clear();
    }
    std::string_view help = row.help;
    while (!help.empty()) {
      const auto end = help.find('\n');
      left.resize(text_column, ' ');
      text += left;
      text += help.substr(0, end);
      text += '\n';
      left.clear();
      help.remove_prefix(end == std::string_view::npos ? help.size() : end + 1);
    }
  }
  text +=
      "\n"
      "An option's value may also follow it as --option=VALUE.\n";
  return text;
}

int run_command_line(const std::vector<std::string_view>& args) {
  const CommandLine line = parse_command_line(args);
  if (!line.problem.empty()) return usage_error(line.problem);
  try {
    if (line.command != nullptr) return line.command->run(line);
    run_screen_program(line.directory);
    return 0;
  } catch (const Stop& stop) {
    if (!line.directory_given) throw;
    throw with_hint_for_directory(stop, line.directory);
  }
}

}  // namespace cardoro
