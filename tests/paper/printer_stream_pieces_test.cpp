// The printer model reads its stream in pieces, as they come from a pipe: an escape sequence or
// a bit image cut anywhere by a piece's end is the same as whole, and each sheet is handed on as
// soon as it ends, before the rest of the stream is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "paper/printer_model.hpp"

namespace cardoro::paper {
namespace {

using namespace std::string_literals;

// Hands out the stream `piece` bytes at a time and counts what it has handed out.
struct PieceSource {
  std::string bytes;
  std::size_t piece;
  std::size_t given = 0;
  std::size_t operator()(char* buffer, std::size_t size) {
    const std::size_t n = std::min({size, piece, bytes.size() - given});
    bytes.copy(buffer, n, given);
    given += n;
    return n;
  }
};

PrintOut in_pieces(const std::string& bytes, std::size_t piece) {
  PrintOut out;
  PrintOutCollector collector(out);
  PieceSource source{bytes, piece};
  interpret_printer_stream(std::ref(source), {}, collector);
  return out;
}

void expect_same_sheets(const PrintOut& got, const PrintOut& whole) {
  ASSERT_EQ(got.sheets.size(), whole.sheets.size());
  for (std::size_t s = 0; s < whole.sheets.size(); ++s) {
    ASSERT_EQ(got.sheets[s].runs.size(), whole.sheets[s].runs.size()) << "sheet " << s;
    for (std::size_t r = 0; r < whole.sheets[s].runs.size(); ++r) {
      const TextRun& a = got.sheets[s].runs[r];
      const TextRun& b = whole.sheets[s].runs[r];
      EXPECT_TRUE(a.text == b.text && a.x == b.x && a.top == b.top && a.advance == b.advance &&
                  a.bold == b.bold && a.italic == b.italic && a.underline == b.underline)
          << "sheet " << s << " run " << r;
    }
  }
  EXPECT_EQ(got.notes, whole.notes);
}

TEST(PrinterStreamPieces, EveryPieceSizeDrawsWhatTheWholeStreamDraws) {
  // Codes with parameters of every kind; the bit image's and the extended code's data hold line
  // and form feeds that must be passed over, not carried out.
  const std::string bit_image = "\x1b*\x21\x04\x00"s + std::string(12, '\f');
  const std::string extended = "\x1b(U\x03\x00\n\n\n"s;
  const std::string stream =
      "\x1b"
      "EBold\x1b"
      "F plain\r\n" +
      bit_image + "after image\r\n" +
      "\x1b"
      "D\x08\x10\x18" +
      "\0"s + "\ttab\r\n" + extended +
      "\x1b"
      "3\x24"
      "spaced\r\n\x1b"
      "C" +
      "\0"s + "\x05" + "inches\f" +
      "\x1b"
      "W1wide\x1b"
      "W0\r\n\x1b"
      "JX\x07"
      "end\r\n";
  const PrintOut whole = interpret_printer_stream(stream, {});
  ASSERT_EQ(whole.sheets.size(), 2u);
  for (std::size_t piece : {1, 2, 3, 5, 7, 64}) {
    SCOPED_TRACE(piece);
    expect_same_sheets(in_pieces(stream, piece), whole);
  }
}

// A sink that notes how much of the stream had been read when each sheet arrived.
struct ArrivalSink final : SheetSink {
  const PieceSource& source;
  std::vector<std::size_t> read_at_arrival;
  explicit ArrivalSink(const PieceSource& s) : source(s) {}
  void sheet(Sheet&&) override { read_at_arrival.push_back(source.given); }
  void note(const std::string&) override {}
};

TEST(PrinterStreamPieces, EachSheetIsHandedOnWhenItEndsNotAtTheStreamsEnd) {
  std::string stream;
  for (int sheet = 0; sheet < 20; ++sheet) stream += std::string(4000, 'x') + "\r\n\f";
  PieceSource source{stream, 4096};
  ArrivalSink sink(source);
  interpret_printer_stream(std::ref(source), {}, sink);
  ASSERT_EQ(sink.read_at_arrival.size(), 20u);
  // The first sheet ends within the first two pieces; it is on its way before the third is read.
  EXPECT_LE(sink.read_at_arrival.front(), 2 * 4096u);
  EXPECT_EQ(sink.read_at_arrival.back(), stream.size());
}

}  // namespace
}  // namespace cardoro::paper
