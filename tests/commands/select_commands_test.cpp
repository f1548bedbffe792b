// Marking through the selection dialogs: by name, attributes, date and kind, with the last
// confirmed choice offered again.
#include "commands/select_commands.h"

#include <gtest/gtest.h>

#include "commands/command_fixture.h"
#include "panes/marking.h"

namespace fenrik {
namespace {

using Action = DialogAction;

// Each test starts with the root of C: loaded in pane 0, holding three files and two directories.
// Their names, kinds and times are picked so that every selection dialog has both hits and near
// misses among the same five entries.
class SelectCommandsTest : public CommandFixture {
 protected:
  SelectCommandsTest() {
    // texte.txt is a directory and notiz.TXT has its extension in capitals, so a search for *.txt
    // shows both that directories can match and that case does not count.
    tree_.File("brief.txt").File("notiz.TXT").File("bild.png").Dir("archiv").Dir("texte.txt");
    // brief.txt and notiz.TXT sit at the first and the last two-second step of 1 May 2024. archiv
    // lies one step before that day and bild.png at the first moment after it, so a limit that is
    // off by one step changes the result.
    tree_.Time("brief.txt", 2024, 5, 1, 0, 0, 0)
        .Time("notiz.TXT", 2024, 5, 1, 23, 59, 58)
        .Time("bild.png", 2024, 5, 2, 0, 0, 0)
        .Time("archiv", 2024, 4, 30, 23, 59, 58)
        .Time("texte.txt", 2025, 1, 1);
    // The names and times must be set before this, as the pane works on the entries read here. A
    // test that adds files later loads again.
    Load(0, "C:\\");
  }
};

TEST_F(SelectCommandsTest, NameMarksOrUnmarksEveryMatchAndRemembersTheMode) {
  windows_.queueDialog("ByName", {Action::Type(100, "*.txt"), Action::Ok()});
  RunAction(20);
  // The directory texte.txt is listed before the files and counted apart from them: three names,
  // but two files and one directory in the counters.
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"texte.txt", "brief.txt", "notiz.TXT"}));
  EXPECT_EQ(panes_->panes[0].markedFiles, 2);
  EXPECT_EQ(panes_->panes[0].markedDirs, 1);

  // Button 102 switches to unmarking. b* matches brief.txt and bild.png, but bild.png has no mark
  // to lose, so just brief.txt drops out.
  windows_.queueDialog("ByName", {Action::Type(100, "b*"), Action::Click(102), Action::Ok()});
  RunAction(20);
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"texte.txt", "notiz.TXT"}));
  EXPECT_EQ(state_.selection.nameMode, 0);

  // The pattern field opens empty, the mode as last confirmed; an empty pattern marks nothing.
  windows_.queueDialog("ByName", {Action::Click(101), Action::Ok()});
  RunAction(20);
  // The opened view is the dialog as it stood before the script acted on it. That is why 102 is
  // still checked here although the script went on to click 101.
  const DialogView& opened = windows_.lastDialog("ByName")->opened;
  EXPECT_EQ(opened.text(100), "");
  EXPECT_TRUE(opened.checked(102));
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"texte.txt", "notiz.TXT"}));
}

TEST_F(SelectCommandsTest, NameCancelledChangesNoMark) {
  windows_.queueDialog("ByName", {Action::Type(100, "*"), Action::Cancel()});
  RunAction(20);
  EXPECT_TRUE(MarkedNames(0).empty());
  // 1 is the marking mode the state starts with; a cancelled dialog must not write to it.
  EXPECT_EQ(state_.selection.nameMode, 1);
}

TEST_F(SelectCommandsTest, AttributesMarkHiddenEntriesThatAreNotReadOnly) {
  // .versteckt is hidden and writable, .gesperrt hidden but read-only, offen.txt not hidden at
  // all. Just the first meets both conditions; the leading dot is what makes a name hidden.
  tree_.File(".versteckt").File(".gesperrt").Mode(".gesperrt", 0444).File("offen.txt");
  Load(0, "C:\\");
  // "Versteckt" Gesetzt, "Nur Lesen" Gelöscht.
  windows_.queueDialog("ByAttr", {Action::Click(106), Action::Click(110), Action::Ok()});
  RunAction(26);
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{".versteckt"});
  // Bit 0 is read-only and bit 1 hidden. With these masks an entry with 0x02 passes, 0x03 fails
  // because bit 0 is not allowed, and 0x00 fails because bit 1 is required.
  EXPECT_EQ(state_.selection.allowedAttributes, 0xFFFE);
  EXPECT_EQ(state_.selection.requiredAttributes, 0x0002);

  // Opened again with that choice; Cancel keeps marks and choice.
  windows_.queueDialog("ByAttr", {Action::Click(108), Action::Cancel()});
  RunAction(26);
  EXPECT_TRUE(windows_.lastDialog("ByAttr")->opened.checked(106));
  EXPECT_TRUE(windows_.lastDialog("ByAttr")->opened.checked(110));
  EXPECT_EQ(state_.selection.allowedAttributes, 0xFFFE);
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{".versteckt"});
}

