#include "paper/printer_model.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>

#include "text/cp437.hpp"

namespace cardoro::paper {

namespace {

constexpr double kLeftMargin = 0.25;  // column 1, from the sheet's left edge
constexpr double kRightMargin = 0.25;
constexpr double kLaserTopMargin = 0.5;
constexpr double kLaserBottomMargin = 0.5;
// Positions are sums of fractions of an inch; this absorbs their rounding.
constexpr double kEpsilon = 1e-9;

enum class Pitch { Pica, Elite, Condensed };

double pitch_advance(Pitch pitch) {
  switch (pitch) {
    case Pitch::Pica:
      return 1.0 / 10;
    case Pitch::Elite:
      return 1.0 / 12;
    case Pitch::Condensed:
      return 1.0 / 17.1;
  }
  return 1.0 / 10;
}

bool switch_on(std::uint8_t n) {
  return n == 1 || n == '1';
}

std::string byte_name(std::uint8_t byte) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", byte);
  return text;
}

// The parameter bytes of the ESC/P codes this printer does not carry out, so that they are
// passed over and not drawn. A code not named here takes none.
int fixed_parameter_count(std::uint8_t code) {
  switch (code) {
    case '!':   // master select
    case 'J':   // advance n/216 inch
    case 'j':   // reverse n/216 inch
    case 'N':   // skip over perforation
    case 'Q':   // right margin
    case 'l':   // left margin
    case 'x':   // draft or letter quality
    case 'k':   // typeface
    case 'p':   // proportional
    case 'S':   // super- or subscript
    case 'U':   // unidirectional
    case 'R':   // international character set
    case 't':   // character table
    case 'w':   // double height
    case 'q':   // outline, shadow
    case ' ':   // space between characters
    case 'a':   // justification
    case '/':   // vertical tab channel
    case '+':   // line spacing n/360 inch
    case '%':   // user characters on or off
    case 'I':   // printable control codes
    case 'i':   // immediate print
    case 'm':   // graphics characters
    case 's':   // half speed
    case 'r':   // colour
    case 0x19:  // cut sheet feeder
    case 'h':   // enlarged characters
      return 1;
    case '$':   // absolute horizontal position
    case '\\':  // relative horizontal position
    case 'f':   // horizontal or vertical skip
    case 'c':   // horizontal motion index
    case '?':   // reassign bit image mode
      return 2;
    case ':':  // copy the character set into the user area
      return 3;
    default:
      return 0;
  }
}

// The piece of the stream read at a time.
constexpr std::size_t kReadSize = 65536;

class Printer {
 public:
  Printer(const ByteSource& source, const PrinterSetup& setup, SheetSink& sink)
      : source_(source), setup_(setup), sink_(sink), buffer_(kReadSize) {
    sheet_width_ = sheet_width(setup.paper);
    sheet_height_ = sheet_height(setup.paper);
    reset();
  }

  void run() {
    while (const auto next_byte = next()) {
      const std::uint8_t byte = *next_byte;
      if (byte >= 32) {
        put(byte);
      } else if (!control(byte)) {
        break;  // the stream ended inside an escape sequence
      }
    }
    end_line();
    // The sheet in the printer comes out when it holds anything, or when no sheet came out.
    if (current_sheet_inked() || sheets_made_ == 0) sheet_at(sheet_);
    sink_.sheet(std::move(held_));
  }

 private:
  void reset() {
    pitch_ = Pitch::Pica;
    bold_ = italic_ = underline_ = double_width_ = false;
    line_spacing_ = 1.0 / 6;
    page_length_ = longest_page();
  }

  // The whole sheet on continuous paper, the text area on a laser sheet, in whole lines of 1/6
  // inch.
  double longest_page() const {
    const double room =
        setup_.laser ? sheet_height_ - kLaserTopMargin - kLaserBottomMargin : sheet_height_;
    return std::floor(room * 6 + kEpsilon) / 6;
  }

