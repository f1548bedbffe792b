/*
 * Starts the whole program on a temporary drive and checks the first window, the panes and the
 * configuration saved at the end. A test writes or leaves out Fenrik.CFG and sets the scripted
 * font metrics, then starts the program and reads its state and the control records. Several then
 * close the main window, since closing writes back a configuration that was accepted or absent,
 * and decode the file to see what was kept. Loops that start the program repeatedly share one
 * fixture, so message boxes, paints and list fills add up over the passes and are compared with
 * counts taken before.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string_view>

#include "app/main_layout.h"
#include "app/main_window.h"
#include "config/config_codec.h"
#include "program_fixture.h"

#include "platform/host/config_storage.h"

namespace fenrik {
namespace {

TEST_F(ProgramTest, WithoutConfigurationShowsTheDefaultBank) {
  temp_.MakeDirectory("PROJEKT");
  Start();

  EXPECT_EQ(program().shell.configPath, "C:\\Fenrik.CFG");
  const BankSlot& slot = program().buttons.banks.slots[0];
  ASSERT_TRUE(slot.bank.has_value());
  EXPECT_EQ(slot.name, "FEN-Bank");
  EXPECT_EQ(slot.bank->actionButtons[0][0].actionCode, 1);
  for (int bank = 1; bank < kBankSlots; ++bank) {
    EXPECT_FALSE(program().buttons.banks.slots[bank].bank.has_value()) << bank;
  }
  EXPECT_EQ(program().buttons.currentBank, 0);
  // Only the button at 0,0 has a caption. Its action code 1, checked above, switches the
  // configuration mode on, so the user can fill even this otherwise empty bank.
  for (int r = 0; r < kActionRows; ++r) {
    for (int c = 0; c < kActionColumns; ++c) {
      EXPECT_EQ(Text(controls().actionButtons[r][c]), r == 0 && c == 0 ? "Config" : "")
          << r << "," << c;
    }
  }
  for (int i = 0; i < kPathButtons; ++i) {
    EXPECT_EQ(Text(PathButtonWindow(0, i)), "");
    EXPECT_EQ(Text(PathButtonWindow(1, i)), "");
  }
  EXPECT_EQ(PathText(0), "C:\\");
  EXPECT_EQ(PathText(1), "C:\\");
  EXPECT_EQ(program().panes.activePane, 0);
  EXPECT_TRUE(Pushed(controls().topRow[kLeftActive]));
  EXPECT_FALSE(Pushed(controls().topRow[kRightActive]));
  EXPECT_EQ(program().shell.metrics, LayoutMetrics{});
  // The two list slots are not in this loop: an unset list font is replaced by a fixed-pitch one
  // made for it, not by the system font.
  for (const int slot : {kFontTopRow, kFontPathFields, kFontPathButtons, kFontActionButtons,
                         kFontInfoFields}) {
    EXPECT_EQ(program().shell.fonts[slot].font, kSystemFont) << slot;
  }
  EXPECT_GE(LineOf(0, "PROJEKT"), 0);
  EXPECT_GE(LineOf(1, "PROJEKT"), 0);
  EXPECT_FALSE(program().buttons.configMode);
}

// The default window, 600 x 400 with the scripted frame, has the client area 592 x 373.
TEST_F(ProgramTest, ControlsAreCreatedInTabOrderWithTheirStyles) {
  Start();
  const std::vector<Handle>& order = windows_.controlOrder();
  const MainWindowControls& c = controls();
  // The creation order is compared whole, so a control added, dropped or created out of turn fails
  // here. Pairs come left before right, and both button grids go row by row: the left pane's path
  // buttons all come before the right pane's first.
  std::vector<Handle> expected(c.topRow.begin(), c.topRow.end());
  expected.insert(expected.end(), c.pathFields.begin(), c.pathFields.end());
  expected.insert(expected.end(), c.lists.begin(), c.lists.end());
  for (const auto& row : c.pathButtons) expected.insert(expected.end(), row.begin(), row.end());
  for (const auto& row : c.actionButtons) expected.insert(expected.end(), row.begin(), row.end());
  expected.insert(expected.end(), c.infoFields.begin(), c.infoFields.end());
  EXPECT_EQ(order, expected);

  struct Case {
    const char* name;
    Handle handle;
    ControlClass kind;
    std::uint32_t style;
    PixelRect rect;
  };
  const std::uint32_t list = kControlBorder | kControlVScroll | kControlHScroll |
                             kControlGroupStart | kControlNotify | kControlNoIntegralHeight |
                             kControlExtendedSelection;
  // The rectangles fill the client area. Downwards: top row 5 to 26, gap 5, path fields 31 to 55,
  // gap 5, lists 60 to 252, gap 5, path buttons from 257; the info field ends at 349 + 19 = 368, 5
  // above the bottom. Across: 592 less three gaps of 5 leaves 577, so each list gets 288 and one
  // pixel is left over at the right; the right column runs from 5 + 288 + 5 = 298 to 586. Action
  // rows are 22 apart, 21 high plus 1.
  const Case cases[] = {
      {"left Parent", c.topRow[kLeftParent], ControlClass::Button, kControlGroupStart,
       {5, 5, 99, 21}},
      {"left filter", c.topRow[kLeftFilter], ControlClass::Button, kControlNone, {109, 5, 28, 21}},
      {"right Parent", c.topRow[kRightParent], ControlClass::Button, kControlNone,
       {487, 5, 99, 21}},
      {"right path field", c.pathFields[1], ControlClass::Edit,
       kControlBorder | kControlGroupStart | kControlAutoHScroll, {298, 31, 288, 24}},
      {"left list", c.lists[0], ControlClass::ListBox, list, {5, 60, 288, 192}},
      {"left path button 0", c.pathButtons[0][0], ControlClass::Button, kControlGroupStart,
       {5, 257, 28, 21}},
      {"left path button 9", c.pathButtons[0][9], ControlClass::Button, kControlNone,
       {267, 257, 28, 21}},
      {"right path button 0", c.pathButtons[1][0], ControlClass::Button, kControlGroupStart,
       {296, 257, 28, 21}},
      {"right path button 9", c.pathButtons[1][9], ControlClass::Button, kControlNone,
       {558, 257, 28, 21}},
      {"action 1,0", c.actionButtons[1][0], ControlClass::Button, kControlGroupStart,
       {5, 301, 57, 21}},
      {"action 2,9", c.actionButtons[2][9], ControlClass::Button, kControlNone,
       {529, 323, 57, 21}},
      {"right info", c.infoFields[1], ControlClass::Static,
       kControlBorder | kControlGroupStart | kControlNoTabStop | kControlCentered,
       {298, 349, 288, 19}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const ScriptedControl& control = Control(row.handle);
    EXPECT_EQ(control.kind, row.kind);
    EXPECT_EQ(control.style, row.style);
    EXPECT_EQ(control.rect, row.rect);
  }
  const char* const captions[] = {"Parent", "F-", "Aktiv", "<---", "<--->",
                                  "--->",   "Aktiv", "F-", "Parent"};
  for (int i = 0; i < kTopRowButtons; ++i) EXPECT_EQ(Text(c.topRow[i]), captions[i]) << i;
  EXPECT_EQ(Control(c.pathFields[0]).limit, 4095u) << "a host path may be that long";
  EXPECT_EQ(windows_.minimumTrackingSize().width, 400);
  EXPECT_EQ(windows_.minimumTrackingSize().height, 260);
  EXPECT_EQ(program().panes.panes[0].list, c.lists[0]);
  EXPECT_EQ(program().panes.panes[1].infoField, c.infoFields[1]);
}

// The list lines pad their columns with blanks: a list without a configured font gets a
// fixed-pitch one, measured for the panes, while the file goes on saying "none configured".
TEST_F(ProgramTest, ListsWithoutAFontGetAFixedPitchThatIsNotStored) {
  struct Case {
    const char* name;
    bool writeFile;
    bool leftListConfigured;
  };
  const Case cases[] = {
      {"no file", false, false},
      {"file without list fonts", true, false},
      {"file with a left list font", true, true},
  };
  // The two fonts have different widths, 9 and 11, so a pane's charWidth shows which font it was
  // measured with.
  const TextMetrics fixed{15, 9};
  const TextMetrics configured{30, 11};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each pass closes the window, which saves a configuration; removing it makes the next pass
    // start from its own row alone.
    std::filesystem::remove(temp_.Path("Fenrik.CFG"));
    if (c.writeFile) {
      ConfigFile record = MinimalConfig();
      if (c.leftListConfigured) record.fonts[kFontLeftList].height = -20;
      WriteConfig(record);
    }
    windows_.setFixedPitchMetrics(fixed);
    windows_.setFontMetricsForHeight(-20, configured);
    Start();

    for (const int slot : {kFontLeftList, kFontRightList}) {
      SCOPED_TRACE(slot);
      const FontSlot& font = program().shell.fonts[slot];
      const PaneState& pane = program().panes.panes[slot == kFontLeftList ? 0 : 1];
      EXPECT_EQ(Control(pane.list).font, font.font);
      const LogFont* made = windows_.fontDescription(font.font);
      ASSERT_NE(made, nullptr) << "a font was made";
      if (slot == kFontLeftList && c.leftListConfigured) {
        EXPECT_EQ(made->height, -20);
        EXPECT_EQ(pane.charWidth, configured.averageCharWidth);
        continue;
      }
      // The replacement lives only in font.font. Were it also put into font.description, closing
      // would write it to the file, and the next start would take it for a font the user had
      // configured.
      EXPECT_TRUE(IsUnset(font.description)) << "the stored description is unchanged";
      LogFont expected;
      expected.pitchAndFamily = 1;
      EXPECT_EQ(*made, expected) << "fixed pitch, no face, the default height";
      EXPECT_EQ(pane.charWidth, fixed.averageCharWidth);
    }

    windows_.closeMainWindow();
    const ConfigReadResult saved = DecodeConfigFile(temp_.ReadFile("Fenrik.CFG"));
    ASSERT_EQ(saved.state.status, ConfigStatus::Accepted);
    EXPECT_EQ(saved.file.fonts[kFontLeftList].height, c.leftListConfigured ? -20 : 0);
    EXPECT_EQ(IsUnset(saved.file.fonts[kFontLeftList]), !c.leftListConfigured);
    EXPECT_TRUE(IsUnset(saved.file.fonts[kFontRightList])) << "written back as 50 zero bytes";
  }
}

// The record uses bank 3, active pane 1 and a filter on the right pane alone, none of which a
// start without a file gives, so a value that is not taken over shows up.
TEST_F(ProgramTest, ConfigurationSetsBankPathsPaneFontsAndLayout) {
  temp_.MakeDirectory("LINKS/TIEF");
  temp_.MakeDirectory("RECHTS");
  ConfigFile record = MinimalConfig();
  ButtonBank& bank = record.banks.slots[3].bank.emplace();
  record.banks.slots[3].name = "Drei";
  bank.pathButtons[2] = {"Quelle", "C:\\LINKS"};
  bank.actionButtons[1][4].caption = "Kopiere";
  record.currentBank = 3;
  record.activePane = 1;
  record.panes[0].path = "C:\\LINKS";
  record.panes[1].path = "C:\\RECHTS";
  record.panes[1].filterOn = 1;
  record.fonts[kFontTopRow].height = -20;
  record.fonts[kFontLeftList].height = -20;
  record.layout.groupGapH = 0;
  WriteConfig(record);
  windows_.setFontMetricsForHeight(-20, {30, 11});
  Start();

  EXPECT_EQ(program().buttons.currentBank, 3);
  EXPECT_EQ(Text(PathButtonWindow(0, 2)), "Quelle");
  EXPECT_EQ(Text(PathButtonWindow(1, 2)), "Quelle");
  EXPECT_EQ(Text(controls().actionButtons[1][4]), "Kopiere");
  EXPECT_EQ(Text(controls().actionButtons[0][0]), "");
  EXPECT_EQ(PathText(0), "C:\\LINKS");
  EXPECT_EQ(PathText(1), "C:\\RECHTS");
  EXPECT_GE(LineOf(0, "TIEF"), 0);
  EXPECT_EQ(program().panes.activePane, 1);
  EXPECT_FALSE(Pushed(controls().topRow[kLeftActive]));
  EXPECT_TRUE(Pushed(controls().topRow[kRightActive]));
  EXPECT_EQ(Text(controls().topRow[kLeftFilter]), "F-");
  EXPECT_EQ(Text(controls().topRow[kRightFilter]), "F+");
  EXPECT_TRUE(program().panes.panes[1].filterOn);
  EXPECT_EQ(program().panes.panes[0].charWidth, 11);
  // The left list has the configured font of width 11; the right one has none and is measured with
  // the fixed-pitch replacement, 7 wide in the scripted system.
  EXPECT_EQ(program().panes.panes[1].charWidth, 7);
  // The button's height is the font's height plus the layout's extra height, 30 + 5 = 35, and x is
  // 0 because groupGapH is 0. With neither set, the same button is 16 + 5 = 21 high and stands at
  // x 5.
  EXPECT_EQ(Control(controls().topRow[kLeftParent]).rect.height, 35);
  EXPECT_EQ(Control(controls().topRow[kLeftParent]).rect.x, 0);
  EXPECT_NE(Control(controls().lists[0]).font, kSystemFont);
  EXPECT_EQ(Control(controls().lists[1]).font, program().shell.fonts[kFontRightList].font);
  EXPECT_NE(Control(controls().lists[1]).font, Control(controls().lists[0]).font)
      << "the right list keeps its own font";
}

// The window is painted, with the hourglass, before the panes are read (a big directory takes
// seconds), and the keyboard starts in the pane the file names: no left-side control holds it,
// whose first key or lost focus would make the left pane active.
TEST_F(ProgramTest, WindowIsPaintedBeforeTheFirstReadAndTheActiveListHasTheKeyboard) {
  // Both panes are tried, because pane 0 is also the default and would pass even if the file's
  // activePane were ignored.
  for (const int active : {1, 0}) {
    SCOPED_TRACE(active);
    ConfigFile record = MinimalConfig();
    record.activePane = static_cast<std::uint8_t>(active);
    WriteConfig(record);
    const std::size_t paintsBefore = windows_.paintsNow().size();
    const int fillsBefore = windows_.listFills();
    Start();
    ASSERT_EQ(windows_.paintsNow().size(), paintsBefore + 1);
    const PaintNowRecord& paint = windows_.paintsNow().back();
    EXPECT_EQ(paint.window, program().shell.mainWindow);
    EXPECT_EQ(paint.cursor, CursorShape::Wait);
    // The paint record holds the fill count at the time of painting. If it equals the count before
    // Start, no list had been filled yet; the next check makes sure that one was filled later,
    // without which the equality would prove nothing.
    EXPECT_EQ(paint.listFills, fillsBefore) << "painted before a list is filled";
    EXPECT_GT(windows_.listFills(), fillsBefore);
    EXPECT_EQ(windows_.cursor(), CursorShape::Arrow) << "after the reading";
    EXPECT_EQ(windows_.focus(), controls().lists[active]);
    EXPECT_EQ(program().panes.activePane, active);
    windows_.closeMainWindow();
    EXPECT_EQ(DecodeConfigFile(temp_.ReadFile("Fenrik.CFG")).file.activePane, active);
  }
}

TEST_F(ProgramTest, RejectedConfigurationGivesTheDefaults) {
  std::string bytes = EncodeConfigFile(MinimalConfig());
  bytes[1] = 'f';  // "fenrik": the identification counts case
  temp_.WriteFile("Fenrik.CFG", bytes);
  Start();
  EXPECT_EQ(program().buttons.banks.slots[0].name, "FEN-Bank");
  EXPECT_EQ(PathText(1), "C:\\");
  EXPECT_EQ(program().shell.configStorage->StartState().status, ConfigStatus::Rejected);
}

// A file that exists but is not used is never overwritten: the user is told once, at start,
// that this run's changes will not be saved, and why.
TEST_F(ProgramTest, UnusedConfigurationIsReportedOnceAtStart) {
  std::string wrongName = EncodeConfigFile(MinimalConfig());
  wrongName[1] = 'f';
  std::string newer = EncodeConfigFile(MinimalConfig());
  newer[12] = 2;  // the version byte after the three strings
  const std::string note = "\r\nÄnderungen werden nicht gespeichert; die Datei bleibt, wie sie ist.";
  struct Case {
    const char* name;
    std::optional<std::string> bytes;
    bool readOnly;
    const char* text;  // empty: no message
  } const cases[] = {
      {"no file", std::nullopt, false, ""},
      {"accepted", EncodeConfigFile(MinimalConfig()), false, ""},
      {"wrong identification", wrongName, false,
       "wird nicht verwendet: Kennung ist nicht \"Fenrik\".\r\nFenrik startet mit der "
       "Grundeinstellung."},
      {"ends early", EncodeConfigFile(MinimalConfig()).substr(0, 40), false,
       "wird nicht verwendet: Datei endet vorzeitig (bei Byte 40).\r\nFenrik startet mit der "
       "Grundeinstellung."},
      {"read-only", EncodeConfigFile(MinimalConfig()), true,
       "wird nicht verwendet: Datei ist schreibgeschützt.\r\nFenrik startet mit der "
       "Grundeinstellung."},
      {"newer format", newer, false,
       "hat ein neueres Format; Fenrik übernimmt daraus nur die Schriften und Abstände."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removing a file needs write permission on its directory, not on the file itself, so this
    // also clears what the read-only pass left.
    std::filesystem::remove(temp_.Path("Fenrik.CFG"));
    if (c.bytes) temp_.WriteFile("Fenrik.CFG", *c.bytes);
    if (c.readOnly) {
      std::filesystem::permissions(temp_.Path("Fenrik.CFG"), std::filesystem::perms::owner_read |
                                                                 std::filesystem::perms::group_read);
    }
    const std::size_t before = windows_.messageBoxes().size();
    Start();
    const std::vector<MessageBoxRecord> boxes(windows_.messageBoxes().begin() + before,
                                              windows_.messageBoxes().end());
    // Rows without a text end here: with no file or an accepted one the close saves as usual, so
    // the check for an unchanged file does not apply. It also means that *c.bytes below is read
    // only for rows that have bytes.
    if (std::string_view(c.text).empty()) {
      EXPECT_TRUE(boxes.empty());
      windows_.closeMainWindow();
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Die Konfigurationsdatei\r\nC:\\Fenrik.CFG\r\n" + std::string(c.text) + note);
    EXPECT_EQ(boxes[0].caption, "Fenrik-Information");
    EXPECT_EQ(boxes[0].icon, MessageIcon::None);
    EXPECT_EQ(boxes[0].owner, program().shell.mainWindow);
    windows_.closeMainWindow();
    EXPECT_EQ(windows_.messageBoxes().size(), before + 1) << "closing adds nothing";
    EXPECT_EQ(temp_.ReadFile("Fenrik.CFG"), *c.bytes) << "the file stays as it is";
  }
}

// Spacing values outside the layout dialog's 0 to 20 units would leave no room for the lists;
// the defaults stand in, and the file keeps what it held.
TEST_F(ProgramTest, LayoutValuesOutsideTheDialogsRangeGiveTheDefaults) {
  // Each value is judged by itself: 400 and -3 give way to the defaults, while 20, the upper
  // limit, and one half are kept. One value out of range does not discard the rest of the layout.
  ConfigFile record = MinimalConfig();
  record.layout.buttonExtraHeight = 400 * kFixedOne;
  record.layout.groupGapV = -3 * kFixedOne;
  record.layout.groupGapH = 20 * kFixedOne;      // the largest the dialog sets
  record.layout.editExtraHeight = kFixedOne / 2;  // a fraction within the range
  WriteConfig(record);
  Start();
  LayoutMetrics expected;
  expected.groupGapH = 20 * kFixedOne;
  expected.editExtraHeight = kFixedOne / 2;
  EXPECT_EQ(program().shell.metrics, expected);
  // The system font's 16 plus the default 5; with the stored 400 the button would be 416 high.
  EXPECT_EQ(Control(controls().topRow[kLeftParent]).rect.height, 16 + 5);
  windows_.closeMainWindow();
  const ConfigReadResult saved = DecodeConfigFile(temp_.ReadFile("Fenrik.CFG"));
  ASSERT_EQ(saved.state.status, ConfigStatus::Accepted);
  // The defaults go into shell.metrics only. The layout comes back from the file with the 400 and
  // -3 included, so closing must write the values that were read and not the metrics in use.
  EXPECT_EQ(saved.file.layout, record.layout);
}

TEST_F(ProgramTest, ConfigurationPathFollowsTheStartDirectory) {
  temp_.MakeDirectory("WORK");
  // The third argument is the directory the program starts in. Start would build its own file
  // system on the drive root, so this test makes the services and the program itself.
  files_ = std::make_unique<HostFileSystem>(temp_.AsDrive('C'), "", temp_.Path("WORK"));
  temp_.WriteFile("WORK/Fenrik.CFG", EncodeConfigFile(MinimalConfig()));
  ProgramServices services{windows_, *files_,
                           [](const std::string& hostPath) {
                             return std::make_unique<HostConfigStorage>(hostPath);
                           },
                           system_};
  Program started(std::move(services));
  StartProgram(started);
  EXPECT_EQ(started.shell.configPath, "C:\\WORK\\Fenrik.CFG");
  // Eins is the name in the file under WORK; had the start looked in the drive root and found
  // nothing, the bank would be FEN-Bank.
  EXPECT_EQ(started.buttons.banks.slots[0].name, "Eins");
}

}  // namespace
}  // namespace fenrik

namespace fenrik {
namespace {

// Puts two bytes before the text, the low byte of its length and a zero: "Fenrik" becomes 6, 0 and
// the six letters, and an empty text becomes two zero bytes. A length above 255 would lose its
// upper part.
std::string Element(std::string_view text) {
  std::string out(2, '\0');
  out[0] = static_cast<char>(text.size());
  return out.append(text);
}

TEST_F(ProgramTest, NewerFormatGivesItsFontsButTheDefaultBankAndIsKept) {
  // The three elements take 8 + 2 + 2 = 12 bytes, which puts the version byte at index 12. After
  // it come seven fonts of 50 bytes and seven spacings of 4, and nothing else: 12 + 1 + 350 + 28 =
  // 391 bytes, with no bank, path or pane data.
  std::string bytes = Element("Fenrik") + Element("") + Element("") + '\x02';
  std::string font(50, '\0');
  font[0] = static_cast<char>(-20);  // height -20, little-endian
  font[1] = static_cast<char>(0xFF);
  bytes += font;                     // slot 0: the top row
  bytes += std::string(6 * 50, '\0');
  // Each value sits in the third of four bytes, which in little-endian order makes it value times
  // 65536, a whole number in 16.16 fixed point; the 9 is read back below as 9 * kFixedOne.
  for (int value : {1, 1, 5, 9, 5, 8, 3}) {  // groupGapH 9
    bytes += std::string{'\0', '\0', static_cast<char>(value), '\0'};
  }
  temp_.WriteFile("Fenrik.CFG", bytes);
  windows_.setFontMetricsForHeight(-20, {30, 11});
  Start();
  EXPECT_EQ(program().buttons.banks.slots[0].name, "FEN-Bank");
  EXPECT_EQ(program().shell.metrics.groupGapH, 9 * kFixedOne);
  EXPECT_NE(program().shell.fonts[kFontTopRow].font, kSystemFont);
  EXPECT_EQ(Control(controls().topRow[kLeftParent]).rect, (PixelRect{9, 5, 82, 35}));
  windows_.closeMainWindow();
  EXPECT_EQ(temp_.ReadFile("Fenrik.CFG"), bytes);
}

}  // namespace
}  // namespace fenrik

namespace fenrik {
namespace {

TEST_F(ProgramTest, TheStartRemovesWhatKilledCopiesLeftInThePanesDirectories) {
  // A pending file nobody holds is what a copy killed on a disk without nameless files left.
  constexpr const char* kLeft = ".fenrik-00112233aabb";
  // ANDERS gets the same files as the two pane directories, but no pane is set to it. It tells a
  // cleanup of the directories being read from a sweep over the whole drive, and keep.txt shows
  // that ordinary files beside the pending one stay.
  for (const char* directory : {"LINKS", "RECHTS", "ANDERS"}) {
    temp_.MakeDirectory(directory);
    temp_.WriteFile(std::string(directory) + "/" + kLeft, "half a copy");
    temp_.WriteFile(std::string(directory) + "/keep.txt", "mine");
  }
  ConfigFile record = MinimalConfig();
  record.panes[0].path = "C:\\LINKS";
  record.panes[1].path = "C:\\RECHTS";
  WriteConfig(record);
  // Start hands this to the file system it creates, so setting it afterwards would have no effect.
  namedPendingFiles_ = true;
  Start();
  EXPECT_FALSE(temp_.Exists(std::string("LINKS/") + kLeft));
  EXPECT_FALSE(temp_.Exists(std::string("RECHTS/") + kLeft));
  EXPECT_TRUE(temp_.Exists(std::string("ANDERS/") + kLeft)) << "no pane shows it";
  EXPECT_TRUE(temp_.Exists("LINKS/keep.txt"));
  EXPECT_LT(LineOf(0, kLeft), 0) << "removed as the pane was read, never shown";
  EXPECT_GE(LineOf(0, "keep"), 0);
}

}  // namespace
}  // namespace fenrik
