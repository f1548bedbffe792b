// Action buttons of the whole program: a click runs the button's action, a right click
// configures it, and what arrives while a walk runs is ignored.
#include <gtest/gtest.h>

#include <cstdio>

#include "app/config_mode.h"
#include "program_fixture.h"

namespace fenrik {
namespace {

class ActionButtonsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ConfigFile record = MinimalConfig();
    ButtonBank& bank = *record.banks.slots[0].bank;
    bank.actionButtons[0][0].caption = "Lösche";
    bank.actionButtons[0][0].actionCode = 14;
    bank.actionButtons[0][1].caption = "Verz. erstellen";
    bank.actionButtons[0][1].actionCode = 4;
    WriteConfig(record);
    for (int i = 0; i < 20; ++i) temp_.WriteFile("d/f" + std::to_string(i), "x");
    Start();
  }
  Handle Button(int row, int column) { return controls().actionButtons[row][column]; }
  int DialogsNamed(const char* name) const {
    int count = 0;
    for (const DialogRecord& record : windows_.dialogs()) count += record.name == name ? 1 : 0;
    return count;
  }
};

// While the next click configures a button, the "Konfiguration" button stands pushed in and
// the active pane's status line says so; configuring a button ends both.
TEST_F(ActionButtonsTest, TheConfigurationModeIsShownUntilAButtonIsConfigured) {
  windows_.closeMainWindow();  // the fixture's start, with a bank of its own
  ConfigFile record = MinimalConfig();
  ButtonBank& bank = *record.banks.slots[0].bank;
  bank.actionButtons[0][0].caption = "Config";
  bank.actionButtons[0][0].actionCode = 1;
  bank.actionButtons[1][3].caption = "Auch Config";
  bank.actionButtons[1][3].actionCode = 1;
  WriteConfig(record);
  Start();
  const Handle info = controls().infoFields[0];
  const std::string status = Text(info);
  ASSERT_NE(status, kConfigModeHint);
  windows_.clickButton(Button(0, 0));
  EXPECT_TRUE(program().buttons.configMode);
  EXPECT_TRUE(Pushed(Button(0, 0)));
  EXPECT_TRUE(Pushed(Button(1, 3)));
  EXPECT_FALSE(Pushed(Button(0, 1)));
  EXPECT_EQ(Text(info), kConfigModeHint);

  // Moving to the other pane takes the hint along; the first pane shows its counts again.
  windows_.clickInList(controls().lists[1]);
  EXPECT_EQ(Text(controls().infoFields[1]), kConfigModeHint);
  EXPECT_EQ(Text(info), status);

  windows_.queueDialog("ConfigButton", {DialogAction::Select(101, 3), DialogAction::Ok()});
  windows_.clickButton(Button(2, 5));
  EXPECT_FALSE(program().buttons.configMode);
  EXPECT_FALSE(Pushed(Button(0, 0)));
  EXPECT_FALSE(Pushed(Button(1, 3)));
  EXPECT_NE(Text(controls().infoFields[1]), kConfigModeHint);
  EXPECT_EQ(Text(Button(2, 5)), "Neu Laden") << "named after its action";
  windows_.closeMainWindow();
}

// The delete's walk lets events through for its progress window; a click on another action
// button then must not start a second command under it.
TEST_F(ActionButtonsTest, ClicksDuringAWalkAreIgnored) {
  // A clock that runs a second a look: the delayed progress window opens at once.
  program().panes.monotonicMilliseconds = [now = std::int64_t{0}]() mutable {
    return now += 1000;
  };
  windows_.setLineSelected(controls().lists[0], LineOf(0, "d"), true);
  windows_.queueDialog("Ask", {DialogAction::Ok()});
  InputState right;
  right.rightButton = true;
  for (int pump = 1; pump <= 6; ++pump) {
    windows_.atPump(pump, [this] { windows_.clickButton(Button(0, 1)); });
  }
  windows_.atPump(3, [this, right] { windows_.clickButton(Button(0, 1), right); });
  windows_.clickButton(Button(0, 0));
  EXPECT_FALSE(temp_.Exists("d")) << "the delete ran";
  EXPECT_GE(windows_.pumps(), 6) << "the clicks were delivered";
  EXPECT_EQ(DialogsNamed("Input"), 0);
  EXPECT_EQ(DialogsNamed("ConfigButton"), 0);
  EXPECT_FALSE(program().panes.walkRunning);

  // After the walk the same click works again.
  windows_.queueDialog("Input", {DialogAction::Type(101, "neu"), DialogAction::Ok()});
  windows_.clickButton(Button(0, 1));
  EXPECT_TRUE(temp_.Exists("neu"));
}

// A close request that arrives while the walk runs is not lost: the walk finishes its work and
// then the window closes as any close does, with the configuration saved.
TEST_F(ActionButtonsTest, ACloseDuringAWalkClosesTheWindowWhenTheWalkHasEnded) {
  program().panes.monotonicMilliseconds = [now = std::int64_t{0}]() mutable {
    return now += 1000;
  };
  std::remove(temp_.Path("Fenrik.CFG").c_str());
  windows_.setLineSelected(controls().lists[0], LineOf(0, "d"), true);
  windows_.queueDialog("Ask", {DialogAction::Ok()});
  bool openDuringTheWalk = false;
  windows_.atPump(2, [this] { windows_.closeMainWindow(); });
  windows_.atPump(4, [&] { openDuringTheWalk = windows_.mainWindow() != kNoHandle; });
  windows_.clickButton(Button(0, 0));
  EXPECT_TRUE(openDuringTheWalk);
  EXPECT_FALSE(temp_.Exists("d")) << "the walk did all its work";
  EXPECT_EQ(windows_.mainWindow(), kNoHandle);
  EXPECT_EQ(windows_.quitCode(), 0);
  EXPECT_TRUE(temp_.Exists("Fenrik.CFG")) << "saved as at any close";
  EXPECT_FALSE(program().shell.closeRequested);
}

TEST_F(ActionButtonsTest, ARightClickConfiguresAndTheWindowShowsTheNewCaption) {
  windows_.queueDialog("ConfigButton",
                       {DialogAction::Type(100, "Weg damit"), DialogAction::Ok()});
  InputState right;
  right.rightButton = true;
  windows_.clickButton(Button(0, 0), right);
  EXPECT_EQ(Text(Button(0, 0)), "Weg damit");
  EXPECT_EQ(CurrentBank(program())->actionButtons[0][0].caption, "Weg damit");
  EXPECT_EQ(DialogsNamed("Ask"), 0) << "nothing ran";
  EXPECT_NE(temp_.ReadFile("Fenrik.CFG").find("Weg damit"), std::string::npos) << "saved";
}

}  // namespace
}  // namespace fenrik
