// The program's side of a program call: a click on an action button and a double click on a
// file reach the launch, and the window cannot be closed while a started program is awaited.
#include <gtest/gtest.h>

#include "program_fixture.h"
#include "support/recording_process.h"

namespace fenrik {
namespace {

class ProgramLaunchTest : public ProgramTest {
 protected:
  void SetUp() override {
    temp_.WriteFile("brief.txt", "x");
    temp_.WriteFile("bild.png", "png");  // no button claims it
    ConfigFile record = MinimalConfig();
    ActionButton& viewer = record.banks.slots[0].bank->actionButtons[0][0];
    viewer.caption = "Zeigen";
    viewer.actionCode = 18;
    viewer.commandTemplate = "VIEW #D";
    viewer.extensions = "txt";
    viewer.passFiles = 1;
    viewer.passOneFile = 1;
    viewer.waitForEnd = 1;
    WriteConfig(record);
    Start();
    program().commandContext.services.processes = &recorder_;
  }
  RecordingProcessService recorder_;
};

TEST_F(ProgramLaunchTest, DoubleClickOnAFileStartsItsProgram) {
  const int line = LineOf(0, "brief");
  ASSERT_GE(line, 0);
  windows_.doubleClickLine(controls().lists[0], line);
  ASSERT_EQ(recorder_.starts.size(), 1u);
  EXPECT_EQ(recorder_.starts[0].arguments,
            (std::vector<std::string>{"VIEW", temp_.Path("brief.txt")}));
}

TEST_F(ProgramLaunchTest, ClosingTheWindowWhileAProgramIsAwaitedIsIgnored) {
  recorder_.runningPolls = 2;
  int closes = 0;
  recorder_.whileRunning = [&] {
    if (closes++ == 0) windows_.closeMainWindow();
  };
  windows_.selectLines(controls().lists[0], {LineOf(0, "brief")});
  windows_.clickButton(controls().actionButtons[0][0]);
  ASSERT_EQ(recorder_.starts.size(), 1u);
  EXPECT_FALSE(windows_.quitCode().has_value());
  EXPECT_NE(windows_.mainWindow(), kNoHandle);
  // Once the program has ended, closing works again.
  windows_.closeMainWindow();
  EXPECT_EQ(windows_.quitCode(), 0);
}

// An opener still running when the window is closed: the program ends as usual, and its late
// failure is told over no window.
TEST_F(ProgramLaunchTest, AnOpenerThatOutlivesTheWindowIsToldNothing) {
  const int line = LineOf(0, "bild");
  ASSERT_GE(line, 0);
  program().panes.monotonicMilliseconds = [this] { return windows_.waitedMilliseconds(); };
  recorder_.noticeDescriptor = 9;
  recorder_.runningPolls = -1;
  windows_.doubleClickLine(controls().lists[0], line);
  ASSERT_EQ(recorder_.starts.size(), 1u);
  EXPECT_EQ(recorder_.starts[0].arguments[0], "xdg-open");
  EXPECT_TRUE(windows_.watches(9));
  const std::size_t boxes = windows_.messageBoxes().size();
  windows_.closeMainWindow();
  EXPECT_EQ(windows_.quitCode(), 0);
  EXPECT_FALSE(windows_.watches(9));
  recorder_.Finish(1, 3);
  windows_.deliverOutsideEvents();
  EXPECT_EQ(windows_.messageBoxes().size(), boxes);
}

}  // namespace
}  // namespace fenrik
