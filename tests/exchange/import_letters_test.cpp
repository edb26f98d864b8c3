// Text of other address books brought into code page 437: the letters it has stay, the Latin
// letters it lacks become their nearest letter, Greek and Cyrillic are transliterated, invisible
// marks passed over, anything else a question mark; and no character can ever become a byte the
// screen takes as a control.
#include <gtest/gtest.h>

#include "exchange/nearest_letters.hpp"
#include "text/cp437.hpp"

namespace cardoro {
namespace {

std::string fitted(std::string_view utf8, Replacements* replaced = nullptr) {
  return cp437_to_utf8(to_cp437(utf8, replaced));
}

// A text, what it becomes, and the replacements noted on the way.
struct Conversion {
  const char* what;
  std::string text, fitted;
  std::vector<Replacement> replaced;
};

void expect_conversions(const std::vector<Conversion>& cases) {
  for (const Conversion& c : cases) {
    Replacements replaced;
    EXPECT_EQ(fitted(c.text, &replaced), c.fitted) << c.what;
    EXPECT_EQ(replaced.noted, c.replaced) << c.what;
  }
}

TEST(ImportLetters, LettersOfEuropeanAlphabetsBecomeTheirNearestCp437Letter) {
  const struct {
    const char* letter;
    const char* nearest;
  } cases[] = {
      // Polish
      {"ł", "l"},
      {"Ł", "L"},
      {"ą", "a"},
      {"ę", "e"},
      {"ć", "c"},
      {"ń", "n"},
      {"ś", "s"},
      {"ź", "z"},
      {"ż", "z"},
      {"Ż", "Z"},
      // Hungarian: the long umlauts fall back to the umlauts
      {"ő", "ö"},
      {"Ő", "Ö"},
      {"ű", "ü"},
      {"Ű", "Ü"},
      // Romanian, with the comma below and the older cedilla
      {"ș", "s"},
      {"Ș", "S"},
      {"ț", "t"},
      {"Ț", "T"},
      {"ş", "s"},
      {"ă", "a"},
      // Czech and Slovak
      {"č", "c"},
      {"Č", "C"},
      {"ř", "r"},
      {"š", "s"},
      {"ž", "z"},
      {"ě", "e"},
      {"ů", "u"},
      {"ď", "d"},
      {"ť", "t"},
      {"ň", "n"},
      {"ľ", "l"},
      {"ŕ", "r"},
      // Turkish
      {"ğ", "g"},
      {"ı", "i"},
      {"İ", "I"},
      // Latvian and Lithuanian
      {"ā", "a"},
      {"ē", "e"},
      {"ī", "i"},
      {"ū", "u"},
      {"ķ", "k"},
      {"ļ", "l"},
      {"ņ", "n"},
      {"ģ", "g"},
      {"ė", "e"},
      {"į", "i"},
      {"ų", "u"},
      // Croatian and Serbian Latin
      {"đ", "d"},
      {"Đ", "D"},
      // Danish and Norwegian, Icelandic, Portuguese
      {"ø", "ö"},
      {"Ø", "Ö"},
      {"þ", "th"},
      {"Þ", "Th"},
      {"ð", "d"},
      {"ã", "a"},
      {"õ", "o"},
      // capitals code page 437 has only in small letters, Welsh, French, German
      {"Á", "A"},
      {"À", "A"},
      {"Ê", "E"},
      {"Í", "I"},
      {"Ó", "O"},
      {"Ú", "U"},
      {"Ý", "Y"},
      {"ý", "y"},
      {"ŵ", "w"},
      {"œ", "oe"},
      {"Œ", "OE"},
      {"ẞ", "SS"},
  };
  for (const auto& c : cases) {
    Replacements replaced;
    EXPECT_EQ(fitted(c.letter, &replaced), c.nearest) << c.letter;
    EXPECT_EQ(replaced.noted, (std::vector<Replacement>{{c.letter, c.nearest}})) << c.letter;
  }
}

TEST(ImportLetters, LettersCp437HasStayAsTheyAre) {
  const std::string letters = "éèêëàâäåçÇÉÄÅÖÜñÑßæÆÿáíóúìîïòôùûü£¥ ~azAZ09";
  Replacements replaced;
  EXPECT_EQ(fitted(letters, &replaced), letters);
  EXPECT_TRUE(replaced.noted.empty());
  EXPECT_EQ(to_cp437("é"), "\x82");
}

TEST(ImportLetters, OtherCharactersBecomeQuestionMarksNamedByTheirCode) {
  expect_conversions({
      {"an ideograph", "李中", "??", {{"U+674E", "?"}, {"U+4E2D", "?"}}},
      {"a letter of a script without a Latin table", "ש", "?", {{"U+05E9", "?"}}},
      {"an emoji, its variation selector passed over", "Ann ❤\uFE0F", "Ann ?", {{"U+2764", "?"}}},
      {"an escape", "a\x1b[2Jb", "a?[2Jb", {{"U+001B", "?"}}},
      {"a glyph the screen shows for a control byte",
       "☺♦",
       "??",
       {{"U+263A", "?"}, {"U+2666", "?"}}},
      {"the house glyph of byte 127", "⌂", "?", {{"U+2302", "?"}}},
      {"a malformed sequence", "a\xC3", "a?", {{"U+FFFD", "?"}}},
      {"each character is noted once", "łół", "lól", {{"ł", "l"}}},
  });
}

TEST(ImportLetters, BlanksAccentsAndMarksOfOtherWritersAreMadePlain) {
  expect_conversions({
      {"tabs, line ends and wide spaces are blanks", "a\tb\nc\u00A0d\u2003e", "a b c d e", {}},
      {"invisible marks are dropped", "so\u00ADft\u200Bly\uFEFF", "softly", {}},
      {"joiners, variation selectors and direction marks are passed over",
       "Jo\u200Dsé\u200C \u200FLi\uFE0E\u202Ee\U000E0100",
       "José Lie",
       {}},
      {"an accent written apart joins its letter", "Rene\u0301e", "Renée", {}},
      {"a double acute apart falls back like ő", "Szo\u030Bke", "Szöke", {{"ő", "ö"}}},
      {"an accent code page 437 lacks is dropped",
       "Dvor\u030Ca\u0301k",
       "Dvorák",
       {{"r\u030C", "r"}}},
      {"typographic quotes, dashes and the ellipsis",
       "“Hi” – it’s…",
       "\"Hi\" - it's...",
       {{"“", "\""}, {"”", "\""}, {"–", "-"}, {"’", "'"}, {"…", "..."}}},
  });
}

// Vietnamese and the other letters with two accents keep the first accent the code page has,
// whether the letter comes whole or as a bare letter and its combining accents.
TEST(ImportLetters, ALetterWithSeveralAccentsKeepsTheFirstTheCodePageHas) {
  expect_conversions({
      {"circumflex and tilde", "Nguyễn", "Nguyên", {{"ễ", "ê"}}},
      {"dot below and circumflex", "Hộ", "Hô", {{"ộ", "ô"}}},
      {"horn and grave: only the grave is the code page's", "ừ", "ù", {{"ừ", "ù"}}},
      {"a capital the code page has in no form", "Ễ", "E", {{"Ễ", "E"}}},
      {"umlaut and acute", "ǘ", "ü", {{"ǘ", "ü"}}},
      {"written apart, the accents in their order",
       "Nguye\u0302\u0303n",
       "Nguyên",
       {{"e\u0302\u0303", "ê"}}},
      {"written apart, the first accent one the code page lacks",
       "o\u0323\u0302",
       "ô",
       {{"o\u0323\u0302", "ô"}}},
  });
}

TEST(ImportLetters, GreekAndCyrillicAreTransliterated) {
  expect_conversions({
      {"a Russian name", "Иван", "Ivan", {{"И", "I"}, {"в", "v"}, {"а", "a"}, {"н", "n"}}},
      {"a capital of two Latin letters before small letters",
       "Жуков",
       "Zhukov",
       {{"Ж", "Zh"}, {"у", "u"}, {"к", "k"}, {"о", "o"}, {"в", "v"}}},
      {"the same in a word of capitals", "ЖУК", "ZHUK", {{"Ж", "ZH"}, {"У", "U"}, {"К", "K"}}},
      {"the soft sign is left out",
       "Игорь",
       "Igor",
       {{"И", "I"}, {"г", "g"}, {"о", "o"}, {"р", "r"}, {"ь", "nothing"}}},
      {"a Greek name with its accent",
       "Θεόδωρος",
       "Theodoros",
       {{"Θ", "Th"},
        {"ε", "e"},
        {"ό", "o"},
        {"δ", "d"},
        {"ω", "o"},
        {"ρ", "r"},
        {"ο", "o"},
        {"ς", "s"}}},
      {"the Greek pair ου as ou",
       "Σούλης",
       "Soulis",
       {{"Σ", "S"}, {"ού", "ou"}, {"λ", "l"}, {"η", "i"}, {"ς", "s"}}},
      {"Greek letters the code page draws stay where they stand alone", "2πr, Ω", "2πr, Ω", {}},
  });
}

TEST(ImportLetters, AFewReplacementsAreNotedAndTheRestCounted) {
  std::string name;
  for (char32_t c = 0x4E00; c < 0x4E00 + 20; ++c) append_utf8(name, c);
  Replacements replaced;
  EXPECT_EQ(to_cp437(name + "ł", &replaced), std::string(20, '?') + "l");
  ASSERT_EQ(replaced.noted.size(), max_noted_replacements);
  EXPECT_EQ(replaced.noted.front(), (Replacement{"U+4E00", "?"}));
  EXPECT_EQ(replaced.noted.back(), (Replacement{"U+4E0F", "?"}));
  EXPECT_EQ(replaced.others, 5u);
}

TEST(ImportLetters, NoCharacterBecomesAByteTheScreenTakesAsAControl) {
  std::string every;
  for (char32_t c = 1; c < 0x3000; ++c)
    if (c < 0xD800 || c > 0xDFFF) append_utf8(every, c);
  for (const char b : to_cp437(every)) {
    const auto byte = static_cast<unsigned char>(b);
    EXPECT_TRUE(byte >= 32 && byte != 127) << static_cast<int>(byte);
  }
}

}  // namespace
}  // namespace cardoro
