// The exported vCard file read by independent parsers, Debian's python3-vobject and abook: every
// card with the names, phones, addresses and categories it was written with. A missing tool skips
// its test with a note of the package to install.
#include <gtest/gtest.h>

#include <fstream>

#include "exchange_fixture.hpp"

namespace cardoro {
namespace {

using testing::run_command;
using testing::shell_quoted;

// Prints, for each card, its FN, N, TEL, ADR street (lines joined by "|") and CATEGORIES.
constexpr const char* kVobjectDump = R"(
import sys, vobject
text = open(sys.argv[1], encoding="utf-8", newline="").read()
for card in vobject.readComponents(text):
    c = card.contents
    print("FN:" + card.fn.value)
    if "n" in c:
        print("N:%s|%s" % (card.n.value.family, card.n.value.given))
    for tel in c.get("tel", []):
        print("TEL:" + tel.value)
    for adr in c.get("adr", []):
        print("ADR:" + adr.value.street.replace("\n", "|"))
    for categories in c.get("categories", []):
        print("CATEGORIES:" + "|".join(categories.value))
    print("--")
)";

class ExchangePeers : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ExchangeNamesFile names;
    names.install(testing::full_width_slots(), testing::full_width_categories());
    std::ofstream(vcard_path, std::ios::binary)
        << export_names_file(names.h.state, ExchangeFormat::Vcard);
  }

  testing::TempDir dir;
  const std::string vcard_path = dir.path() + "/names.vcf";
};

// Debian's python3 has the package; a python3 earlier on the PATH may not.
std::string python_with_vobject() {
  for (const char* python : {"/usr/bin/python3", "python3"})
    if (run_command(std::string(python) + " -c 'import vobject'").status == 0) return python;
  return "";
}

TEST_F(ExchangePeers, PythonVobjectReadsEveryCardWithItsNamesPhonesAddressesAndCategories) {
  const std::string python = python_with_vobject();
  if (python.empty())
    GTEST_SKIP() << "python3-vobject is not installed (apt-get install python3-vobject; "
                    ".ci/deps installs it)";
  const testing::CommandRun run =
      run_command(python + " -c " + shell_quoted(kVobjectDump) + " " + shell_quoted(vcard_path));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "FN:Hans-Jürgen François Ñúñez y Müller-Lüdenschäd\n"
            "N:Müller-Lüdenschäd|Hans-Jürgen François Ñúñez y\n"
            "TEL:+49 (30) 12345\n"
            "ADR:Königsallee 1; Hinterhaus, 3||40212 Düsseldorf \\ Nordrhein\n"
            "CATEGORIES:Family|Work, clients|Bücher|X|Golf|Ärzte|Café|Numbers 1\n"
            "--\n"
            "FN:Åkesson & Söner Aktiebolaget\n"
            "TEL:555-0100\n"
            "ADR:Box 12|S-111 22 Stockholm\n"
            "CATEGORIES:Work, clients\n"
            "--\n"
            "FN:Drucker-Codes É1!\n"
            "CATEGORIES:Family\n"
            "--\n"
            "FN:Ann Lee\n"
            "N:Lee| Ann\n"
            "--\n"
            "FN:Solo\n"
            "N:Solo|\n"
            "--\n");
}

TEST_F(ExchangePeers, AbookConvertsEveryCardWithItsNameAndPhone) {
  if (run_command("command -v abook").status != 0)
    GTEST_SKIP() << "abook is not installed (apt-get install abook; .ci/deps installs it)";
  // abook keeps its own files under HOME; this one is empty and thrown away.
  const testing::CommandRun run = run_command(
      "HOME=" + shell_quoted(dir.path()) +
      " abook --convert --informat vcard --outformat csv --infile " + shell_quoted(vcard_path));
  ASSERT_EQ(run.status, 0) << run.err;
  // Its CSV has the name, the e-mail address, the phone and more, each quoted.
  std::vector<std::string> names_and_phones;
  std::size_t start = 0;
  while (start < run.out.size()) {
    std::size_t end = run.out.find('\n', start);
    if (end == std::string::npos) end = run.out.size();
    const std::string line = run.out.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> fields;
    for (std::size_t pos = 0; pos < line.size();) {
      const std::size_t open = line.find('"', pos);
      const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
      if (close == std::string::npos) break;
      fields.push_back(line.substr(open + 1, close - open - 1));
      pos = close + 1;
    }
    ASSERT_GE(fields.size(), 3u) << line;
    names_and_phones.push_back(fields[0] + " / " + fields[2]);
  }
  EXPECT_EQ(names_and_phones, (std::vector<std::string>{
                                  "Hans-Jürgen François Ñúñez y Müller-Lüdenschäd / +49 (30) 12345",
                                  "Åkesson & Söner Aktiebolaget / 555-0100",
                                  "Drucker-Codes É1! / ",
                                  "Ann Lee / ",
                                  "Solo / ",
                              }));
}

}  // namespace
}  // namespace cardoro