  // A form longer than the paper would put its last lines below the sheet's bottom edge, off the
  // page: such a form ends where the paper does, so that its lines go on onto the next sheet.
  void set_page_length(double length) {
    if (length > longest_page() + kEpsilon) {
      note("a page length longer than the sheet was cut to the sheet");
      length = longest_page();
    }
    page_length_ = length;
  }

  double advance() const {
    return pitch_advance(pitch_) * (double_width_ || one_line_double_ ? 2 : 1);
  }

  // Whether there is a byte to read, reading the next piece of the stream when the buffer is done.
  bool fill() {
    if (pos_ < end_) return true;
    if (ended_) return false;
    pos_ = 0;
    end_ = source_(buffer_.data(), buffer_.size());
    ended_ = end_ == 0;
    return !ended_;
  }

  std::optional<std::uint8_t> next() {
    if (!fill()) return std::nullopt;
    return static_cast<std::uint8_t>(buffer_[pos_++]);
  }

  bool skip(std::size_t count) {
    while (count > 0) {
      if (!fill()) return false;
      const std::size_t step = std::min(count, end_ - pos_);
      pos_ += step;
      count -= step;
    }
    return true;
  }

  void note(const std::string& text) {
    if (std::find(notes_.begin(), notes_.end(), text) == notes_.end()) {
      notes_.push_back(text);
      sink_.note(text);
    }
  }

  // Whether one more character fits the printer's bounds; the first time one does not, says so.
  bool room_for_character() {
    if (line_characters_ >= kLineCharacterLimit) {
      if (!line_cut_) {
        line_cut_ = true;
        note("a line longer than " + std::to_string(kLineCharacterLimit) +
             " characters was cut after its " + std::to_string(kLineCharacterLimit) + "th");
      }
      return false;
    }
    const std::size_t on_sheet = sheet_ + 1 == sheets_made_ ? sheet_characters_ : 0;
    if (on_sheet + line_characters_ >= kSheetCharacterLimit) {
      if (!sheet_cut_) {
        sheet_cut_ = true;
        note("a sheet of more than " + std::to_string(kSheetCharacterLimit) +
             " characters was cut after its " + std::to_string(kSheetCharacterLimit) + "th");
      }
      return false;
    }
    ++line_characters_;
    return true;
  }

  void passed_over_escape(std::uint8_t code) {
    const std::string shown =
        code > 32 && code < 127 ? std::string(1, static_cast<char>(code)) : byte_name(code);
    note("passed over: ESC " + shown);
  }

  // Returns false when the stream ends inside the control's parameters.
  bool control(std::uint8_t byte) {
    switch (byte) {
      case '\r':
        x_ = 0;
        return true;
      case '\n':
      case '\v':
        line_feed();
        return true;
      case '\f':
        form_feed();
        return true;
      case '\b':
        x_ = std::max(0.0, x_ - advance());
        return true;
      case '\t': {
        const double tab = 8 * pitch_advance(pitch_);
        x_ = (std::floor(x_ / tab + kEpsilon) + 1) * tab;
        return true;
      }
      case 0x0F:  // SI
        pitch_ = Pitch::Condensed;
        return true;
      case 0x12:  // DC2
        if (pitch_ == Pitch::Condensed) pitch_ = Pitch::Pica;
        return true;
      case 0x0E:  // SO
        one_line_double_ = true;
        return true;
      case 0x14:  // DC4 ends SO's double width before the line does
        one_line_double_ = false;
        return true;
      case 0x1B:
        return escape();
      default:
        note("passed over: control byte " + byte_name(byte));
        return true;
    }
  }

