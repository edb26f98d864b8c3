// Files as the common address books write them (Google, Outlook and Thunderbird CSV, Thunderbird
// and Apple vCards, vCard 4.0 with groups and Apple's grouped properties), made up after their
// published formats: the records each gives, and the summary, which names every field that went
// into a comment line or was left out, for want of room or for want of any place in a record.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "exchange/text_encoding.hpp"
#include "exchange_fixture.hpp"

namespace cardoro {
namespace {

using Lines = std::vector<std::string>;

// Runs whole contact files through the import and compares both results, the records stored and
// the summary text, with what is expected. Each entry of one table carries a file's name, its text
// and these two expectations. The first test imports every entry into a names file of its own and
// turns the stored records into readable lines to compare them. The second picks the German entry
// from the same table, rewrites its text as Windows-1252 bytes, converts them back and expects the
// same results. Entries fill these fields by position, so the order here must match the table.
struct RealWorldFile {
  // Printed after a failed comparison and used for nothing else. All entries run inside one test,
  // so this text is what tells a reader which of them went wrong.
  const char* what;
  // Both are handed to the import. The name also comes back in the first line of the summary, as
  // in "Added 1 record from google.csv (slot 1)", so renaming an entry means changing its summary
  // too. The second test finds its entry by the name "outlook-de.csv" and takes the first match,
  // so that name has to stay in the table and belong to one entry.
  std::string name, text;
  // type and categories|key|re-sort|name|phone|3 address lines|4 comment lines, without trailing
  // blanks, a personal key's separator shown as "/"
  Lines records;
  std::string summary;
};

// Outlook's export in German, every field quoted, with "0.0.00" for a date it does not have; in
// UTF-8, as the tests also convert it to Windows-1252 for --from-encoding.
std::string german_outlook_csv() {
  // Both tests use this text, the second after windows_1252() has rewritten it, so every character
  // here has to stay below U+0100; a euro sign or a long dash would spoil the second test. The
  // rows must keep as many fields as the header, since a missing pair of quotes would move all
  // later values into the wrong columns. The birthday 3.4. is read day first and comes out as
  // month 04, day 03, while the "0.0.00" fields appear in neither the records nor the summary.
  return "\"Anrede\",\"Vorname\",\"Weitere Vornamen\",\"Nachname\",\"Suffix\",\"Firma\","
         "\"Abteilung\",\"Position\",\"Straße geschäftlich\",\"Straße geschäftlich 2\","
         "\"Straße geschäftlich 3\",\"Ort geschäftlich\",\"Region geschäftlich\","
         "\"Postleitzahl geschäftlich\",\"Land/Region geschäftlich\",\"Straße privat\","
         "\"Straße privat 2\",\"Straße privat 3\",\"Ort privat\",\"Bundesland/Kanton privat\","
         "\"Postleitzahl privat\",\"Land/Region privat\",\"Fax geschäftlich\","
         "\"Telefon geschäftlich\",\"Telefon geschäftlich 2\",\"Fax privat\",\"Telefon privat\","
         "\"Mobiltelefon\",\"Jahrestag\",\"Geburtstag\",\"Kategorien\",\"Notizen\","
         "\"E-Mail-Adresse\",\"E-Mail-Typ\",\"E-Mail: angezeigter Name\",\"Webseite\"\r\n"
         "\"Herr\",\"Jürgen\",\"\",\"Weiß\",\"\",\"Bäckerei Weiß GmbH\",\"Vertrieb\","
         "\"Geschäftsführer\",\"Königstraße 12\",\"\",\"\",\"München\",\"Bayern\",\"80331\","
         "\"Deutschland\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"+49 89 1234568\",\"+49 89 1234567\","
         "\"\",\"\",\"\",\"+49 171 2345678\",\"0.0.00\",\"3.4.1970\",\"Kunden\",\"Mag Brötchen\","
         "\"jw@weiss.example\",\"SMTP\",\"Jürgen Weiß (jw@weiss.example)\",\"\"\r\n"
         "\"Frau\",\"Sabine\",\"\",\"Groß\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
         "\"Am Fluß 3\",\"\",\"\",\"Köln\",\"\",\"50667\",\"Deutschland\",\"\",\"\",\"\",\"\","
         "\"+49 221 555123\",\"\",\"0.0.00\",\"0.0.00\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n";
}

// The expected records show widths that a new entry has to respect. A phone number of 14
// characters stays as written, as in the Italian entry; one of 15, as the mobile of the Android
// export, loses its blanks and is reported under "Cut to fit". In the Dutch entry town and
// province take 25 characters with the blank after them, so only the first 3 of the postcode fit
// into an address line of 28. The Italian key ends at 17 characters, one letter short of the given
// name that the name field holds whole.
std::vector<RealWorldFile> real_world_files() {
  // The expected values depend on the order in which the four comment lines are given out: the
  // note, e-mails, phone numbers, web page, birthday, title, nickname. A mobile number that fills
  // the phone field is listed again with its label. A value too long for a line is passed over
  // without using one up: in the Outlook 2003 card e-mail, home phone and fax take three lines,
  // the web page with its label has 31 characters and does not fit, and the shorter title gets the
  // fourth. Adding a property to an entry can therefore push later ones into "Left out for want of
  // room".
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
        "dana@example.com|d.whitfield@work.example|mobile: +1 555-0142"},
       "Added 1 record from google.csv (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 2, Dana Whitfield: dana@example.com; d.whitfield@work.example; mobile: +1 "
       "555-0142\n"
       "Cut to fit:\n"
       "  line 2, Dana Whitfield: 1 organisation left out\n"
       "Left out for want of room:\n"
       "  line 2, Dana Whitfield: work +1 555-0143 (no free comment line); "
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
        "olaf@nw.example|fax: (603) 555-0151|mobile: (603) 555-0152|car: (603) 555-0153"},
       "Added 1 record from outlook.csv (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 2, Olaf Brennan: olaf@nw.example; fax: (603) 555-0151; mobile: (603) "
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
       {"p|Moreau/Ines||Ines|+33123456789|8 rue Vieille|69001 Lyon|France|"
        "ines@mail.example|"
        "mobile: +33 6 12 34 56 78|birthday: 1990-07-03|nickname: Nini"},
       "Added 1 record from thunderbird.csv (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 2, Ines Moreau: ines@mail.example; mobile: +33 6 12 34 56 78; birthday: "
       "1990-07-03; nickname: Nini\n"
       "Cut to fit:\n"
       "  line 2, Ines Moreau: phone written without its blanks, dots, hyphens and parentheses\n"},
      {"German Outlook CSV, every field quoted, with its no-date \"0.0.00\"",
       "outlook-de.csv",
       german_outlook_csv(),
       {"p|Wei\xE1/J\x81rgen||J\x81rgen|+49 89 1234568|K\x94nigstra\xE1"
        "e 12|M\x81nchen, Bayern 80331|Deutschland|Mag Br\x94tchen|jw@weiss.example|fax: "
        "+49 89 1234568|work: +49 89 1234567",
        "p|Gro\xE1/Sabine||Sabine|+49 221 555123|Am Flu\xE1 3|50667 K\x94ln|Deutschland||||"},
       "Added 2 records from outlook-de.csv (slots 1, 2); the names file now holds 2 records.\n"
       "Put into comment lines:\n"
       "  line 2, Jürgen Weiß: jw@weiss.example; fax: +49 89 1234568; work: +49 89 "
       "1234567\n"
       "Cut to fit:\n"
       "  line 2, Jürgen Weiß: 1 organisation left out\n"
       "Left out for want of room:\n"
       "  line 2, Jürgen Weiß: mobile +49 171 2345678 (no free comment line); birthday 1970-04-03 "
       "(no free comment line); title Geschäftsführer (no free comment line)\n"
       "Left out, no place for it:\n"
       "  line 2, Jürgen Weiß: column \"Anrede\" left out; column \"Abteilung\" left out\n"
       "  line 3, Sabine Groß: column \"Anrede\" left out\n"
       "Categories not in the category table, left out:\n"
       "  line 2, Jürgen Weiß: Kunden\n"},
      {"French Outlook CSV separated by semicolons, its birthday day first",
       "outlook-fr.csv",
       "\"Titre\";\"Prénom\";\"Deuxième prénom\";\"Nom\";\"Suffixe\";\"Société\";\"Service\";"
       "\"Fonction\";\"Rue (bureau)\";\"Ville (bureau)\";\"Dép/Région (bureau)\";"
       "\"Code postal (bureau)\";\"Pays/Région (bureau)\";\"Téléphone (bureau)\";\"Tél. mobile\";"
       "\"Téléphone (domicile)\";\"Anniversaire\";\"Catégories\";\"Notes\";"
       "\"Adresse de messagerie\";\"Type de messagerie\";"
       "\"Nom complet de l'adresse de messagerie\"\r\n"
       "\"M.\";\"François\";\"\";\"Lefèvre\";\"\";\"Boulangerie Lefèvre\";\"\";\"Gérant\";"
       "\"5 rue de l'Église\";\"Nantes\";\"\";\"44000\";\"France\";\"02 40 12 34 56\";"
       "\"06 12 34 56 78\";\"\";\"03/04/1970\";\"Clients\";\"\";\"fl@lefevre.example\";\"SMTP\";"
       "\"François Lefèvre (fl@lefevre.example)\"\r\n",
       {"p|Lef\x8Avre/Fran\x87ois||Fran\x87ois|02 40 12 34 56|5 rue de l'\x90glise|44000 "
        "Nantes|France|fl@lefevre.example|mobile: 06 12 34 56 78|birthday: "
        "1970-04-03|title: G\x82rant"},
       "Added 1 record from outlook-fr.csv (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 2, François Lefèvre: fl@lefevre.example; mobile: 06 12 34 56 78; birthday: "
       "1970-04-03; title: Gérant\n"
       "Cut to fit:\n"
       "  line 2, François Lefèvre: 1 organisation left out\n"
       "Left out, no place for it:\n"
       "  line 2, François Lefèvre: column \"Titre\" left out\n"
       "Categories not in the category table, left out:\n"
       "  line 2, François Lefèvre: Clients\n"},
      {"Spanish Outlook CSV",
       "outlook-es.csv",
       "\"Tratamiento\",\"Nombre\",\"Segundo nombre\",\"Apellidos\",\"Sufijo\",\"Organización\","
       "\"Departamento\",\"Puesto\",\"Calle del trabajo\",\"Ciudad de trabajo\","
       "\"Provincia o estado de trabajo\",\"Código postal de trabajo\",\"País o región de "
       "trabajo\","
       "\"Teléfono del trabajo\",\"Móvil\",\"Cumpleaños\",\"Categorías\",\"Notas\","
       "\"Dirección de correo electrónico\"\r\n"
       "\"Sr.\",\"José\",\"\",\"Núñez García\",\"\",\"\",\"\",\"\",\"Calle Mayor 7\",\"Madrid\","
       "\"Madrid\",\"28013\",\"España\",\"+34 91 123 45 67\",\"+34 612 345 678\",\"0/0/00\",\"\","
       "\"\",\"jose@nunez.example\"\r\n",
       {"p|N\xA3\xA4"
        "ez Garc\xA1"
        "a/Jos\x82||Jos\x82|+34911234567|Calle Mayor 7|Madrid, Madrid 28013|Espa\xA4"
        "a|jose@nunez.example|mobile: +34 612 345 678||"},
       "Added 1 record from outlook-es.csv (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 2, José Núñez García: jose@nunez.example; mobile: +34 612 345 678\n"
       "Cut to fit:\n"
       "  line 2, José Núñez García: phone written without its blanks, dots, hyphens and "
       "parentheses\n"
       "Left out, no place for it:\n"
       "  line 2, José Núñez García: column \"Tratamiento\" left out\n"},
      {"Italian Outlook CSV",
       "outlook-it.csv",
       "\"Titolo\",\"Nome\",\"Secondo nome\",\"Cognome\",\"Suffisso\",\"Società\",\"Reparto\","
       "\"Posizione\",\"Via (uff.)\",\"Città (uff.)\",\"Provincia (uff.)\",\"CAP (uff.)\","
       "\"Paese/area geografica (uff.)\",\"Ufficio\",\"Cellulare\",\"Abitazione\",\"Compleanno\","
       "\"Categorie\",\"Note\",\"Indirizzo posta elettronica\"\r\n"
       "\"\",\"Niccolò\",\"\",\"Dell'Acqua\",\"\",\"Pasticceria Dell'Acqua\",\"\",\"\","
       "\"Via Roma 10\",\"Torino\",\"TO\",\"10121\",\"Italia\",\"+39 011 123456\","
       "\"+39 333 1234567\",\"\",\"\",\"\",\"Preferisce il telefono\",\"nd@example.it\"\r\n",
       {"p|Dell'Acqua/Niccol||Niccol\x95|+39 011 123456|Via Roma 10|Torino, TO "
        "10121|Italia|Preferisce il telefono|nd@example.it|mobile: +39 333 1234567|"},
       "Added 1 record from outlook-it.csv (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 2, Niccolò Dell'Acqua: nd@example.it; mobile: +39 333 1234567\n"
       "Cut to fit:\n"
       "  line 2, Niccolò Dell'Acqua: 1 organisation left out\n"},
      {"Dutch Outlook CSV, its column names holding commas, its birthday day first",
       "outlook-nl.csv",
       "\"Titel\",\"Voornaam\",\"Middelste naam\",\"Achternaam\",\"Achtervoegsel\",\"Bedrijf\","
       "\"Afdeling\",\"Functie\",\"Huisadres, straat\",\"Huisadres, plaats\","
       "\"Huisadres, provincie\",\"Huisadres, postcode\",\"Huisadres, land/regio\","
       "\"Telefoon thuis\",\"Mobiele telefoon\",\"Verjaardag\",\"Categorieën\",\"Notities\","
       "\"E-mailadres\"\r\n"
       "\"\",\"Anneke\",\"\",\"van Dijk\",\"\",\"\",\"\",\"\",\"Keizersgracht 123\",\"Amsterdam\","
       "\"Noord-Holland\",\"1015 CJ\",\"Nederland\",\"+31 20 123 4567\",\"+31 6 12345678\","
       "\"12-5-1985\",\"\",\"\",\"\"\r\n",
       {"p|van Dijk/Anneke||Anneke|+31201234567|Keizersgracht 123|Amsterdam, Noord-Holland "
        "101|Nederland|mobile: +31 6 12345678|birthday: 1985-05-12||"},
       "Added 1 record from outlook-nl.csv (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 2, Anneke van Dijk: mobile: +31 6 12345678; birthday: 1985-05-12\n"
       "Cut to fit:\n"
       "  line 2, Anneke van Dijk: phone written without its blanks, dots, hyphens and "
       "parentheses; address line 2 cut to 28 characters\n"},
      {"Portuguese (Brazil) Outlook CSV",
       "outlook-pt.csv",
       "\"Tratamento\",\"Nome\",\"Segundo Nome\",\"Sobrenome\",\"Sufixo\",\"Empresa\","
       "\"Departamento\",\"Cargo\",\"Rua comercial\",\"Cidade comercial\",\"Estado comercial\","
       "\"CEP comercial\",\"País/Região comercial\",\"Telefone comercial\",\"Telefone celular\","
       "\"Aniversário\",\"Categorias\",\"Observações\",\"Endereço de email\"\r\n"
       "\"\",\"João\",\"\",\"Conceição\",\"\",\"Padaria São Jorge\",\"\",\"\","
       "\"Av. Paulista, 1000\",\"São Paulo\",\"SP\",\"01310-100\",\"Brasil\",\"+55 11 3123-4567\","
       "\"+55 11 91234-5678\",\"\",\"\",\"\",\"jc@example.com.br\"\r\n",
       {"p|Concei\x87"
        "ao/Joao||Joao|+551131234567|Av. Paulista, 1000|Sao Paulo, SP 01310-100|Brasil|"
        "jc@example.com.br|mobile: +55 11 91234-5678||"},
       "Added 1 record from outlook-pt.csv (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 2, Joao Conceiçao: jc@example.com.br; mobile: +55 11 91234-5678\n"
       "Cut to fit:\n"
       "  line 2, Joao Conceiçao: 1 organisation left out; phone written without its blanks, dots, "
       "hyphens and parentheses\n"
       "Replaced characters:\n"
       "  line 2, Joao Conceiçao: ã as a\n"},
      {"Thunderbird CSV, each row ending in a comma the header does not have",
       "thunderbird-trailing.csv",
       "First Name,Last Name,Display Name,Nickname,Primary Email,Secondary Email,Work Phone,"
       "Home Phone,Fax Number,Pager Number,Mobile Number,Home Address,Home Address 2,Home City,"
       "Home State,Home ZipCode,Home Country,Notes\r\n"
       "Ines,Moreau,Ines Moreau,,ines@mail.example,,,,,,+33 6 12 34 56 78,8 rue Vieille,,Lyon,,"
       "69001,France,,\r\n"
       "Paul,Girard,Paul Girard,,,,,+33 4 78 00 00 00,,,,,,,,,,Voisin,\r\n",
       {"p|Moreau/Ines||Ines|+33612345678|8 rue Vieille|69001 Lyon|France|"
        "ines@mail.example|mobile: +33 6 12 34 56 78||",
        "p|Girard/Paul||Paul|+33478000000||||Voisin|||"},
       "Added 2 records from thunderbird-trailing.csv (slots 1, 2); the names file now holds 2 "
       "records.\n"
       "Put into comment lines:\n"
       "  line 2, Ines Moreau: ines@mail.example; mobile: +33 6 12 34 56 78\n"
       "Cut to fit:\n"
       "  line 2, Ines Moreau: phone written without its blanks, dots, hyphens and parentheses\n"
       "  line 3, Paul Girard: phone written without its blanks, dots, hyphens and parentheses\n"},
      {"vCard 4.0 with phones as tel URIs carrying extensions",
       "extensions.vcf",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Luc Tremblay\r\nN:Tremblay;Luc;;;\r\n"
       "TEL;VALUE=uri;TYPE=work:tel:+1-418-656-9254;ext=102\r\n"
       "TEL;VALUE=uri;TYPE=cell:tel:+1-418-555-0199;EXT=7\r\nEND:VCARD\r\n"
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ana Roy\r\nN:Roy;Ana;;;\r\n"
       "TEL;VALUE=uri:tel:555-0101;ext=12\r\nEND:VCARD\r\n",
       {"p|Tremblay/Luc||Luc|+14186569254||||mobile: +1-418-555-0199 x7|||",
        "p|Roy/Ana||Ana|555-0101 x12|||||||"},
       "Added 2 records from extensions.vcf (slots 1, 2); the names file now holds 2 records.\n"
       "Put into comment lines:\n"
       "  line 1, Luc Tremblay: mobile: +1-418-555-0199 x7\n"
       "Cut to fit:\n"
       "  line 1, Luc Tremblay: phone written without its dots, hyphens and parentheses\n"
       "Left out, no place for it:\n"
       "  line 1, Luc Tremblay: phone extension left out\n"},
      {"Thunderbird vCard",
       "thunderbird.vcf",
       "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Ines Moreau\r\nN:Moreau;Ines;;;\r\n"
       "EMAIL;PREF=1:ines@mail.example\r\nTEL;TYPE=home;VALUE=TEXT:+33 1 23 45 67 89\r\n"
       "TEL;TYPE=cell;VALUE=TEXT:+33 6 12 34 56 78\r\nNICKNAME:Nini\r\n"
       "BDAY;VALUE=DATE:19900703\r\nADR;TYPE=home:;;8 rue Vieille;Lyon;;69001;France\r\n"
       "UID:5b1c7a52-3b7e-4f43-a7c4-07f6c0d1e2a1\r\nEND:VCARD\r\n",
       {"p|Moreau/Ines||Ines|+33123456789|8 rue Vieille|69001 Lyon|France|"
        "ines@mail.example|"
        "mobile: +33 6 12 34 56 78|birthday: 1990-07-03|nickname: Nini"},
       "Added 1 record from thunderbird.vcf (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 1, Ines Moreau: ines@mail.example; mobile: +33 6 12 34 56 78; birthday: "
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
        "chidi@bw.example|mobile: +44 7700 900123|assistant: +44 20 7946 0991|"
        "web: https://bw.example"},
       "Added 1 record from apple.vcf (slot 1); the names file now holds 1 record.\n"
       "Not added, groups of contacts rather than people: Book Club (line 18).\n"
       "Put into comment lines:\n"
       "  line 1, Chidi Okafor: chidi@bw.example; mobile: +44 7700 900123; assistant: +44 "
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
       {"p|Tanaka/Mei||Mei|+81312345678||||Prefers e-mail|mei@example.jp|mobile: +81 3 "
        "1234 5678|"
        "pager: +81 90 8765 4321"},
       "Added 1 record from contacts.vcf (slot 1); the names file now holds 1 record.\n"
       "Not added, groups of contacts rather than people: Tea ceremony (line 16).\n"
       "Put into comment lines:\n"
       "  line 1, Mei Tanaka: mei@example.jp; mobile: +81 3 1234 5678; pager: +81 90 8765 "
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
        "10115 Berlin|Deutschland|juergen@example.de|mobile: +49 171 1234567|"
        "home: +49 30 1234567|"},
       "Added 1 record from 00001.vcf (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 1, Jürgen Müller: juergen@example.de; mobile: +49 171 1234567; home: +49 "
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
        "Deutschland|anna.weiss@contoso.example|home: +49 89 7654321|fax: +49 89 1234-99|"
        "title: Buyer"},
       "Added 1 record from Anna Weiss.vcf (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 1, Anna Weiß: anna.weiss@contoso.example; home: +49 89 7654321; fax: +49 89 "
       "1234-99; title: Buyer\n"
       "Cut to fit:\n"
       "  line 1, Anna Weiß: 1 organisation left out\n"
       "Left out for want of room:\n"
       "  line 1, Anna Weiß: "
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
        "United States of America|tom@fabrikam.example|mobile: (425) 555-0102||"},
       "Added 1 record from Tom Baker.vcf (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 1, Tom Baker: tom@fabrikam.example; mobile: (425) 555-0102\n"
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
        "lars@example.se|mobile: +46701234567|work: +4631123456|"},
       "Added 1 record from nokia.vcf (slot 1); the names file now holds 1 record.\n"
       "Put into comment lines:\n"
       "  line 1, Lars Sjö"
       "berg: lars@example.se; mobile: +46701234567; work: "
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

