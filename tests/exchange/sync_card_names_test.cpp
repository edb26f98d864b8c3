// Card files that vdirsyncer names after a server's UID, in forms Cardoro never gives a card
// itself: a name with a leading dot (a UID that begins with one) and a name near NAME_MAX (a
// long UID). Each is followed from round to round like any other card.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "exchange/card_folder.hpp"
#include "exchange/names_file_changes.hpp"
#include "exchange/names_file_sync.hpp"
#include "exchange/record_identity.hpp"
#include "exchange_fixture.hpp"
#include "support/e2e_files.hpp"

namespace cardoro {
namespace {

constexpr const char* kToday = "03-05-1990";

std::string card(const std::string& uid, const std::string& tel) {
  return "BEGIN:VCARD\r\nVERSION:3.0\r\nUID:" + uid +
         "\r\nFN:Omar Haddad\r\nN:Haddad;Omar;;;\r\nTEL:" + tel + "\r\nEND:VCARD\r\n";
}

// The card with its long lines put together again.
std::string unfolded(std::string card) {
  for (std::size_t at; (at = card.find("\r\n ")) != std::string::npos;) card.erase(at, 3);
  return card;
}

struct Folder {
  testing::ExchangeNamesFile names;
  testing::TempDir dir;
  CardFolder folder{dir.path()};

  Folder() {
    names.install(testing::three_kinds());
    sync_export(names.h.state, folder, {.with_notecards = true});
  }
  std::string imported() {
    return sync_import_summary(sync_import(names.h.state, folder, kToday), "F");
  }
  std::string exported() {
    return sync_export_summary(sync_export(names.h.state, folder, {.with_notecards = true}), "F");
  }
  LiveRecord omar() {
    for (const LiveRecord& live :
         read_live_records(names.h.state, load_identity(names.h.data_dir())))
      if (live.record.key.starts_with("Haddad")) return live;
    return {};
  }
};

TEST(SyncCardNames, ACardFileNamedAfterAServersUidIsReadRewrittenAndRemovedInPlace) {
  const struct {
    const char* what;
    std::string uid;
    std::string file;  // as vdirsyncer names the card of that UID
  } cases[] = {
      {"a UID that begins with a dot", ".hidden-7", ".hidden-7.vcf"},
      {"a UID of 250 characters", std::string(250, 'u'), std::string(250, 'u') + ".vcf"},
      {"a dot and 250 characters", "." + std::string(250, 'u'),
       "." + std::string(250, 'u') + ".vcf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_LE(c.file.size(), static_cast<std::size_t>(NAME_MAX));
    Folder f;
    f.folder.write(c.file, card(c.uid, "555-0404"));
    EXPECT_NE(f.imported().find("Added: Omar Haddad (slot 2).\n"), std::string::npos);
    const LiveRecord omar = f.omar();
    ASSERT_EQ(omar.slot, 2);
    EXPECT_EQ(omar.uid, c.uid);

    // Changed here: the card goes back into the file it came in, and no other file is made.
    NameRecord changed = omar.record;
    changed.phone = "555-0405";
    change_in_slot(f.names.h.state, omar.slot, changed, "030690");
    const std::size_t files = testing::files_in(f.dir.path()).size();
    EXPECT_EQ(f.exported(),
              "Exported to F: 0 new cards, 1 changed card, 0 cards removed, 3 as they were.\n"
              "Changed: Omar Haddad (slot 2).\n");
    const auto after = testing::files_in(f.dir.path());
    EXPECT_EQ(after.size(), files);
    ASSERT_TRUE(after.contains(c.file));
    EXPECT_NE(after.at(c.file).find("TEL:555-0405"), std::string::npos);
    EXPECT_NE(unfolded(after.at(c.file)).find("\r\nUID:" + c.uid + "\r\n"), std::string::npos);
    EXPECT_EQ(f.imported().find("Changed:"), std::string::npos);

    // Deleted there: the record goes.
    f.folder.remove(c.file);
    EXPECT_NE(f.imported().find("Deleted: Omar Haddad (slot 2).\n"), std::string::npos);
    EXPECT_EQ(f.omar().slot, 0);
  }
}

TEST(SyncCardNames, OnlyNamesEndingInTheExtensionWithOneDotAtMostAreCardNames) {
  const struct {
    std::string name;
    bool card;
  } cases[] = {
      {"ann.vcf", true},
      {".ann.vcf", true},
      {std::string(251, 'u') + ".vcf", true},
      {".vcf", false},
      {"..vcf", false},
      {"..ann.vcf", false},
      {".cardoro-sync", false},
      {"..cardoro-sync.new", false},
      {".ann.vcf.new", false},
      {"ann.txt", false},
      {"a/b.vcf", false},
      {"." + std::string(251, 'u') + ".vcf", false},
  };
  for (const auto& c : cases) EXPECT_EQ(is_card_file_name(c.name), c.card) << c.name;
}

}  // namespace
}  // namespace cardoro
