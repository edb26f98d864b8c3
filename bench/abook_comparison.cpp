/*
 * Sets abook up with the same contacts as Cardoro, measures it, and prints the two programs'
 * figures next to each other. Building an AbookHome converts the names file through vCard into a
 * temporary home directory, and the const measuring methods then reuse that directory until the
 * destructor deletes it. Those methods append to StartFigures vectors owned by the caller, so
 * figures pile up over repeated runs. Printing reduces each vector to its median and returns the
 * combined verdict.
 */
#include "abook_comparison.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "figure_text.hpp"
#include "names_file.hpp"
#include "process_stats.hpp"
#include "program_session.hpp"
#include "support/pty_session.hpp"

namespace cardoro::bench {

namespace {

constexpr const char* kAbook = "/usr/bin/abook";

std::string address_book(const std::string& home) {
  return home + "/.abook/addressbook";
}

testing::Command abook_in(const std::string& home, std::vector<std::string> args) {
  testing::Command command;
  command.program = kAbook;
  command.args = std::move(args);
  // HOME points at the temporary directory, so abook works with the .abook directory there and not
  // with the one of the user running the benchmark.
  command.environment = testing::terminal_environment(kTerm, kLang, {"HOME=" + home});
  command.directory = home;
  return command;
}

// Private memory differs by tens of KiB, which a tenth of a MiB would hide.
std::string kib_text(double kib) {
  return format("%.0f KiB", kib);
}

}  // namespace

AbookHome::AbookHome(const std::string& names_directory) : names_directory_(names_directory) {
  if (::access(kAbook, X_OK) != 0) throw std::runtime_error("abook is not installed");
  // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char pattern[] = "/tmp/cardoro-abook-XXXXXX";
  if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("cannot make abook's home");
  home_ = pattern;
  // The converter below writes its output file into this directory, so it has to exist first.
  std::filesystem::create_directory(home_ + "/.abook");
  testing::Command to_vcard;
  to_vcard.args = {"--export", "vcard"};
  to_vcard.directory = names_directory;
  const testing::CapturedRun exported = testing::run_captured(to_vcard);
  // An empty status, an end by signal and a non-zero exit code all count as failure; the order of
  // the tests keeps an empty status from being dereferenced.
  if (!exported.status || !exported.status->exited || exported.status->code != 0)
    throw std::runtime_error("cardoro --export vcard failed: " + exported.err);
  const std::string cards = home_ + "/names.vcf";
  if (std::FILE* out = std::fopen(cards.c_str(), "wb")) {
    std::fwrite(exported.out.data(), 1, exported.out.size(), out);
    std::fclose(out);
  }
  const testing::CapturedRun converted = testing::run_captured(
      abook_in(home_, {"--convert", "--informat", "vcard", "--infile", cards, "--outformat",
                       "abook", "--outfile", address_book(home_)}));
  if (!converted.status || !converted.status->exited || converted.status->code != 0)
    throw std::runtime_error("abook --convert failed: " + converted.err);
  // Each contact is a section "[n]" of abook's file: all of them must have come through, or the
  // two programs would not be weighed on the same names.
  std::ifstream book(address_book(home_));
  int contacts = 0;
  // The size test comes first so that line[1] exists. "[0]" and "[42]" each add 1, while a section
  // such as "[format]" adds 0 because its second character is no digit.
  for (std::string line; std::getline(book, line);)
    contacts += line.size() > 2 && line.front() == '[' && line.back() == ']' &&
                std::isdigit(static_cast<unsigned char>(line[1]));
  if (contacts != kRecords)
    throw std::runtime_error("abook's address book holds " + std::to_string(contacts) +
                             " contacts, not " + std::to_string(kRecords));
}

// Copying is deleted, so one object alone owns the directory. The error_code overload keeps a
// failed removal from throwing out of the destructor.
AbookHome::~AbookHome() {
  std::error_code ignored;
  std::filesystem::remove_all(home_, ignored);
}

void AbookHome::run_once(StartFigures& into) const {
  // The session stays open until the method returns, so abook is still running while its CPU time
  // and memory are read by pid.
  ProgramSession abook(abook_in(home_, {"--datafile", address_book(home_)}));
  into.start_up.push_back(std::chrono::duration<double>(abook.start_up()).count());
  into.start_cpu.push_back(cpu_seconds(abook.pid()));
  into.peak_kib.push_back(static_cast<double>(peak_resident_kib(abook.pid())));
  into.private_kib.push_back(static_cast<double>(anonymous_kib(abook.pid())));
}

void AbookHome::time_conversions(int times, StartFigures& cardoro, StartFigures& abook) const {
  const std::vector<std::string> export_vcard = {CARDORO_BINARY, "-d", names_directory_, "--export",
                                                 "vcard"};
  // The "-" sends the vCard text to standard output, so no output file is left in the home
  // directory.
  const std::vector<std::string> convert = {
      kAbook,        "--convert", "--informat", "abook", "--infile", address_book(home_),
      "--outformat", "vcard",     "--outfile",  "-"};
  // Appends the time only after a normal exit with code 0, so a failed conversion never enters the
  // median. WEXITSTATUS has a meaning only once WIFEXITED holds.
  const auto timed = [](const std::vector<std::string>& argv,
                        const std::vector<std::string>& environment, std::vector<double>& into) {
    const FinishedRun run = run_to_exit(argv, environment);
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
      throw std::runtime_error(argv[0] + " failed to convert the contacts to vCard");
    into.push_back(run.seconds);
  };
  // Each call adds `times` values to both vectors: five calls with 40 leave 200 per program.
  for (int i = 0; i < times; ++i) {
    timed(export_vcard, {}, cardoro.to_vcard);
    timed(convert, {"HOME=" + home_}, abook.to_vcard);
  }
}

bool print_abook_comparison(const StartFigures& cardoro, const StartFigures& abook) {
  std::printf(
      "\nBeside abook (%s), the same 100 contacts:\n\n"
      "| Figure | Cardoro | abook | Cardoro / abook |\n"
      "|---|--:|--:|--:|\n",
      kAbook);
  // The last column is the ratio of the raw medians: 2 ms against 4 ms prints 0.50, so below 1
  // Cardoro used less. A zero median for abook prints 0.00 instead of dividing by zero.
  const auto row = [](const char* what, const std::vector<double>& ours,
                      const std::vector<double>& theirs, std::string (*shown)(double)) {
    const double a = median(ours), b = median(theirs);
    std::printf("| %s | %s | %s | %.2f |\n", what, shown(a).c_str(), shown(b).c_str(),
                b > 0 ? a / b : 0.0);
  };
  row("First full screen", cardoro.start_up, abook.start_up, duration_text);
  row("CPU time to the first full screen", cardoro.start_cpu, abook.start_cpu, duration_text);
  row("Peak resident memory at the main screen", cardoro.peak_kib, abook.peak_kib, memory_text);
  row("Private (anonymous) memory at the main screen", cardoro.private_kib, abook.private_kib,
      kib_text);
  row("The contacts to a vCard file (`--export vcard`, `abook --convert`), start to end",
      cardoro.to_vcard, abook.to_vcard, duration_text);

  const double first = median(cardoro.start_up), their_first = median(abook.start_up);
  const double own = median(cardoro.private_kib), their_own = median(abook.private_kib);
  // A tie holds. The checks compare unrounded medians, so 512.4 KiB against 512.3 KiB fails
  // although both print as 512 KiB.
  const bool first_holds = first <= their_first;
  const bool memory_holds = own <= their_own;
  std::printf("\nThe first full screen comes no later than abook's: %s (%s, abook %s)\n",
              first_holds ? "holds" : "DOES NOT HOLD", duration_text(first).c_str(),
              duration_text(their_first).c_str());
  std::printf("Private memory at the main screen is no more than abook's: %s (%s, abook %s)\n",
              memory_holds ? "holds" : "DOES NOT HOLD", kib_text(own).c_str(),
              kib_text(their_own).c_str());
  const double export_time = median(cardoro.to_vcard), convert_time = median(abook.to_vcard);
  const bool export_holds = export_time <= convert_time;
  std::printf("The vCard export takes no longer than abook's converter: %s (%s, abook %s)\n",
              export_holds ? "holds" : "DOES NOT HOLD", duration_text(export_time).c_str(),
              duration_text(convert_time).c_str());
  // Peak memory and CPU time appear in the table but do not affect this result; the benchmark's
  // exit status does depend on it.
  return first_holds && memory_holds && export_holds;
}

}  // namespace cardoro::bench
