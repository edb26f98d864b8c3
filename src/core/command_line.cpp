/*
 * Turns the program's arguments into one CommandLine and runs what it asks for, with a constexpr
 * table of option rows steering the parsing, the checks and the help text alike. Parsing walks the
 * arguments once, looks each option up in the table and keeps the first problem as text; the
 * combination of command, modifiers and operands is checked after the last argument. The
 * environment and the configuration file then fill in what was not typed, so that step has to come
 * after parsing and before the command's function is called. Wrong usage ends in status 2 before a
 * command starts, while a Stop thrown by a command travels on to the caller, with a hint added
 * where one fits.
 */
#include "core/command_line.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/configuration.hpp"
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
  // Made outside the try because the handler needs it for the hint; a Stop thrown while it is
  // being made therefore goes up without that hint.
  DataDirectory dir(line.directory);
  try {
    command(dir);
  } catch (const Stop& stop) {
    throw with_new_names_file_hint(stop, dir);
  }
}

// Prints the problem and returns the exit status, so that a caller can write it straight into its
// return statement. Status 2 keeps wrong usage apart from the 1 that answered() gives for output
// that could not be written.
int usage_error(const std::string& problem) {
  std::fprintf(stderr, "cardoro: %s\nTry 'cardoro --help'.\n", problem.c_str());
  return 2;
}

// The configuration file as a person finds it: under ~ when it is there.
std::string shown_path(const std::string& path) {
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] == '\0') return path;
  // The slash keeps a neighbour's path from matching: with HOME=/home/ann,
  // /home/ann/.config/cardoro/config becomes ~/.config/cardoro/config, but /home/anna/config stays
  // as it is.
  const std::string under = std::string(home) + "/";
  return path.starts_with(under) ? "~/" + path.substr(under.size()) : path;
}

// Creates the files first and gives the tip last, so a Stop from the creation leaves the tip
// unprinted. The tip needs configuration_found and configuration, which run_command_line sets
// before it calls this function.
int run_new(const CommandLine& line) {
  DataDirectory dir(line.directory);
  dir.lock_exclusive();
  create_new_installation(dir, stdout);
  // Someone beginning a names file in a home without a configuration learns how to keep it the
  // one they open from anywhere.
  if (!line.configuration_found && !line.configuration.empty()) {
    // With a null buffer realpath allocates the result, which has to be freed here. When it fails
    // the tip is left out and the command still succeeds, as the files are already written.
    char* absolute = ::realpath(line.directory.c_str(), nullptr);
    if (absolute != nullptr) {
      std::printf("To open this names file from anywhere, put \"dir = %s\" in %s.\n", absolute,
                  shown_path(line.configuration).c_str());
      std::free(absolute);
    }
  }
  return 0;
}

int run_demo(const CommandLine& line) {
  DataDirectory dir(line.directory);
  dir.lock_exclusive();
  create_demo_names_file(dir, stdout);
  return 0;
}

int run_export_command(const CommandLine& line) {
  // Parsing has let through nothing but the two choices in the row's "vcard|csv", so whatever is
  // not vcard is csv here. A third format in the row would need its own case.
  const auto format = line.value == "vcard" ? ExchangeFormat::Vcard : ExchangeFormat::Csv;
  on_names_file(line, [&](DataDirectory& dir) { run_export(dir, format, stdout); });
  return 0;
}

// The value of the modifier `name` given with the command, if it was given.
std::optional<std::string> modifier(const CommandLine& line, std::string_view name) {
  // Modifiers stand in the order they were typed, so when one is given twice the first value is
  // the one returned.
  for (const auto& [row, value] : line.modifiers)
    if (row->name == name) return value;
  return std::nullopt;
}

