/*
 * Prepares a data directory and, where its names file has no records yet, fills it with a table of
 * sample people, firms and notecards. The missing files are created first, then everything is
 * loaded into a local State, and the record count found there decides whether samples may be
 * added. Each table row becomes a NameRecord, with its text turned from UTF-8 into code page 437,
 * and is added through that same State. What was done is told on the caller's report stream.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "core/program.hpp"
#include "state/record_layout.hpp"
#include "state/state.hpp"
#include "store/data_directory.hpp"
#include "store/date_stamps.hpp"
#include "store/index_maintenance.hpp"
#include "store/names_file_loader.hpp"
#include "text/cp437.hpp"
#include "ui/clock.hpp"

namespace cardoro {

namespace {

// Made-up people, firms and notes, so that a newcomer can search, page through a list and print
// at once. No entry stands for a real person or firm.
struct DemoRecord {
  // "p" for a person, "b" for a business, "n" for a notecard: the same letters add_operation hands
  // to add_records.
  const char* type;
  const char* key;   // last name, or the key of a business record or notecard
  const char* name;  // first name, or business name
  // Empty for the notecards, which have no name or address either.
  const char* phone;
  // One entry per line, from none to three in this table.
  std::vector<const char*> address;
  // One letter per category, using the codes of starter_categories: "RH" means Friends and Holiday
  // cards, "" means no category. A directory that already has a category file keeps it, and there
  // the same letters may have other descriptions.
  const char* categories;
  // Copied without the code page conversion, as type and categories are, so these three have to
  // stay plain ASCII.
  const char* resort;
  std::vector<const char*> lines;  // comments, or a notecard's text
};

// Builds the table on the first call and keeps it until the program ends, so the returned
// reference stays good for the caller's loop.
const std::vector<DemoRecord>& demo_records() {
  // The values follow the member order of DemoRecord. Key, name and phone are all plain strings,
  // so two of them swapped in a row would still compile. The rows are added in the order they
  // stand here.
  static const std::vector<DemoRecord> records = {
      {"p",
       "Abernathy",
       "Clara",
       "(555) 014-2231",
       {"12 Orchard Lane", "Millbrook, VT 05701"},
       "F",
       "Aunt",
       {"Birthday 14 May", "Likes lilacs"}},
      {"p",
       "Baker",
       "Thomas J.",
       "(555) 018-7710",
       {"48 Harbor Road", "Apt. 3B", "Salem, MA 01970"},
       "RH",
       "",
       {"Met at the sailing club"}},
      {"p",
       "Castellano",
       "Marisa",
       "(555) 012-0456",
       {"901 Vine Street", "Riverton, WY 82501"},
       "W",
       "",
       {"Project lead, spring show"}},
      {"p",
       "Dubois",
       "Hélène",
       "(555) 016-3390",
       {"7 Rue Imaginaire", "Quebec, QC G1R 4P5"},
       "RH",
       "",
       {"Writes in French", "Send cards early"}},
      {"p",
       "Eriksen",
       "Lars",
       "(555) 011-9082",
       {"300 Fjord Avenue", "Duluth, MN 55802"},
       "N",
       "",
       {"Next door, blue house"}},
      {"p",
       "Fairweather",
       "Ann",
       "(555) 017-4521",
       {"22 Elm Court", "Dover, DE 19901"},
       "FH",
       "Sister",
       {"Kids: Sam and Ivy"}},
      {"p",
       "Garcia",
       "Luis",
       "(555) 013-6678",
       {"1450 Mesa Drive", "Tucson, AZ 85701"},
       "RW",
       "",
       {}},
      {"p",
       "Hollis",
       "Dr. Mae",
       "(555) 019-2200",
       {"Lakeside Clinic", "5 Shore Road", "Burlington, VT 05401"},
       "D",
       "",
       {"Check-up every March"}},
      {"p",
       "Ishikawa",
       "Ken",
       "(555) 015-8834",
       {"88 Cedar Way", "Portland, OR 97201"},
       "W",
       "",
       {"Prefers e-mail"}},
      {"p",
       "Jameson",
       "Ruth",
       "(555) 010-3317",
       {"61 Church Street", "Bath, ME 04530"},
       "FH",
       "Grandma",
       {"Anniversary 2 June"}},
      {"p", "Kowalski", "Piotr", "(555) 014-9901", {"17 Mill Road", "Erie, PA 16501"}, "R", "", {}},
      {"p",
       "Lindqvist",
       "Sofia",
       "(555) 018-1145",
       {"3 Birch Row", "Madison, WI 53703"},
       "RH",
       "",
       {"Choir on Thursdays"}},
      {"p",
       "Morgan",
       "Ellis",
       "(555) 012-7788",
       {"250 Summit Ave", "Boise, ID 83702"},
       "C",
       "",
       {"Orders twice a year"}},
      {"p",
       "Nakamura",
       "Yuki",
       "(555) 016-5530",
       {"9 Garden Place", "Ithaca, NY 14850"},
       "F",
       "",
       {"Cousin"}},
      {"p",
       "O'Brien",
       "Sean",
       "(555) 011-2468",
       {"14 Quay Street", "Boston, MA 02109"},
       "RN",
       "",
       {}},
      {"p",
       "Patel",
       "Anita",
       "(555) 017-1357",
       {"77 Park Lane", "Edison, NJ 08817"},
       "CW",
       "",
       {"Accounts contact"}},
      {"p",
       "Quinlan",
       "Grace",
       "(555) 013-8642",
       {"5 Hillcrest Road", "Galway Bay, NY 12074"},
       "F",
       "Niece",
       {"Graduates in June"}},
      {"p",
       "Rossi",
       "Marco",
       "(555) 019-9753",
       {"130 Bay Street", "Monterey, CA 93940"},
       "R",
       "",
       {"Cooks a fine risotto"}},
      {"p",
       "Smith",
       "John Paul",
       "(555) 015-1122",
       {"1 Main Street", "Springfield, IL 62701"},
       "FR",
       "",
       {"Old school friend"}},
      {"p",
       "Smithers",
       "Wayne",
       "(555) 010-5566",
       {"400 Plant Road", "Springfield, IL 62702"},
       "W",
       "",
       {}},
      {"p",
       "Sorensen",
       "Ingrid",
       "(555) 014-7788",
       {"8 Harbor View", "Sitka, AK 99835"},
       "RH",
       "",
       {"Sends smoked salmon"}},
      {"p",
       "Tanaka",
       "Hiro",
       "(555) 018-3344",
       {"210 Sakura Street", "Honolulu, HI 96813"},
       "C",
       "",
       {}},
      {"p",
       "Underwood",
       "Lily",
       "(555) 012-9900",
       {"66 Meadow Lane", "Lexington, KY 40507"},
       "N",
       "",
       {"Feeds our cat"}},
      {"p",
       "Vasquez",
       "Elena",
       "(555) 016-1020",
       {"19 Plaza Court", "Santa Fe, NM 87501"},
       "RW",
       "",
       {}},
      {"p",
       "Weber",
       "Klaus",
       "(555) 011-4455",
       {"3 Linden Street", "Fredericksburg, TX 78624"},
       "S",
       "",
       {"Bookbinding supplies"}},
      {"b",
       "Acme Office",
       "Acme Office Supply Co.",
       "(555) 010-1000",
       {"PO Box 120", "Centerville, OH 45459"},
       "S",
       "",
       {"Account no. 4471", "Delivers Tuesdays"}},
      {"b",
       "Bright Print",
       "Bright Print & Copy",
       "(555) 013-2000",
       {"75 Press Street", "Dayton, OH 45402"},
       "S",
       "",
       {"Ask for Maria"}},
      {"b",
       "Corner Bakery",
       "The Corner Bakery",
       "(555) 015-3000",
       {"2 Market Square", "Millbrook, VT 05701"},
       "H",
       "",
       {"Holiday cakes to order"}},
      {"b",
       "Dental Care",
       "Riverside Dental Care",
       "(555) 017-4000",
       {"400 River Road", "Suite 12", "Burlington, VT 05401"},
       "D",
       "Dentist",
       {"Cleaning every six months"}},
      {"b",
       "Green Thumb",
       "Green Thumb Garden Center",
       "(555) 019-5000",
       {"18 Nursery Lane", "Salem, MA 01970"},
       "S",
       "",
       {}},
      {"b",
       "Harbor Books",
       "Harbor Books",
       "(555) 012-6000",
       {"9 Quay Street", "Boston, MA 02109"},
       "C",
       "",
       {"Standing order: atlases"}},
      {"b",
       "Summit Travel",
       "Summit Travel Agency",
       "(555) 014-7000",
       {"250 Summit Ave", "Boise, ID 83702"},
       "W",
       "",
       {"Ellis Morgan's office"}},
      {"n",
       "Gift ideas",
       "",
       "",
       {},
       "FH",
       "",
       {"Clara: lilac soap", "Ann: garden gloves", "Ruth: large-print crosswords",
        "Sam and Ivy: kites"}},
      {"n",
       "Emergency",
       "",
       "",
       {},
       "",
       "",
       {"Plumber: (555) 010-9911", "Electrician: (555) 010-9922", "Vet: (555) 010-9933"}},
      {"n", "Printer codes", "", "", {}, "", "", {"Compressed print: 27 15", "Normal print: 18"}},
      {"n",
       "Holiday list",
       "",
       "",
       {},
       "H",
       "",
       {"Send by 10 December", "Stamps: 40", "Remember the Duboises"}},
  };
  return records;
}

}  // namespace

// A Stop from the set-up, thrown when the count file is missing beside existing records, passes
// through to the caller before anything is written or loaded.
void create_demo_names_file(DataDirectory& dir, std::FILE* report) {
  // Has to come before the load, which needs the files to be there. Files that exist are kept, so
  // running this on a directory in use changes none of them.
  create_new_installation(dir, report);
  State state;
  // load_data_files receives nothing but the state, so the directory has to be set first. The
  // state only points to the caller's object.
  state.data_dir = &dir;
  load_data_files(state);
  // A new count file holds 0 and passes this test, as does an older installation that is still
  // empty. A second run finds the samples of the first and stops here, so they are not doubled.
  // Any missing set-up file has been created by then all the same.
  if (state.RecordCount > 0) {
    std::fprintf(report, "A names file is already here: no sample records added\n");
    return;
  }
  // Taken once before the loop, so all the samples bear the same date even when the run crosses
  // midnight.
  const std::string added_on = today_stamp(date_text(SystemClock().now()));
  for (const DemoRecord& demo : demo_records()) {
    // The table is written in UTF-8; the names file holds code page 437.
    const auto text = [](const char* utf8) { return utf8_to_cp437(utf8); };
    // A new record for each row, so that lines a row does not fill stay as NameRecord starts them.
    // With one shared record, the third address line of Baker, "Salem, MA 01970", would turn up
    // again under Castellano, who has only two. In the conversion, "Hélène" goes from 8 bytes to
    // 6, since each accented letter takes two bytes in UTF-8 and one in code page 437.
    NameRecord record;
    record.record_type = demo.type;
    record.key = text(demo.key);
    record.name = text(demo.name);
    record.phone = text(demo.phone);
    // The second bound protects the record's fixed number of lines: a longer list in the table
    // would lose its last entries without a message.
    for (std::size_t i = 0; i < demo.address.size() && i < address_line_count; ++i)
      record.address_lines[i] = text(demo.address[i]);
    // Persons and businesses keep their comments in the same text_lines that hold a notecard's
    // text, so one loop serves all three types.
    for (std::size_t i = 0; i < demo.lines.size() && i < notecard_line_count; ++i)
      record.text_lines[i] = text(demo.lines[i]);
    record.categories = demo.categories;
    record.resort = demo.resort;
    // Every call works on the one State, so the count carries on from record to record.
    add_record(state, record, added_on);
  }
  // The loop began with no records in the file, so the total is also the number of samples added.
  std::fprintf(report, "%d sample records added\n", state.RecordCount);
}

}  // namespace cardoro
