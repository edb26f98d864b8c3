// Files as the common address books write them (Google, Outlook and Thunderbird CSV, Thunderbird
// and Apple vCards, vCard 4.0 with groups and Apple's grouped properties), made up after their
// published formats: the records each gives, and the summary, which names every field that went
// into a comment line or was left out, for want of room or for want of any place in a record.
#include <gtest/gtest.h>

#include "exchange_fixture.hpp"

namespace cardoro {
namespace {

using Lines = std::vector<std::string>;

// One file to import and all that must come of it. `name` and `text` go to import_contacts;
// `records` and `summary` are compared whole, so a field that is moved, cut or dropped has to
// agree in both.
struct RealWorldFile {
  const char* what;
  // `text` is the content as it would lie in the file: contacts.vcf ends its lines with a bare LF,
  // the others with CRLF, and the quoted LF inside an address of google.csv belongs to the value
  // and does not end the row. `name` is repeated in the first line of `summary`, so change both
  // together.
  std::string name, text;
  // type and categories|key|re-sort|name|phone|3 address lines|4 comment lines, without trailing
  // blanks, a personal key's separator shown as "/"
  Lines records;
  std::string summary;
};

// The rows press on the limits of a record. The four comment lines are filled in the order note,
// e-mail, phones, web, birthday, title, nickname, and what no longer fits is listed as left out:
// in google.csv the note, one e-mail address and two phones use them up. There the second e-mail
// address, 24 characters after a label of 8, makes 32 and is too long, while the 27 of the
// assistant's line in apple.vcf fit. In the phone field 14 characters stay as typed, but 15 lose
// their blanks; the 17 of thunderbird.csv become 12.
std::vector<RealWorldFile> real_world_files() {
  return {
      {"Google Contacts CSV",
       "google.csv",
       "Name,Given Name,Additional Name,Family Name,Nickname,Birthday,Notes,Group Membership,"
       "E-mail 1 - Type,E-mail 1 - Value,E-mail 2 - Type,E-mail 2 - Value,Phone 1 - Type,"
       "Phone 1 - Value,Phone 2 - Type,Phone 2 - Value,Address 1 - Type,Address 1 - Formatted,"
       "Address 1 - Street,Address 1 - City,Address 1 - Region,Address 1 - Postal Code,"
       "Organization 1 - Name,Organization 1 - Title,Website 1 - Type,Website 1 - Value\r\n"
       "Dana Whitfield,Dana,,Whitfield,Dee,1979-03-08,Met at the book fair,* myContacts ::: "
       "Family,* Home,dana@example.com,Work,d.whitfield@work.example,Mobile,+1 555-0142,Work,"
       "+1 555-0143 ::: +1 555-0144,Home,\"12 Elm St\nRiverton, OR 97001\",12 Elm St,Riverton,OR,"
       "97001,Whitfield Books,Owner,Blog,https://dana.example\r\n",
       {"pF|Whitfield/Dana||Dana|+1 555-0142|12 Elm St|Riverton, OR 97001||Met at the book fair|"
        "e-mail: dana@example.com|mobile: +1 555-0142|work: +1 555-0143"},
       "Added 1 record from google.csv (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 2, Dana Whitfield: e-mail: dana@example.com; mobile: +1 555-0142; work: +1 "
       "555-0143\n"
       "Cut to fit:\n"
       "  line 2, Dana Whitfield: 1 organisation left out\n"
       "Left out for want of room:\n"
       "  line 2, Dana Whitfield: e-mail d.whitfield@work.example (too long for a comment line); "
       "work +1 555-0144 (no free comment line); web https://dana.example (no free comment line); "
       "birthday 1979-03-08 (no free comment "
       "line); title Owner (no free comment line); nickname Dee (no free comment line)\n"},
      {"Outlook CSV with a PO box and further phone columns",
       "outlook.csv",
       "Title,First Name,Middle Name,Last Name,Suffix,Company,Job Title,Business Street,"
       "Business City,Business State,Business Postal Code,Business Country/Region,"
       "Business Address PO Box,Business Phone,Business Fax,Mobile Phone,Car Phone,"
       "Assistant's Phone,E-mail Address,E-mail Type,E-mail Display Name,Birthday,Spouse,"
       "Anniversary,Notes,Categories\r\n"
       "Mr.,Olaf,,Brennan,,Northwind Traders,Buyer,1 Harbour Rd,Portsmouth,NH,03801,,PO Box 77,"
       "(603) 555-0150,(603) 555-0151,(603) 555-0152,(603) 555-0153,(603) 555-0154,"
       "olaf@nw.example,SMTP,Olaf Brennan (olaf@nw.example),4/12/1985,Greta,0/0/00,,"
       "\"Work, clients\"\r\n",
       {"pW|Brennan/Olaf||Olaf|(603) 555-0150|PO Box 77|1 Harbour Rd|Portsmouth, NH 03801|"
        "e-mail: olaf@nw.example|fax: (603) 555-0151|mobile: (603) 555-0152|car: (603) 555-0153"},
       "Added 1 record from outlook.csv (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 2, Olaf Brennan: e-mail: olaf@nw.example; fax: (603) 555-0151; mobile: (603) "
       "555-0152; car: (603) 555-0153\n"
       "Cut to fit:\n"
       "  line 2, Olaf Brennan: 1 organisation left out\n"
       "Left out for want of room:\n"
       "  line 2, Olaf Brennan: assistant (603) 555-0154 (no free comment line); birthday "
       "1985-04-12 (no free comment line); title Buyer (no free comment line)\n"
       "Left out, no place for it:\n"
       "  line 2, Olaf Brennan: column \"Title\" left out; column \"Spouse\" left out\n"},
      {"Thunderbird CSV",
       "thunderbird.csv",
       "First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Work Phone,"
       "Home Phone,Fax Number,Pager Number,Mobile Number,Home Address,Home Address 2,Home City,"
       "Home State,Home ZipCode,Home Country,Job Title,Web Page 1,Birth Year,Birth Month,"
       "Birth Day,Notes\r\n"
       "Ines,Moreau,Ines Moreau,Nini,ines@mail.example,,,+33 1 23 45 67 89,,,+33 6 12 34 56 78,"
       "8 rue Vieille,,Lyon,,69001,France,,,1990,7,3,\r\n",
       {"p|Moreau/Ines||Ines|+33123456789|8 rue Vieille|69001 Lyon|France|e-mail: "
        "ines@mail.example|"
        "mobile: +33 6 12 34 56 78|birthday: 1990-07-03|nickname: Nini"},
       "Added 1 record from thunderbird.csv (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 2, Ines Moreau: e-mail: ines@mail.example; mobile: +33 6 12 34 56 78; birthday: "
       "1990-07-03; nickname: Nini\n"
       "Cut to fit:\n"
       "  line 2, Ines Moreau: phone written without its blanks, dots, hyphens and parentheses\n"},
      {"Thunderbird vCard",
       "thunderbird.vcf",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ines Moreau\r\nN:Moreau;Ines;;;\r\n"
       "EMAIL;PREF=1:ines@mail.example\r\nTEL;TYPE=home;VALUE=TEXT:+33 1 23 45 67 89\r\n"
       "TEL;TYPE=cell;VALUE=TEXT:+33 6 12 34 56 78\r\nNICKNAME:Nini\r\n"
       "BDAY;VALUE=DATE:19900703\r\nADR;TYPE=home:;;8 rue Vieille;Lyon;;69001;France\r\n"
       "UID:5b1c7a52-3b7e-4f43-a7c4-07f6c0d1e2a1\r\nEND:VCARD\r\n",
       {"p|Moreau/Ines||Ines|+33123456789|8 rue Vieille|69001 Lyon|France|e-mail: "
        "ines@mail.example|"
        "mobile: +33 6 12 34 56 78|birthday: 1990-07-03|nickname: Nini"},
       "Added 1 record from thunderbird.vcf (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 1, Ines Moreau: e-mail: ines@mail.example; mobile: +33 6 12 34 56 78; birthday: "
       "1990-07-03; nickname: Nini\n"
       "Cut to fit:\n"
       "  line 1, Ines Moreau: phone written without its blanks, dots, hyphens and parentheses\n"},
      {"Apple vCard with a group card and grouped properties",
       "apple.vcf",
       "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//macOS 13.0//EN\r\n"
       "N:Okafor;Chidi;;;\r\nFN:Chidi Okafor\r\nORG:Brightwater Ltd;\r\nTITLE:Architect\r\n"
       "item1.EMAIL;type=INTERNET;type=pref:chidi@bw.example\r\nitem1.X-ABLabel:_$!<Other>!$_\r\n"
       "TEL;type=CELL;type=VOICE;type=pref:+44 7700 900123\r\nitem2.TEL:+44 20 7946 0991\r\n"
       "item2.X-ABLabel:_$!<Assistant>!$_\r\nitem3.URL;type=pref:https://bw.example\r\n"
       "item3.X-ABLabel:_$!<HomePage>!$_\r\n"
       "item4.ADR;type=WORK;type=pref:;;22 Quay Street;Bristol;;BS1 4DJ;United Kingdom\r\n"
       "item4.X-ABADR:gb\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:Book Club\r\n"
       "X-ADDRESSBOOKSERVER-KIND:group\r\n"
       "X-ADDRESSBOOKSERVER-MEMBER:urn:uuid:8c1f9d3e-0b7a-4e59-9d2c-2f4e6a7b8c90\r\nEND:VCARD\r\n",
       {"p|Okafor/Chidi||Chidi|+447700900123|22 Quay Street|BS1 4DJ Bristol|United Kingdom|"
        "e-mail: chidi@bw.example|mobile: +44 7700 900123|assistant: +44 20 7946 0991|"
        "web: https://bw.example"},
       "Added 1 record from apple.vcf (slot 1); the names file now holds 1 record.\n"
       "Not added, groups of contacts rather than people: Book Club (line 18).\n"
       "Put into comment lines:\n"
       "  line 1, Chidi Okafor: e-mail: chidi@bw.example; mobile: +44 7700 900123; assistant: +44 "
       "20 7946 0991; web: https://bw.example\n"
       "Cut to fit:\n"
       "  line 1, Chidi Okafor: 1 organisation left out; phone written without its blanks, dots,"
       " hyphens and parentheses\n"
       "Left out for want of room:\n"
       "  line 1, Chidi Okafor: title Architect (no free comment line)\n"},
      {"vCard 4.0 of a phone with a photo and properties a record has no place for",
       "phone.vcf",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nPRODID:-//Example Phone//EN\r\n"
       "N:Lindqvist;Astrid;;Dr.;\r\nFN:Dr. Astrid Lindqvist\r\nTEL;TYPE=home:+46 31 123456\r\n"
       "PHOTO:data:image/jpeg;base64,/9j/4AAQSkZJRgABAQAAAQABAAD\r\n"
       " /2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0\r\n"
       "ANNIVERSARY:20100612\r\nROLE:Project lead\r\nIMPP:xmpp:astrid@chat.example\r\n"
       "IMPP;TYPE=work:sip:astrid@voip.example\r\nGEO:geo:57.70887,11.97456\r\n"
       "X-SPOUSE:Lars\r\nX-ABLabel:ignored\r\nTZ:\r\nREV:20240101T000000Z\r\nEND:VCARD\r\n",
       {"p|Lindqvist/Astrid||Astrid|+46 31 123456|||||||"},
       "Added 1 record from phone.vcf (slot 1); the names file now holds 1 record.\n"
       "Left out, no place for it:\n"
       "  line 1, Astrid Lindqvist: name prefix left out; photo left out; ANNIVERSARY left out; "
       "ROLE left out; IMPP left out (2 of them); GEO left out; X-SPOUSE left out\n"},
      {"vCard 4.0 with a group and item-grouped properties",
       "contacts.vcf",
       "BEGIN:VCARD\nVERSION:4.0\nKIND:individual\nFN:Mei Tanaka\nN:Tanaka;Mei;;;\n"
       "item1.EMAIL:mei@example.jp\nitem1.X-ABLabel:private\nitem2.TEL:+81 3 1234 5678\n"
       "item2.X-ABLabel:_$!<Mobile>!$_\nitem3.TEL:+81 90 8765 4321\nitem3.X-ABLabel:Pager\n"
       "TEL;TYPE=work:+81 3 8765 4321\nBDAY:--0214\nNOTE:Prefers e-mail\nEND:VCARD\n"
       "BEGIN:VCARD\nVERSION:4.0\nKIND:group\nFN:Tea ceremony\n"
       "MEMBER:urn:uuid:03a0e51f-d1aa-4385-8a53-e29025acd8af\nEND:VCARD\n",
       {"p|Tanaka/Mei||Mei|+81312345678||||Prefers e-mail|e-mail: mei@example.jp|mobile: +81 3 "
        "1234 5678|"
        "pager: +81 90 8765 4321"},
       "Added 1 record from contacts.vcf (slot 1); the names file now holds 1 record.\n"
       "Not added, groups of contacts rather than people: Tea ceremony (line 16).\n"
       "Put into comment lines:\n"
       "  line 1, Mei Tanaka: e-mail: mei@example.jp; mobile: +81 3 1234 5678; pager: +81 90 8765 "
       "4321\n"
       "Cut to fit:\n"
       "  line 1, Mei Tanaka: phone written without its blanks, dots, hyphens and parentheses\n"
       "Left out for want of room:\n"
       "  line 1, Mei Tanaka: work +81 3 8765 4321 (no free comment line); birthday --02-14 (no "
       "free comment line)\n"},
  };
}

// Brings the stored records into the form of RealWorldFile::records, to be compared as plain text.
// It reads each string of live_records once from left to right, copies the bars and drops the
// padding at the end of each field. The order and number of the records are kept, so one record
// too many fails the test.
Lines shown_records(State& state) {
  Lines shown;
  for (const std::string& record : testing::live_records(state)) {
    std::string line, field;
    const auto end_field = [&] {
      // For an empty field or one of blanks alone find_last_not_of returns npos, and adding 1
      // wraps round to 0, so nothing is appended. For "p   " it returns 0 and one character is
      // kept. Blanks inside a field stay.
      line += field.substr(0, field.find_last_not_of(' ') + 1);
      field.clear();
    };
    for (char c : record) {
      // The field has to be finished before the bar is added; the other way round its text would
      // land on the wrong side of the bar.
      if (c == '|') {
        end_field();
        line += '|';
      } else {
        // A "/" may also stand in the data itself, as in a web address, and passes through
        // unchanged, so in the expected text only the one in the key stands for the separator.
        field += c == testing::sep[0] ? '/' : c;
      }
    }
    // The last field, the fourth comment line, has no bar behind it, so the loop leaves it
    // unfinished; without this call its text would be missing from `line`.
    end_field();
    shown.push_back(line);
  }
  return shown;
}

// The rows also pin how values are rewritten. A postal code follows the city when a region is
// given and precedes it otherwise; a birthday is written year first, and one without a year,
// "--0214", becomes "--02-14"; a card marked as a group gives no record, only a mention in the
// summary.
TEST(RealWorldFiles, EachGivesItsRecordsAndASummaryOfWhatWentWhere) {
  for (const RealWorldFile& file : real_world_files()) {
    // Built anew for each row and left without records, because each summary expects slot 1 and a
    // total of 1 record; rows sharing one names file would get higher numbers.
    testing::ExchangeNamesFile names;
    names.install({});
    const ImportReport report = import_contacts(names.h.state, file.name, file.text, "12-21-2026");
    // EXPECT_EQ lets the loop go on after a failure, so one run shows both the summary and the
    // records of a row that went wrong, and the later rows too.
    EXPECT_EQ(import_summary(report, file.name), file.summary) << file.what;
    // Read back from the state rather than from the report, so this checks what was stored and not
    // only what the import says of it.
    EXPECT_EQ(shown_records(names.h.state), file.records) << file.what;
  }
}

}  // namespace
}  // namespace cardoro