int run_import_command(const CommandLine& line) {
  ImportOptions options;
  // A modifier without a value is stored with an empty string, so its presence is what counts and
  // not its text.
  options.dry_run = modifier(line, "--dry-run").has_value();
  options.from_encoding = modifier(line, "--from-encoding").value_or("");
  on_names_file(line, [&](DataDirectory& dir) {
    run_import(dir, line.value, date_text(SystemClock().now()), stdout, options);
  });
  return 0;
}

int run_query_command(const CommandLine& line) {
  const QueryForm form = modifier(line, "--mutt") ? QueryForm::Mutt : QueryForm::Lines;
  // on_names_file returns nothing, so the status is carried out through this variable. If the
  // query throws a Stop, the return below is not reached and the exception decides the outcome.
  int status = 1;
  on_names_file(line,
                [&](DataDirectory& dir) { status = run_query(dir, line.value, form, stdout); });
  return status;
}

SyncExportOptions sync_export_options(const CommandLine& line) {
  return {.with_notecards = modifier(line, "--with-notecards").has_value()};
}

int run_sync_command(const CommandLine& line) {
  on_names_file(line, [&](DataDirectory& dir) {
    run_sync(dir, line.value, date_text(SystemClock().now()), stdout, sync_export_options(line));
  });
  return 0;
}

int run_sync_export_command(const CommandLine& line) {
  on_names_file(line, [&](DataDirectory& dir) {
    run_sync_export(dir, line.value, stdout, sync_export_options(line));
  });
  return 0;
}

int run_sync_import_command(const CommandLine& line) {
  on_names_file(line, [&](DataDirectory& dir) {
    run_sync_import(dir, line.value, date_text(SystemClock().now()), stdout);
  });
  return 0;
}

// NO_COLOR set and not empty: the screen is drawn as on a terminal without colours.
bool colours_wanted() {
  const char* no_color = std::getenv("NO_COLOR");
  return no_color == nullptr || no_color[0] == '\0';
}

// The same screen program as a start without options, which passes an empty command instead of
// line.value. A print-to setting in the configuration ends here too, since complete_command_line
// turns it into this command.
int run_print_to(const CommandLine& line) {
  run_screen_program(line.directory, line.value, colours_wanted());
  return 0;
}

int run_render_pdf_command(const CommandLine& line) {
  // The values of the modifiers are judged here and not in the parser, so a bad --offset or
  // --paper is found at this point, and is still reported as wrong usage with status 2.
  const RenderPdfRequest request = render_pdf_request(line);
  if (!request.problem.empty()) return usage_error(request.problem);
  return run_render_pdf(request);
}

int run_key_test_command(const CommandLine&) {
  run_on_terminal([](ScreenConsole& screen) { run_key_test(screen); }, colours_wanted());
  return 0;
}

