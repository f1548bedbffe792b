/*
 * Drives a whole program through a scripted window system: each test starts it, sends clicks, keys
 * or typed text, then checks pane state, control texts and what a close has written. The program's
 * drive C is a temporary host directory, so files made before or after a start are what the panes
 * list. What a start depends on, such as the configuration file or a replacement storage, has to
 * be put in place before it. Closing saves the configuration into that same directory, so a second
 * start in one test continues from the first.
 */
#include <gtest/gtest.h>

#include <functional>

#include "app/main_layout.h"
#include "app/main_window.h"
#include "config/config_codec.h"
#include "program_fixture.h"

namespace fenrik {
namespace {

// Lays out a tree in which a line tells which directory a pane shows: "brief" and "INNEN" are
// found only in ALPHA, "notiz" only in the root. BETA stays empty.
class WindowEventsTest : public ProgramTest {
 protected:
  void SetUp() override {
    temp_.MakeDirectory("ALPHA/INNEN");
    temp_.WriteFile("ALPHA/brief.txt", "x");
    temp_.MakeDirectory("BETA");
    temp_.WriteFile("notiz.txt", "x");
  }
  // Looks the handle up on every call, so it stays right in the loops below, where each round
  // starts the program again and gets new controls.
  Handle Top(TopRowButton button) { return controls().topRow[button]; }
};

TEST_F(WindowEventsTest, ResizeMovesControlsAndKeepsTypedPathText) {
  Start();
  // This path is typed but never left or entered, so it has not been loaded. A relayout that
  // rewrote the fields from the panes' directories would lose it.
  windows_.typeInto(controls().pathFields[0], "C:\\GETIPPT\\NOCH NICHT GELESEN");
  windows_.resizeMainWindow(792, 473);
  EXPECT_EQ(PathText(0), "C:\\GETIPPT\\NOCH NICHT GELESEN");
  EXPECT_EQ(PathText(1), "C:\\");
  const MainLayout expected =
      ComputeMainLayout(792, 473, LayoutMetrics{}, {16, 16, 16, 16, 16, 16, 16});
  EXPECT_EQ(Control(Top(kRightParent)).rect, expected.topRow[kRightParent]);
  // Written out rather than taken from ComputeMainLayout, so that one rectangle is checked
  // independently of the function the other expectations use.
  EXPECT_EQ(Control(controls().lists[0]).rect, (PixelRect{5, 60, 388, 292}));
  EXPECT_EQ(Control(controls().infoFields[1]).rect, expected.infoFields[1]);
  EXPECT_GE(LineOf(1, "ALPHA"), 0);  // filled again
  EXPECT_TRUE(Pushed(Top(kLeftActive)));
}

TEST_F(WindowEventsTest, SizeEventBeforeTheWindowIsKnownIsIgnored) {
  // The scripted window delivers a size event from within its creation; starting must not
  // place controls before the window handle is stored (they would be made twice).
  Start();
  // The sum is 65. Comparing the exact count catches a second set of controls, which checks on
  // single handles would not notice.
  EXPECT_EQ(windows_.controlOrder().size(), 9u + 2 + 2 + 20 + 30 + 2);
}

TEST_F(WindowEventsTest, LeavingAPathFieldReloadsAndActivatesItsPane) {
  Start();
  windows_.typeInto(controls().pathFields[1], "C:\\ALPHA");
  windows_.leaveField(controls().pathFields[1]);
  EXPECT_EQ(program().panes.activePane, 1);
  EXPECT_TRUE(Pushed(Top(kRightActive)));
  // LineOf gives the index of the matching line, so 0 or more means that the line is present.
  EXPECT_GE(LineOf(1, "brief"), 0);
  EXPECT_GE(LineOf(0, "notiz"), 0);  // the left pane is untouched
}

TEST_F(WindowEventsTest, EnterInAPathFieldLoadsItsPaneAndKeepsTheFocus) {
  Start();
  // Lower-case drive, forward slashes and a trailing slash are all accepted; the field is then
  // rewritten in the program's own form, C:\ALPHA.
  windows_.typeInto(controls().pathFields[1], "c:/ALPHA/");
  windows_.pressEnterIn(controls().pathFields[1]);
  EXPECT_EQ(program().panes.activePane, 1);
  EXPECT_TRUE(Pushed(Top(kRightActive)));
  EXPECT_EQ(PathText(1), "C:\\ALPHA");
  EXPECT_GE(LineOf(1, "brief"), 0);
  // Enter loads like leaving the field does, but the user may want to go on typing, so the focus
  // must not move to the list.
  EXPECT_EQ(windows_.focus(), controls().pathFields[1]);
  EXPECT_GE(LineOf(0, "notiz"), 0);  // the left pane is untouched
}

// A press where no line is (below the last one, or in a list without lines) changes no
// selection, yet the next command must act on the pane pointed at.
TEST_F(WindowEventsTest, APressAnywhereInAListMakesItsPaneActive) {
  temp_.MakeDirectory("LEER");
  const struct {
    const char* label;
    const char* path;
  } kRows[] = {{"below the lines", "C:\\"}, {"empty list", "C:\\LEER"}};
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.label);
    Start();
    windows_.typeInto(controls().pathFields[1], row.path);
    windows_.leaveField(controls().pathFields[1]);
    // Leaving the path field has already made pane 1 active. Without switching back to the left,
    // the expectations below would hold even if the press did nothing.
    windows_.clickButton(Top(kLeftActive));
    windows_.clickInList(controls().lists[1]);
    EXPECT_EQ(program().panes.activePane, 1);
    EXPECT_TRUE(Pushed(Top(kRightActive)));
    EXPECT_FALSE(Pushed(Top(kLeftActive)));
    EXPECT_TRUE(windows_.selectedLines(controls().lists[1]).empty());
    // The close also saves the pane paths, so the second round starts from the first one's state.
    // Each row types its own path and does not rely on the default.
    windows_.closeMainWindow();
  }
}

