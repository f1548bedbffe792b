// The window's place across runs: what a start takes from [Fenster], and what a close writes.
#include <gtest/gtest.h>

#include "app/main_window.h"
#include "app/window_placement.h"
#include "program_fixture.h"

namespace fenrik {
namespace {

const std::vector<PixelRect> kOneScreen = {{0, 0, 1024, 768}};
// Rectangles are x, y, width, height: the second screen begins where the first ends, at x = 1024,
// and reaches to 2304.
const std::vector<PixelRect> kTwoScreens = {{0, 0, 1024, 768}, {1024, 0, 1280, 1024}};
// The fallback for stored values that cannot be used as they are.
const WindowPlacement kFirst{kMainWindowRect, false};

IniValues Stored(const char* x, const char* y, const char* width, const char* height,
                 const char* maximized = "0") {
  return {{"Links", x}, {"Oben", y}, {"Breite", width}, {"Hoehe", height}, {"Maximiert", maximized}};
}

// Stored values are taken as a whole or not at all: one that is missing, malformed or out of range
// gives the first placement, not a mixture. Only Maximiert may be absent and then counts as 0. For
// the position, enough of the title bar must be reachable: x = 990 leaves 34 pixels of 1024 and is
// refused, x = -300 with width 700 leaves 400 and is kept. Without a list of screens the position
// is not checked.
TEST(StartPlacement, TakesWhatIsWholeAndOnAScreen) {
  const struct {
    const char* label;
    IniValues stored;
    std::vector<PixelRect> screens;
    WindowPlacement expected;
  } kRows[] = {
      {"nothing stored", {}, kOneScreen, kFirst},
      {"stored", Stored("100", "50", "700", "500"), kOneScreen, {{100, 50, 700, 500}, false}},
      {"maximised", Stored("100", "50", "700", "500", "1"), kOneScreen, {{100, 50, 700, 500}, true}},
      {"keys without case, unknown keys around",
       {{"farbe", "blau"}, {"LINKS", "1"}, {"oben", "2"}, {"breite", "640"}, {"HOEHE", "480"}},
       kOneScreen, {{1, 2, 640, 480}, false}},
      {"on the second screen", Stored("1500", "100", "700", "500"), kTwoScreens,
       {{1500, 100, 700, 500}, false}},
      {"off every screen", Stored("1500", "100", "700", "500"), kOneScreen, kFirst},
      {"only a corner on the screen", Stored("990", "100", "700", "500"), kOneScreen, kFirst},
      {"title bar above the screen", Stored("100", "-300", "700", "500"), kOneScreen, kFirst},
      {"partly off to the left, title bar reachable", Stored("-300", "10", "700", "500"),
       kOneScreen, {{-300, 10, 700, 500}, false}},
      {"smaller than the window may be", Stored("10", "10", "399", "400"), kOneScreen, kFirst},
      {"absurdly large", Stored("10", "10", "70000", "400"), kOneScreen, kFirst},
      {"a value missing", {{"Links", "1"}, {"Oben", "2"}, {"Breite", "640"}}, kOneScreen, kFirst},
      {"not a number", Stored("10", "10", "600px", "400"), kOneScreen, kFirst},
      {"no screens known", Stored("5000", "5000", "700", "500"), {}, {{5000, 5000, 700, 500}, false}},
  };
  for (const auto& row : kRows) {
    const WindowPlacement found = StartPlacement(row.stored, row.screens);
    EXPECT_EQ(found.normal, row.expected.normal) << row.label;
    EXPECT_EQ(found.maximized, row.expected.maximized) << row.label;
  }
  // What PlacementValues writes must be readable by StartPlacement, so that the two agree on key
  // names and number format.
  const WindowPlacement round = StartPlacement(PlacementValues({{7, 8, 640, 480}, true}), kOneScreen);
  EXPECT_EQ(round.normal, (PixelRect{7, 8, 640, 480}));
  EXPECT_TRUE(round.maximized);
}

// Keeps the settings as INI text and runs it through the real INI functions, so tests can compare
// the exact text, including lines the program does not know.
class MemorySettings final : public SettingsStore {
 public:
  IniValues ReadSection(std::string_view section) override {
    return ReadIniSection(text, section);
  }
  bool WriteValues(std::string_view section, const IniValues& values) override {
    text = SetIniValues(text, section, values);
    ++writes;
    return true;
  }
  std::string text;
  // Counts calls, not values: a close that hands over all five values at once adds one.
  int writes = 0;
};

class WindowPlacementTest : public ProgramTest {};

// A start opens the window where the last run closed it (maximised again when it was), and a
// close writes the place back, every other line of Fenrik.INI kept.
TEST_F(WindowPlacementTest, CloseSavesThePlaceAndTheNextStartTakesIt) {
  MemorySettings settings;
  settings.text = "[Laufwerke]\nC=/x\n[Fenster]\nFarbe=blau\n";
  // Has to be set before Start, which takes the window's place from these settings.
  settings_ = &settings;
  Start();
  EXPECT_EQ(windows_.screenRect(windows_.mainWindow()), kMainWindowRect) << "nothing stored yet";
  // The rectangle is the one the window returns to when no longer maximised. It is saved beside
  // the flag, so the size is not lost by closing maximised.
  windows_.placeMainWindow({{40, 30, 720, 540}, true});
  windows_.closeMainWindow();
  EXPECT_EQ(settings.writes, 1);
  // The section exists already, so the new keys go after its last line, and Farbe and [Laufwerke]
  // stay as they were.
  EXPECT_EQ(settings.text,
            "[Laufwerke]\nC=/x\n[Fenster]\nFarbe=blau\nLinks=40\nOben=30\nBreite=720\nHoehe=540\n"
            "Maximiert=1\n");

  Start();
  const WindowPlacement shown = windows_.placement(windows_.mainWindow());
  EXPECT_EQ(shown.normal, (PixelRect{40, 30, 720, 540}));
  EXPECT_TRUE(shown.maximized);
}

}  // namespace
}  // namespace fenrik
