// The view actions: sort keys, filter, display order of the active pane, and the window's
// fonts and spacing, each through its dialog.
#include "commands/view_commands.h"

#include <gtest/gtest.h>

#include "commands/command_fixture.h"

namespace fenrik {
namespace {

using Action = DialogAction;

class ViewCommandsTest : public CommandFixture {
 protected:
  ViewCommandsTest() {
    tree_.File("a.txt", std::string(30, 'a'))
        .File("b.txt", std::string(10, 'b'))
        .File("c.doc", std::string(20, 'c'))
        .Dir("dir");
    SetActive(1);
    Load(1, "C:\\");
  }
};

TEST_F(ViewCommandsTest, SortKeysSortAndRefillWhateverTheDialogAnswers) {
  // Name off: the extension, then the size decide.
  windows_.queueDialog("SortKrit", {Action::Click(102), Action::Ok()});
  MarkNames(1, {"a.txt", "dir"});
  RunAction(2);
  EXPECT_EQ(Names(1), (std::vector<std::string>{"dir", "c.doc", "b.txt", "a.txt"}));
  EXPECT_TRUE(MarkedNames(1).empty());
  EXPECT_EQ(panes_->panes[1].markedFiles + panes_->panes[1].markedDirs, 0);
  EXPECT_EQ(windows_.lastDialog("SortKrit")->opened.rect.x, windows_.screenRect(panes_->panes[1].list).x);

  // Cancel keeps the keys; the list is sorted and filled all the same.
  SetEntryName(panes_->panes[1].entries[3], "a.aaa");  // out of order until sorted again
  MarkNames(1, {"b.txt"});
  windows_.queueDialog("SortKrit", {Action::Click(102), Action::Cancel()});
  RunAction(2);
  EXPECT_FALSE(panes_->panes[1].sortKeys.byName);
  EXPECT_EQ(Names(1), (std::vector<std::string>{"dir", "a.aaa", "c.doc", "b.txt"}));
  EXPECT_TRUE(MarkedNames(1).empty());
  EXPECT_EQ(Lines(1).size(), 4u);
}

TEST_F(ViewCommandsTest, FilterReloadsOnlyAPaneWhoseFilterIsOn) {
  windows_.queueDialog("SetFilter", {Action::Type(102, "*.txt"), Action::Ok()});
  RunAction(34);
  EXPECT_EQ(panes_->panes[1].filter.pattern, "*.txt");
  EXPECT_EQ(Names(1).size(), 4u);  // "F-": nothing read again

  SetFilterOn(*panes_, 1, true);
  windows_.queueDialog("SetFilter", {Action::Cancel()});
  RunAction(34);  // the pane is read again through its filter even after Cancel
  EXPECT_EQ(Names(1), (std::vector<std::string>{"dir", "a.txt", "b.txt"}));
}

TEST_F(ViewCommandsTest, DisplayOrderRefillsTheLinesAndRecounts) {
  MarkNames(1, {"a.txt"});
  windows_.queueDialog("Display", {Action::Click(107), Action::Click(101), Action::Ok()});
  RunAction(56);
  EXPECT_EQ(panes_->panes[1].displayOrder, "N");
  const std::vector<std::string> lines = Lines(1);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1].find("30"), std::string::npos);  // no size column any more
  EXPECT_TRUE(MarkedNames(1).empty());
  EXPECT_EQ(panes_->panes[1].markedFiles, 0);

  MarkNames(1, {"a.txt"});
  windows_.queueDialog("Display", {Action::Click(107), Action::Cancel()});
  RunAction(56);
  EXPECT_EQ(panes_->panes[1].displayOrder, "N");
  EXPECT_TRUE(MarkedNames(1).empty());
}

TEST_F(ViewCommandsTest, LayoutLaysTheWindowOutAgainOnlyAfterOk) {
  windows_.queueDialog("Layout", {Action::Type(100, "3"), Action::Escape()});
  RunAction(40);
  EXPECT_EQ(shell_->metrics, LayoutMetrics{});
  EXPECT_TRUE(shell_->calls.empty());

  windows_.queueDialog("Layout", {Action::Type(100, "3"), Action::Ok()});
  RunAction(40);
  EXPECT_EQ(shell_->metrics.buttonGapV, 3 * kFixedOne);
  EXPECT_EQ(shell_->calls, std::vector<std::string>{"Relayout"});
}

TEST_F(ViewCommandsTest, FontsLayTheWindowOutAgainHoweverTheDialogEnds) {
  LogFont chosen;
  chosen.height = -14;
  chosen.faceName[0] = 'X';
  windows_.queueFontChoice(chosen);
  windows_.queueDialog("Fonts", {Action::Click(103), Action::Escape()});
  RunAction(39);
  EXPECT_EQ(shell_->fonts[kFontInfoFields].description, chosen);
  EXPECT_NE(shell_->fonts[kFontInfoFields].font, kSystemFont);
  EXPECT_EQ(shell_->calls, std::vector<std::string>{"Relayout"});

  windows_.queueDialog("Fonts", {Action::Ok()});
  RunAction(39);
  EXPECT_EQ(shell_->calls, (std::vector<std::string>{"Relayout", "Relayout"}));
}

}  // namespace
}  // namespace fenrik