// However the pane goes up, the cursor lands on the directory it came from, so that Enter
// goes straight back in; at a drive's root nothing moves.
TEST_F(WindowEventsTest, EveryWayToTheParentPutsTheCursorOnTheDirectoryLeft) {
  ConfigFile record = MinimalConfig();
  record.banks.slots[0].bank->actionButtons[0][0].caption = "Hoch";
  // The configuration must be written before Start reads it. The button carries code 42, which
  // takes the active pane to its parent.
  record.banks.slots[0].bank->actionButtons[0][0].actionCode = 42;
  WriteConfig(record);
  temp_.MakeDirectory("AAA");  // ALPHA is not the first line
  const struct {
    const char* label;
    std::function<void(int pane)> up;
  } kWays[] = {
      {"Parent button",
       [this](int pane) { windows_.clickButton(Top(pane == 0 ? kLeftParent : kRightParent)); }},
      {"Backspace", [this](int pane) { windows_.pressBackspaceIn(controls().lists[pane]); }},
      {"action 42",
       [this](int pane) {
         // An action button has no pane of its own and works on the active one, so the pane has to
         // be chosen first. The other two ways name their pane by the control they are used on.
         windows_.clickButton(Top(pane == 0 ? kLeftActive : kRightActive));
         windows_.clickButton(controls().actionButtons[0][0]);
       }},
  };
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.label);
    Start();
    windows_.typeInto(controls().pathFields[1], "C:\\ALPHA\\INNEN");
    windows_.leaveField(controls().pathFields[1]);
    // Makes the other pane active, so that going up in pane 1 has to activate it as well.
    windows_.clickButton(Top(kLeftActive));
    way.up(1);
    EXPECT_EQ(program().panes.activePane, 1);
    EXPECT_EQ(PathText(1), "C:\\ALPHA");
    EXPECT_EQ(windows_.currentLine(controls().lists[1]), LineOf(1, "INNEN"));
    way.up(1);
    EXPECT_EQ(PathText(1), "C:\\");
    const int alpha = LineOf(1, "ALPHA");
    ASSERT_GT(alpha, 0) << "a line other than the first";
    EXPECT_EQ(windows_.currentLine(controls().lists[1]), alpha);
    way.up(1);  // a root has no parent: nothing moves
    EXPECT_EQ(PathText(1), "C:\\");
    EXPECT_EQ(windows_.currentLine(controls().lists[1]), alpha);
    windows_.closeMainWindow();
  }
}

