// Cards as phones and other address books keep them, fuller than a record: for the tests of what
// a change made here leaves of them.
#pragma once

#include <string>

namespace cardoro::testing {

// Contacts as phones keep them: more phones and e-mail addresses than a record has room for, a
// photo, a birthday, an organisation, a title, an address, names in their own letters, Apple's
// grouped labels, a folded line and a property of its own.
inline const std::string kIvan =
    "BEGIN:VCARD\r\nVERSION:3.0\r\nPRODID:-//Apple Inc.//iPhone OS 17.2//EN\r\n"
    "N:Жуков;Иван;;;\r\nFN:Иван Жуков\r\nORG:Северные сети;Продажи\r\n"
    "TITLE:Sales Director\r\n"
    "item1.TEL;type=pref:+7 495 123-45-67\r\nitem1.X-ABLabel:_$!<Mobile>!$_\r\n"
    "TEL;TYPE=WORK,VOICE:+7 495 765-43-21\r\nTEL;TYPE=HOME:+7 495 111-22-33\r\n"
    "TEL;TYPE=CELL:+7 916 000-11-22\r\nTEL;TYPE=FAX:+7 495 765-43-22\r\n"
    "EMAIL;TYPE=INTERNET;TYPE=HOME:ivan.zhukov@example.ru\r\n"
    "EMAIL;TYPE=INTERNET;TYPE=WORK:i.zhukov@severnye-seti.example.ru\r\n"
    "EMAIL;TYPE=INTERNET:ivan@example.com\r\n"
    "ADR;TYPE=WORK:;;ул. Тверская\\, 7;Москва;;125009;Россия\r\n"
    "BDAY:1980-04-12\r\nNOTE:Met at the trade fair\r\n"
    "PHOTO;ENCODING=b;TYPE=JPEG:/9j/4AAQSkZJRgABAQEASABIAAD/"
    "2wBDAAMCAgMCAgMDAwMEAwMEBQgFBQQEBQoHBw\r\n"
    " YIDAoMDAsKCwsKCgoKCgoKCgoK\r\n"
    "X-SOCIALPROFILE;type=telegram:ivanzh\r\nUID:phone-ivan\r\nEND:VCARD\r\n";

inline const std::string kTaro =
    "BEGIN:VCARD\r\nVERSION:4.0\r\nUID:urn:uuid:4fbe8971-0bc3-424c-9c26-36c3e1eff6b1\r\n"
    "FN:田中 太郎\r\nN:田中;太郎;;;\r\nX-PHONETIC-LAST-NAME:タナカ\r\n"
    "ORG:株式会社サンプル\r\nTITLE:部長\r\n"
    "TEL;VALUE=uri;TYPE=cell;PREF=1:tel:+81-90-1234-5678\r\n"
    "TEL;VALUE=uri;TYPE=work:tel:+81-3-1234-5678\r\n"
    "TEL;VALUE=uri;TYPE=home:tel:+81-3-8765-4321\r\n"
    "EMAIL;PREF=1:taro.tanaka@example.jp\r\nEMAIL:tanaka@sample.example.co.jp\r\n"
    "EMAIL:t@example.org\r\n"
    "PHOTO:data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+\r\n"
    " M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==\r\n"
    "BDAY:--0412\r\nADR;TYPE=home:;;1-2-3 Marunouchi;Chiyoda-ku;Tokyo;100-0005;Japan\r\n"
    "END:VCARD\r\n";

}  // namespace cardoro::testing
