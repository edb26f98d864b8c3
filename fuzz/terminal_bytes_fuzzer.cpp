// The terminal's key decoder fed random bytes, as curses passes them on when it knows no sequence
// in them, and optionally curses' own key codes and waits that run out. Every byte and code ends
// in a key: the decoder turns all of them into keys, in order, each key made of the inputs that
// stand for it, and every key is one of the key table's texts or the unknown key.
//
// What "none is lost" means here: the keys cut the inputs into consecutive pieces, each at least
// one input long, that together are all of them (an input put back is read again by the next
// key, only the one read last may be put back, and nothing once read is dropped); and each piece,
// mapped back, is what its key stands for:
//   Esc          the byte 27 alone
//   Enter        13 or 10, or curses' KEY_ENTER
//   Backspace    8 or 127, or KEY_BACKSPACE
//   F1..F10      Alt+1 .. Alt+0 (27 and the digit), or curses' code for the key
//   a cursor key curses' code for it
//   a character  its own byte (1..126 but the ones above), Esc O and a keypad letter, or the
//                bytes of one character of the locale that code page 437 has from 32 up
//   unknown      the byte 0; any other curses code; Esc and one printable byte; Esc [ and
//                printable bytes (a sequence curses did not know); Esc O and a byte that is no
//                keypad letter; or bytes from 128 up (after an Esc or not) that are no character
//                of the locale, or one that code page 437 lacks or has only as a control code
//                (the arrow it draws for 27 would otherwise be Esc).
// So no control byte or plain character is ever swallowed by a sequence around it.
//
// The first input byte chooses the mode: bit 0 the decoder's reading for a locale of one-byte
// characters (of the C.UTF-8 locale the run is in, which has none from 128 up), else UTF-8;
// bit 1 the byte 255 followed by a byte b stands for curses' key code KEY_MIN + b; bit 2 the
// byte 254 stands for a wait that ran out (nothing came). The other bytes are the inputs.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "text/nearest_letters.hpp"
#include "ui/key_decoder.hpp"
#include "ui/keys.hpp"

// For its key codes only.
#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <clocale>
#include <cwchar>

using namespace cardoro;
using fuzzing::expect;
using Kind = TerminalInput::Kind;

namespace {

// The inputs of one run, handed out in order; checks how the decoder reads and puts back.
class ScriptedInputs final : public TerminalInputSource {
 public:
  explicit ScriptedInputs(std::vector<TerminalInput> inputs) : inputs_(std::move(inputs)) {}

  TerminalInput next(bool) override {
    // A decoder that reads on without end, or reads and puts back the same input for ever.
    expect(++reads_ <= 4 * inputs_.size() + 16, "the decoder reads without end");
    put_back_allowed_ = false;
    if (position_ == inputs_.size()) return {};
    const TerminalInput input = inputs_[position_++];
    put_back_allowed_ = input.kind != Kind::None;
    return input;
  }

  void put_back(const TerminalInput& input) override {
    expect(put_back_allowed_, "put back an input that was not the one read last");
    expect(input == inputs_[position_ - 1], "put back another input than the one read");
    put_back_allowed_ = false;
    --position_;
  }

  std::size_t position() const { return position_; }
  std::size_t reads() const { return reads_; }
  bool at_end() const { return position_ == inputs_.size(); }
  const std::vector<TerminalInput>& inputs() const { return inputs_; }

 private:
  std::vector<TerminalInput> inputs_;
  std::size_t position_ = 0;
  std::size_t reads_ = 0;
  bool put_back_allowed_ = false;
};

std::vector<TerminalInput> inputs_of(std::string_view bytes, bool with_codes, bool with_waits) {
  std::vector<TerminalInput> inputs;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (with_codes && byte == 255 && i + 1 < bytes.size())
      inputs.push_back(
          {Kind::Code, static_cast<unsigned>(KEY_MIN) + static_cast<unsigned char>(bytes[++i])});
    else if (with_waits && byte == 254)
      inputs.push_back({});
    else
      inputs.push_back({Kind::Byte, byte});
  }
  return inputs;
}

bool in_key_table(const std::string& key) {
  if (is_extended(key)) {
    const int scan = scan_code_of(key);
    return (scan >= scan::F1 && scan <= scan::F10) || scan == scan::Home || scan == scan::Up ||
           scan == scan::PgUp || scan == scan::Left || scan == scan::Right || scan == scan::End ||
           scan == scan::Down || scan == scan::PgDn || scan == scan::Ins || scan == scan::Del ||
           scan == scan::Unknown;
  }
  // One character; code 0 alone would read as the start of an extended key.
  return key.size() == 1 && key[0] != '\0';
}

// The key text that curses' code stands for.
std::string key_of_code(unsigned int code) {
  for (int n = 1; n <= 10; ++n)
    if (code == static_cast<unsigned>(KEY_F(n))) return key::F(n);
  const struct {
    int code;
    const std::string& key;
  } codes[] = {
      {KEY_UP, key::Up},
      {KEY_DOWN, key::Down},
      {KEY_LEFT, key::Left},
      {KEY_RIGHT, key::Right},
      {KEY_IC, key::Ins},
      {KEY_DC, key::Del},
      {KEY_HOME, key::Home},
      {KEY_END, key::End},
      {KEY_PPAGE, key::PgUp},
      {KEY_NPAGE, key::PgDn},
      {KEY_BACKSPACE, key::Backspace},
      {KEY_ENTER, key::Enter},
  };
  for (const auto& c : codes)
    if (code == static_cast<unsigned>(c.code)) return c.key;
  return key::Unknown;
}

