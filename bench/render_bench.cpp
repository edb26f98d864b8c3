#include "render_bench.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "core/program.hpp"
#include "print/print_formats.hpp"
#include "print/print_run.hpp"
#include "print_jobs.hpp"
#include "process_stats.hpp"
#include "store/names_file_loader.hpp"
#include "support/e2e_files.hpp"
#include "support/harness.hpp"
#include "support/shell_run.hpp"
#include "support/tmux_session.hpp"

namespace cardoro::bench {

namespace {

struct Stream {
  const char* format;  // of print_formats()
  const char* name;
  bool laser;  // labels of the Laser width, rendered on the laser printer's sheet
};

// The address book and every labels run; the laser labels with the left margin answered with
// Enter.
const Stream kStreams[] = {
    {"Address Book", "Address Book", false},    {"1 Up Labels", "1 Up Labels", false},
    {"2 Up Labels", "2 Up Labels", false},      {"3 Up Labels", "3 Up Labels", false},
    {"3 Up Labels", "3 Up Laser Labels", true}, {"Custom Labels", "Custom Labels", false},
};

// The run's bytes as the program sends them, on the headless harness: its screen a model, its
// printer captured.
std::string printed_stream(testing::Harness& program, const Stream& stream) {
  const PrintFormat& format = print_format_named(stream.format);
  prepare_print(program.state, format);
  program.type(std::string(format.keys) + (stream.laser ? "{Enter}" : ""));
  program.printer_sink.bytes.clear();
  run_print(program.state);
  if (program.terminal.keys_left() != 0)
    throw std::runtime_error(std::string(stream.name) + ": keys left over");
  return program.printer_sink.bytes;
}

bool tool_installed(const char* name) {
  return testing::run_shell(std::string("command -v ") + name).status == 0;
}

double timed(const std::vector<std::string>& argv, const std::string& what) {
  const FinishedRun run = run_to_exit(argv);
  if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
    throw std::runtime_error(what + " failed");
  return run.seconds;
}

int sheets_of(const std::string& pdf) {
  const testing::ShellResult info = testing::run_shell("pdfinfo " + testing::shell_quote(pdf));
  const auto at = info.output.find("Pages:");
  return info.status == 0 && at != std::string::npos ? std::stoi(info.output.substr(at + 6)) : 0;
}

}  // namespace

std::vector<RenderedStream> measure_render_pdf(int runs) {
  testing::Harness program;
  std::FILE* quiet = std::fopen("/dev/null", "w");
  if (quiet == nullptr) throw std::runtime_error("cannot open /dev/null");
  create_demo_names_file(program.data_dir(), quiet);
  std::fclose(quiet);
  load_data_files(program.state);

  testing::TempDir folder;
  const bool peer = tool_installed("enscript") && tool_installed("ps2pdf");
  std::vector<RenderedStream> rendered;
  std::vector<std::string> files;
  const auto starter_width = program.state.SetupSettings.label_width_choice;
  for (const Stream& stream : kStreams) {
    program.state.SetupSettings.label_width_choice =
        stream.laser ? print_format::kLaserLabels : starter_width;
    const std::string bytes = printed_stream(program, stream);
    files.push_back(folder.path() + "/" + std::to_string(files.size()) + ".prn");
    testing::write_file(files.back(), bytes);
    rendered.push_back({stream.name, bytes.size(), 0, {}, {}});
  }
  const std::string pdf = folder.path() + "/out.pdf";
  for (int run = 0; run < runs; ++run) {
    for (std::size_t n = 0; n < files.size(); ++n) {
      std::vector<std::string> argv = {CARDORO_BINARY, "--render-pdf", files[n], "-o", pdf};
      if (kStreams[n].laser) argv.push_back("--laser");
      rendered[n].seconds.push_back(timed(argv, "cardoro --render-pdf"));
      if (run == 0) rendered[n].sheets = sheets_of(pdf);
      if (!peer) continue;
      // Courier at 12 points is 10 characters an inch, its lines 6 an inch; code page 437 is
      // enscript's "ibmpc"; the quarter inch margin of the software printer.
      const std::string pipeline =
          "enscript -q -B -X ibmpc -f Courier12 --margins=18:18:0:0 "
          "-M Letter -p - " +
          testing::shell_quote(files[n]) + " | ps2pdf - " + testing::shell_quote(pdf);
      rendered[n].peer_seconds.push_back(timed({"/bin/sh", "-c", pipeline}, "enscript | ps2pdf"));
    }
  }
  return rendered;
}

}  // namespace cardoro::bench
