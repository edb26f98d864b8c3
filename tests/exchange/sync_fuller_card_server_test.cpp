// A contact made on a phone, fuller than a record, through Radicale and vdirsyncer: a change made
// here reaches the server as that change alone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "exchange/names_file_changes.hpp"
#include "fuller_cards.hpp"
#include "server_round.hpp"
#include "support/watchdog.hpp"

namespace cardoro {
namespace {

using testing::replaced;
using testing::ServerRound;

// The card's lines, unfolded, in sorted order.
std::multiset<std::string> lines_of(const std::string& card) {
  std::multiset<std::string> lines;
  std::string line;
  for (std::size_t at = 0; at < card.size();) {
    const std::size_t end = std::min(card.find("\r\n", at), card.size());
    if (at < end && card[at] == ' ' && !line.empty())
      line += card.substr(at + 1, end - at - 1);
    else {
      if (!line.empty()) lines.insert(line);
      line = card.substr(at, end - at);
    }
    at = end + 2;
  }
  if (!line.empty()) lines.insert(line);
  return lines;
}

TEST(FullerCardOnServer, APhoneChangedHereChangesOnlyThatPhoneOfTheServersCard) {
  const std::string missing = testing::dav_missing(testing::DavKind::radicale);
  if (!missing.empty()) GTEST_SKIP() << missing;
  const testing::Watchdog watchdog(std::chrono::seconds(100), 3);

  ServerRound s;
  s.names.install({});
  ASSERT_TRUE(s.start_server(testing::DavKind::radicale, "b wins"));
  ASSERT_EQ(s.cardoro("--sync-export").status, 0);
  const testing::CommandRun discover = s.vdirsyncer("discover names");
  ASSERT_EQ(discover.status, 0) << discover.err;

  for (const std::string& card : {testing::kIvan, testing::kTaro}) {
    const std::string item = card == testing::kIvan ? "ivan.vcf" : "taro.vcf";
    SCOPED_TRACE(item);
    s.put(item, card);
    EXPECT_NE(s.round().find(": 1 record added, 0 changed, 0 deleted;"), std::string::npos);
    // The card as the server gives it back: the folder's copy, which the change starts from.
    const std::string on_server = s.http("", item).out;
    ASSERT_NE(on_server.find("BEGIN:VCARD"), std::string::npos);
    const LiveRecord live =
        read_live_records(s.names.h.state, load_identity(s.names.h.data_dir())).back();
    NameRecord changed = live.record;
    changed.phone = "+44 20 7946001";
    change_in_slot(s.names.h.state, live.slot, changed, "030590");
    EXPECT_NE(s.round().find("0 changed, 0 deleted"), std::string::npos);

    // Radicale gives its cards back with their properties in an order of its own: line for
    // line, the card is the server's own but for the phone's line and REV.
    const bool ivan = card == testing::kIvan;
    const std::string old_number = ivan ? ":+7 495 123-45-67\r\n" : ":tel:+81-90-1234-5678\r\n";
    const std::string new_number = ivan ? ":+44 20 7946001\r\n" : ":tel:+44-20-7946001\r\n";
    EXPECT_EQ(lines_of(s.http("", item).out),
              lines_of(replaced(on_server, old_number, new_number) + "REV:19900305T000000\r\n"));
  }
}

}  // namespace
}  // namespace cardoro
