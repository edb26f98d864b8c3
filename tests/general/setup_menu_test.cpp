/*
 * Drives the Setup menu with typed keys on a harness and checks the screen, the beeps, the
 * settings in memory and the text of SETUP.ZD0. A SetupRun writes the files, loads the settings
 * and queues the keys; run() then plays them. Keys that end with Quit at the Setup menu make run()
 * return true. Keys that stop earlier leave the menu waiting and give false, so a test can read
 * the screen at that point. The first digit typed picks from the Setup menu, and what follows
 * answers the dialogue it opens.
 */
#include "general/setup_menu.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "general_fixture.hpp"
#include "store/data_directory.hpp"
#include "store/setup_file.hpp"
#include "support/fault_hooks.hpp"

namespace cardoro {
namespace {

using testing::Harness;
using testing::numbered_help_file;
using testing::returns;

// In order: foreground, background, page eject, label width, left margin, text column width,
// column spacing and text lines per page.
constexpr const char* kStandardSettings = "7,1,0,3,1,40,4,48\r\n";
// The same values with blanks after the commas: any rewrite shows, because the program writes
// none.
constexpr const char* kSpacedSettings = "7, 1, 0, 3, 1, 40, 4, 48\r\n";

// Setup entered from the main menu's V, with SETUP.ZD0 holding `settings`.
struct SetupRun {
  Harness h;
  // The order counts: the settings must be on disk before they are loaded, and loaded before the
  // screen takes its colours from them. The keys are only queued here, so a test can still set a
  // fault hook before run().
  explicit SetupRun(std::string_view keys, std::string_view settings = kStandardSettings) {
    h.write_file("SETUP.ZD0", settings);
    h.write_file("HELP.ZD1", numbered_help_file());
    load_setup_settings(h.state);
    h.screen().set_colors(h.state.SetupSettings.foreground_color,
                          h.state.SetupSettings.background_color);
    h.state.current_operation = 11;
    h.type(keys);
  }
  // True when setup_menu came back by itself, false when it still wanted a key after the last one
  // typed.
  bool run() {
    return returns([&] { setup_menu(h.state); });
  }
  std::string file() const { return h.file("SETUP.ZD0"); }
  int beeps() const { return h.terminal.beeps(); }
};

TEST(SetupMenu, TheMenuAsAUserSeesIt) {
  SetupRun setup("");
  // Without any keys the menu is drawn and waits, so the run does not return.
  EXPECT_FALSE(setup.run());
  const Harness& h = setup.h;
  EXPECT_EQ(h.text(7, 21, 6), "Setup ");
  EXPECT_EQ(h.text(9, 7, 25), "Misc.        " + std::string(" 1 - Printer"));
  EXPECT_EQ(h.text(10, 20, 13), " 2 - Monitor ");
  EXPECT_EQ(h.text(11, 20, 18), " 3 - Addr. Labels ");
  EXPECT_EQ(h.text(12, 1, 54), std::string(54, ' '));
  EXPECT_EQ(h.text(13, 7, 29), "Addr. Book   " + std::string(" 4 - Left Margin"));
  EXPECT_EQ(h.text(14, 20, 23), " 5 - Text column width ");
  EXPECT_EQ(h.text(15, 20, 20), " 6 - Column spacing ");
  EXPECT_EQ(h.text(16, 20, 23), " 7 - Number text lines ");
  // Black on white marks the first choice, which is highlighted when Setup opens.
  EXPECT_EQ(h.colors(9, 25), std::make_pair(0, 7));
  // The list ends with a blank row, which keeps its row; there is no Vary Setup line.
  EXPECT_EQ(h.text(17, 1, 54), std::string(54, ' '));
  EXPECT_EQ(h.text(18, 20, 25), " Q - Quit (or ESCape key)");
  EXPECT_EQ(h.text(20, 7, 23), "  Enter desired value: ");
  EXPECT_EQ(h.text(9, 60, 19), "  F1               ");
  EXPECT_EQ(h.text(10, 60, 7), " Help  ");
}

TEST(SetupMenu, EachMenuOpensItsOwnHelpPage) {
  // The pages do not run in step with the choices: Monitor has page 69, while its neighbours have
  // 22 and 24.
  const struct {
    const char* keys;
    const char* page;
  } cases[] = {
      {"{F1}", "page 21 "},
      {"1{F1}", "page 22 "},
      {"2{F1}", "page 69 "},
      {"3{F1}", "page 24 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SetupRun setup(c.keys);
    EXPECT_FALSE(setup.run());
    EXPECT_EQ(setup.h.text(5, 7, 8), c.page);
  }
  // F2 opens no help page: it is answered with a message, and the menu goes on waiting.
  SetupRun second_key("3{F2}");
  EXPECT_FALSE(second_key.run());
  EXPECT_EQ(second_key.h.text(4, 7, 24), "Use another Function Key");
}

TEST(SetupMenu, QuitAfterAChangeLeavesSetupWithTheFileWritten) {
  // Std. Eject stores 12 and Default stores 0, so the second pick must replace the first both in
  // the file and in memory.
  SetupRun setup(
      "12"
      "11"
      "q");  // Printer, Std. Eject; Printer, Default; Quit
  EXPECT_TRUE(setup.run());
  EXPECT_EQ(setup.file(), "7,1,0,3,1,40,4,48\r\n");
  EXPECT_EQ(setup.h.state.SetupSettings.page_eject, 0);
}

TEST(SetupMenu, WhatLeavingEachDialogueWrites) {
  // A q inside a dialogue only goes back to the Setup menu, so a second q is needed to leave. Esc
  // goes back the same way, and one q follows it.
  const struct {
    const char* keys;
    const char* file;
  } cases[] = {
      {"q", kSpacedSettings},
      {"1qq", kSpacedSettings},  // Page Eject left with Quit
      {"3qq", kSpacedSettings},  // Label Width left with Quit
      {"3{Esc}q", kSpacedSettings},
      // Vary Color rewrites the file however it is left, changed or not.
      {"2qq", "7,1,0,3,1,40,4,48\r\n"},
      {"2{Esc}q", "7,1,0,3,1,40,4,48\r\n"},
      // F1 and Esc keep the field's text, which is the current value: it is saved again.
      {"5{Esc}q", "7,1,0,3,1,40,4,48\r\n"},
      {"6{F1}q", "7,1,0,3,1,40,4,48\r\n"},
      {"4{Esc}q", "7,1,0,3,1,40,4,48\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SetupRun setup(c.keys, kSpacedSettings);
    EXPECT_TRUE(setup.run());
    EXPECT_EQ(setup.file(), c.file);
    // Keeping the old value is not a refused answer, so it makes no sound.
    EXPECT_EQ(setup.beeps(), 0);
  }
}

TEST(SetupMenu, PageEjectStartsOnTheCurrentSetting) {
  // 0 belongs to Default on row 9 and 12 to Std. Eject on row 11. Another byte, such as 27 or 255,
  // has no entry of its own and falls to Custom on row 13.
  const struct {
    const char* settings;
    int highlighted_row;
  } cases[] = {
      {"7,1,0,3,1,40,4,48\r\n", 9},
      {"7,1,12,3,1,40,4,48\r\n", 11},
      {"7,1,27,3,1,40,4,48\r\n", 13},
      {"7,1,255,3,1,40,4,48\r\n", 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    SetupRun setup("1", c.settings);
    EXPECT_FALSE(setup.run());
    EXPECT_EQ(setup.h.text(7, 21, 10), "Page Eject");
    EXPECT_EQ(setup.h.text(13, 16, 11), " 3 - Custom");
    // The rows of all three choices are checked, so a second highlight would show as well as a
    // missing one.
    for (const int row : {9, 11, 13}) {
      const auto expected = row == c.highlighted_row ? std::make_pair(0, 7) : std::make_pair(7, 1);
      EXPECT_EQ(setup.h.colors(row, 21), expected) << "row " << row;
    }
  }
}

TEST(SetupMenu, PageEjectPicksAreSavedAtOnce) {
  // The first 1 opens Page Eject and the next key picks. A pick returns straight to the Setup
  // menu, so one q ends the run, unlike Vary Color, which stays open after a pick.
  const struct {
    const char* settings;
    const char* keys;
    const char* file;
  } cases[] = {
      {"7,1,27,3,1,40,4,48\r\n", "11q", "7,1,0,3,1,40,4,48\r\n"},
      {"7,1,27,3,1,40,4,48\r\n", "12q", "7,1,12,3,1,40,4,48\r\n"},
      // Enter alone picks the highlighted current setting.
      {"7,1,12,3,1,40,4,48\r\n", "1{Enter}q", "7,1,12,3,1,40,4,48\r\n"},
      {"7,1,0,3,1,40,4,48\r\n", "1{Enter}q", "7,1,0,3,1,40,4,48\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SetupRun setup(c.keys, c.settings);
    EXPECT_TRUE(setup.run());
    EXPECT_EQ(setup.file(), c.file);
  }
}

TEST(SetupMenu, EnterOnACustomSettingAsksForTheByteInAnEmptyField) {
  // 27 is neither 0 nor 12, so Custom is highlighted and Enter picks it. The three underscores
  // show that the old 27 is not offered again, unlike the margin and book fields, which start with
  // their current value.
  SetupRun setup("1{Enter}", "7,1,27,3,1,40,4,48\r\n");
  EXPECT_FALSE(setup.run());
  EXPECT_EQ(setup.h.text(7, 2, 23), "TOF value (1-255)? ___ ");
  EXPECT_EQ(setup.h.text(25, 1, 17), "Printer, Custom  ");
}

TEST(SetupMenu, TheTopOfFormByteMustLieFrom1To255) {
  // An empty answer, letters and Esc are refused just as 0 and 256 are. 2.5 is saved as 3, so the
  // fraction is rounded up here and not cut off.
  const struct {
    const char* answer;
    const char* file;  // nullptr: refused
  } cases[] = {
      {"0{Enter}", nullptr},
      {"256{Enter}", nullptr},
      {"{Enter}", nullptr},
      {"ab{Enter}", nullptr},
      {"{Esc}", nullptr},
      {"1{Enter}", "7,1,1,3,1,40,4,48\r\n"},
      {"255{Enter}", "7,1,255,3,1,40,4,48\r\n"},
      {"2.5{Enter}", "7,1,3,3,1,40,4,48\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const std::string keys = std::string("13") + c.answer;
    if (c.file) {
      SetupRun setup(keys + "q");
      EXPECT_TRUE(setup.run());
      EXPECT_EQ(setup.file(), c.file);
      EXPECT_EQ(setup.beeps(), 0);
    } else {
      // A refused answer leaves the program at the prompt, so no q is typed and the new prompt can
      // be read from the screen.
      SetupRun setup(keys);
      EXPECT_FALSE(setup.run());
      EXPECT_EQ(setup.beeps(), 1);
      EXPECT_EQ(setup.h.text(7, 2, 23), "TOF value (1-255)? ___ ") << "asked again, empty";
      EXPECT_EQ(setup.file(), kStandardSettings);
    }
  }
}

TEST(SetupMenu, EachColourPickStepsPastTheOtherColour) {
  // Pick 1 moves the foreground on within 0 to 15 and pick 2 the background within 0 to 7; both
  // start over at 0 and skip the other colour. From 15 on 0 the next foreground would be 0, the
  // same as the background, so it becomes 1. From 7 on 6 the next background would be 7, the same
  // as the foreground, so it becomes 0.
  const struct {
    const char* settings;
    const char* pick;
    int foreground, background;
    const char* file;
  } cases[] = {
      {"15,0,0,3,1,40,4,48\r\n", "1", 1, 0, "1,0,0,3,1,40,4,48\r\n"},
      {"0,7,0,3,1,40,4,48\r\n", "2", 0, 1, "0,1,0,3,1,40,4,48\r\n"},
      {"7,6,0,3,1,40,4,48\r\n", "2", 7, 0, "7,0,0,3,1,40,4,48\r\n"},
      {"0,1,0,3,1,40,4,48\r\n", "1", 2, 1, "2,1,0,3,1,40,4,48\r\n"},
      {"7,1,0,3,1,40,4,48\r\n", "1", 8, 1, "8,1,0,3,1,40,4,48\r\n"},
      {"14,7,0,3,1,40,4,48\r\n", "2", 14, 0, "14,0,0,3,1,40,4,48\r\n"},
      {"7,1,0,3,1,40,4,48\r\n", "22", 7, 3, "7,3,0,3,1,40,4,48\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    const std::string keys = std::string("2") + c.pick;
    // Each case runs twice: this run stops inside Vary Color to read the screen, and the later one
    // adds a q for Vary Color and a q for Setup to check the file.
    SetupRun shown(keys, c.settings);
    EXPECT_FALSE(shown.run());
    const Harness& h = shown.h;
    EXPECT_EQ(h.state.SetupSettings.foreground_color, c.foreground);
    EXPECT_EQ(h.state.SetupSettings.background_color, c.background);
    // The menu is drawn again, in the new colours.
    EXPECT_EQ(h.text(7, 21, 10), "Vary Color");
    EXPECT_EQ(h.colors(7, 21), std::make_pair(c.foreground, c.background));
    EXPECT_EQ(h.colors(8, 1), std::make_pair(c.foreground, c.background));
    EXPECT_EQ(h.colors(9, 21), std::make_pair(0, 7)) << "the highlight stays black on white";
    // The border follows the background, so no frame in the old colour stays around the screen.
    EXPECT_EQ(shown.h.screen().border_color(), c.background);

    SetupRun saved(keys + "qq", c.settings);
    EXPECT_TRUE(saved.run());
    EXPECT_EQ(saved.file(), c.file);
  }
}

TEST(SetupMenu, LabelWidthStartsOnTheCurrentChoice) {
  // Width 4 stands on row 14. Blank rows follow choices 1, 2 and 5, so a row cannot be counted
  // from the choice's number alone.
  SetupRun setup("3", "7,1,0,4,1,40,4,48\r\n");
  EXPECT_FALSE(setup.run());
  const Harness& h = setup.h;
  EXPECT_EQ(h.text(7, 21, 11), "Label Width");
  EXPECT_EQ(h.text(9, 16, 19), " 1 - Laser (2 5/8) ");
  EXPECT_EQ(h.text(11, 16, 16), " 2 - 2 1/2 inch ");
  EXPECT_EQ(h.text(13, 16, 12), " 3 - 3 inch ");
  EXPECT_EQ(h.text(14, 16, 12), " 4 - 4 inch ");
  EXPECT_EQ(h.text(15, 16, 12), " 5 - 5 inch ");
  EXPECT_EQ(h.text(17, 16, 20), " 6 - Three 1/2 inch ");
  EXPECT_EQ(h.colors(14, 21), std::make_pair(0, 7));
  EXPECT_EQ(h.colors(13, 21), std::make_pair(7, 1));
}

TEST(SetupMenu, LabelWidthPicksAreSavedAtOnce) {
  // Enter saves the highlighted 3 again, which shows only in the lost blanks. Up moves from 3 to
  // 2, and L picks Laser by its first letter.
  const struct {
    const char* keys;
    const char* file;
  } cases[] = {
      {"3{Enter}q", "7,1,0,3,1,40,4,48\r\n"},
      {"36q", "7,1,0,6,1,40,4,48\r\n"},
      {"3{Up}{Enter}q", "7,1,0,2,1,40,4,48\r\n"},
      {"3Lq", "7,1,0,1,1,40,4,48\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SetupRun setup(c.keys, kSpacedSettings);
    EXPECT_TRUE(setup.run());
    EXPECT_EQ(setup.file(), c.file);
  }
}

TEST(SetupMenu, TheLeftMarginFieldStartsWithTheCurrentMargin) {
  SetupRun setup("4", "7,1,0,3,5,40,4,48\r\n");
  EXPECT_FALSE(setup.run());
  EXPECT_EQ(setup.h.text(7, 2, 35), "Left Margin Spaces (default=1): 5_ ");
}

TEST(SetupMenu, ALeftMarginBelow1CountsAs1) {
  // The field starts as 5 with the cursor on its first place. Enter drops what stands from the
  // cursor on, so Enter alone gives an empty answer and a margin of 1, while Esc and F1 keep the
  // 5. Values below 1 are raised without a beep, whereas a top-of-form byte out of range is asked
  // again.
  const struct {
    const char* answer;
    const char* file;
  } cases[] = {
      {"12{Enter}", "7,1,0,3,12,40,4,48\r\n"}, {"9{Enter}", "7,1,0,3,9,40,4,48\r\n"},
      {"{Esc}", "7,1,0,3,5,40,4,48\r\n"},      {"{F1}", "7,1,0,3,5,40,4,48\r\n"},
      {"{Enter}", "7,1,0,3,1,40,4,48\r\n"},    {"0{Enter}", "7,1,0,3,1,40,4,48\r\n"},
      {"-5{Enter}", "7,1,0,3,1,40,4,48\r\n"},  {".9{Enter}", "7,1,0,3,1,40,4,48\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    SetupRun setup(std::string("4") + c.answer + "q", "7,1,0,3,5,40,4,48\r\n");
    EXPECT_TRUE(setup.run());
    EXPECT_EQ(setup.file(), c.file);
    EXPECT_EQ(setup.beeps(), 0);
  }
}

TEST(SetupMenu, BookNumbersOutsideTheirRulesAreAskedAgain) {
  const std::string width = "Text column width (30-60 spaces): ";
  const std::string spacing = "Spaces betw. columns (2-30): ";
  const std::string lines = "Number text lines/page (8,16,24,32,etc): ";
  // 525 means choice 5 answered with 25. Enter alone empties the field, which counts as 0 and
  // comes back as "0_". For the text lines, 20 and 81 are not multiples of 8; 88 is one, but it
  // lies above 80, which is still accepted.
  const struct {
    const char* keys;
    const std::string& prompt;
    const char* field;  // what the field of the prompt asked again starts with
  } cases[] = {
      {"525{Enter}", width, "25"}, {"5{Enter}", width, "0_"},    {"561{Enter}", width, "61"},
      {"5-3{Enter}", width, "-3"}, {"61{Enter}", spacing, "1_"}, {"631{Enter}", spacing, "31"},
      {"720{Enter}", lines, "20"}, {"788{Enter}", lines, "88"},  {"7{Enter}", lines, "0_"},
      {"781{Enter}", lines, "81"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SetupRun setup(c.keys);
    EXPECT_FALSE(setup.run());
    EXPECT_EQ(setup.beeps(), 1);
    // The 3 added to the prompt's length covers the field's two places and the blank after them.
    EXPECT_EQ(setup.h.text(7, 2, static_cast<int>(c.prompt.size()) + 3), c.prompt + c.field + " ");
    EXPECT_EQ(setup.file(), kStandardSettings);
  }
}

TEST(SetupMenu, AcceptedBookNumbersAreSavedAtOnce) {
  // Both ends of each range are accepted: 30 and 60, 2 and 30, 8 and 80. A refused answer costs
  // one beep and the dialogue goes on, so the 45 typed after the refused 25 is saved.
  const struct {
    const char* keys;
    const char* file;
    int beeps;
  } cases[] = {
      {"525{Enter}45{Enter}q", "7,1,0,3,1,45,4,48\r\n", 1},
      {"530{Enter}q", "7,1,0,3,1,30,4,48\r\n", 0},
      {"560{Enter}q", "7,1,0,3,1,60,4,48\r\n", 0},
      {"62{Enter}q", "7,1,0,3,1,40,2,48\r\n", 0},
      {"630{Enter}q", "7,1,0,3,1,40,30,48\r\n", 0},
      {"78{Enter}q", "7,1,0,3,1,40,4,8\r\n", 0},
      {"780{Enter}q", "7,1,0,3,1,40,4,80\r\n", 0},
      // After the refused 20 the field holds 20: the 8 replaces its 2, and Enter drops the 0.
      {"720{Enter}8{Enter}q", "7,1,0,3,1,40,4,8\r\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    SetupRun setup(c.keys);
    EXPECT_TRUE(setup.run());
    EXPECT_EQ(setup.file(), c.file);
    EXPECT_EQ(setup.beeps(), c.beeps);
  }
}

TEST(SetupMenu, ASingleDigitSettingShowsWithAnUnderscore) {
  SetupRun setup("7", "7,1,0,3,1,40,4,8\r\n");
  EXPECT_FALSE(setup.run());
  EXPECT_EQ(setup.h.text(7, 2, 44), "Number text lines/page (8,16,24,32,etc): 8_ ");
  // The prompt takes 41 characters from column 2, so the field begins in column 43.
  EXPECT_EQ(setup.h.colors(7, 43), std::make_pair(0, 7)) << "the cursor on the first place";
}

// The field has two places: a single digit is filled up with an underscore, and a longer number
// keeps its last two characters, so 255 becomes "55".
TEST(SetupMenu, DefaultNumberTextIsTwoCharacters) {
  const struct {
    long n;
    const char* text;
  } cases[] = {{40, "40"}, {8, "8_"}, {0, "0_"}, {99, "99"}, {10, "10"}, {-5, "-5"}, {255, "55"}};
  for (const auto& c : cases) EXPECT_EQ(default_number_text(c.n), c.text) << c.n;
}

TEST(SetupMenu, AFailedWriteStopsAndKeepsTheOldFile) {
  // Vary Color saves even when nothing was changed, so these keys are sure to reach a write.
  SetupRun setup("2qq", kSpacedSettings);
  // Set after the SetupRun is built, so the count of writes starts with the menu's own.
  setup.h.data_dir().set_fault_hook(testing::fail_nth(FileOp::Write, 1, ENOSPC));
  EXPECT_EQ(testing::stop_message([&] { setup_menu(setup.h.state); }), "Disk full (SETUP.ZD0)");
  // The blanks are still there: a failed save must leave the old text whole.
  EXPECT_EQ(setup.file(), kSpacedSettings);
}

}  // namespace
}  // namespace cardoro
