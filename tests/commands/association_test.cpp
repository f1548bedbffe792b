// The launch by association: the entry under the cursor, the claiming button run for that one
// file, and the marks cleared afterwards.
#include "commands/association.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "support/recording_process.h"

namespace fenrik {
namespace {

class AssociationTest : public CommandFixture {
 protected:
  AssociationTest() {
    tree_.File("DOC/README.TXT", "text").File("DOC/prog.bin", "MZ\x90").File("DOC/other.dat");
    context_->services.processes = &recorder_;
    // The clock of the opener's first second goes with the scripted waits.
    panes_->monotonicMilliseconds = [this] { return windows_.waitedMilliseconds(); };
    Load(0, "C:\\DOC");
    Load(1, "C:\\");
  }
  ActionButton& Button(int bank, int row, int column) {
    return buttons_.banks.slots[static_cast<std::size_t>(bank)]
        .bank->actionButtons[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
  // Puts the cursor on the entry of that name and launches it.
  void DoubleClick(const std::string& name) {
    const PaneState& pane = panes_->panes[0];
    int line = -1;
    for (std::size_t i = 0; i < pane.entries.size(); ++i) {
      if (pane.entries[i].name == name) line = static_cast<int>(i);
    }
    ASSERT_GE(line, 0) << name;
    windows_.setCurrentLine(pane.list, line);
    LaunchByAssociation(*context_);
  }
  std::vector<std::vector<std::string>> Starts() const {
    std::vector<std::vector<std::string>> starts;
    for (const ProgramStart& start : recorder_.starts) starts.push_back(start.arguments);
    return starts;
  }
  RecordingProcessService recorder_;
};

TEST_F(AssociationTest, TheClaimingButtonGetsTheFile) {
  ActionButton& viewer = Button(0, 1, 4);
  viewer.extensions = "TXT;DOC";
  viewer.commandTemplate = "VIEW #D";
  viewer.passOneFile = 1;
  viewer.actionCode = 3;  // any action: the button is run as a program call
  // Two other files are marked, yet only the one under the cursor may reach the program. The marks
  // are cleared all the same.
  MarkNames(0, {"other.dat", "prog.bin"});
  DoubleClick("README.TXT");
  EXPECT_EQ(Starts(),
            (std::vector<std::vector<std::string>>{{"VIEW", tree_.Path("DOC/README.TXT")}}));
  EXPECT_EQ(state_.currentButton, &viewer);
  EXPECT_TRUE(MarkedNames(0).empty());
  EXPECT_EQ(panes_->panes[0].markedFiles, 0);  // the status line was recounted
}

TEST_F(AssociationTest, WithoutPassSwitchesOnlyTheTemplateStartsAndMarksStillGo) {
  ActionButton& tool = Button(0, 0, 0);
  // Written in lower case while the file is README.TXT: the comparison of extensions ignores case.
  tool.extensions = "txt";
  tool.commandTemplate = "TOOL #P";
  MarkNames(0, {"other.dat"});
  DoubleClick("README.TXT");
  // "#P" gives the directory of the pane. Without a pass switch the file itself is not added.
  EXPECT_EQ(Starts(), (std::vector<std::vector<std::string>>{{"TOOL", tree_.Path("DOC")}}));
  EXPECT_TRUE(MarkedNames(0).empty());
}

TEST_F(AssociationTest, ContentsClaimAFileWithAnyExtension) {
  ActionButton& runner = Button(0, 2, 9);
  runner.andText = "??";
  runner.testText = "'M'+'Z'";
  // Has to follow the two texts, since the patterns are derived from them. The button has no
  // extensions, so prog.bin is claimed by its first bytes "MZ" alone.
  DeriveBytePatterns(runner);
  runner.commandTemplate = "RUN #D";
  runner.passAllFiles = 1;
  DoubleClick("prog.bin");
  EXPECT_EQ(Starts(), (std::vector<std::vector<std::string>>{{"RUN", tree_.Path("DOC/prog.bin")}}));
}

// A file no button claims goes to the desktop's default application, by xdg-open without a
// shell; the marks and the current button stay as they were.
TEST_F(AssociationTest, NoClaimingButtonOpensTheFileWithTheDesktop) {
  Button(0, 0, 0).extensions = "TXT";
  MarkNames(0, {"README.TXT"});
  DoubleClick("other.dat");
  EXPECT_EQ(Starts(), (std::vector<std::vector<std::string>>{
                          {"xdg-open", tree_.Path("DOC/other.dat")}}));
  EXPECT_FALSE(recorder_.starts[0].searchWorkingDirectory) << "found on PATH only";
  EXPECT_TRUE(windows_.messageBoxes().empty());
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"README.TXT"}));
  EXPECT_EQ(state_.currentButton, nullptr);
}

// The opener's verdict is awaited for about a second: no opener, or one that ended with a
// failure, is told; one that is still running has found an application.
TEST_F(AssociationTest, TheDesktopsVerdictIsToldWhenNoApplicationOpensTheFile) {
  const struct {
    const char* label;
    StartStatus answer;
    int runningPolls;
    std::optional<int> exitCode;
    bool told;
  } kRows[] = {
      {"opened at once", StartStatus::Started, 0, 0, false},
      {"opened after a while", StartStatus::Started, 3, 0, false},
      {"no application (exit 3)", StartStatus::Started, 2, 3, true},
      {"the action failed (exit 4)", StartStatus::Started, 0, 4, true},
      {"ended by a signal", StartStatus::Started, 0, std::nullopt, false},
      {"still running after the wait", StartStatus::Started, 1000, 3, false},
      {"no xdg-open", StartStatus::NotFound, 0, 0, true},
      {"xdg-open not startable", StartStatus::Failed, 0, 0, true},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.label);
    recorder_ = RecordingProcessService{};
    recorder_.answer = row.answer;
    recorder_.runningPolls = row.runningPolls;
    recorder_.exitCode = row.exitCode;
    const std::size_t boxes = windows_.messageBoxes().size();
    DoubleClick("other.dat");
    ASSERT_EQ(windows_.messageBoxes().size(), boxes + (row.told ? 1 : 0));
    if (row.told) {
      EXPECT_EQ(windows_.messageBoxes().back().text, "Keine Anwendung für other.dat gefunden.");
      EXPECT_EQ(windows_.messageBoxes().back().caption, "Fenrik Fehlermeldung");
    }
    EXPECT_LE(recorder_.questions, 12) << "the wait is bounded";
    EXPECT_FALSE(panes_->walkRunning);
    EXPECT_FALSE(panes_->waitingForProgram);
  }
}