// An answer that did not reach standard output (a full disk, a closed pipe) is no success.
int answered(const char* what) {
  // Standard output is buffered, so a full disk may show only at the flush; ferror also catches a
  // write that failed earlier, when the flush itself has nothing left to complain of.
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
    OptionRow{.kind = Kind::Configuration,
              .name = "--config",
              .value = "FILE",
              .needs = "--config needs the name of a file",
              .help = "read the configuration from FILE, which must be there,\n"
                      "instead of ~/.config/cardoro/config (see below)\n"},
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
              .may_be_empty = true,
              .needs = "--query needs the text to search for",
              .help = "print every record that holds TEXT, in any letter\n"
                      "case and accent ('' prints every record)\n",
              .opens_names_file = true,
              .run = run_query_command},
    OptionRow{.kind = Kind::Modifier,
              .name = "--mutt",
              .help = "print their e-mail addresses for a mail program's\n"
                      "query command\n",
              .modifies = "--query"},
    OptionRow{.name = "--sync",
              .value = "[DIR]",
              .needs = "--sync needs the name of a folder",
              .help = "keep the names file in step with a CardDAV server:\n"
                      "--sync-export DIR, vdirsyncer sync, --sync-import DIR\n"
                      "(without DIR, the configuration's sync folder)\n",
              .opens_names_file = true,
              .run = run_sync_command},
    OptionRow{.name = "--sync-export",
              .value = "DIR",
              .needs = "--sync-export needs the name of a folder",
              .help = "write the records changed since the last sync into\n"
                      "DIR, a folder of vCard files that vdirsyncer syncs\n",
              .opens_names_file = true,
              .run = run_sync_export_command},
    OptionRow{.kind = Kind::Modifier,
              .name = "--with-notecards",
              .help = "send the notecards as well, which otherwise stay\n"
                      "here (and their cards in DIR as they were)\n",
              .modifies = "--sync --sync-export"},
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
              .modifies = "--render-pdf",
              .sets = render_pdf_option::output},
    OptionRow{.kind = Kind::Modifier,
              .name = "--paper",
              .value = "letter|a4",
              .needs = "--paper needs letter or a4",
              .help = "the sheet: US Letter (the default) or A4\n",
              .modifies = "--render-pdf",
              .sets = render_pdf_option::paper},
    OptionRow{.kind = Kind::Modifier,
              .name = "--laser",
              .help = "a laser printer's page: the text starts half an inch\n"
                      "down\n",
              .modifies = "--render-pdf",
              .sets = render_pdf_option::laser},
    OptionRow{.kind = Kind::Modifier,
              .name = "--offset",
              .value = "X,Y",
              .needs = "--offset needs X,Y in inches, such as 0.1,-0.05",
              .help = "shift everything by X and Y inches\n",
              .modifies = "--render-pdf",
              .sets = render_pdf_option::offset},
    OptionRow{.kind = Kind::Modifier,
              .name = "--labels",
              .value = "TEMPLATE",
              .needs = "--labels needs a template, such as L7160, or list",
              .help = "place a label or file card run from --print-to onto\n"
                      "the label sheets of TEMPLATE, from glabels' template\n"
                      "database (Avery 5160, L7160, ...); list lists them\n",
              .modifies = "--render-pdf",
              .sets = render_pdf_option::labels},
    OptionRow{.kind = Kind::Modifier,
              .name = "--booklet",
              .help = "order the sheets of a two-sided address book for a\n"
                      "duplex printer\n",
              .modifies = "--render-pdf",
              .sets = render_pdf_option::booklet},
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

// The row a long option names: its own, or the one row whose name it begins. Sets `problem` when
// there is none or more than one.
const OptionRow* find_long_option(std::string_view name, std::string& problem) {
  // Holds the rows whose names begin with what was typed. An exact name returns at once whatever
  // has been collected, which is why --sync is not ambiguous although --sync-export and
  // --sync-import begin with it.
  std::vector<const OptionRow*> begun;
  for (const OptionRow& row : kOptions) {
    // A row named with one dash, such as -o, is reached through find_short_option and has no long
    // form to shorten.
    if (!row.name.starts_with("--")) continue;
    if (row.name == name) return &row;
    // The size test keeps a bare "--", as left over from "--=x", from being the beginning of every
    // long name.
    if (name.size() > 2 && row.name.starts_with(name)) begun.push_back(&row);
  }
  if (begun.size() == 1) return begun.front();
  if (begun.empty()) {
    problem = "unknown option " + std::string(name);
  } else {
    // Lists the candidates in table order: --s gives "it may be --sync, --sync-export or
    // --sync-import", with " or " before the last and commas between the others.
    problem = "ambiguous option " + std::string(name) + ": it may be ";
    for (std::size_t k = 0; k < begun.size(); ++k)
      problem.append(k == 0 ? "" : k + 1 == begun.size() ? " or " : ", ").append(begun[k]->name);
  }
  return nullptr;
}

// The row of a one-letter option: -d, -o, ...
const OptionRow* find_short_option(char letter) {
  for (const OptionRow& row : kOptions) {
    if (row.letter == letter) return &row;
    // Covers the rows whose whole name is a dash and a letter, such as -o, which set no separate
    // letter.
    if (row.name.size() == 2 && row.name[1] == letter) return &row;
  }
  return nullptr;
}

