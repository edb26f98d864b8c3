// The binary's command line: one table of options, from which the parser, the usage text and the
// commands' handlers all come, so that the help can never say something the parser does not do.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace cardoro {

struct CommandLine;
struct RenderPdfRequest;

// One row of the table. A command is what the run does (--export, --new, ...; none at all starts
// the screen program); a modifier changes one command (-o of --render-pdf); --dir changes every
// command that opens a names file; --config names the configuration file.
struct OptionRow {
  enum class Kind { Command, Modifier, Directory, Configuration };
  Kind kind = Kind::Command;
  std::string_view name;      // "--export"
  char letter = 0;            // 'V' for -V; 0 for none
  std::string_view value;     // its value as the help shows it ("FILE"); "a|b" allows only a or b;
                              // "[DIR]" may be left out, and is then what the configuration gives
  bool may_be_empty = false;  // an empty value means something ("--query ''": every record)
  std::string_view needs;     // what a missing or wrong value lacks: "--export needs vcard or csv"
  std::string_view help;      // lines of at most 56 columns, each ended by '\n'
  // A command: opens the names file (so --dir applies), the operands it takes as the help shows
  // them ("[FILE]"; none when empty), and its handler, which returns the exit status. A modifier:
  // the command it belongs to.
  bool opens_names_file = false;
  std::string_view operands;
  int (*run)(const CommandLine&) = nullptr;
  std::string_view modifies;
  // A modifier of --render-pdf: puts its value into the request; false when the value is not one
  // the request can take, which `needs` then says.
  bool (*sets)(RenderPdfRequest&, std::string_view value) = nullptr;
};

// What the parser made of the arguments.
struct CommandLine {
  const OptionRow* command = nullptr;  // nullptr: the screen program
  std::string value;                   // the command's value, when it takes one
  std::vector<std::pair<const OptionRow*, std::string>> modifiers;  // in the order given
  std::vector<std::string> operands;
  std::string directory = ".";
  bool directory_given = false;  // by -d; once completed, also by CARDORO_DIR or the configuration
  std::string configuration;     // --config FILE; empty: the configuration file's usual place
                                 // (once completed, the file looked for, if any)
  bool configuration_found = false;
  std::string problem;  // a usage error, as its one line says it; nothing runs when set
};

std::span<const OptionRow> option_table();

// Long options may be shortened to a unique prefix, short ones grouped (-hV) and their values
// attached (-dDIR); --help, and then --version, anywhere as an option wins over the rest.
CommandLine parse_command_line(const std::vector<std::string_view>& args);

struct Configuration;

// Whether the command takes anything from CARDORO_DIR or the configuration file.
bool takes_configuration(const CommandLine& line);

// Fills in what the line leaves open: the directory from CARDORO_DIR (when not empty), else from
// the configuration; the screen program's print command, --render-pdf's paper and --sync's
// folder from the configuration. Sets `problem` when the line still lacks a value.
void complete_command_line(CommandLine& line, std::string_view cardoro_dir,
                           const Configuration& settings);

// --render-pdf's line as the request it makes: each modifier's value and the file, if one is
// named. Sets the request's `problem` when a value or the files will not do.
RenderPdfRequest render_pdf_request(const CommandLine& line);

// The text of --help.
std::string usage_text();

// The arguments after the program's name; returns the exit status. A Stop goes through to the
// caller.
int run_command_line(const std::vector<std::string_view>& args);

}  // namespace cardoro