TEST_F(WindowEventsTest, DoubleClickOnADirectoryOpensIt) {
  Start();
  windows_.doubleClickLine(controls().lists[0], LineOf(0, "ALPHA"));
  EXPECT_EQ(PathText(0), "C:\\ALPHA");
  EXPECT_GE(LineOf(0, "INNEN"), 0);
  // A plain double click opens the directory in the pane it was made in and leaves the other where
  // it was.
  EXPECT_EQ(PathText(1), "C:\\");
}

TEST_F(WindowEventsTest, DoubleClickWithRightButtonOpensTheDirectoryInTheOtherPane) {
  Start();
  InputState right;
  right.rightButton = true;
  // The state passed here says that the right button is held during the double click. The target
  // is then pane 0, although the line belongs to pane 1.
  windows_.doubleClickLine(controls().lists[1], LineOf(1, "ALPHA"), right);
  EXPECT_EQ(PathText(0), "C:\\ALPHA");
  EXPECT_GE(LineOf(0, "brief"), 0);
  EXPECT_EQ(PathText(1), "C:\\");
  EXPECT_GE(LineOf(1, "notiz"), 0);
  // The clicked pane becomes active, not the one that now shows the directory.
  EXPECT_EQ(program().panes.activePane, 1);
}

TEST_F(WindowEventsTest, DoubleClickOnAFileActivatesItsPaneAndReadsNothing) {
  Start();
  // A copy of the lines taken beforehand shows that the list is the same afterwards, beyond the
  // path staying C:\.
  const std::vector<std::string> before = Lines(1);
  windows_.doubleClickLine(controls().lists[1], LineOf(1, "notiz"));
  EXPECT_EQ(program().panes.activePane, 1);
  EXPECT_TRUE(Pushed(Top(kRightActive)));
  EXPECT_FALSE(Pushed(Top(kLeftActive)));
  EXPECT_EQ(PathText(1), "C:\\");
  EXPECT_EQ(Lines(1), before);
}

TEST_F(WindowEventsTest, TopRowButtons) {
  Start();
  windows_.typeInto(controls().pathFields[0], "C:\\ALPHA");
  windows_.leaveField(controls().pathFields[0]);

  windows_.clickButton(Top(kRightActive));
  EXPECT_EQ(program().panes.activePane, 1);

  // The button fixes the direction, not the active pane: here pane 1 is active and yet receives
  // the left pane's path. The copy to the left further down is likewise made with its target
  // active.
  windows_.clickButton(Top(kCopyToRight));
  EXPECT_EQ(PathText(1), "C:\\ALPHA");
  EXPECT_GE(LineOf(1, "brief"), 0);

  windows_.clickButton(Top(kLeftParent));
  EXPECT_EQ(program().panes.activePane, 0);
  EXPECT_EQ(PathText(0), "C:\\");

  windows_.clickButton(Top(kSwapPanes));
  EXPECT_EQ(PathText(0), "C:\\ALPHA");
  EXPECT_EQ(PathText(1), "C:\\");

  windows_.clickButton(Top(kRightFilter));
  EXPECT_EQ(Text(Top(kRightFilter)), "F+");
  EXPECT_TRUE(program().panes.panes[1].filterOn);
  // Switching a pane's filter does not activate that pane; the left one has been active since its
  // Parent button was used.
  EXPECT_EQ(program().panes.activePane, 0);
  windows_.clickButton(Top(kRightFilter));
  EXPECT_EQ(Text(Top(kRightFilter)), "F-");

  windows_.clickButton(Top(kCopyToLeft));
  EXPECT_EQ(PathText(0), "C:\\");
}