// Rebuilds each live record as one line in the form the table uses. Every field keeps its place
// even when it is empty, so bars standing side by side count: a record with nothing after its
// phone ends in seven of them, for three address lines and four comment lines. A value that landed
// in the wrong line of the record therefore shows up as a difference.
Lines shown_records(State& state) {
  Lines shown;
  for (const std::string& record : testing::live_records(state)) {
    // Declared inside the loop so that both start empty for each record. end_field() clears only
    // the field, so a line declared outside would carry one record's text into the next.
    std::string line, field;
    // Works on the two strings above by reference: it moves the field gathered so far to the end
    // of the line and leaves the field ready for the next one. It is called at each bar and once
    // more after the last character.
    const auto end_field = [&] {
      // For a field of blanks only, or an empty one, find_last_not_of() gives npos; adding 1 wraps
      // it round to 0, so substr(0, 0) adds nothing and no special case is needed. For "Ana  " the
      // last other character is at 2 and the first 3 are kept. Only blanks at the end go: one at
      // the front or in the middle stays and has to be in the expected text.
      line += field.substr(0, field.find_last_not_of(' ') + 1);
      // Without this the next field would begin with the text of the one before it.
      field.clear();
    };
    // Goes byte by byte, which is also letter by letter here, because the records hold an accented
    // letter as one byte: the ü that is two bytes in the German file is expected as \x81. The
    // bytes are passed on unchanged, so the table has to spell them as escapes and not as UTF-8
    // letters.
    for (char c : record) {
      // Each bar is taken as the end of a field, so a bar inside a value would look like one field
      // more. Test data should keep bars out of names, notes and addresses.
      if (c == '|') {
        // Has to come before the bar is added, or the bar would stand in front of the field it
        // closes.
        end_field();
        line += '|';
      } else {
        // The separator within a personal key is shown as "/" to keep the expected lines readable.
        // The swap is made in every field and leaves a real slash alone, so the two look the same
        // in the result: a web address keeps its slashes, but a key that held a true slash in
        // place of the separator would pass unnoticed.
        field += c == testing::sep[0] ? '/' : c;
      }
    }
    // No bar follows the last field, so the loop never closes it. Without this call the fourth
    // comment line would be lost from every record, such as the nickname at the end of the first
    // Thunderbird entry.
    end_field();
    // Lines are kept in the order live_records() gives, and comparing vectors takes order into
    // account. The two-record entries expect the order of the file and not of the keys: in the
    // German one the key starting with W comes before the one starting with G.
    shown.push_back(line);
  }
  return shown;
}