TEST_F(SelectCommandsTest, DateMarksWholeDaysAndOffersTodayFirst) {
  // Fields 102 to 104 take day, month and year of the first date, 105 to 107 those of the last
  // one. Both are set to the same day, so the range is one whole day.
  windows_.queueDialog("ByDate", {Action::Type(102, "1"), Action::Type(103, "5"),
                                  Action::Type(104, "2024"), Action::Type(105, "1"),
                                  Action::Type(106, "5"), Action::Type(107, "2024"), Action::Ok()});
  RunAction(22);
  const DialogView& first = windows_.lastDialog("ByDate")->opened;
  // These texts were there before the script typed anything. 1 January 1980 is the earliest day a
  // DOS date can hold.
  EXPECT_EQ(first.text(102) + "." + first.text(103) + "." + first.text(104), "1.1.1980");
  EXPECT_EQ(first.text(105) + "." + first.text(106) + "." + first.text(107), "22.12.2026");
  // From 00:00:00 to 23:59:59 of that day, both ends included.
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"brief.txt", "notiz.TXT"}));
  EXPECT_EQ(panes_->panes[0].markedFiles, 2);

  windows_.queueDialog("ByDate", {Action::Click(101), Action::Cancel()});
  RunAction(22);
  EXPECT_EQ(windows_.lastDialog("ByDate")->opened.text(104), "2024");  // the choice confirmed
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"brief.txt", "notiz.TXT"}));
  // The click on 101 chose unmarking, but Cancel dropped it together with the rest of the dialog.
  EXPECT_EQ(state_.selection.dateMode, 1);
}

TEST_F(SelectCommandsTest, DateUnmarksAcrossTheCentury) {
  // Everything is marked first, so that what the range misses can be told by the mark it keeps.
  SetAllMarks(*panes_, 0, true);
  // Fields left untouched keep the offered values, so the range runs from 1.5.2024 to 22.12.2107.
  // From 2044 on the packed date has its top bit set, so comparing it as a signed number would put
  // the upper limit below the lower one and unmark nothing.
  windows_.queueDialog("ByDate", {Action::Click(101), Action::Type(103, "5"),
                                  Action::Type(104, "2024"), Action::Type(107, "2107"),
                                  Action::Ok()});
  RunAction(22);
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"archiv"});  // 30 April 2024 23:59:58
}

// The two button groups are not in the same order: for files 100 ignores, 101 marks and 102
// unmarks, while for directories 103 marks, 104 unmarks and 105 ignores.
TEST_F(SelectCommandsTest, KindsSetOneKindAndLeaveTheOther) {
  struct Case {
    const char* name;
    std::vector<Action> clicks;
    std::vector<std::string> marked;
  } cases[] = {
      {"files De-Selektieren, directories Ignorieren",
       {Action::Click(102), Action::Click(105)},
       {"archiv"}},
      {"directories De-Selektieren, files Ignorieren",
       {Action::Click(100), Action::Click(104)},
       {"bild.png", "brief.txt"}},
      {"files Selektieren, directories Selektieren",
       {Action::Click(101), Action::Click(103)},
       {"archiv", "texte.txt", "bild.png", "brief.txt", "notiz.TXT"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // MarkNames replaces the marks left by the row before. One directory and two files are marked,
    // so an ignored kind shows as marks that survive.
    MarkNames(0, {"archiv", "bild.png", "brief.txt"});
    std::vector<Action> script = c.clicks;
    script.push_back(Action::Ok());
    windows_.queueDialog("Selektiere", script);
    RunAction(51);
    EXPECT_EQ(MarkedNames(0), c.marked);
  }
  // Opened with the last choice; Cancel changes nothing.
  MarkNames(0, {"archiv"});
  // The last confirmed row chose 101 and 103, and these must be checked on opening. Had Cancel
  // applied the script, the files would have been handled by 102.
  windows_.queueDialog("Selektiere", {Action::Click(102), Action::Cancel()});
  RunAction(51);
  EXPECT_TRUE(windows_.lastDialog("Selektiere")->opened.checked(101));
  EXPECT_TRUE(windows_.lastDialog("Selektiere")->opened.checked(103));
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"archiv"});
}

}  // namespace
}  // namespace fenrik