  bool escape() {
    const auto code = next();
    if (!code) return false;
    switch (*code) {
      case 0x0F:
        pitch_ = Pitch::Condensed;
        return true;
      case 0x0E:
        one_line_double_ = true;
        return true;
      case 'M':
        pitch_ = Pitch::Elite;
        return true;
      case 'P':
        pitch_ = Pitch::Pica;
        return true;
      case 'E':
      case 'G':
        bold_ = true;
        return true;
      case 'F':
      case 'H':
        bold_ = false;
        return true;
      case '4':
        italic_ = true;
        return true;
      case '5':
        italic_ = false;
        return true;
      case '0':
        line_spacing_ = 1.0 / 8;
        return true;
      case '1':
        line_spacing_ = 7.0 / 72;
        return true;
      case '2':
        line_spacing_ = 1.0 / 6;
        return true;
      case '@':
        reset();
        return true;
      case '-':
      case 'W':
      case '3':
      case 'A': {
        const auto n = next();
        if (!n) return false;
        if (*code == '-') underline_ = switch_on(*n);
        if (*code == 'W') double_width_ = switch_on(*n);
        if (*code == '3') line_spacing_ = *n / 216.0;
        if (*code == 'A') line_spacing_ = *n / 72.0;
        return true;
      }
      case 'C': {
        const auto n = next();
        if (!n) return false;
        if (*n != 0) {
          // At a line spacing of 0 the length would be none, and every line a sheet of its own.
          if (line_spacing_ > kEpsilon) set_page_length(*n * line_spacing_);
          return true;
        }
        const auto inches = next();
        if (!inches) return false;
        if (*inches != 0) set_page_length(*inches);
        return true;
      }
      default:
        passed_over_escape(*code);
        return skip_parameters(*code);
    }
  }

  bool skip_parameters(std::uint8_t code) {
    switch (code) {
      case 'D':  // tab stops, up to a 0
      case 'B':  // vertical tab stops, up to a 0
        while (const auto b = next()) {
          if (*b == 0) return true;
        }
        return false;
      case 'K':
      case 'L':
      case 'Y':
      case 'Z': {  // bit image: nL nH, then that many columns of one byte
        const auto low = next();
        const auto high = next();
        if (!low || !high) return false;
        return skip(*low + 256u * *high);
      }
      case '*': {  // bit image of mode m: 24-pin modes (32 and up) take three bytes a column
        const auto mode = next();
        const auto low = next();
        const auto high = next();
        if (!mode || !low || !high) return false;
        return skip((*low + 256u * *high) * (*mode >= 32 ? 3u : 1u));
      }
      case '^': {  // 9-pin graphics: two bytes a column
        const auto mode = next();
        const auto low = next();
        const auto high = next();
        if (!mode || !low || !high) return false;
        return skip((*low + 256u * *high) * 2u);
      }
      case '(': {  // extended codes: a letter, then a count of parameter bytes
        const auto letter = next();
        const auto low = next();
        const auto high = next();
        if (!letter || !low || !high) return false;
        return skip(*low + 256u * *high);
      }
      default:
        return skip(static_cast<std::size_t>(fixed_parameter_count(code)));
    }
  }

  void put(std::uint8_t byte) {
    if (!room_for_character()) return;
    const double width = advance();
    if (byte != ' ' || underline_) {
      const bool joins = !line_.empty() && line_.back().bold == bold_ &&
                         line_.back().italic == italic_ && line_.back().underline == underline_ &&
                         std::abs(line_.back().advance - width) < kEpsilon &&
                         std::abs(line_.back().right() - x_) < kEpsilon;
      if (!joins) line_.push_back(TextRun{x_, 0, width, {}, bold_, italic_, underline_});
      line_.back().text.push_back(cp437_to_unicode(byte));
    }
    x_ += width;
  }

  // The line is complete: it goes onto the sheet, condensed when it would run off the sheet.
  void end_line() {
    one_line_double_ = false;
    const std::size_t characters = std::exchange(line_characters_, 0);
    if (line_.empty()) return;
    double extent = 0;
    for (const TextRun& run : line_) extent = std::max(extent, run.right());
    const double room = sheet_width_ - kLeftMargin - kRightMargin;
    const double squeeze = extent > room + kEpsilon ? room / extent : 1.0;
    if (squeeze < 1.0) note("a line wider than the sheet was condensed to fit");
    overflow_dropping_ = false;
    const double top = (setup_.laser ? kLaserTopMargin : 0) + y_ + setup_.offset_y;
    Sheet& sheet = sheet_at(sheet_);
    sheet_characters_ += characters;
    for (TextRun& run : line_) {
      run.x = kLeftMargin + setup_.offset_x + run.x * squeeze;
      run.advance *= squeeze;
      run.top = top;
      sheet.runs.push_back(std::move(run));
    }
    line_.clear();
  }

