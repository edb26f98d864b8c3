#include "render_bench.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <stdexcept>

#include "core/program.hpp"
#include "names_file.hpp"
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
  bool full;   // of the full names file of 100 records, not of the demo names file
};

// The address book and every labels run; the laser labels with the left margin answered with
// Enter.
const Stream kStreams[] = {
    {"Address Book", "Address Book", false, false},
    {"1 Up Labels", "1 Up Labels", false, false},
    {"2 Up Labels", "2 Up Labels", false, false},
    {"3 Up Labels", "3 Up Labels", false, false},
    {"3 Up Labels", "3 Up Laser Labels", true, false},
    {"Custom Labels", "Custom Labels", false, false},
    {"Address Book", "Address Book of 100 records", false, true},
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

// Each peer as close to the printer's page as it goes: 10 characters and 6 lines an inch in a
// monospaced face, code page 437, a quarter inch at the sides, US Letter. None of them carries
// out the printer codes, so each does less than the software printer.
std::vector<RenderPeer> render_peers() {
  std::vector<RenderPeer> peers = {
      {"`cupsfilter`", {"cupsfilter"}},
      {"`paps \\| ps2pdf`", {"paps", "ps2pdf"}},
      {"`enscript \\| ps2pdf`", {"enscript", "ps2pdf"}},
      {"`a2ps \\| ps2pdf`", {"a2ps", "ps2pdf"}},
  };
  for (RenderPeer& peer : peers) {
    peer.installed = true;
    for (const char* tool : peer.tools) peer.installed = peer.installed && tool_installed(tool);
  }
  return peers;
}

// The peer's pipeline from the stream's file to the PDF, in the order of render_peers().
std::string peer_pipeline(std::size_t peer, const std::string& file, const std::string& pdf) {
  const std::string in = testing::shell_quote(file);
  const std::string out = testing::shell_quote(pdf);
  switch (peer) {
    case 0:  // CUPS's own filter chain for text, texttopdf, without a printer
      return "cupsfilter -i text/plain -m application/pdf -o cpi=10 -o lpi=6 -o page-left=18 "
             "-o page-right=18 -o page-top=0 -o page-bottom=0 -o media=Letter " +
             in + " > " + out + " 2>/dev/null";
    case 1:  // paps writes PostScript only
      return "paps --font='Monospace 12' --cpi=10 --lpi=6 --paper=letter --left-margin=18 "
             "--right-margin=18 --top-margin=0 --bottom-margin=0 --encoding=CP437 " +
             in + " | ps2pdf - " + out;
    case 2:  // Courier at 12 points is 10 characters an inch, its lines 6 an inch
      return "enscript -q -B -X ibmpc -f Courier12 --margins=18:18:0:0 -M Letter -p - " + in +
             " | ps2pdf - " + out;
    default:
      return "a2ps -q --delegate=no -Eplain -B --borders=no -1 -R --medium=Letter "
             "-X ibm-cp437 -f 12 --margin=18 -o - " +
             in + " | ps2pdf - " + out;
  }
}

}  // namespace

RenderFigures measure_render_pdf(int runs) {
  testing::Harness demo;
  std::FILE* quiet = std::fopen("/dev/null", "w");
  if (quiet == nullptr) throw std::runtime_error("cannot open /dev/null");
  create_demo_names_file(demo.data_dir(), quiet);
  std::fclose(quiet);
  load_data_files(demo.state);
  testing::Harness full;
  make_full_names_file(full.dir());
  load_data_files(full.state);

  testing::TempDir folder;
  RenderFigures figures;
  figures.peers = render_peers();
  std::vector<std::string> files;
  for (const Stream& stream : kStreams) {
    testing::Harness& program = stream.full ? full : demo;
    const auto starter_width = program.state.SetupSettings.label_width_choice;
    if (stream.laser) program.state.SetupSettings.label_width_choice = print_format::kLaserLabels;
    const std::string bytes = printed_stream(program, stream);
    program.state.SetupSettings.label_width_choice = starter_width;
    files.push_back(folder.path() + "/" + std::to_string(files.size()) + ".prn");
    testing::write_file(files.back(), bytes);
    figures.streams.push_back({stream.name, bytes.size(), 0, {}, {}});
    figures.streams.back().peer_seconds.resize(figures.peers.size());
  }
  const std::string pdf = folder.path() + "/out.pdf";
  for (int run = 0; run < runs; ++run) {
    for (std::size_t n = 0; n < files.size(); ++n) {
      RenderedStream& rendered = figures.streams[n];
      std::vector<std::string> argv = {CARDORO_BINARY, "--render-pdf", files[n], "-o", pdf};
      if (kStreams[n].laser) argv.push_back("--laser");
      rendered.seconds.push_back(timed(argv, "cardoro --render-pdf"));
      if (run == 0) rendered.sheets = sheets_of(pdf);
      for (std::size_t peer = 0; peer < figures.peers.size(); ++peer) {
        if (!figures.peers[peer].installed) continue;
        rendered.peer_seconds[peer].push_back(
            timed({"/bin/sh", "-c", peer_pipeline(peer, files[n], pdf)}, figures.peers[peer].name));
      }
    }
  }
  return figures;
}

}  // namespace cardoro::bench