// Checks the summary and the stored records of each entry together, because either could be right
// alone: a value could be missing from the record without the summary saying so, or be reported as
// left out and yet be stored.
TEST(RealWorldFiles, EachGivesItsRecordsAndASummaryOfWhatWentWhere) {
  for (const RealWorldFile& file : real_world_files()) {
    // A new names file for each entry, made inside the loop. The expected summaries count slots
    // from 1 and give the total the names file now holds, so records left from the entry before
    // would change "slot 1" and "holds 1 record".
    testing::ExchangeNamesFile names;
    // Starts from an empty list of records, which the slot numbers and totals in the expected
    // summaries rely on.
    names.install({});
    // The name given here and the one given to import_summary() below have to be the same as in
    // the entry, and the last argument is a fixed text so that a run does not depend on the day it
    // is made. The import changes the state, so the records can be read only after it.
    const ImportReport report = import_contacts(names.h.state, file.name, file.text, "12-21-2026");
    // EXPECT and not ASSERT, so a wrong summary still lets the records of the same file be
    // compared and the remaining entries be run; one run then shows every entry that a change to
    // the import has touched.
    EXPECT_EQ(import_summary(report, file.name), file.summary) << file.what;
    EXPECT_EQ(shown_records(names.h.state), file.records) << file.what;
  }
}

