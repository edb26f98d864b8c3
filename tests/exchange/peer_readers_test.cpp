// The exported vCard file read by independent parsers, Debian's python3-vobject, abook and khard:
// every card with the names, phones, e-mail addresses, addresses and categories it was written
// with. A missing tool skips
// its test with a note of the package to install.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>

#include "exchange_fixture.hpp"

namespace cardoro {
namespace {

using testing::run_command;
using testing::shell_quote;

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

// The rows of the CSV abook converts the vCard file into, each its quoted fields. abook keeps its
// own files under HOME, here an empty folder thrown away afterwards.
std::vector<std::vector<std::string>> abook_csv_rows(const std::string& home,
                                                     const std::string& vcard_path) {
  const testing::CommandRun run = run_command(
      "HOME=" + shell_quote(home) + " abook --convert --informat vcard --outformat csv --infile " +
      shell_quote(vcard_path));
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string& out = run.out;
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    const std::string line = out.substr(start, end - start);
    start = end + 1;
    std::vector<std::string> fields;
    for (std::size_t pos = 0; pos < line.size();) {
      const std::size_t open = line.find('"', pos);
      const std::size_t close = open == std::string::npos ? open : line.find('"', open + 1);
      if (close == std::string::npos) break;
      fields.push_back(line.substr(open + 1, close - open - 1));
      pos = close + 1;
    }
    rows.push_back(std::move(fields));
  }
  return rows;
}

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
      run_command(python + " -c " + shell_quote(kVobjectDump) + " " + shell_quote(vcard_path));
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
  // Its CSV has the name, the e-mail address, the phone and more, each quoted.
  std::vector<std::string> names_and_phones;
  for (const std::vector<std::string>& fields : abook_csv_rows(dir.path(), vcard_path)) {
    ASSERT_GE(fields.size(), 3u);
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

// The cards of records with labelled comment lines, in one file: e-mail addresses and phones of
// several kinds for the readers to show.
class LabelledCards : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ExchangeNamesFile names;
    names.install(testing::labelled_slots(), testing::full_width_categories());
    std::ofstream(vcard_path, std::ios::binary)
        << export_names_file(names.h.state, ExchangeFormat::Vcard);
  }

  testing::TempDir dir;
  const std::string vcard_path = dir.path() + "/labelled.vcf";
};

// Prints, for each card, its FN, each TEL with its types and each EMAIL.
constexpr const char* kVobjectPhonesAndEmail = R"(
import sys, vobject
text = open(sys.argv[1], encoding="utf-8", newline="").read()
for card in vobject.readComponents(text):
    c = card.contents
    print("FN:" + card.fn.value)
    for tel in c.get("tel", []):
        print("TEL:%s:%s" % (",".join(tel.params.get("TYPE", [])), tel.value))
    for email in c.get("email", []):
        print("EMAIL:" + email.value)
    print("--")
)";

TEST_F(LabelledCards, PythonVobjectReadsEveryPhoneWithItsKindAndEveryEmail) {
  const std::string python = python_with_vobject();
  if (python.empty())
    GTEST_SKIP() << "python3-vobject is not installed (apt-get install python3-vobject; "
                    ".ci/deps installs it)";
  const testing::CommandRun run = run_command(
      python + " -c " + shell_quote(kVobjectPhonesAndEmail) + " " + shell_quote(vcard_path));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "FN:Annabel Marguerite Josephine Abernathy-Wolfe-K\n"
            "TEL::+1 555 0100 22\n"
            "TEL:cell:+44 20 7946 0018\n"
            "TEL:fax:+1 555 0100 2233 44556\n"
            "EMAIL:annabel.lee@examp.org\n"
            "--\n"
            "FN:Åkesson & Söner Aktiebolaget\n"
            "TEL::08-123 456 78\n"
            "TEL:work:+46 8 123 456 79\n"
            "TEL::08-765 43 21\n"
            "EMAIL:info@akesson.example\n"
            "--\n"
            "FN:Pat Lee\n"
            "--\n");
}