// The character of the locale that these bytes are, all of them; none when they are no
// character, only part of one, or more than one.
std::optional<char32_t> one_character(const std::string& bytes, bool single_byte) {
  if (single_byte) {
    if (bytes.size() != 1) return std::nullopt;
    const wint_t wide = btowc(static_cast<unsigned char>(bytes[0]));
    if (wide == WEOF) return std::nullopt;
    return static_cast<char32_t>(wide);
  }
  std::mbstate_t state{};
  wchar_t wide = 0;
  const std::size_t used = std::mbrtowc(&wide, bytes.data(), bytes.size(), &state);
  if (used != bytes.size()) return std::nullopt;
  return static_cast<char32_t>(wide);
}

// The code page 437 byte of the one character these bytes are, or of the one letter it takes
// instead, where it can be a typed character: the codes below 32 are control keys.
std::optional<char> typed_character(const std::string& bytes, bool single_byte) {
  const auto character = one_character(bytes, single_byte);
  if (!character) return std::nullopt;
  const auto byte = typed_cp437_byte(*character);
  if (!byte || *byte < 32) return std::nullopt;
  return static_cast<char>(*byte);
}

bool all_in(std::string_view bytes, unsigned char low, unsigned char high) {
  for (const char ch : bytes)
    if (static_cast<unsigned char>(ch) < low || static_cast<unsigned char>(ch) > high) return false;
  return true;
}

constexpr std::string_view kKeypadLetters = "pqrstuvwxyjklmnoX";
constexpr std::string_view kKeypadCharacters = "0123456789*+,-./=";

char keypad_character(unsigned char letter) {
  const std::size_t at = kKeypadLetters.find(static_cast<char>(letter));
  return at == std::string_view::npos ? 0 : kKeypadCharacters[at];
}

// Whether the piece of inputs is what `key` stands for (see the top of the file).
bool stands_for(const std::string& key, const std::vector<TerminalInput>& piece, bool single_byte) {
  if (piece.size() == 1 && piece[0].kind == Kind::Code) return key == key_of_code(piece[0].value);
  std::string bytes;
  for (const TerminalInput& input : piece) {
    if (input.kind != Kind::Byte) return false;  // a code only ever stands alone
    bytes += static_cast<char>(input.value);
  }
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  if (key == key::Esc) return bytes == "\033";
  if (key == key::Enter) return bytes == "\r" || bytes == "\n";
  if (key == key::Backspace) return bytes == "\b" || bytes == "\x7f";
  for (int n = 1; n <= 10; ++n)
    if (key == key::F(n)) return bytes == std::string{'\033', static_cast<char>('0' + n % 10)};
  if (key == key::Unknown) {
    if (bytes == std::string(1, '\0')) return true;
    if (at(0) >= 128)
      return !typed_character(bytes, single_byte) &&
             (single_byte ? bytes.size() == 1 : all_in(bytes.substr(1), 128, 255));
    if (at(0) != 27 || bytes.size() < 2) return false;
    if (at(1) == '[') return all_in(bytes.substr(2), 0x20, 0x7e);
    if (at(1) == 'O')
      return bytes.size() == 2 ||
             (bytes.size() == 3 && at(2) >= 0x20 && at(2) <= 0x7e && keypad_character(at(2)) == 0);
    if (at(1) >= 128) return single_byte ? bytes.size() == 2 : all_in(bytes.substr(2), 128, 255);
    return bytes.size() == 2 && at(1) >= 32 && at(1) != 127 && (at(1) < '0' || at(1) > '9');
  }
  if (is_extended(key)) return false;  // a cursor key comes only as curses' code
  const auto character = static_cast<unsigned char>(key[0]);
  if (at(0) >= 128) return typed_character(bytes, single_byte) == key[0];
  if (bytes.size() == 3 && at(0) == 27 && at(1) == 'O') return keypad_character(at(2)) == key[0];
  return bytes == key && character < 128 && character != 8 && character != 10 && character != 13 &&
         character != 27 && character != 127;
}

std::string describe(const std::vector<TerminalInput>& piece) {
  std::string text;
  for (const TerminalInput& input : piece)
    text += (input.kind == Kind::Code ? " code " : " ") + std::to_string(input.value);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const unsigned mode = data[0];
  const bool single_byte = mode & 1;
  ScriptedInputs source(inputs_of(
      std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1), mode & 2, mode & 4));
  while (!source.at_end()) {
    const std::size_t start = source.position();
    const std::size_t reads_before = source.reads();
    const TerminalInput first = source.next(false);
    // Between keys a wait that runs out is only that, and a resize is the presenter's.
    if (first.kind == Kind::None || (first.kind == Kind::Code && first.value == KEY_RESIZE))
      continue;
    const std::string key = decode_terminal_key(first, source, single_byte);
    const std::size_t end = source.position();
    expect(end > start, "a key read no input");
    expect(in_key_table(key), "a key text outside the key table");
    // Each input is read once, or twice when put back, and at most a few reads find nothing.
    expect(source.reads() - reads_before <= 2 * (end - start) + 2,
           "the decoder read more than the key needs");
    std::vector<TerminalInput> piece;
    for (std::size_t i = start; i < end; ++i)
      if (source.inputs()[i].kind != Kind::None) piece.push_back(source.inputs()[i]);
    if (!stands_for(key, piece, single_byte))
      fuzzing::fail("the inputs" + describe(piece) + " are not what the key " + key_codes(key) +
                    " stands for");
  }
  return 0;
}
