// The commands as a user types them: the real binary in a data directory, its output, its exit
// status, and the directory lock it shares with the screen program.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "exchange_fixture.hpp"
#include "store/data_directory.hpp"
#include "support/memory_limit.hpp"

namespace cardoro {
namespace {

using testing::ExchangeNamesFile;
using testing::run_cardoro;

// The expected text is computed in this process by export_names_file from the state that install
// loaded, so the test shows that the command prints those same bytes and nothing else. It doesn't
// pin down what either format looks like.
TEST(ExchangeCommands, ExportWritesTheNamesFileToStandardOutput) {
  ExchangeNamesFile names;
  names.install(testing::three_kinds());
  for (const auto& [argument, format] :
       {std::pair{"vcard", ExchangeFormat::Vcard}, std::pair{"csv", ExchangeFormat::Csv}}) {
    const testing::CommandRun run = run_cardoro(names.h.dir(), std::string("--export ") + argument);
    EXPECT_EQ(run.status, 0) << argument;
    EXPECT_EQ(run.err, "") << argument;
    EXPECT_EQ(run.out, export_names_file(names.h.state, format)) << argument;
  }
}

// An answer that never reached its reader is a failure, worded as every other stop words the
// same condition.
TEST(ExchangeCommands, AnAnswerThatCannotBeWrittenFailsNamingTheCondition) {
  ExchangeNamesFile names;
  names.install(testing::three_kinds());
  const struct {
    const char* arguments;
    const char* output;
    const char* message;
  } cases[] = {
      {"--export vcard", ">/dev/full", "cardoro: Cannot write the export: Disk full\n"},
      {"--query e", ">/dev/full", "cardoro: Cannot write the matches: Disk full\n"},
      // A reader that has gone before the first line, with SIGPIPE ignored as many a parent
      // program leaves it.
      {"--export csv", "| true", "cardoro: Cannot write the export: Broken pipe\n"},
  };
  for (const auto& c : cases) {
    const testing::CommandRun run = testing::run_command(
        std::string("trap '' PIPE; { sleep 0.3; ") + testing::shell_quote(CARDORO_BINARY) + " " +
            c.arguments + "; echo $? >status; } " + c.output,
        names.h.dir());
    EXPECT_EQ(run.err, c.message) << c.arguments;
    EXPECT_EQ(names.h.file("status"), "1\n") << c.arguments;
  }
}

TEST(ExchangeCommands, ImportAddsTheContactsAndSaysWhatItDid) {
  ExchangeNamesFile names;
  names.install({});
  // Bob's row ends with a comma and nothing after it, so an empty phone must import without a
  // complaint.
  names.h.write_file("friends.csv", "First Name,Last Name,Phone\nAnn,Lee,555-0100\nBob,Moe,\n");
  const testing::CommandRun run = run_cardoro(names.h.dir(), "--import friends.csv");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Added 2 records from friends.csv (slots 1, 2); the names file now holds 2 records.\n"
            "Nothing was cut or replaced.\n");
  EXPECT_EQ(names.h.file("COUNT.ZD0"), "2\r\n");
  // The whole index file is compared, so there can be no bytes before, between or after the two
  // entries. A person's key is the last name, the separator and then the first name.
  EXPECT_EQ(names.h.file("INDEX.ZD0"),
            testing::index_entry("p", "Lee" + testing::sep + "Ann", "") +
                testing::index_entry("p", "Moe" + testing::sep + "Bob", ""));
}

// An import whose file holds one contact, Zoë Müller, in some encoding.
struct ImportCase {
  std::string what;
  std::string bytes;
  std::string arguments;  // after `--import FILE`
  int status;
  std::string out, err;
};

// The case's bytes imported as `file` into an empty names file: the command says what the case
// says, and the names file then holds Zoë Müller alone, or nothing when the import was refused.
void expect_import_of_zoe(const std::string& file, const ImportCase& c) {
  ExchangeNamesFile names;
  names.install({});
  names.h.write_file(file, c.bytes);
  const testing::CommandRun run = run_cardoro(names.h.dir(), "--import " + file + c.arguments);
  EXPECT_EQ(run.status, c.status) << c.what;
  EXPECT_EQ(run.out, c.out) << c.what;
  EXPECT_EQ(run.err, c.err) << c.what;
  if (c.status == 0)
    EXPECT_EQ(names.h.file("INDEX.ZD0"),
              testing::index_entry("p", "M\x81ller" + testing::sep + "Zo\x89", ""))
        << c.what;
  else
    EXPECT_EQ(names.h.file("COUNT.ZD0"), "0\r\n") << c.what;
}

// A file in an older code page or in UTF-16 is read once its encoding is named; without the name,
// or with bytes that the named encoding does not have, nothing is imported and the line says why.
TEST(ExchangeCommands, AFileInAnotherEncodingIsReadWhenTheEncodingIsNamed) {
  using namespace std::string_literals;
  const std::string added =
      "Added 1 record from in.csv (slot 1); the names file now holds 1 record.\n"
      "Nothing was cut or replaced.\n";
  const ImportCase cases[] = {
      {"Windows-1252 named", "First Name,Last Name\nZo\xEB,M\xFCller\n",
       " --from-encoding WINDOWS-1252", 0, added, ""},
      {"UTF-16 with its byte order mark named",
       "\xFF\xFE"
       "F\0i\0r\0s\0t\0 \0N\0a\0m\0e\0,\0L\0a\0s\0t\0 \0N\0a\0m\0e\0\n\0"
       "Z\0o\0\xEB\0,\0M\0\xFC\0l\0l\0e\0r\0\n\0"s,
       " --from-encoding UTF-16", 0, added, ""},
      {"UTF-16 without a byte order mark named UTF-16LE",
       testing::utf16(u"First Name,Last Name\nZoë,Müller\n", true), " --from-encoding UTF-16LE", 0,
       added, ""},
      {"Windows-1252 not named", "First Name,Last Name\nZo\xEB,M\xFCller\n", "", 1, "",
       "cardoro: in.csv, line 2: bytes that are not UTF-8 text (name the file's encoding with "
       "--from-encoding, such as --from-encoding WINDOWS-1252). Nothing was imported.\n"},
      {"bytes the named encoding lacks", "First Name,Last Name\nZo\xEB,M\xFCller\n",
       " --from-encoding UTF-8", 1, "",
       "cardoro: in.csv, byte 24: bytes that are not UTF-8 text. Nothing was imported.\n"},
      {"an encoding iconv does not know", "First Name,Last Name\nAnn,Lee\n",
       " --from-encoding NO-SUCH-CODE", 1, "",
       "cardoro: The encoding NO-SUCH-CODE is not one that iconv knows (iconv --list names them). "
       "Nothing was imported.\n"},
  };
  for (const auto& c : cases) expect_import_of_zoe("in.csv", c);
}

// A file saved as UTF-16, as some address books save their exports, is read without its encoding
// named: by its byte order mark, or without one by where its zero bytes are. A UTF-8 file is read
// as it always was, and a file of zeros that is not UTF-16 is still refused.
TEST(ExchangeCommands, AUtf16FileIsReadWithOrWithoutItsByteOrderMark) {
  const std::string added =
      "Added 1 record from in.txt (slot 1); the names file now holds 1 record.\n"
      "Nothing was cut or replaced.\n";
  const std::u16string csv = u"First Name,Last Name\r\nZoë,Müller\r\n";
  const std::u16string vcard =
      u"BEGIN:VCARD\r\nVERSION:3.0\r\nN:Müller;Zoë;;;\r\nFN:Zoë Müller\r\nEND:VCARD\r\n";
  std::vector<ImportCase> cases;
  for (const bool little_endian : {true, false})
    for (const bool mark : {true, false})
      for (const auto& [kind, text] : {std::pair{"CSV", csv}, std::pair{"vCard", vcard}})
        cases.push_back({std::string(kind) + (little_endian ? ", little-endian" : ", big-endian") +
                             (mark ? ", with its byte order mark" : ", without a mark"),
                         testing::utf16((mark ? u"\uFEFF" : u"") + text, little_endian), "", 0,
                         added, ""});
  cases.push_back({"UTF-8", "First Name,Last Name\r\nZoë,Müller\r\n", "", 0, added, ""});
  cases.push_back({"a program",
                   std::string("\x7f"
                               "ELF\x02\x01\x01\0\0\0\x03\0>\0\xff\xfe",
                               16),
                   "", 1, "",
                   "cardoro: in.txt, line 1: a zero byte: this is not a text file. Nothing was "
                   "imported.\n"});
  cases.push_back({"UTF-8 with a stray zero byte",
                   std::string("First Name,Last Name\r\nAnn,L\0ee\r\n", 32), "", 1, "",
                   "cardoro: in.txt, line 2: a zero byte: this is not a text file. Nothing was "
                   "imported.\n"});
  for (const auto& c : cases) expect_import_of_zoe("in.txt", c);
}

// Export is turned away as well as import, although it only prints the names file.
TEST(ExchangeCommands, BothCommandsAreTurnedAwayWhileTheScreenProgramHoldsTheDirectory) {
  ExchangeNamesFile names;
  names.install(testing::three_kinds());
  names.h.write_file("friends.csv", "First Name,Last Name\nAnn,Lee\n");
  const std::string before = names.saved_files();
  // This process plays the screen program, and the commands run as separate processes against its
  // lock. The object has to outlive both runs, or there would be nothing for them to collide with.
  DataDirectory screen_program(names.h.dir());
  screen_program.lock_exclusive();
  for (const char* arguments : {"--import friends.csv", "--export vcard"}) {
    const testing::CommandRun run = run_cardoro(names.h.dir(), arguments);
    EXPECT_EQ(run.status, 1) << arguments;
    EXPECT_EQ(run.out, "") << arguments;
    EXPECT_EQ(run.err,
              "cardoro: Another Cardoro is already using the names file in this directory\n")
        << arguments;
  }
  EXPECT_EQ(names.saved_files(), before);
}

// Status 2 marks a command line that can't be carried out as typed: an unknown format, a missing
// name or too many arguments. Status 1 marks a well-formed command that fails on what it finds in
// the directory.
TEST(ExchangeCommands, RefusalsEndWithAMessageAndAnExitStatus) {
  const struct {
    const char* what;
    bool names_file;
    const char* arguments;
    int status;
    // Only the first line of the error output is compared, since a message may go on. The one for
    // a missing names file has a second line, which is checked in full after the loop.
    std::string first_line;
  } cases[] = {
      {"no names file here", false, "--export csv", 1, "cardoro: File not found (CATEGORY.ZD0)"},
      {"a malformed file", true, "--import bad.vcf", 1,
       "cardoro: bad.vcf, line 1: the card begun here has no END:VCARD. Nothing was imported."},
      {"a file that is not there", true, "--import missing.vcf", 1,
       "cardoro: Cannot read missing.vcf: File not found"},
      {"a directory", true, "--import .", 1, "cardoro: Cannot read .: Is a directory"},
      {"an unknown export format", true, "--export pdf", 2, "cardoro: --export needs vcard or csv"},
      {"no file to import", true, "--import", 2, "cardoro: --import needs the name of a file"},
      {"two files to import", true, "--import a b", 2, "cardoro: too many arguments"},
      {"no folder to sync with", true, "--sync", 2, "cardoro: --sync needs the name of a folder"},
      {"a sync folder that is not there", true, "--sync-import cards", 1,
       "cardoro: File not found (cards)"},
      {"a sync folder that is a file", true, "--sync-export bad.vcf", 1,
       "cardoro: Not a directory (bad.vcf)"},
  };
  for (const auto& c : cases) {
    ExchangeNamesFile names;
    if (c.names_file) names.install({});
    // The card has no END:VCARD line, which makes it the malformed import. The last case uses the
    // same file as a plain file where a folder is needed.
    names.h.write_file("bad.vcf", "BEGIN:VCARD\nFN:Ann\n");
    const testing::CommandRun run = run_cardoro(names.h.dir(), c.arguments);
    EXPECT_EQ(run.status, c.status) << c.what;
    // If the output has no newline, find returns npos and substr keeps the whole text, so one-line
    // and longer messages both work.
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.first_line) << c.what;
    EXPECT_EQ(run.out, "") << c.what;
    // Without install there is no names file, hence no count to compare.
    if (c.names_file) {
      EXPECT_EQ(names.h.file("COUNT.ZD0"), "0\r\n") << c.what;
    }
  }
  // A missing names file is met as the screen program meets it.
  ExchangeNamesFile empty;
  EXPECT_EQ(run_cardoro(empty.h.dir(), "--export vcard").err,
            "cardoro: File not found (CATEGORY.ZD0)\n"
            "To start a new names file in this directory, run: cardoro --new\n");
}