TEST_F(LabelledCards, AbookConvertsEveryCardWithItsEmailAndPhone) {
  if (run_command("command -v abook").status != 0)
    GTEST_SKIP() << "abook is not installed (apt-get install abook; .ci/deps installs it)";
  // abook's CSV begins with the name, the e-mail address and the one voice phone it keeps of a
  // card (the last of no kind), each quoted.
  std::vector<std::string> shown;
  for (const std::vector<std::string>& fields : abook_csv_rows(dir.path(), vcard_path)) {
    ASSERT_GE(fields.size(), 3u);
    shown.push_back(fields[0] + " / " + fields[1] + " / " + fields[2]);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "Annabel Marguerite Josephine Abernathy-Wolfe-K / annabel.lee@examp.org / "
                       "+1 555 0100 22",
                       "Åkesson & Söner Aktiebolaget / info@akesson.example / 08-765 43 21",
                       "Pat Lee /  / ",
                   }));
}

// khard reads a folder of cards, one to a file, through its own configuration file; cards of
// records with labelled comment lines, so that it has e-mail addresses and phones of several
// kinds to show.
class KhardPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ExchangeNamesFile names;
    names.install(testing::labelled_slots(), testing::full_width_categories());
    vcard = export_names_file(names.h.state, ExchangeFormat::Vcard);
    const std::string cards = dir.path() + "/cards";
    ASSERT_EQ(::mkdir(cards.c_str(), 0700), 0);
    constexpr std::string_view kBegin = "BEGIN:VCARD\r\n";
    int n = 0;
    for (std::size_t at = vcard.find(kBegin); at != std::string::npos;) {
      const std::size_t next = vcard.find(kBegin, at + kBegin.size());
      std::ofstream(cards + "/" + std::to_string(++n) + ".vcf", std::ios::binary)
          << vcard.substr(at, next == std::string::npos ? next : next - at);
      at = next;
    }
    std::ofstream(config) << "[addressbooks]\n[[names]]\npath = " << cards
                          << "/\n[general]\neditor = /bin/true\nmerge_editor = /bin/true\n";
  }

  // khard's parsable listing of this kind, sorted, as khard orders by name only.
  std::vector<std::string> listed(const std::string& action) {
    const testing::CommandRun run = run_command("HOME=" + shell_quote(dir.path()) + " khard -c " +
                                                shell_quote(config) + " " + action + " --parsable");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << action;
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < run.out.size()) {
      std::size_t end = run.out.find('\n', start);
      if (end == std::string::npos) end = run.out.size();
      const std::string line = run.out.substr(start, end - start);
      start = end + 1;
      // khard says what it searched for when it found nothing of the kind in some card.
      if (!line.starts_with("searching for ")) lines.push_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
  }

  testing::TempDir dir;
  const std::string config = dir.path() + "/khard.conf";
  std::string vcard;
};

TEST_F(KhardPeer, KhardListsEveryCardWithItsNamePhonesAndEmail) {
  if (run_command("command -v khard").status != 0)
    GTEST_SKIP() << "khard is not installed (apt-get install khard; .ci/deps installs it)";
  // khard passes over a card without a UID: every exported card must carry one.
  ASSERT_NE(vcard.find("\r\nUID:"), std::string::npos);
  const std::vector<std::string> names = listed("list");
  ASSERT_EQ(names.size(), 3u);
  for (const char* name : {"Annabel Marguerite Josephine Abernathy-Wolfe-K",
                           "Åkesson & Söner Aktiebolaget", "Pat Lee"})
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string& line) {
      return line.find(std::string("\t") + name + "\t") != std::string::npos;
    })) << name;
  EXPECT_EQ(listed("phone"),
            (std::vector<std::string>{
                "+1 555 0100 22\tAnnabel Marguerite Josephine Abernathy-Wolfe-K\tvoice",
                "+1 555 0100 2233 44556\tAnnabel Marguerite Josephine Abernathy-Wolfe-K\tfax",
                "+44 20 7946 0018\tAnnabel Marguerite Josephine Abernathy-Wolfe-K\tcell",
                "+46 8 123 456 79\tÅkesson & Söner Aktiebolaget\twork",
                "08-123 456 78\tÅkesson & Söner Aktiebolaget\tvoice",
                "08-765 43 21\tÅkesson & Söner Aktiebolaget\tvoice",
            }));
  EXPECT_EQ(listed("email"),
            (std::vector<std::string>{
                "annabel.lee@examp.org\tAnnabel Marguerite Josephine Abernathy-Wolfe-K\tinternet",
                "info@akesson.example\tÅkesson & Söner Aktiebolaget\tinternet",
            }));
}

}  // namespace
}  // namespace cardoro
