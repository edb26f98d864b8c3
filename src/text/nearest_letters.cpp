/*
 * Finds a spelling in code page 437 for characters the code page lacks. Four tables, each from one
 * Unicode character to a short UTF-8 text, are searched in a fixed order and the first match wins.
 * One lookup hands out that text, which may be empty, a single character or several. The other
 * serves places that can take just one byte: it asks the code page itself first and uses a table's
 * text only if that is exactly one character. The tables are built on first use and not changed
 * afterwards.
 */
#include "text/nearest_letters.hpp"

#include <unordered_map>

#include "text/cp437.hpp"

namespace cardoro {

namespace {

using Table = std::unordered_map<char32_t, std::string_view>;

// Letters that are no accented form of another (ø, ł, þ), and the few whose language falls back
// to an accent the code page has rather than to the bare letter (Hungarian ő as ö, Danish ø as ö);
// typographic quotes, dashes, the ellipsis and the bullet as their plain forms.
const Table& own_letters() {
  // The texts are UTF-8 and must use only characters the code page has, since typed_cp437_byte
  // looks the single ones up there again. Ő, ő, Ű and ű also stand in accented_letters with bare
  // letters; this table is searched first, so ő gives "ö" and not "o". The bullet has a byte of
  // its own, 7, so typed_cp437_byte answers with that byte, and the entry here counts only for a
  // direct nearest_cp437_text lookup.
  static const Table table = {
      {U'Ð', "D"},   {U'Ø', "Ö"},  {U'Þ', "Th"}, {U'ð', "d"},  {U'ø', "ö"},  {U'þ', "th"},
      {U'Đ', "D"},   {U'đ', "d"},  {U'Ħ', "H"},  {U'ħ', "h"},  {U'ı', "i"},  {U'Ĳ', "IJ"},
      {U'ĳ', "ij"},  {U'ĸ', "k"},  {U'Ŀ', "L"},  {U'ŀ', "l"},  {U'Ł', "L"},  {U'ł', "l"},
      {U'ŉ', "'n"},  {U'Ŋ', "N"},  {U'ŋ', "n"},  {U'Ő', "Ö"},  {U'ő', "ö"},  {U'Œ', "OE"},
      {U'œ', "oe"},  {U'Ŧ', "T"},  {U'ŧ', "t"},  {U'Ű', "Ü"},  {U'ű', "ü"},  {U'ſ', "s"},
      {U'ẞ', "SS"},  {U'‘', "'"},  {U'’', "'"},  {U'‚', "'"},  {U'‛', "'"},  {U'′', "'"},
      {U'“', "\""},  {U'”', "\""}, {U'„', "\""}, {U'‟', "\""}, {U'″', "\""}, {U'‐', "-"},
      {U'‑', "-"},   {U'‒', "-"},  {U'–', "-"},  {U'—', "-"},  {U'―', "-"},  {U'−', "-"},
      {U'…', "..."}, {U'•', "∙"},
  };
  // The map lives until the program ends, and its texts are views of string literals, so a view
  // handed out from it does not dangle.
  return table;
}

// Every Latin letter of Latin-1 and the Latin Extended-A, Extended-B and Extended Additional blocks
// that has a canonical decomposition and is missing from the code page: its base letter with the
// first of its accents (in the decomposition's order) that makes a letter of the code page, else
// the bare base letter. Worked out from the Unicode character database.
const Table& accented_letters() {
  // Capitals and small letters can differ, as the code page has fewer accented capitals: ế gives
  // "ê", but Ê is missing there, so Ế falls to its second accent and gives "É"; Ề gives a bare
  // "E", as È is missing too. In the same way ṍ gives "ó", because õ has no byte. Letters the code
  // page has, such as é, are left out, so a lookup of them here finds nothing. Keys are single
  // code points: a letter followed by a separate combining accent is not matched as a pair.
  static const Table table = {
      {U'À', "A"}, {U'Á', "A"}, {U'Â', "A"}, {U'Ã', "A"}, {U'È', "E"}, {U'Ê', "E"}, {U'Ë', "E"},
      {U'Ì', "I"}, {U'Í', "I"}, {U'Î', "I"}, {U'Ï', "I"}, {U'Ò', "O"}, {U'Ó', "O"}, {U'Ô', "O"},
      {U'Õ', "O"}, {U'Ù', "U"}, {U'Ú', "U"}, {U'Û', "U"}, {U'Ý', "Y"}, {U'ã', "a"}, {U'õ', "o"},
      {U'ý', "y"}, {U'Ā', "A"}, {U'ā', "a"}, {U'Ă', "A"}, {U'ă', "a"}, {U'Ą', "A"}, {U'ą', "a"},
      {U'Ć', "C"}, {U'ć', "c"}, {U'Ĉ', "C"}, {U'ĉ', "c"}, {U'Ċ', "C"}, {U'ċ', "c"}, {U'Č', "C"},
      {U'č', "c"}, {U'Ď', "D"}, {U'ď', "d"}, {U'Ē', "E"}, {U'ē', "e"}, {U'Ĕ', "E"}, {U'ĕ', "e"},
      {U'Ė', "E"}, {U'ė', "e"}, {U'Ę', "E"}, {U'ę', "e"}, {U'Ě', "E"}, {U'ě', "e"}, {U'Ĝ', "G"},
      {U'ĝ', "g"}, {U'Ğ', "G"}, {U'ğ', "g"}, {U'Ġ', "G"}, {U'ġ', "g"}, {U'Ģ', "G"}, {U'ģ', "g"},
      {U'Ĥ', "H"}, {U'ĥ', "h"}, {U'Ĩ', "I"}, {U'ĩ', "i"}, {U'Ī', "I"}, {U'ī', "i"}, {U'Ĭ', "I"},
      {U'ĭ', "i"}, {U'Į', "I"}, {U'į', "i"}, {U'İ', "I"}, {U'Ĵ', "J"}, {U'ĵ', "j"}, {U'Ķ', "K"},
      {U'ķ', "k"}, {U'Ĺ', "L"}, {U'ĺ', "l"}, {U'Ļ', "L"}, {U'ļ', "l"}, {U'Ľ', "L"}, {U'ľ', "l"},
      {U'Ń', "N"}, {U'ń', "n"}, {U'Ņ', "N"}, {U'ņ', "n"}, {U'Ň', "N"}, {U'ň', "n"}, {U'Ō', "O"},
      {U'ō', "o"}, {U'Ŏ', "O"}, {U'ŏ', "o"}, {U'Ő', "O"}, {U'ő', "o"}, {U'Ŕ', "R"}, {U'ŕ', "r"},
      {U'Ŗ', "R"}, {U'ŗ', "r"}, {U'Ř', "R"}, {U'ř', "r"}, {U'Ś', "S"}, {U'ś', "s"}, {U'Ŝ', "S"},
      {U'ŝ', "s"}, {U'Ş', "S"}, {U'ş', "s"}, {U'Š', "S"}, {U'š', "s"}, {U'Ţ', "T"}, {U'ţ', "t"},
      {U'Ť', "T"}, {U'ť', "t"}, {U'Ũ', "U"}, {U'ũ', "u"}, {U'Ū', "U"}, {U'ū', "u"}, {U'Ŭ', "U"},
      {U'ŭ', "u"}, {U'Ů', "U"}, {U'ů', "u"}, {U'Ű', "U"}, {U'ű', "u"}, {U'Ų', "U"}, {U'ų', "u"},
      {U'Ŵ', "W"}, {U'ŵ', "w"}, {U'Ŷ', "Y"}, {U'ŷ', "y"}, {U'Ÿ', "Y"}, {U'Ź', "Z"}, {U'ź', "z"},
      {U'Ż', "Z"}, {U'ż', "z"}, {U'Ž', "Z"}, {U'ž', "z"}, {U'Ơ', "O"}, {U'ơ', "o"}, {U'Ư', "U"},
      {U'ư', "u"}, {U'Ǎ', "A"}, {U'ǎ', "a"}, {U'Ǐ', "I"}, {U'ǐ', "i"}, {U'Ǒ', "O"}, {U'ǒ', "o"},
      {U'Ǔ', "U"}, {U'ǔ', "u"}, {U'Ǖ', "Ü"}, {U'ǖ', "ü"}, {U'Ǘ', "Ü"}, {U'ǘ', "ü"}, {U'Ǚ', "Ü"},
      {U'ǚ', "ü"}, {U'Ǜ', "Ü"}, {U'ǜ', "ü"}, {U'Ǟ', "Ä"}, {U'ǟ', "ä"}, {U'Ǡ', "A"}, {U'ǡ', "a"},
      {U'Ǧ', "G"}, {U'ǧ', "g"}, {U'Ǩ', "K"}, {U'ǩ', "k"}, {U'Ǫ', "O"}, {U'ǫ', "o"}, {U'Ǭ', "O"},
      {U'ǭ', "o"}, {U'ǰ', "j"}, {U'Ǵ', "G"}, {U'ǵ', "g"}, {U'Ǹ', "N"}, {U'ǹ', "n"}, {U'Ǻ', "Å"},
      {U'ǻ', "å"}, {U'Ȁ', "A"}, {U'ȁ', "a"}, {U'Ȃ', "A"}, {U'ȃ', "a"}, {U'Ȅ', "E"}, {U'ȅ', "e"},
      {U'Ȇ', "E"}, {U'ȇ', "e"}, {U'Ȉ', "I"}, {U'ȉ', "i"}, {U'Ȋ', "I"}, {U'ȋ', "i"}, {U'Ȍ', "O"},
      {U'ȍ', "o"}, {U'Ȏ', "O"}, {U'ȏ', "o"}, {U'Ȑ', "R"}, {U'ȑ', "r"}, {U'Ȓ', "R"}, {U'ȓ', "r"},
      {U'Ȕ', "U"}, {U'ȕ', "u"}, {U'Ȗ', "U"}, {U'ȗ', "u"}, {U'Ș', "S"}, {U'ș', "s"}, {U'Ț', "T"},
      {U'ț', "t"}, {U'Ȟ', "H"}, {U'ȟ', "h"}, {U'Ȧ', "A"}, {U'ȧ', "a"}, {U'Ȩ', "E"}, {U'ȩ', "e"},
      {U'Ȫ', "Ö"}, {U'ȫ', "ö"}, {U'Ȭ', "O"}, {U'ȭ', "o"}, {U'Ȯ', "O"}, {U'ȯ', "o"}, {U'Ȱ', "O"},
      {U'ȱ', "o"}, {U'Ȳ', "Y"}, {U'ȳ', "y"}, {U'Ḁ', "A"}, {U'ḁ', "a"}, {U'Ḃ', "B"}, {U'ḃ', "b"},
      {U'Ḅ', "B"}, {U'ḅ', "b"}, {U'Ḇ', "B"}, {U'ḇ', "b"}, {U'Ḉ', "Ç"}, {U'ḉ', "ç"}, {U'Ḋ', "D"},
      {U'ḋ', "d"}, {U'Ḍ', "D"}, {U'ḍ', "d"}, {U'Ḏ', "D"}, {U'ḏ', "d"}, {U'Ḑ', "D"}, {U'ḑ', "d"},
      {U'Ḓ', "D"}, {U'ḓ', "d"}, {U'Ḕ', "E"}, {U'ḕ', "è"}, {U'Ḗ', "É"}, {U'ḗ', "é"}, {U'Ḙ', "E"},
      {U'ḙ', "e"}, {U'Ḛ', "E"}, {U'ḛ', "e"}, {U'Ḝ', "E"}, {U'ḝ', "e"}, {U'Ḟ', "F"}, {U'ḟ', "f"},
      {U'Ḡ', "G"}, {U'ḡ', "g"}, {U'Ḣ', "H"}, {U'ḣ', "h"}, {U'Ḥ', "H"}, {U'ḥ', "h"}, {U'Ḧ', "H"},
      {U'ḧ', "h"}, {U'Ḩ', "H"}, {U'ḩ', "h"}, {U'Ḫ', "H"}, {U'ḫ', "h"}, {U'Ḭ', "I"}, {U'ḭ', "i"},
      {U'Ḯ', "I"}, {U'ḯ', "ï"}, {U'Ḱ', "K"}, {U'ḱ', "k"}, {U'Ḳ', "K"}, {U'ḳ', "k"}, {U'Ḵ', "K"},
      {U'ḵ', "k"}, {U'Ḷ', "L"}, {U'ḷ', "l"}, {U'Ḹ', "L"}, {U'ḹ', "l"}, {U'Ḻ', "L"}, {U'ḻ', "l"},
      {U'Ḽ', "L"}, {U'ḽ', "l"}, {U'Ḿ', "M"}, {U'ḿ', "m"}, {U'Ṁ', "M"}, {U'ṁ', "m"}, {U'Ṃ', "M"},
      {U'ṃ', "m"}, {U'Ṅ', "N"}, {U'ṅ', "n"}, {U'Ṇ', "N"}, {U'ṇ', "n"}, {U'Ṉ', "N"}, {U'ṉ', "n"},
      {U'Ṋ', "N"}, {U'ṋ', "n"}, {U'Ṍ', "O"}, {U'ṍ', "ó"}, {U'Ṏ', "Ö"}, {U'ṏ', "ö"}, {U'Ṑ', "O"},
      {U'ṑ', "ò"}, {U'Ṓ', "O"}, {U'ṓ', "ó"}, {U'Ṕ', "P"}, {U'ṕ', "p"}, {U'Ṗ', "P"}, {U'ṗ', "p"},
      {U'Ṙ', "R"}, {U'ṙ', "r"}, {U'Ṛ', "R"}, {U'ṛ', "r"}, {U'Ṝ', "R"}, {U'ṝ', "r"}, {U'Ṟ', "R"},
      {U'ṟ', "r"}, {U'Ṡ', "S"}, {U'ṡ', "s"}, {U'Ṣ', "S"}, {U'ṣ', "s"}, {U'Ṥ', "S"}, {U'ṥ', "s"},
      {U'Ṧ', "S"}, {U'ṧ', "s"}, {U'Ṩ', "S"}, {U'ṩ', "s"}, {U'Ṫ', "T"}, {U'ṫ', "t"}, {U'Ṭ', "T"},
      {U'ṭ', "t"}, {U'Ṯ', "T"}, {U'ṯ', "t"}, {U'Ṱ', "T"}, {U'ṱ', "t"}, {U'Ṳ', "U"}, {U'ṳ', "u"},
      {U'Ṵ', "U"}, {U'ṵ', "u"}, {U'Ṷ', "U"}, {U'ṷ', "u"}, {U'Ṹ', "U"}, {U'ṹ', "ú"}, {U'Ṻ', "Ü"},
      {U'ṻ', "ü"}, {U'Ṽ', "V"}, {U'ṽ', "v"}, {U'Ṿ', "V"}, {U'ṿ', "v"}, {U'Ẁ', "W"}, {U'ẁ', "w"},
      {U'Ẃ', "W"}, {U'ẃ', "w"}, {U'Ẅ', "W"}, {U'ẅ', "w"}, {U'Ẇ', "W"}, {U'ẇ', "w"}, {U'Ẉ', "W"},
      {U'ẉ', "w"}, {U'Ẋ', "X"}, {U'ẋ', "x"}, {U'Ẍ', "X"}, {U'ẍ', "x"}, {U'Ẏ', "Y"}, {U'ẏ', "y"},
      {U'Ẑ', "Z"}, {U'ẑ', "z"}, {U'Ẓ', "Z"}, {U'ẓ', "z"}, {U'Ẕ', "Z"}, {U'ẕ', "z"}, {U'ẖ', "h"},
      {U'ẗ', "t"}, {U'ẘ', "w"}, {U'ẙ', "y"}, {U'Ạ', "A"}, {U'ạ', "a"}, {U'Ả', "A"}, {U'ả', "a"},
      {U'Ấ', "A"}, {U'ấ', "â"}, {U'Ầ', "A"}, {U'ầ', "â"}, {U'Ẩ', "A"}, {U'ẩ', "â"}, {U'Ẫ', "A"},
      {U'ẫ', "â"}, {U'Ậ', "A"}, {U'ậ', "â"}, {U'Ắ', "A"}, {U'ắ', "á"}, {U'Ằ', "A"}, {U'ằ', "à"},
      {U'Ẳ', "A"}, {U'ẳ', "a"}, {U'Ẵ', "A"}, {U'ẵ', "a"}, {U'Ặ', "A"}, {U'ặ', "a"}, {U'Ẹ', "E"},
      {U'ẹ', "e"}, {U'Ẻ', "E"}, {U'ẻ', "e"}, {U'Ẽ', "E"}, {U'ẽ', "e"}, {U'Ế', "É"}, {U'ế', "ê"},
      {U'Ề', "E"}, {U'ề', "ê"}, {U'Ể', "E"}, {U'ể', "ê"}, {U'Ễ', "E"}, {U'ễ', "ê"}, {U'Ệ', "E"},
      {U'ệ', "ê"}, {U'Ỉ', "I"}, {U'ỉ', "i"}, {U'Ị', "I"}, {U'ị', "i"}, {U'Ọ', "O"}, {U'ọ', "o"},
      {U'Ỏ', "O"}, {U'ỏ', "o"}, {U'Ố', "O"}, {U'ố', "ô"}, {U'Ồ', "O"}, {U'ồ', "ô"}, {U'Ổ', "O"},
      {U'ổ', "ô"}, {U'Ỗ', "O"}, {U'ỗ', "ô"}, {U'Ộ', "O"}, {U'ộ', "ô"}, {U'Ớ', "O"}, {U'ớ', "ó"},
      {U'Ờ', "O"}, {U'ờ', "ò"}, {U'Ở', "O"}, {U'ở', "o"}, {U'Ỡ', "O"}, {U'ỡ', "o"}, {U'Ợ', "O"},
      {U'ợ', "o"}, {U'Ụ', "U"}, {U'ụ', "u"}, {U'Ủ', "U"}, {U'ủ', "u"}, {U'Ứ', "U"}, {U'ứ', "ú"},
      {U'Ừ', "U"}, {U'ừ', "ù"}, {U'Ử', "U"}, {U'ử', "u"}, {U'Ữ', "U"}, {U'ữ', "u"}, {U'Ự', "U"},
      {U'ự', "u"}, {U'Ỳ', "Y"}, {U'ỳ', "y"}, {U'Ỵ', "Y"}, {U'ỵ', "y"}, {U'Ỷ', "Y"}, {U'ỷ', "y"},
      {U'Ỹ', "Y"}, {U'ỹ', "y"}};
  return table;
}

// Cyrillic after the table of ICAO Doc 9303 (the Latin of machine-readable passports: Russian,
// Ukrainian, Belarusian), its soft sign left out; the Serbian and Macedonian letters as the Latin
// alphabets of those languages write them without accents. A capital's letters after the first
// are small ("Zh"); the import makes them capitals inside a word of capitals.
const Table& cyrillic_letters() {
  // Many keys look just like Latin letters but are Cyrillic code points; a Latin А typed in their
  // place would never match Cyrillic text. The soft sign maps to an empty text, which means "leave
  // it out" and differs from not being found. One letter can become four characters (Щ as "Shch"),
  // so a converted text may be longer than its source. The way back is lost: и, й, і and ї all
  // give "i".
  static const Table table = {
      {U'А', "A"},  {U'Б', "B"},  {U'В', "V"},    {U'Г', "G"},  {U'Д', "D"},  {U'Е', "E"},
      {U'Ё', "E"},  {U'Ж', "Zh"}, {U'З', "Z"},    {U'И', "I"},  {U'Й', "I"},  {U'К', "K"},
      {U'Л', "L"},  {U'М', "M"},  {U'Н', "N"},    {U'О', "O"},  {U'П', "P"},  {U'Р', "R"},
      {U'С', "S"},  {U'Т', "T"},  {U'У', "U"},    {U'Ф', "F"},  {U'Х', "Kh"}, {U'Ц', "Ts"},
      {U'Ч', "Ch"}, {U'Ш', "Sh"}, {U'Щ', "Shch"}, {U'Ъ', "Ie"}, {U'Ы', "Y"},  {U'Ь', ""},
      {U'Э', "E"},  {U'Ю', "Iu"}, {U'Я', "Ia"},   {U'а', "a"},  {U'б', "b"},  {U'в', "v"},
      {U'г', "g"},  {U'д', "d"},  {U'е', "e"},    {U'ё', "e"},  {U'ж', "zh"}, {U'з', "z"},
      {U'и', "i"},  {U'й', "i"},  {U'к', "k"},    {U'л', "l"},  {U'м', "m"},  {U'н', "n"},
      {U'о', "o"},  {U'п', "p"},  {U'р', "r"},    {U'с', "s"},  {U'т', "t"},  {U'у', "u"},
      {U'ф', "f"},  {U'х', "kh"}, {U'ц', "ts"},   {U'ч', "ch"}, {U'ш', "sh"}, {U'щ', "shch"},
      {U'ъ', "ie"}, {U'ы', "y"},  {U'ь', ""},     {U'э', "e"},  {U'ю', "iu"}, {U'я', "ia"},
      {U'Є', "Ie"}, {U'І', "I"},  {U'Ї', "I"},    {U'Ґ', "G"},  {U'Ў', "U"},  {U'є', "ie"},
      {U'і', "i"},  {U'ї', "i"},  {U'ґ', "g"},    {U'ў', "u"},  {U'Ђ', "D"},  {U'Ј', "J"},
      {U'Љ', "Lj"}, {U'Њ', "Nj"}, {U'Ћ', "C"},    {U'Џ', "Dz"}, {U'Ѓ', "G"},  {U'Ќ', "K"},
      {U'Ѕ', "Dz"}, {U'ђ', "d"},  {U'ј', "j"},    {U'љ', "lj"}, {U'њ', "nj"}, {U'ћ', "c"},
      {U'џ', "dz"}, {U'ѓ', "g"},  {U'ќ', "k"},    {U'ѕ', "dz"},
  };
  return table;
}

// Greek letter by letter with the values of ELOT 743 (ISO 843's transcription), the tonos and
// dialytika dropped; its rules for letter pairs (ου as ou, αυ as av or af, γγ as ng) are the
// import's to apply, which sees the pairs.
const Table& greek_letters() {
  // Some of these letters also have a byte in the code page, among them α, π, Σ and Ω.
  // typed_cp437_byte therefore keeps a typed α as byte 0xE0, while nearest_cp437_text gives "a"
  // for it; γ, which has no byte, becomes "g" both ways. The final ς has its own entry beside σ,
  // and both give "s".
  static const Table table = {
      {U'Α', "A"},  {U'Β', "V"},  {U'Γ', "G"}, {U'Δ', "D"}, {U'Ε', "E"}, {U'Ζ', "Z"},  {U'Η', "I"},
      {U'Θ', "Th"}, {U'Ι', "I"},  {U'Κ', "K"}, {U'Λ', "L"}, {U'Μ', "M"}, {U'Ν', "N"},  {U'Ξ', "X"},
      {U'Ο', "O"},  {U'Π', "P"},  {U'Ρ', "R"}, {U'Σ', "S"}, {U'Τ', "T"}, {U'Υ', "Y"},  {U'Φ', "F"},
      {U'Χ', "Ch"}, {U'Ψ', "Ps"}, {U'Ω', "O"}, {U'Ά', "A"}, {U'Έ', "E"}, {U'Ή', "I"},  {U'Ί', "I"},
      {U'Ό', "O"},  {U'Ύ', "Y"},  {U'Ώ', "O"}, {U'Ϊ', "I"}, {U'Ϋ', "Y"}, {U'α', "a"},  {U'β', "v"},
      {U'γ', "g"},  {U'δ', "d"},  {U'ε', "e"}, {U'ζ', "z"}, {U'η', "i"}, {U'θ', "th"}, {U'ι', "i"},
      {U'κ', "k"},  {U'λ', "l"},  {U'μ', "m"}, {U'ν', "n"}, {U'ξ', "x"}, {U'ο', "o"},  {U'π', "p"},
      {U'ρ', "r"},  {U'σ', "s"},  {U'ς', "s"}, {U'τ', "t"}, {U'υ', "y"}, {U'φ', "f"},  {U'χ', "ch"},
      {U'ψ', "ps"}, {U'ω', "o"},  {U'ά', "a"}, {U'έ', "e"}, {U'ή', "i"}, {U'ί', "i"},  {U'ό', "o"},
      {U'ύ', "y"},  {U'ώ', "o"},  {U'ϊ', "i"}, {U'ϋ', "y"}, {U'ΐ', "i"}, {U'ΰ', "y"},
  };
  return table;
}

}  // namespace

// Looks in the tables only, not in the code page: nothing comes back for 'A' or é, although both
// have a byte, so a caller that wants those kept has to try unicode_to_cp437 first. An empty text
// is a match, not a failure, and has to be told apart from nothing.
std::optional<std::string_view> nearest_cp437_text(char32_t c) {
  // The order decides for a character found in two tables, so own_letters has to come before
  // accented_letters. The list calls all four functions before the search starts, so the first
  // lookup builds every table, even when the first one has the answer.
  for (const Table* table :
       {&own_letters(), &accented_letters(), &cyrillic_letters(), &greek_letters()})
    if (const auto it = table->find(c); it != table->end()) return it->second;
  return std::nullopt;
}

// One byte for one typed character, or nothing if it cannot be had without dropping or adding
// characters. é is in the code page and gives 0x82 at once; ő goes through "ö" to 0x94; Č goes
// through "C" to 0x43; Œ would need "OE" and gives nothing.
std::optional<std::uint8_t> typed_cp437_byte(char32_t c) {
  if (const auto byte = unicode_to_cp437(c)) return byte;
  const auto text = nearest_cp437_text(c);
  if (!text) return std::nullopt;
  // The soft sign ends here: there is no byte to give for it, and next_utf8 must not be called on
  // an empty text, as it reads the byte at `pos` unchecked.
  if (text->empty()) return std::nullopt;
  std::size_t pos = 0;
  // The size in bytes does not tell whether the text is one character, since "ö" takes two bytes
  // in UTF-8. So one character is decoded and the position after it compared with the end: "ö"
  // ends at 2 of 2 and passes, "zh" stops at 1 of 2 and is refused.
  const char32_t single = next_utf8(*text, pos);
  if (pos != text->size()) return std::nullopt;
  return unicode_to_cp437(single);
}

// A plain range test on the block U+0370 to U+03FF, independent of greek_letters: it also holds
// for characters of the block without an entry there. Look-alikes outside the block do not count,
// such as the micro sign U+00B5 and the ohm sign U+2126, nor do the polytonic letters from U+1F00
// on.
bool is_greek_letter(char32_t c) {
  return c >= 0x370 && c <= 0x3FF;
}

}  // namespace cardoro