// A value of the form "a|b" allows only a or b.
bool allowed_value(const OptionRow& row, std::string_view value) {
  // An empty value passes only where the row says so, as --query does; --dir= is refused with the
  // row's needs text.
  if (value.empty()) return row.may_be_empty;
  if (row.value.find('|') == std::string_view::npos) return true;
  std::string_view choices = row.value;
  for (;;) {
    const auto bar = choices.find('|');
    // Compares one whole choice at a time. For "vcard|csv" and the value csv, the first round
    // compares vcard, the prefix up to the bar is dropped, and the second round compares csv,
    // where no bar is left and substr takes the rest.
    if (choices.substr(0, bar) == value) return true;
    if (bar == std::string_view::npos) return false;
    choices.remove_prefix(bar + 1);
  }
}

// The bracket in the help's value text is also the parser's rule: writing a row's value as [DIR]
// makes it optional, and removing the brackets makes it required.
bool value_may_be_left_out(const OptionRow& row) {
  return row.value.starts_with('[');
}

// Where the arguments are read: the next one, and whether --help and --version were seen.
struct Reading {
  // A reference, so the argument vector has to outlive the reading. The index below is shared:
  // take_option moves it onto a value it consumes, and the loop in parse_command_line then steps
  // past that value.
  const std::vector<std::string_view>& args;
  std::size_t at = 0;
  bool help = false, version = false;
};

// Gives the row its value (attached to it, else the next argument: whatever it looks like, unless
// the value may be left out, when an option stands there) and puts it into the line; returns the
// problem, if any.
std::string take_option(const OptionRow& row, std::optional<std::string_view> attached,
                        Reading& reading, CommandLine& line) {
  std::string value;
  if (row.value.empty()) {
    // Reached by --laser=x, for instance. A group of letters does not get here with a value
    // attached, because read_option attaches the rest of the group only to a row that takes one.
    if (attached) return std::string(row.name) + " takes no value";
  } else if (attached) {
    value = *attached;
  } else if (reading.at + 1 < reading.args.size() &&
             !(value_may_be_left_out(row) && reading.args[reading.at + 1].starts_with('-'))) {
    // The next argument is taken even when it begins with a dash, so that --import - reads
    // standard input. With --sync --with-notecards the condition above fails instead, the value
    // stays empty and the modifier is read as an option of its own.
    value = reading.args[++reading.at];
  } else if (!value_may_be_left_out(row)) {
    return std::string(row.needs);
  }
  // Rows without a value are left out because their empty string would be refused. An optional
  // value is not tested either, so --sync= counts as --sync without a folder and is completed from
  // the configuration.
  if (!value_may_be_left_out(row) && !row.value.empty() && !allowed_value(row, value))
    return std::string(row.needs);
  // These two are only noted and never stored as the command, so --new --help answers with the
  // help instead of failing for having two commands.
  if (row.run == run_help || row.run == run_version) {
    (row.run == run_help ? reading.help : reading.version) = true;
    return "";
  }
  switch (row.kind) {
    case Kind::Command:
      // The first command stays in the line and a second one is a problem, even when it is the
      // same command again.
      if (line.command != nullptr) return "too many arguments";
      line.command = &row;
      line.value = std::move(value);
      break;
    case Kind::Modifier:
      // Not checked against the command yet, since a modifier may be typed before the command it
      // belongs to; check_combination does that at the end.
      line.modifiers.emplace_back(&row, std::move(value));
      break;
    case Kind::Directory:
      // A later --dir replaces an earlier one. The flag below tells a typed directory from the
      // default, so that neither CARDORO_DIR nor the configuration overrides it.
      line.directory = std::move(value);
      line.directory_given = true;
      break;
    case Kind::Configuration:
      line.configuration = std::move(value);
      break;
  }
  return "";
}

