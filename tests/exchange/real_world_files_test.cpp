// Files as the common address books write them (Google, Outlook and Thunderbird CSV, Thunderbird
// and Apple vCards, vCard 4.0 with groups and Apple's grouped properties), made up after their
// published formats: the records each gives, and the summary, which names every field that went
// into a comment line or was left out, for want of room or for want of any place in a record.
#include <gtest/gtest.h>

#include "exchange_fixture.hpp"

namespace cardoro {
namespace {

using Lines = std::vector<std::string>;

struct RealWorldFile {
  const char* what;
  std::string name, text;
  // type and categories|key|re-sort|name|phone|3 address lines|4 comment lines, without trailing
  // blanks, a personal key's separator shown as "/"
  Lines records;
  std::string summary;
};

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
      {"Android contacts export, vCard 2.1 in UTF-8 quoted-printable with soft line breaks",
       "00001.vcf",
       "BEGIN:VCARD\r\nVERSION:2.1\r\n"
       "N;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=4D=C3=BC=6C=6C=65=72;=4A=C3=BC=72=67=65=6E;;;"
       "\r\n"
       "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:=4A=C3=BC=72=67=65=6E=20=4D=C3=BC=6C=6C=65="
       "72\r\n"
       "TEL;CELL;PREF:+49 171 1234567\r\nTEL;HOME:+49 30 1234567\r\n"
       "EMAIL;HOME:juergen@example.de\r\n"
       "ADR;HOME;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:;;=48=61=75=70=74=73=74=72=61=C3=9F=65="
       "\r\n"
       "=20=31=32=2C=20=48=69=6E=74=65=72=68=61=75=73;=42=65=72=6C=69=6E;;=31=30=31=31=35;=\r\n"
       "=44=65=75=74=73=63=68=6C=61=6E=64\r\n"
       "PHOTO;ENCODING=BASE64;JPEG:/9j/4AAQSkZJRgABAQAAAQABAAD/"
       "2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDB\r\n"
       " kSEw8UHRofHh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/2wBDAQkJCQwLDBgN\r\n"
       " DRgyIRwhMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjL/wAAR\r\n"
       " CAABAAEDASIAAhEBAxEB/8QAFQABAQAAAAAAAAAAAAAAAAAAAAf/xAAUEAEAAAAAAAAAAAAAAAAA\r\n"
       "\r\n"
       "END:VCARD\r\n",
       {"p|M\x81ller/J\x81rgen||J\x81rgen|+491711234567|Hauptstra\xE1"
        "e 12, Hinterhaus|"
        "10115 Berlin|Deutschland|e-mail: juergen@example.de|mobile: +49 171 1234567|"
        "home: +49 30 1234567|"},
       "Added 1 record from 00001.vcf (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 1, Jürgen Müller: e-mail: juergen@example.de; mobile: +49 171 1234567; home: +49 "
       "30 1234567\n"
       "Cut to fit:\n"
       "  line 1, Jürgen Müller: phone written without its blanks, dots, hyphens and "
       "parentheses\n"
       "Left out, no place for it:\n"
       "  line 1, Jürgen Müller: photo left out\n"},
      {"Outlook 2003 vCard 2.1 in Windows-1252 with a label beside its address",
       "Anna Weiss.vcf",
       "BEGIN:VCARD\r\nVERSION:2.1\r\n"
       "N;LANGUAGE=de;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:Wei=DF;Anna\r\n"
       "FN;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:Anna Wei=DF\r\n"
       "ORG:Contoso GmbH;Einkauf\r\nTITLE:Buyer\r\n"
       "TEL;WORK;VOICE:+49 89 1234-0\r\nTEL;HOME;VOICE:+49 89 7654321\r\n"
       "TEL;WORK;FAX:+49 89 1234-99\r\n"
       "ADR;WORK;PREF;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:;;Leopoldstra=DFe 8;M=FCnchen;"
       "Bayern;80802;Deutschland\r\n"
       "LABEL;WORK;PREF;CHARSET=Windows-1252;ENCODING=QUOTED-PRINTABLE:Leopoldstra=DFe 8=0D=0A=\r\n"
       "80802 M=FCnchen Bayern=0D=0A=\r\nDeutschland\r\n"
       "URL;WORK:http://www.contoso.example\r\n"
       "EMAIL;PREF;INTERNET:anna.weiss@contoso.example\r\n"
       "REV:20070312T101500Z\r\nEND:VCARD\r\n",
       {"p|Wei\xE1/Anna||Anna|+49 89 1234-0|Leopoldstra\xE1"
        "e 8|M\x81nchen, Bayern 80802|"
        "Deutschland|home: +49 89 7654321|fax: +49 89 1234-99|title: Buyer|"},
       "Added 1 record from Anna Weiss.vcf (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 1, Anna Weiß: home: +49 89 7654321; fax: +49 89 1234-99; title: Buyer\n"
       "Cut to fit:\n"
       "  line 1, Anna Weiß: 1 organisation left out\n"
       "Left out for want of room:\n"
       "  line 1, Anna Weiß: e-mail anna.weiss@contoso.example (too long for a comment line); "
       "web http://www.contoso.example (too long for a comment line)\n"},
      {"Outlook 2007 vCard 2.1 with its design and an indented photo",
       "Tom Baker.vcf",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN;LANGUAGE=en-us:Baker;Tom\r\nFN:Tom Baker\r\n"
       "ORG:Fabrikam, Inc.\r\nTEL;WORK;VOICE:(425) 555-0101\r\nTEL;CELL;VOICE:(425) 555-0102\r\n"
       "ADR;WORK;PREF:;;1 Microsoft Way, Building 9;Redmond;WA;98052;United States of America\r\n"
       "X-MS-OL-DEFAULT-POSTAL-ADDRESS:2\r\nEMAIL;PREF;INTERNET:tom@fabrikam.example\r\n"
       "X-MS-OL-DESIGN;CHARSET=utf-8:<card xmlns=\"http://schemas.microsoft.com/office/outlook/"
       "12/electronicbusinesscards\" ver=\"1.0\" layout=\"left\"><img xmlns=\"\" align=\"fit\"/>"
       "</card>\r\n"
       "PHOTO;TYPE=JPEG;ENCODING=BASE64:\r\n"
       "    /9j/4AAQSkZJRgABAQEAYABgAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRof\r\n"
       "    Hh0aHBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/2wBDAQkJCQwLDBgNDRgyIRwh\r\n"
       "    MjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjL/wAARCAAB\r\n"
       "\r\n"
       "REV:20091120T174523Z\r\nEND:VCARD\r\n",
       {"p|Baker/Tom||Tom|(425) 555-0101|1 Microsoft Way, Building 9|Redmond, WA 98052|"
        "United States of America|e-mail: tom@fabrikam.example|mobile: (425) 555-0102||"},
       "Added 1 record from Tom Baker.vcf (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 1, Tom Baker: e-mail: tom@fabrikam.example; mobile: (425) 555-0102\n"
       "Cut to fit:\n"
       "  line 1, Tom Baker: 1 organisation left out\n"
       "Left out, no place for it:\n"
       "  line 1, Tom Baker: X-MS-OL-DEFAULT-POSTAL-ADDRESS left out; X-MS-OL-DESIGN left out; "
       "photo left out\n"},
      {"Nokia phone vCard 2.1 with only a label for its address",
       "nokia.vcf",
       "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Sj=C3=B6berg;"
       "Lars\r\n"
       "TEL;CELL:+46701234567\r\nTEL;WORK;VOICE:+4631123456\r\nEMAIL;INTERNET:lars@example.se\r\n"
       "LABEL;HOME;ENCODING=QUOTED-PRINTABLE;CHARSET=UTF-8:Storgatan 5=0D=0A411 38 "
       "G=C3=B6teborg\r\n"
       "END:VCARD\r\n",
       {"p|Sj\x94"
        "berg/Lars||Lars|+46701234567|Storgatan 5|411 38 G\x94teborg||"
        "e-mail: lars@example.se|mobile: +46701234567|work: +4631123456|"},
       "Added 1 record from nokia.vcf (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 1, Lars Sjö"
       "berg: e-mail: lars@example.se; mobile: +46701234567; work: "
       "+4631123456\n"
       "Nothing was cut or replaced.\n"},
      {"Sony Ericsson phone vCard 2.1 in ISO-8859-1 with a photo of unfolded base64 lines",
       "sonyericsson.vcf",
       "BEGIN:VCARD\r\nVERSION:2.1\r\n"
       "N;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Lef=E8vre;Ren=E9e\r\n"
       "FN;CHARSET=ISO-8859-1;ENCODING=QUOTED-PRINTABLE:Ren=E9e Lef=E8vre\r\n"
       "TEL;CELL;PREF:+33612345678\r\nTEL;HOME:+33145678901\r\n"
       "PHOTO;TYPE=JPEG;ENCODING=BASE64:\r\n"
       "/9j/4AAQSkZJRgABAQEASABIAAD/2wBDAAgGBgcGBQgHBwcJCQgKDBQNDAsLDBkSEw8UHRofHh0a\r\n"
       "HBwgJC4nICIsIxwcKDcpLDAxNDQ0Hyc5PTgyPC4zNDL/2wBDAQkJCQwLDBgNDRgyIRwhMjIyMjIy\r\n"
       "MjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjIyMjL/wAARCAABAAEDASIA==\r\n"
       "\r\n"
       "END:VCARD\r\n",
       {"p|Lef\x8Avre/Ren\x82"
        "e||Ren\x82"
        "e|+33612345678||||mobile: +33612345678|"
        "home: +33145678901||"},
       "Added 1 record from sonyericsson.vcf (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 1, René"
       "e Lefèvre: mobile: +33612345678; home: +33145678901\n"
       "Left out, no place for it:\n"
       "  line 1, René"
       "e Lefèvre: photo left out\n"},
  };
}

Lines shown_records(State& state) {
  Lines shown;
  for (const std::string& record : testing::live_records(state)) {
    std::string line, field;
    const auto end_field = [&] {
      line += field.substr(0, field.find_last_not_of(' ') + 1);
      field.clear();
    };
    for (char c : record) {
      if (c == '|') {
        end_field();
        line += '|';
      } else {
        field += c == testing::sep[0] ? '/' : c;
      }
    }
    end_field();
    shown.push_back(line);
  }
  return shown;
}

TEST(RealWorldFiles, EachGivesItsRecordsAndASummaryOfWhatWentWhere) {
  for (const RealWorldFile& file : real_world_files()) {
    testing::ExchangeNamesFile names;
    names.install({});
    const ImportReport report = import_contacts(names.h.state, file.name, file.text, "12-21-2026");
    EXPECT_EQ(import_summary(report, file.name), file.summary) << file.what;
    EXPECT_EQ(shown_records(names.h.state), file.records) << file.what;
  }
}

}  // namespace
}  // namespace cardoro