TEST_F(WindowEventsTest, CommandsAreIgnoredWhileAWalkRuns) {
  Start();
  // Set by hand to stand for a walk in progress. Each of the three commands that follow would
  // otherwise change something checked below: the active pane, the left path or the window itself.
  program().panes.walkRunning = true;
  windows_.clickButton(Top(kRightActive));
  windows_.doubleClickLine(controls().lists[0], LineOf(0, "ALPHA"));
  windows_.closeMainWindow();
  EXPECT_EQ(program().panes.activePane, 0);
  EXPECT_EQ(PathText(0), "C:\\");
  EXPECT_NE(windows_.mainWindow(), kNoHandle);
}

TEST_F(WindowEventsTest, CloseSavesOnceEndsTheLoopAndReleasesFonts) {
  ConfigFile record = MinimalConfig();
  record.fonts[kFontActionButtons].height = -13;
  record.skipped[0] = "frei";
  WriteConfig(record);
  memoryStorage_ = std::make_unique<MemoryConfigStorage>();
  memoryStorage_->bytes = temp_.ReadFile("Fenrik.CFG");
  // RunProgram returns only after the loop has ended, so the close has to be scheduled before the
  // call and is made from inside the loop.
  windows_.atPump(1, [this] { windows_.closeMainWindow(); });
  files_ = std::make_unique<HostFileSystem>(temp_.AsDrive('C'), "", temp_.path());
  ProgramServices services{windows_, *files_,
                           [this](const std::string&) {
                             // The raw pointer is taken before the move, since memoryStorage_ is
                             // empty afterwards. The program owns the storage from then on, and
                             // memory_ can be read only while that owner lives.
                             memory_ = memoryStorage_.get();
                             return std::unique_ptr<ConfigStorage>(std::move(memoryStorage_));
                           },
                           system_};
  program_ = std::make_unique<Program>(std::move(services));

  EXPECT_EQ(RunProgram(*program_), 0);
  ASSERT_NE(memory_, nullptr);
  // One replacement for the whole run: neither closing the window nor ending the loop may save a
  // second time.
  EXPECT_EQ(memory_->replaceCount, 1);
  EXPECT_EQ(windows_.quitCode(), 0);
  EXPECT_EQ(windows_.mainWindow(), kNoHandle);
  EXPECT_EQ(windows_.liveFonts(), 0);
  ASSERT_NE(windows_.lastDialog("Info"), nullptr);
  EXPECT_EQ(windows_.dialogs().size(), 1u);
  const ConfigReadResult saved = DecodeConfigFile(*memory_->bytes);
  ASSERT_EQ(saved.state.status, ConfigStatus::Accepted);
  // The record's skipped text must survive reading and writing unchanged, just like the bank name
  // and the font height below.
  EXPECT_EQ(saved.file.skipped[0], "frei");
  EXPECT_EQ(saved.file.banks.slots[0].name, "Eins");
  EXPECT_EQ(saved.file.fonts[kFontActionButtons].height, -13);
}

TEST_F(WindowEventsTest, CloseWritesTheFileWhenThereWasNone) {
  Start();
  windows_.typeInto(controls().pathFields[1], "C:\\BETA");
  windows_.leaveField(controls().pathFields[1]);
  windows_.closeMainWindow();
  ASSERT_TRUE(temp_.Exists("Fenrik.CFG"));
  const ConfigReadResult saved = DecodeConfigFile(temp_.ReadFile("Fenrik.CFG"));
  ASSERT_EQ(saved.state.status, ConfigStatus::Accepted);
  // With no file to read, the program runs on its built-in bank, and the close writes that bank
  // out together with the panes as the user left them.
  EXPECT_EQ(saved.file.banks.slots[0].name, "FEN-Bank");
  EXPECT_EQ(saved.file.banks.slots[0].bank->actionButtons[0][0].caption, "Config");
  EXPECT_EQ(saved.file.panes[1].path, "C:\\BETA");
  EXPECT_EQ(saved.file.activePane, 1);
}