// Windows-1252 of UTF-8 text whose every character is below U+0100, where the two agree.
std::string windows_1252(std::string_view utf8) {
  // Gathers the result one byte per character, so it is shorter than the input by one byte for
  // each accented letter.
  std::string bytes;
  // The index is moved on inside the loop as well: a character of two bytes takes its second byte
  // with ++i, and the step here then goes on to the next character.
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    // Needed for the comparisons below. Where plain char is signed, the byte 0xC3 is a negative
    // number and would never equal 0xC3, so every accented letter would be copied as its two UTF-8
    // bytes.
    const auto c = static_cast<unsigned char>(utf8[i]);
    // These two lead bytes cover U+0080 to U+00FF. After 0xC2 the second byte is already the value
    // wanted; after 0xC3 it is 0x40 too low. For ß, which is C3 9F, 0x9F + 0x40 gives 0xDF, and
    // the highest second byte, 0xBF, gives 0xFF, so the sum always fits a byte. Any other byte is
    // copied as it is, which is right for ASCII; a character from U+0100 up would keep its UTF-8
    // bytes. A lead byte has to be followed by its second byte, as the code reads it without
    // looking for the end.
    if (c == 0xC2 || c == 0xC3)
      bytes += static_cast<char>(static_cast<unsigned char>(utf8[++i]) + (c == 0xC3 ? 0x40 : 0));
    else
      bytes += utf8[i];
  }
  return bytes;
}