// Reads the option at reading.at (a long one, or a group of letters), moving past its value;
// returns the first problem, if any.
std::string read_option(Reading& reading, CommandLine& line) {
  const std::string_view arg = reading.args[reading.at];
  std::string problem;
  if (arg.starts_with("--")) {
    // The first equals sign ends the name and later ones belong to the value: --print-to=a=b has
    // the value a=b. An attached empty value stays distinct from none at all, so --dir= does not
    // take the next argument.
    const auto equals = arg.find('=');
    std::optional<std::string_view> attached;
    if (equals != std::string_view::npos) attached = arg.substr(equals + 1);
    const OptionRow* row = find_long_option(arg.substr(0, equals), problem);
    return row == nullptr ? problem : take_option(*row, attached, reading, line);
  }
  // -hV is -h -V; a letter that takes a value takes the rest of the group (-dDIR) or the next
  // argument.
  for (std::size_t k = 1; k < arg.size(); ++k) {
    const OptionRow* row = find_short_option(arg[k]);
    if (row == nullptr)
      return problem.empty() ? "unknown option -" + std::string(1, arg[k]) : problem;
    std::optional<std::string_view> attached;
    // Attached only if letters are left: -dDIR gives DIR, while in -hd the d is last and its value
    // comes from the next argument.
    if (!row->value.empty() && k + 1 < arg.size()) attached = arg.substr(k + 1);
    const std::string taken = take_option(*row, attached, reading, line);
    // The first problem is kept but the group is read on, so that an h or V later in it is still
    // noticed.
    if (problem.empty()) problem = taken;
    // The rest of the group was the value, so its letters must not be read as options: -dhome
    // names a directory and does not ask for help.
    if (attached) break;
  }
  return problem;
}