// The file holds CP1252, which has no room for the stand-ins of a name's host characters; the
// path is stored as the user sees it, which reads back to the same directory.
TEST_F(WindowEventsTest, SavedPathKeepsHostCharactersOfNames) {
  temp_.MakeDirectory("a:b");
  temp_.WriteFile("a:b/inner.txt", "x");
  Start();
  windows_.typeInto(controls().pathFields[1], "C:\\a:b");
  windows_.leaveField(controls().pathFields[1]);
  windows_.closeMainWindow();
  const ConfigReadResult saved = DecodeConfigFile(temp_.ReadFile("Fenrik.CFG"));
  ASSERT_EQ(saved.state.status, ConfigStatus::Accepted);
  EXPECT_EQ(saved.file.panes[1].path, "C:\\a:b");
  Start();
  EXPECT_EQ(PathText(1), "C:\\a:b");
  // The second start has read the stored path and found the directory again. Its file is listed
  // with "txt" in a column of its own: five letters, four spaces, then the extension.
  EXPECT_EQ(LineOf(1, "inner    txt"), 0);
}

// The file holds 255 bytes of a path: a longer one is saved as its nearest parent directory
// that fits, so the next start shows a real directory near the one left, not the default.
TEST_F(WindowEventsTest, SavedPathTooLongForTheFileIsItsNearestParentThatFits) {
  const std::string first(120, 'A');
  const std::string second(120, 'B');
  const std::string third(50, 'C');
  temp_.MakeDirectory(first + "/" + second + "/" + third);
  // The parent has 3 + 120 + 1 + 120 = 244 bytes and fits. With the separator and the 50 letters
  // of the third name it would be 295, over the limit of 255.
  const std::string parent = "C:\\" + first + "\\" + second;
  ASSERT_LE(parent.size(), kMaxConfigString);
  Start();
  windows_.typeInto(controls().pathFields[1], parent + "\\" + third);
  windows_.leaveField(controls().pathFields[1]);
  windows_.closeMainWindow();
  const ConfigReadResult saved = DecodeConfigFile(temp_.ReadFile("Fenrik.CFG"));
  ASSERT_EQ(saved.state.status, ConfigStatus::Accepted);
  EXPECT_EQ(saved.file.panes[1].path, parent);
  EXPECT_EQ(saved.file.panes[0].path, "C:\\");
  Start();
  EXPECT_EQ(PathText(1), parent);
  EXPECT_EQ(LineOf(1, third), 0);
}

// The file holds its texts in CP1252: a path that it cannot hold as it is (a name in another
// script, bytes that are no UTF-8) would come back as another path, with '?' for what it could
// not hold. Such a path is saved as its nearest parent that comes back the same.
TEST_F(WindowEventsTest, SavedPathTheFileCannotHoldIsItsNearestParentThatItCan) {
  const std::string cases[] = {"\xE6\x9D\xB1\xE4\xBA\xAC", "caf\xE9"};
  for (const std::string& name : cases) {
    SCOPED_TRACE(name);
    // The parent's name is not plain ASCII either, but CP1252 has its letter. Only the last part
    // must be dropped, not everything outside ASCII.
    temp_.MakeDirectory("Fotos \xC3\xA4/" + name);
    Start();
    windows_.typeInto(controls().pathFields[1], "C:\\Fotos \xC3\xA4\\" + name);
    windows_.leaveField(controls().pathFields[1]);
    // The parent contains a directory and so is not empty. An empty list proves that the pane
    // really entered the named one before the close.
    ASSERT_EQ(Lines(1).size(), 0u) << "the directory is there and empty";
    windows_.closeMainWindow();
    const ConfigReadResult saved = DecodeConfigFile(temp_.ReadFile("Fenrik.CFG"));
    ASSERT_EQ(saved.state.status, ConfigStatus::Accepted);
    EXPECT_EQ(saved.file.panes[1].path, "C:\\Fotos \xC3\xA4");
  }
}

