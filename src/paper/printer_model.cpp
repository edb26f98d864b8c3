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
// The form a printer is set to at power-on: 66 lines of 1/6 inch.
constexpr double kFormLength = 11;
constexpr double kSixthsLine = 1.0 / 6;
// Positions are sums of fractions of an inch; this absorbs their rounding.
constexpr double kEpsilon = 1e-9;

// Characters per inch of pica and elite; condensed print narrows either, and Epson gives the
// results as 17.14 and 20 to the inch.
double pitch_advance(bool elite, bool condensed) {
  if (condensed) return elite ? 1.0 / 20 : 7.0 / 120;
  return elite ? 1.0 / 12 : 1.0 / 10;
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
    if (!sheet_.runs.empty() || sheets_made_ == 0) finish_sheet();
  }

 private:
  void reset() {
    elite_ = condensed_ = false;
    emphasised_ = double_strike_ = italic_ = underline_ = double_width_ = false;
    line_spacing_ = kSixthsLine;
    page_length_ = kFormLength;
  }

  // The paper's whole length in lines of 1/6 inch: no form may be longer, or its last lines would
  // fall below the sheet's bottom edge.
  double longest_page() const { return std::floor(sheet_height_ * 6 + kEpsilon) / 6; }

  // Where a laser printer's text area ends, from the area's top.
  double laser_area() const { return sheet_height_ - kLaserTopMargin - kLaserBottomMargin; }

  // A form longer than the paper ends where the paper does, so that its lines go on onto the next
  // sheet.
  void set_page_length(double length) {
    if (length > longest_page() + kEpsilon) {
      note("a page length longer than the sheet was cut to the sheet");
      length = longest_page();
    }
    page_length_ = length;
  }

  double character_pitch() const { return pitch_advance(elite_, condensed_); }

  double advance() const { return character_pitch() * (double_width_ || one_line_double_ ? 2 : 1); }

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
    if (sheet_characters_ + line_characters_ >= kSheetCharacterLimit) {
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
        const double tab = 8 * character_pitch();
        x_ = (std::floor(x_ / tab + kEpsilon) + 1) * tab;
        return true;
      }
      case 0x0F:  // SI
        condensed_ = true;
        return true;
      case 0x12:  // DC2 ends condensed print, back to pica or elite as it was
        condensed_ = false;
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

  // ESC ! sets every one of these at once; proportional spacing (bit 1) is printed at the pitch.
  void master_select(std::uint8_t n) {
    elite_ = (n & 0x01) != 0;
    if ((n & 0x02) != 0) note("proportional print (ESC ! with bit 1) was printed at fixed pitch");
    condensed_ = (n & 0x04) != 0;
    emphasised_ = (n & 0x08) != 0;
    double_strike_ = (n & 0x10) != 0;
    double_width_ = (n & 0x20) != 0;
    italic_ = (n & 0x40) != 0;
    underline_ = (n & 0x80) != 0;
  }

  bool escape() {
    const auto code = next();
    if (!code) return false;
    switch (*code) {
      case 0x0F:
        condensed_ = true;
        return true;
      case 0x0E:
        one_line_double_ = true;
        return true;
      case 'M':
        elite_ = true;
        return true;
      case 'P':
        elite_ = false;
        return true;
      case 'E':
        emphasised_ = true;
        return true;
      case 'F':
        emphasised_ = false;
        return true;
      case 'G':
        double_strike_ = true;
        return true;
      case 'H':
        double_strike_ = false;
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
        line_spacing_ = kSixthsLine;
        return true;
      case '@':
        reset();
        return true;
      case '-':
      case 'W':
      case '3':
      case 'A':
      case '!': {
        const auto n = next();
        if (!n) return false;
        if (*code == '-') underline_ = switch_on(*n);
        if (*code == 'W') double_width_ = switch_on(*n);
        if (*code == '3') line_spacing_ = *n / 216.0;
        if (*code == 'A') line_spacing_ = *n / 72.0;
        if (*code == '!') master_select(*n);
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
    const bool bold = emphasised_ || double_strike_;
    if (byte != ' ' || underline_) {
      const bool joins = !line_.empty() && line_.back().bold == bold &&
                         line_.back().italic == italic_ && line_.back().underline == underline_ &&
                         std::abs(line_.back().advance - width) < kEpsilon &&
                         std::abs(line_.back().right() - x_) < kEpsilon;
      if (!joins) line_.push_back(TextRun{x_, 0, width, {}, bold, italic_, underline_});
      line_.back().text.push_back(cp437_to_unicode(byte));
    }
    x_ += width;
  }

  // The line's cell: the line spacing (at 0, lines print over each other and each keeps the
  // height of a line at 6 an inch), never taller than that.
  double line_height() const {
    return line_spacing_ > kEpsilon ? std::min(line_spacing_, kSixthsLine) : kSixthsLine;
  }

  // The line is complete: it goes onto the sheet, its columns still counted from column 1 and its
  // top from the form's, until the sheet is finished.
  // Returns whether the line held anything.
  bool end_line() {
    one_line_double_ = false;
    const std::size_t characters = std::exchange(line_characters_, 0);
    if (line_.empty()) return false;
    double height = line_height();
    if (setup_.laser) {
      // A line below the text area goes onto a sheet of its own, at the area's top, with the rest
      // of its form; the next form starts a sheet again. A book side is drawn smaller instead.
      if (y_ - sheet_origin_ + height > laser_area() + kEpsilon && !setup_.booklet &&
          y_ > sheet_origin_ + kEpsilon) {
        finish_sheet();
        sheet_origin_ = y_;
      }
    } else if (!setup_.booklet) {
      height = std::min(height, sheet_height_ - y_);
    }
    sheet_characters_ += characters;
    for (TextRun& run : line_) {
      run.top = y_ - sheet_origin_;
      run.height = height;
      sheet_.runs.push_back(std::move(run));
    }
    reached_by_overflow_ = false;
    line_.clear();
    return true;
  }

  void line_feed() {
    const bool printed = end_line();
    x_ = 0;
    y_ += line_spacing_;
    if (y_ < page_length_ - kEpsilon) return;
    // A book side still printing at its form's end is longer than the form: it stays on its sheet
    // until the form feed after it, up to a second form's length. The blank lines that fill a
    // shorter side's form end it there.
    if (setup_.booklet && (printed || side_goes_on_) && y_ < 2 * page_length_ - kEpsilon) {
      side_goes_on_ = true;
      return;
    }
    side_goes_on_ = false;
    // The form's end: the next line is on the next sheet, whatever lay past a laser sheet's text
    // area dropped with this one. A spacing longer than the form still lands within the next
    // form, so one line feed adds at most one sheet.
    finish_sheet();
    reached_by_overflow_ = true;
    sheet_origin_ = 0;
    y_ = std::fmod(y_ - page_length_, page_length_);
    if (y_ < kEpsilon) y_ = 0;
  }

  void form_feed() {
    end_line();
    x_ = 0;
    // The paper already stands at the top of a new sheet, which nothing has marked yet.
    if (reached_by_overflow_ && sheet_.runs.empty() && y_ < kEpsilon) return;
    finish_sheet();  // a form feed puts out its sheet, blank or not
    y_ = 0;
    sheet_origin_ = 0;
    side_goes_on_ = false;
    reached_by_overflow_ = false;
  }

  // The sheet comes out: its lines take their places on the paper. Where a line is wider than the
  // sheet, every line of it is condensed by one factor, the narrowest any sheet of the run has
  // needed so far, so that columns keep their places across lines and sheets.
  void finish_sheet() {
    double right = 0, bottom = 0;
    for (const TextRun& run : sheet_.runs) {
      right = std::max(right, run.right());
      bottom = std::max(bottom, run.top + run.height);
    }
    const double room = sheet_width_ - kLeftMargin - kRightMargin;
    if (right > room + kEpsilon) {
      note("lines wider than the sheet were condensed to fit, all lines of the sheet alike");
      squeeze_ = std::min(squeeze_, room / right);
    }
    double scale = 1;
    const double room_down = setup_.laser ? laser_area() : sheet_height_;
    if (bottom > room_down + kEpsilon) {
      note("a form longer than the text area was drawn smaller to fit its sheet");
      scale = room_down / bottom;
    }
    const double across = std::min(squeeze_, scale);
    double left = kLeftMargin;
    if (setup_.booklet && !sheet_.runs.empty()) {
      double first = right;
      for (const TextRun& run : sheet_.runs) first = std::min(first, run.x);
      left = (sheet_width_ - (first + right) * across) / 2;
    }
    const double top = (setup_.laser ? kLaserTopMargin : 0) + setup_.offset_y;
    for (TextRun& run : sheet_.runs) {
      run.x = left + setup_.offset_x + run.x * across;
      run.advance *= across;
      run.top = top + run.top * scale;
      run.height *= scale;
    }
    sink_.sheet(std::move(sheet_));
    sheet_ = Sheet{};
    sheet_characters_ = 0;
    ++sheets_made_;
  }

  const ByteSource& source_;
  PrinterSetup setup_;
  SheetSink& sink_;
  double sheet_width_ = 0;
  double sheet_height_ = 0;

  std::vector<char> buffer_;
  std::size_t pos_ = 0;
  std::size_t end_ = 0;
  bool ended_ = false;

  std::size_t sheets_made_ = 0;
  std::size_t sheet_characters_ = 0;  // on the sheet in the printer
  std::size_t line_characters_ = 0;
  bool line_cut_ = false;
  bool sheet_cut_ = false;
  std::vector<std::string> notes_;

  bool elite_ = false;
  bool condensed_ = false;
  bool emphasised_ = false;
  bool double_strike_ = false;
  bool italic_ = false;
  bool underline_ = false;
  bool double_width_ = false;
  bool one_line_double_ = false;
  double line_spacing_ = kSixthsLine;
  double page_length_ = kFormLength;

  std::vector<TextRun> line_;  // x relative to column 1
  double x_ = 0;
  double y_ = 0;  // from the top of the form
  Sheet sheet_;   // the sheet in the printer
  // The place in the form where the sheet's top stands: past a laser sheet's text area, the
  // form goes on on a sheet of its own.
  double sheet_origin_ = 0;
  bool side_goes_on_ = false;  // a book side past its form's end
  double squeeze_ = 1;
  bool reached_by_overflow_ = false;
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