// `modifies` names the commands, separated by blanks.
bool modifies(const OptionRow& row, std::string_view command) {
  for (std::string_view rest = row.modifies; !rest.empty();) {
    // Whole words are compared, so that a row for --sync-export alone would not match --sync.
    // After the last word find gives npos, and both minimums keep the cut within the text, as
    // remove_prefix must not go past its end.
    const std::size_t end = std::min(rest.find(' '), rest.size());
    if (rest.substr(0, end) == command) return true;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return false;
}

std::string commands_modified(const OptionRow& row) {
  std::string names(row.modifies);
  // "--sync --sync-export" becomes "--sync or --sync-export". Replacing just the last blank suits
  // the table, where a modifier names one or two commands.
  if (const std::size_t blank = names.rfind(' '); blank != std::string::npos)
    names.replace(blank, 1, " or ");
  return names;
}

// What the whole line lacks or has too much of, once every argument is read.
std::string check_combination(const CommandLine& line) {
  // This runs before the configuration is applied, so it judges only what was typed. A modifier
  // without a command is refused here even if the configuration would later supply --print-to as
  // the command.
  for (const auto& [row, value] : line.modifiers) {
    if (line.command == nullptr || !modifies(*row, line.command->name))
      return std::string(row->name) + " goes only with " + commands_modified(*row);
  }
  const bool takes_operands = line.command != nullptr && !line.command->operands.empty();
  if (!line.operands.empty() && !takes_operands) return "too many arguments";
  // Without a command --dir is fine, as the screen program opens a names file; with --render-pdf
  // or --keytest it would have no effect and is refused.
  if (line.directory_given && line.command != nullptr && !line.command->opens_names_file)
    return "--dir does not go with " + std::string(line.command->name);
  return "";
}

// "  -d, --dir DIR" and the like, as the help's left column shows it.
std::string left_column(const OptionRow& row) {
  // A command's name starts at column 6 with or without a letter, since "-d, " is as wide as the
  // four blanks that stand in for it; a modifier is set in two further, to column 8.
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

// The span points into the constant table, which lasts as long as the program, so it may be kept,
// as may the row pointers in a CommandLine.
std::span<const OptionRow> option_table() {
  return kOptions;
}

RenderPdfRequest render_pdf_request(const CommandLine& line) {
  RenderPdfRequest request;
  for (const auto& [row, value] : line.modifiers) {
    // Each value goes through its row's own setter, in the order typed, and a refusal is reported
    // with the row's needs text. check_combination has let through only modifiers of --render-pdf,
    // so a new row that modifies this command must have a setter.
    if (!row->sets(request, value)) {
      request.problem = row->needs;
      return request;
    }
  }
  if (line.operands.size() > 1) {
    // The count is checked here because the table says only that the command takes operands, not
    // how many.
    request.problem = "--render-pdf reads one file";
  } else if (!line.operands.empty()) {
    request.input = line.operands.front();
  }
  return request;
}

CommandLine parse_command_line(const std::vector<std::string_view>& args) {
  CommandLine line;
  Reading reading{args};
  bool only_operands = false;
  // Read to the end whatever is wrong, so that a --help or --version further on still answers.
  for (; reading.at < args.size(); ++reading.at) {
    const std::string_view arg = args[reading.at];
    // Only the first "--" is a separator; after it everything is an operand, another "--"
    // included.
    if (!only_operands && arg == "--") {
      only_operands = true;
    } else if (only_operands || arg.size() < 2 || arg[0] != '-') {
      // "-" is an operand: standard input or output where a file is named.
      line.operands.emplace_back(arg);
    } else if (std::string problem = read_option(reading, line); line.problem.empty()) {
      // read_option runs in the initializer of the condition, so the argument is read even when a
      // problem is already known. Only the storing depends on the condition, which keeps the first
      // problem.
      line.problem = std::move(problem);
    }
  }
  if (reading.help || reading.version) {
    // A fresh line drops the problems, operands and modifiers of everything else typed, so the
    // answer cannot fail on them. With both asked for, the help wins.
    CommandLine answer;
    std::string unused;
    answer.command = find_long_option(reading.help ? "--help" : "--version", unused);
    return answer;
  }
  // Checked only when every argument was read without a problem; otherwise a command lost to a
  // mistyped name would be reported as a misplaced modifier.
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
    // Two blanks must remain before the help text, so up to 22 characters share its first line. "
    // -d, --dir DIR" has 15 and fits; "        --from-encoding NAME" has 28 and gets a line to
    // itself.
    if (left.size() + 2 > text_column) {
      text += left + "\n";
      left.clear();
    }
    std::string_view help = row.help;
    while (!help.empty()) {
      const auto end = help.find('\n');
      // Pads the option's name on the first line; after the clear below it makes 24 blanks, which
      // indent the lines that follow.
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
      "An option's value may also follow it as --option=VALUE (-dDIR for -d DIR), and a\n"
      "long option may be shortened to a unique beginning (--exp vcard).\n"
      "\n"
      "The configuration file, $XDG_CONFIG_HOME/cardoro/config or else\n"
      "~/.config/cardoro/config, holds lines of key = value. A line that begins with #\n"
      "(after any blanks) is a comment; a value runs to the end of its line, # and =\n"
      "included. The keys: dir (the names directory when there is neither -d nor\n"
      "CARDORO_DIR; absolute, or beginning with ~/), print-to (the command each print\n"
      "run of the screen program is piped into, as with --print-to), paper (letter or\n"
      "a4, for --render-pdf without --paper), sync (the folder of --sync without\n"
      "DIR) and sync-notecards (yes: --sync and --sync-export send the notecards, as\n"
      "with --with-notecards; no, the default). What the command line says wins.\n"
      "NO_COLOR, set and not empty, draws the screen without colours.\n";
  return text;
}

// --help, --version and --keytest do not read the configuration, so a faulty file cannot keep them
// from answering.
bool takes_configuration(const CommandLine& line) {
  return line.command == nullptr || line.command->opens_names_file ||
         line.command->name == "--render-pdf";
}

// Fills in only what the command line left open. It runs after check_combination, so whatever it
// adds has to fit the command by its own tests.
void complete_command_line(CommandLine& line, std::string_view cardoro_dir,
                           const Configuration& settings) {
  const bool opens_names_file = line.command == nullptr || line.command->opens_names_file;
  if (opens_names_file && !line.directory_given) {
    // CARDORO_DIR goes before the configuration's dir, and an empty one counts as not set. Marking
    // the directory as given also earns a later Stop the directory hint in run_command_line.
    const std::string_view directory = cardoro_dir.empty() ? settings.dir : cardoro_dir;
    if (!directory.empty()) {
      line.directory = directory;
      line.directory_given = true;
    }
  }
  // A plain start becomes --print-to with the configured command; a command that was typed is left
  // alone.
  if (line.command == nullptr && !settings.print_to.empty()) {
    std::string unused;
    line.command = find_long_option("--print-to", unused);
    line.value = settings.print_to;
  }
  if (line.command == nullptr) return;
  if (line.command->name == "--render-pdf" && !settings.paper.empty() &&
      !modifier(line, "--paper")) {
    std::string unused;
    // Added as if it had been typed, so the row's setter judges the configured paper the same way
    // as one from the command line.
    line.modifiers.emplace_back(find_long_option("--paper", unused), settings.paper);
  }
  if (settings.sync_notecards) {
    std::string unused;
    const OptionRow* with_notecards = find_long_option("--with-notecards", unused);
    // The setting applies to --sync and --sync-export alone, so other commands must not receive
    // the modifier; one already typed is not added a second time.
    if (modifies(*with_notecards, line.command->name) && !modifier(line, "--with-notecards"))
      line.modifiers.emplace_back(with_notecards, "");
  }
  if (value_may_be_left_out(*line.command) && line.value.empty()) {
    // --sync is the one such option.
    line.value = settings.sync;
    // Neither the command line nor the configuration named a folder. The parser had to let this
    // pass, so run_command_line looks at the problem again after this step.
    if (line.value.empty()) line.problem = line.command->needs;
  }
}

int run_command_line(const std::vector<std::string_view>& args) {
  CommandLine line = parse_command_line(args);
  if (!line.problem.empty()) return usage_error(line.problem);
  if (takes_configuration(line)) {
    const char* home = std::getenv("HOME");
    // Noted before the default path goes into the same field, since afterwards a path given with
    // --config could not be told from the default one.
    const bool named = !line.configuration.empty();
    if (!named)
      line.configuration = default_configuration_path(std::getenv("XDG_CONFIG_HOME"), home);
    LoadedConfiguration loaded;
    // Without any path nothing is loaded, and the empty settings leave the line as it was typed,
    // apart from CARDORO_DIR.
    if (!line.configuration.empty())
      loaded = load_configuration(line.configuration, named, home != nullptr ? home : "");
    if (!loaded.problem.empty()) {
      std::fprintf(stderr, "cardoro: %s\n", loaded.problem.c_str());
      return 2;
    }
    line.configuration_found = loaded.found;
    const char* cardoro_dir = std::getenv("CARDORO_DIR");
    complete_command_line(line, cardoro_dir != nullptr ? cardoro_dir : "", loaded.settings);
    if (!line.problem.empty()) return usage_error(line.problem);
  }
  try {
    if (line.command != nullptr) return line.command->run(line);
    run_screen_program(line.directory, "", colours_wanted());
    return 0;
  } catch (const Stop& stop) {
    // Without a directory from -d, CARDORO_DIR or the configuration there is nothing to hint at,
    // and the bare throw passes the same exception on. Otherwise the hint is added to a Stop that
    // may already carry the one from on_names_file.
    if (!line.directory_given) throw;
    throw with_hint_for_directory(stop, line.directory);
  }
}

}  // namespace cardoro
