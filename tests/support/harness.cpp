/*
 * Runs the program's services in memory, with only the data files on a real disk. A key script is
 * parsed into single keys, which are queued in the scripted terminal and taken from there by waits
 * and polls. The constructor ties screen, printer and data directory to the state, so code given
 * that state works on this harness's parts. Tests then read the outcome back as screen text,
 * colours or file bytes.
 */
#include "support/harness.hpp"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

#include "text/cp437.hpp"
#include "ui/keys.hpp"
#include "ui/prompts.hpp"

namespace cardoro::testing {

namespace {

// Built once, at the first call; the loop adds F1 to F10 to the names listed.
const std::map<std::string, std::string>& named_keys() {
  static const std::map<std::string, std::string> keys = [] {
    std::map<std::string, std::string> m = {
        {"Enter", key::Enter}, {"Esc", key::Esc},     {"Bksp", key::Backspace},
        {"Tab", "\t"},         {"Up", key::Up},       {"Down", key::Down},
        {"Left", key::Left},   {"Right", key::Right}, {"Ins", key::Ins},
        {"Del", key::Del},     {"Home", key::Home},   {"End", key::End},
        {"PgUp", key::PgUp},   {"PgDn", key::PgDn},   {"Unknown", key::Unknown},
    };
    for (int n = 1; n <= 10; ++n) m["F" + std::to_string(n)] = key::F(n);
    return m;
  }();
  return keys;
}

}  // namespace

// Works through the script from left to right, and each branch must move pos forward or the loop
// would not end. Bad scripts throw std::invalid_argument, so a typing mistake in a test does not
// pass as a key.
std::deque<std::string> parse_keys(std::string_view script) {
  std::deque<std::string> keys;
  std::size_t pos = 0;
  while (pos < script.size()) {
    // Tested before the single brace, which would otherwise take the second one as the start of a
    // key name.
    if (script[pos] == '{' && pos + 1 < script.size() && script[pos + 1] == '{') {
      keys.emplace_back("{");
      pos += 2;
      continue;
    }
    if (script[pos] == '{') {
      const std::size_t close = script.find('}', pos);
      if (close == std::string_view::npos) throw std::invalid_argument("unclosed { in key script");
      std::string name(script.substr(pos + 1, close - pos - 1));
      int repeat = 1;
      // For {Right*5} the name is cut to Right and the key is queued five times; a count of 0
      // queues nothing.
      if (const auto star = name.find('*'); star != std::string::npos) {
        repeat = std::stoi(name.substr(star + 1));
        name.resize(star);
      }
      const auto it = named_keys().find(name);
      if (it == named_keys().end()) throw std::invalid_argument("unknown key {" + name + "}");
      for (int i = 0; i < repeat; ++i) keys.push_back(it->second);
      pos = close + 1;
      continue;
    }
    // next_utf8 moves pos past the whole character, which may be several bytes, while the key
    // queued for it is a single byte of code page 437.
    const char32_t cp = next_utf8(script, pos);
    // ASCII, control characters included, is the key itself.
    const auto byte = cp < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(cp))
                                : unicode_to_cp437(cp);
    if (!byte) throw std::invalid_argument("key script character not in code page 437");
    keys.emplace_back(1, static_cast<char>(*byte));
  }
  return keys;
}

// An empty string means no key is pending. Only the front of the queue is looked at, so a key that
// was not typed ahead holds back those behind it until a wait takes it.
std::string ScriptedTerminal::poll_key() {
  if (script_.empty() || !script_.front().ahead) return "";
  std::string key = std::move(script_.front().text);
  script_.pop_front();
  return key;
}

// Takes the front key whether typed ahead or not. Throwing on an empty queue ends a test that
// would otherwise wait forever.
std::string ScriptedTerminal::wait_key() {
  if (script_.empty()) throw Stop{kOutOfKeys, 1};
  std::string key = std::move(script_.front().text);
  script_.pop_front();
  return key;
}

TempDir::TempDir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/cardoro-test-XXXXXX";
  // mkdtemp replaces the six X characters in place, so pattern holds the real path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The overload with an error code reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

// Members are built in the order of their declaration: the terminal, clock and printer sink exist
// before the screen and printer that use them, and the directory before the DataDirectory opened
// on it.
Harness::Harness()
    : screen_(terminal, clock),
      printer_(printer_sink),
      data_dir_(std::make_unique<DataDirectory>(dir_.path())) {
  state.console = &screen_;
  state.printer = &printer_;
  state.data_dir = data_dir_.get();
}

void Harness::type(std::string_view script) {
  for (auto& k : parse_keys(script)) terminal.add(std::move(k), false);
}

void Harness::type_ahead(std::string_view script) {
  for (auto& k : parse_keys(script)) terminal.add(std::move(k), true);
}

// Length counts cells, not bytes, and the piece ends at the right edge: column 78 with length 10
// gives three glyphs.
std::string Harness::text(int r, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length && c <= ScreenConsole::kColumns; ++c)
    append_utf8(out, cp437_to_unicode(screen_.cell(r, c).ch));
  return out;
}

std::string Harness::row(int r) const {
  return text(r, 1, ScreenConsole::kColumns);
}

std::pair<int, int> Harness::colors(int r, int column) const {
  const Cell& cell = screen_.cell(r, column);
  return {cell.fg, cell.bg};
}

std::string Harness::dump() const {
  std::string out;
  for (int r = 1; r <= ScreenConsole::kRows; ++r) {
    char label[8];
    std::snprintf(label, sizeof label, "%2d|", r);
    out += label + row(r) + "|\n";
  }
  return out;
}

// The settings must be in place before normal_colors reads them, and the clearing comes last so
// that the blank cells take the new colours.
void Harness::clear_in_grey_on_blue() {
  state.SetupSettings.foreground_color = 7;
  state.SetupSettings.background_color = 1;
  normal_colors(state);
  screen_.clear_screen();
}

std::string Harness::file(const std::string& name) const {
  std::ifstream in(dir_.path() + "/" + name, std::ios::binary);
  if (!in) throw std::runtime_error("no file " + name);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Harness::has_file(const std::string& name) const {
  return std::filesystem::exists(dir_.path() + "/" + name);
}

void Harness::write_file(const std::string& name, std::string_view bytes) const {
  std::ofstream out(dir_.path() + "/" + name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + name);
}

}  // namespace cardoro::testing