// After the first second the opener is watched while the window takes input again; when it
// ends, its verdict is told as the early one would have been, and the watch ends.
TEST_F(AssociationTest, ALateVerdictIsToldWhenTheOpenerEnds) {
  const struct {
    const char* label;
    std::optional<int> exitCode;
    bool told;
  } kRows[] = {
      {"no application (exit 3)", 3, true},
      {"opened (exit 0)", 0, false},
      {"ended by a signal", std::nullopt, false},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.label);
    recorder_ = RecordingProcessService{};
    recorder_.noticeDescriptor = 7;
    recorder_.runningPolls = -1;
    const std::size_t boxes = windows_.messageBoxes().size();
    DoubleClick("other.dat");
    EXPECT_EQ(windows_.messageBoxes().size(), boxes) << "nothing is known yet";
    EXPECT_FALSE(panes_->walkRunning) << "the window takes input again";
    EXPECT_EQ(windows_.cursor(), CursorShape::Arrow);
    ASSERT_TRUE(windows_.watches(7));
    windows_.deliverOutsideEvents();  // another program's end
    EXPECT_EQ(windows_.messageBoxes().size(), boxes) << "a running opener is told nothing";
    EXPECT_TRUE(windows_.watches(7));

    recorder_.Finish(recorder_.starts.size(), row.exitCode);
    const int taken = recorder_.noticesTaken;
    windows_.deliverOutsideEvents();
    EXPECT_GT(recorder_.noticesTaken, taken);
    ASSERT_EQ(windows_.messageBoxes().size(), boxes + (row.told ? 1 : 0));
    if (row.told) {
      EXPECT_EQ(windows_.messageBoxes().back().text, "Keine Anwendung für other.dat gefunden.");
      EXPECT_EQ(windows_.messageBoxes().back().caption, "Fenrik Fehlermeldung");
    }
    EXPECT_FALSE(windows_.watches(7)) << "no opener is left to watch for";
  }
}

// Each opener has its verdict, in the order they end; one that ends while another is awaited
// is told once that wait is over, and none once the window is gone.
TEST_F(AssociationTest, SeveralOpenersEachHaveTheirOwnVerdict) {
  recorder_.noticeDescriptor = 7;
  recorder_.runningPolls = -1;
  DoubleClick("other.dat");  // opener 1
  DoubleClick("prog.bin");   // opener 2
  recorder_.Finish(2, 3);
  windows_.deliverOutsideEvents();
  ASSERT_EQ(windows_.messageBoxes().size(), 1u);
  EXPECT_EQ(windows_.messageBoxes()[0].text, "Keine Anwendung für prog.bin gefunden.");
  EXPECT_TRUE(windows_.watches(7)) << "opener 1 still runs";

  // Opener 1 ends during the first second of opener 3.
  std::size_t boxesDuringTheWait = 0;
  recorder_.whileRunning = [&] {
    if (recorder_.starts.size() != 3 || boxesDuringTheWait != 0) return;
    recorder_.Finish(1, 4);
    windows_.deliverDescriptors();
    boxesDuringTheWait = windows_.messageBoxes().size();
  };
  DoubleClick("README.TXT");  // opener 3
  EXPECT_EQ(boxesDuringTheWait, 1u) << "no message in the middle of a wait";
  windows_.deliverOutsideEvents();
  ASSERT_EQ(windows_.messageBoxes().size(), 2u);
  EXPECT_EQ(windows_.messageBoxes()[1].text, "Keine Anwendung für other.dat gefunden.");

  // The window goes while opener 3 runs; it fails later.
  StopWatchingOpeners(state_.desktopOpeners);
  EXPECT_FALSE(windows_.watches(7));
  recorder_.Finish(3, 3);
  windows_.deliverOutsideEvents();
  EXPECT_EQ(windows_.messageBoxes().size(), 2u);
}

TEST_F(AssociationTest, NoEntryUnderTheCursorDoesNothing) {
  // Covers the extension of each file in the pane, so only the missing cursor line can keep a
  // program from starting.
  Button(0, 0, 0).extensions = ";TXT;DAT;bin";
  windows_.setCurrentLine(panes_->panes[0].list, -1);
  LaunchByAssociation(*context_);
  EXPECT_TRUE(recorder_.starts.empty());
}

TEST_F(AssociationTest, ReloadListShowsWhatTheProgramMade) {
  ActionButton& maker = Button(0, 0, 0);
  maker.extensions = "TXT";
  maker.commandTemplate = "MAKE";
  maker.reloadList = 1;
  // The file appears while the program is started, after the pane was loaded. The list can show it
  // only if it is read again after the start.
  recorder_.onStart = [this](const ProgramStart&) { tree_.File("DOC/made"); };
  DoubleClick("README.TXT");
  const std::vector<std::string> names = Names(0);
  EXPECT_NE(std::find(names.begin(), names.end(), "made"), names.end());
}

}  // namespace
}  // namespace fenrik