// Uses the German entry's own expectations instead of a second copy, so a change to that entry
// applies to both tests. The converted text is not compared with the original directly; a
// difference shows only where it alters a record or the summary.
TEST(RealWorldFiles, AWindows1252ExportReadThroughItsEncodingGivesWhatItsUtf8FormGives) {
  // Serves to find the entry and is then passed to the conversion, the import and the summary. The
  // expected summary begins with this file name, so another one would fail the comparison even if
  // all the records were right.
  const std::string name = "outlook-de.csv";
  // Held in a variable because real_world_files() builds a new vector at each call: the two ends
  // of the search must come from the same one, and it has to live as long as the iterator found in
  // it, which is used down to the last line.
  const std::vector<RealWorldFile> files = real_world_files();
  const auto utf8 = std::find_if(files.begin(), files.end(),
                                 [&](const RealWorldFile& file) { return file.name == name; });
  // ASSERT, because everything below reads through the iterator, and the end of the vector must
  // not be read. It fails if the entry is renamed or taken out of the table.
  ASSERT_NE(utf8, files.end());
  const std::string bytes = windows_1252(utf8->text);
  // Makes sure the input really is in single bytes before anything is concluded from it; otherwise
  // the test could pass on text that was still UTF-8. The words looked for are in the header, with
  // ß as DF and ä as E4. The literal is broken after each escape because a hex escape takes in all
  // the hex digits that follow: the "e" and the "f" of the next letters would become part of the
  // number. The records in the table are split for the same reason.
  ASSERT_NE(bytes.find("Stra\xDF"
                       "e gesch\xE4"
                       "ftlich"),
            std::string::npos);
  testing::ExchangeNamesFile names;
  // Empty as in the first test, since the same summary with its slots 1 and 2 and its total of 2
  // records is expected.
  names.install({});
  // The conversion gets the name of the encoding, the name of the file and a limit on size, and
  // returns an optional, so it can come back with no text at all.
  const std::optional<std::string> text =
      converted_to_utf8(bytes, "WINDOWS-1252", name, max_contact_file_bytes);
  // Stops the test if there is no text, since the import below reads the optional's value without
  // asking again.
  ASSERT_TRUE(text.has_value());
  // The same arguments as in the first test apart from where the text comes from, so a difference
  // in the results can only come from the conversion.
  const ImportReport report = import_contacts(names.h.state, name, *text, "12-21-2026");
  // The summary quotes column names such as "Anrede" and a category the table does not have, along
  // with accented names and a title, so a letter converted wrongly can show here even when it
  // never reaches a record.
  EXPECT_EQ(import_summary(report, name), utf8->summary);
  // Covers what the summary does not quote, such as the street and the town: their ö, ß and ü have
  // to arrive as the same single bytes as from the UTF-8 file.
  EXPECT_EQ(shown_records(names.h.state), utf8->records);
}

}  // namespace
}  // namespace cardoro
