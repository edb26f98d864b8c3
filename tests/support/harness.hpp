// The headless harness: the program's services on a virtual screen with scripted keys, a fixed
// clock, a captured printer and a temporary data directory.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "state/state.hpp"
#include "store/data_directory.hpp"
#include "ui/clock.hpp"
#include "ui/printer_stream.hpp"
#include "ui/screen_console.hpp"
#include "ui/terminal.hpp"

namespace cardoro::testing {

// Parses a key script: plain characters (UTF-8 in the test source, turned into code page 437) and
// named keys in braces: {Enter} {Esc} {Bksp} {Tab} {F1}..{F10} {Up} {Down} {Left} {Right} {Ins}
// {Del} {Home} {End} {PgUp} {PgDn} {Unknown}, optionally repeated as {Right*5}. "{{" is a brace.
std::deque<std::string> parse_keys(std::string_view script);

// Keys are handed out one per blocking wait, the way a person types after seeing the screen.
// Keys marked as typed ahead (or pending at a poll) are also returned by a poll, so the field
// editor discards them and the print run's Esc poll sees them. A wait with no keys left throws
// Stop.
class ScriptedTerminal final : public Terminal {
 public:
  void present(const ScreenConsole& screen) override {
    ++presents_;
    if (on_present) on_present(screen);
  }
  std::string poll_key() override;
  std::string wait_key() override;
  void beep() override { ++beeps_; }

  void add(std::string key_text, bool ahead) { script_.push_back({std::move(key_text), ahead}); }
  std::size_t keys_left() const { return script_.size(); }
  int beeps() const { return beeps_; }
  int presents() const { return presents_; }
  // Called with the screen at every refresh: a test looks at what the person sees while the
  // program waits.
  std::function<void(const ScreenConsole&)> on_present;

  static constexpr const char* kOutOfKeys = "The key script ran out";

 private:
  struct ScriptKey {
    std::string text;
    bool ahead;
  };
  std::deque<ScriptKey> script_;
  int beeps_ = 0;
  int presents_ = 0;
};

class FixedClock final : public Clock {
 public:
  LocalTime now() const override { return time; }
  LocalTime time{1989, 12, 31, 9, 5, 0};
};

class CapturedPrinter final : public PrinterSink {
 public:
  void open() override {
    is_open = true;
    ++opens;
  }
  void write(std::string_view data) override {
    bytes.append(data);
    ++writes;
  }
  void close() override { is_open = false; }
  void describe_run(const paper::RunLayout& run) override { layout = run; }

  std::string bytes;
  paper::RunLayout layout;  // the last run's, as it described itself
  bool is_open = false;
  int opens = 0;
  int writes = 0;
};

// A directory under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class Harness {
 public:
  Harness();

  State state;
  ScriptedTerminal terminal;
  FixedClock clock;
  CapturedPrinter printer_sink;

  ScreenConsole& screen() { return screen_; }
  PrinterStream& printer() { return printer_; }
  DataDirectory& data_dir() { return *data_dir_; }
  const std::string& dir() const { return dir_.path(); }

  // Keys, waited for one at a time.
  void type(std::string_view script);
  // Keys already typed before the next wait or poll.
  void type_ahead(std::string_view script);

  // The visible picture: a row as UTF-8 glyphs (all 80 columns), a piece of a row, the colours of
  // a cell (foreground, background), and the whole screen for failure messages.
  std::string row(int r) const;
  std::string text(int r, int column, int length) const;
  std::pair<int, int> colors(int r, int column) const;
  std::string dump() const;

  // Light grey on blue as the settings and as the current colours, on a cleared screen: a piece
  // left in black on white, or a colour not put back, shows.
  void clear_in_grey_on_blue();

  std::string file(const std::string& name) const;
  bool has_file(const std::string& name) const;
  void write_file(const std::string& name, std::string_view bytes) const;

 private:
  TempDir dir_;
  ScreenConsole screen_;
  PrinterStream printer_;
  std::unique_ptr<DataDirectory> data_dir_;
};

}  // namespace cardoro::testing