  void line_feed() {
    end_line();
    x_ = 0;
    // Past a laser sheet's last line, blank lines are dropped, so they make no blank sheet.
    if (overflow_dropping_) return;
    y_ += line_spacing_;
    if (y_ < page_length_ - kEpsilon) return;
    ++sheet_;
    reached_by_overflow_ = true;
    if (setup_.laser) {
      y_ = 0;
      overflow_dropping_ = true;
    } else {
      // Continuous paper runs on into the next sheet. A spacing longer than the form still
      // lands within the next one, so one line feed adds at most one sheet.
      y_ = std::fmod(y_ - page_length_, page_length_);
      if (y_ < kEpsilon) y_ = 0;
    }
  }

  void form_feed() {
    end_line();
    x_ = 0;
    // The paper already stands at the top of a new sheet, which nothing has marked yet.
    if (reached_by_overflow_ && !current_sheet_inked() && (overflow_dropping_ || y_ < kEpsilon)) {
      overflow_dropping_ = false;
      y_ = 0;
      return;
    }
    sheet_at(sheet_);  // a form feed puts out its sheet, blank or not
    ++sheet_;
    y_ = 0;
    reached_by_overflow_ = false;
    overflow_dropping_ = false;
  }

  // The sheet of that number, which the paper stands on or has just reached: the sheets before it
  // come out of the printer.
  Sheet& sheet_at(std::size_t index) {
    while (sheets_made_ <= index) {
      if (sheets_made_ > 0) sink_.sheet(std::move(held_));
      held_ = Sheet{};
      sheet_characters_ = 0;
      ++sheets_made_;
    }
    return held_;
  }

  bool current_sheet_inked() const { return sheet_ + 1 == sheets_made_ && !held_.runs.empty(); }

  const ByteSource& source_;
  PrinterSetup setup_;
  SheetSink& sink_;
  double sheet_width_ = 0;
  double sheet_height_ = 0;

  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;

  // The sheet in the printer, the last of those made so far.
  Sheet held_;
  std::size_t sheets_made_ = 0;
  std::size_t sheet_characters_ = 0;
  std::size_t line_characters_ = 0;
  bool line_cut_ = false;
  bool sheet_cut_ = false;
  std::vector<std::string> notes_;

  Pitch pitch_ = Pitch::Pica;
  bool bold_ = false;
  bool italic_ = false;
  bool underline_ = false;
  bool double_width_ = false;
  bool one_line_double_ = false;
  double line_spacing_ = 1.0 / 6;
  double page_length_ = 11;

  std::vector<TextRun> line_;  // x relative to column 1
  double x_ = 0;
  double y_ = 0;  // from the top of the text area
  std::size_t sheet_ = 0;
  bool reached_by_overflow_ = false;
  bool overflow_dropping_ = false;
};

}  // namespace

double sheet_width(PaperSize paper) {
  return paper == PaperSize::A4 ? 210 / 25.4 : 8.5;
}

double sheet_height(PaperSize paper) {
  return paper == PaperSize::A4 ? 297 / 25.4 : 11;
}

void interpret_printer_stream(const ByteSource& source, const PrinterSetup& setup,
                              SheetSink& sink) {
  Printer(source, setup, sink).run();
}

PrintOut interpret_printer_stream(std::string_view bytes, const PrinterSetup& setup) {
  PrintOut out;
  out.sheet_width = sheet_width(setup.paper);
  out.sheet_height = sheet_height(setup.paper);
  PrintOutCollector collector(out);
  const ByteSource source = [&bytes](char* buffer, std::size_t size) {
    const std::size_t n = std::min(size, bytes.size());
    bytes.copy(buffer, n);
    bytes.remove_prefix(n);
    return n;
  };
  interpret_printer_stream(source, setup, collector);
  return out;
}

}  // namespace cardoro::paper