TEST_F(WindowEventsTest, CloseNeverOverwritesAFileRejectedAtStart) {
  const std::string foreign = "Fremd\x01\x02 kein Fenrik";
  temp_.WriteFile("Fenrik.CFG", foreign);
  Start();
  windows_.closeMainWindow();
  EXPECT_EQ(temp_.ReadFile("Fenrik.CFG"), foreign);
  // One box in total also means that the close skips the save silently instead of reporting it as
  // failed.
  ASSERT_EQ(windows_.messageBoxes().size(), 1u) << "only the notice at start";
  EXPECT_EQ(windows_.messageBoxes()[0].caption, "Fenrik-Information");
}

TEST_F(WindowEventsTest, FailedSaveIsReported) {
  memoryStorage_ = std::make_unique<MemoryConfigStorage>();
  memoryStorage_->failWrites = true;
  Start();
  // The path holds U+F03A where the host name has a colon. The message must turn it back, so the
  // text expected below reads C:\a:b.
  program().shell.configPath = "C:\\a\uF03Ab\\Fenrik.CFG";  // started in C:\a:b
  windows_.closeMainWindow();
  ASSERT_EQ(windows_.messageBoxes().size(), 1u);
  EXPECT_EQ(windows_.messageBoxes()[0].text,
            "Die Konfiguration konnte nicht gespeichert werden:\r\nC:\\a:b\\Fenrik.CFG");
  EXPECT_EQ(windows_.messageBoxes()[0].caption, "Fenrik Fehlermeldung");
  EXPECT_EQ(windows_.messageBoxes()[0].icon, MessageIcon::Stop);
}

}  // namespace
}  // namespace fenrik

namespace fenrik {
namespace {

TEST_F(WindowEventsTest, NewListFontTakesEffectOnRelayout) {
  Start();
  LogFont wide;
  wide.height = -20;
  // Scripted metrics for height -20: 24 high, 12 wide. The relayout measures the slot's font
  // again, so pane 1 gets a charWidth of 12 while pane 0, with its own slot, keeps 7.
  windows_.setFontMetricsForHeight(-20, {24, 12});
  FontSlot& slot = program().shell.fonts[kFontRightList];
  slot.description = wide;
  slot.font = windows_.createFont(wide);
  windows_.resizeMainWindow(592, 373);
  EXPECT_EQ(program().panes.panes[1].charWidth, 12);
  EXPECT_EQ(program().panes.panes[0].charWidth, 7);
  EXPECT_EQ(Control(controls().lists[1]).font, slot.font);
}

TEST_F(WindowEventsTest, ResizeDuringAWalkKeepsTheMarks) {
  Start();
  windows_.selectLines(controls().lists[0], {LineOf(0, "ALPHA"), LineOf(0, "notiz")});
  program().panes.walkRunning = true;
  windows_.resizeMainWindow(700, 500);
  // A resize normally fills the lists again, which would drop the selection. During a walk the
  // controls are still moved, but the lines and their marks stay.
  EXPECT_EQ(windows_.selectedLines(controls().lists[0]).size(), 2u);
  // List height follows window height one for one: 292 at 473 in the first resize test, so 319 at
  // 500.
  EXPECT_EQ(Control(controls().lists[0]).rect.height, 192 + 127);
}

TEST_F(WindowEventsTest, TwoProgramsShareNothing) {
  Start();
  ScriptedWindowSystem otherWindows;
  // Both programs work on the same files_ and system_, so the checks below concern the state each
  // Program holds itself: its active pane and its banks.
  Program other(ProgramServices{otherWindows, *files_, {}, system_});
  StartProgram(other);
  otherWindows.clickButton(other.shell.controls.topRow[kRightActive]);
  other.buttons.banks.slots[0].name = "Andere";
  EXPECT_EQ(other.panes.activePane, 1);
  EXPECT_EQ(program().panes.activePane, 0);
  EXPECT_EQ(program().buttons.banks.slots[0].name, "FEN-Bank");
}

}  // namespace
}  // namespace fenrik