// A contact file far larger than any hundred contacts (a sparse file of 4 GB, which costs no
// disk) is refused before it is read: with 64 MB of address space the command still gets to say
// so, where reading it would run out of memory.
TEST(ExchangeCommands, AHugeContactFileIsRefusedBeforeItIsRead) {
  ExchangeNamesFile names;
  names.install({});
  names.h.write_file("huge.vcf", "BEGIN:VCARD\nVERSION:4.0\nFN:Ann Lee\nEND:VCARD\n");
  // Extending the file this way leaves a valid card at its start and a hole after it. The shift is
  // done in off_t because 4 << 30 is 4,294,967,296, which overflows an int. If the file can't be
  // made this large, the rest proves nothing, so the test stops here.
  ASSERT_EQ(::truncate((names.h.dir() + "/huge.vcf").c_str(), off_t{4} << 30), 0);
  // ulimit -v counts in units of 1024 bytes, so 65536 is 64 MB. Where the helper gives a reason
  // against a cap, the command runs without one and the message is still checked.
  const std::string cap =
      testing::why_address_space_cannot_be_capped().empty() ? "ulimit -v 65536; " : "";
  // The limit has to be set in the same shell that starts the binary, so the command line is put
  // together here instead of by run_cardoro.
  const testing::CommandRun run = testing::run_command(
      cap + testing::shell_quote(CARDORO_BINARY) + " --import huge.vcf", names.h.dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "cardoro: huge.vcf is larger than 64 MB: not a contact file for a names file. "
            "Nothing was imported.\n");
  EXPECT_EQ(names.h.file("COUNT.ZD0"), "0\r\n");
}

// A file within the bound whose text is many times larger once converted (TSCII's 0x82 is four
// Tamil letters, 12 bytes of UTF-8) is refused as a larger file is, and its text is never held:
// with 64 MB of address space the command still gets to say so, where the 192 MB of its whole text
// would run out of memory.
TEST(ExchangeCommands, AFileWhoseTextPassesTheBoundOnceConvertedIsRefused) {
  ExchangeNamesFile names;
  names.install({});
  names.h.write_file("in.csv", "First Name\n" + std::string(16u << 20, '\x82') + "\n");
  const std::string cap =
      testing::why_address_space_cannot_be_capped().empty() ? "ulimit -v 65536; " : "";
  const testing::CommandRun run = testing::run_command(
      cap + testing::shell_quote(CARDORO_BINARY) + " --import in.csv --from-encoding TSCII",
      names.h.dir());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "cardoro: in.csv is larger than 64 MB: not a contact file for a names file. "
            "Nothing was imported.\n");
  EXPECT_EQ(names.h.file("COUNT.ZD0"), "0\r\n");
}

}  // namespace
}  // namespace cardoro
