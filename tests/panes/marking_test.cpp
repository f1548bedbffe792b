/*
 * Checks the commands that mark and unmark lines in a pane, and those that copy or swap whole
 * panes. SetUp() builds one small directory whose sorted line numbers the expected values refer
 * to, so a change to its files shifts the numbers in the tests. Marks live in the list window and
 * are read back through Marked(), while the counts come from the status text. Marks add up between
 * calls, so tests clear them where a fresh start matters.
 */
#include <gtest/gtest.h>

#include "panes/marking.h"
#include "panes/pane_fixture.h"

namespace fenrik {
namespace {

class MarkingTest : public PaneFixture {
 protected:
  // Sorted with the default keys: lines 0 ALPHA, 1 BETA (directories), 2 A.TXT, 3 B.BAT,
  // 4 C.TXT.
  void SetUp() override {
    MakeDir("W/ALPHA");
    MakeDir("W/BETA");
    MakeFile("W/A.TXT");
    MakeFile("W/B.BAT");
    MakeFile("W/C.TXT");
    SetReadOnly("W/B.BAT");
    SetTime("W/A.TXT", 1993, 3, 7, 9, 5, 32);
    Load(0, "C:\\W");
    // Stops a test early if the lines are not where the expected numbers assume them.
    ASSERT_EQ(Names(0), (std::vector<std::string>{"ALPHA", "BETA", "A.TXT", "B.BAT", "C.TXT"}));
  }
};

TEST_F(MarkingTest, SelectAllMarksFilesFirstThenEverything) {
  SelectAll(*context_, 0);
  EXPECT_EQ(Marked(0), (std::vector<int>{2, 3, 4}));
  // The first 27 characters hold the two pairs of counts; the free space behind them depends on
  // the machine.
  EXPECT_EQ(Status(0).substr(0, 27), "000/002 Dirs 003/003 Files ");
  SelectAll(*context_, 0);
  EXPECT_EQ(Marked(0), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Status(0).substr(0, 27), "002/002 Dirs 003/003 Files ");
}

TEST_F(MarkingTest, SelectAllWithOnlyDirectoriesMarksEveryLine) {
  MakeDir("D/ONE");
  MakeDir("D/TWO");
  Load(1, "C:\\D");
  // With no file to mark, the first call already takes the directories.
  SelectAll(*context_, 1);
  EXPECT_EQ(Marked(1), (std::vector<int>{0, 1}));
}

TEST_F(MarkingTest, KindsAndReverse) {
  Mark(0, {0, 2});
  MarkKinds(*context_, 0, false, true, false, false);  // "De-Selekt. Verz."
  EXPECT_EQ(Marked(0), (std::vector<int>{2}));
  ReverseMarks(*context_, 0);
  EXPECT_EQ(Marked(0), (std::vector<int>{0, 1, 3, 4}));
  EXPECT_EQ(Status(0).substr(0, 27), "002/002 Dirs 002/003 Files ");
  SetAllMarks(*context_, 0, false);
  EXPECT_TRUE(Marked(0).empty());
  MarkKinds(*context_, 0, false, true, false, true);  // "Selektiere Verz."
  EXPECT_EQ(Marked(0), (std::vector<int>{0, 1}));
}

TEST_F(MarkingTest, ByName) {
  struct Row {
    const char* label;
    const char* pattern;
    bool firstOnly;
    std::vector<int> marked;
  } const rows[] = {
      {"all matches", "*.TXT", false, {2, 4}},
      {"first only", "*.TXT", true, {2}},
      {"without case", "b*", false, {1, 3}},
      {"invalid pattern", "(*.TXT", false, {}},
  };
  for (const Row& row : rows) {
    // Marking by name only adds marks, so without this the matches of earlier rows would show up
    // in later ones.
    SetAllMarks(*context_, 0, false);
    MarkByName(*context_, 0, row.pattern, true, row.firstOnly);
    EXPECT_EQ(Marked(0), row.marked) << row.label;
  }
}

TEST_F(MarkingTest, ByAttrAndDate) {
  MarkByAttr(*context_, 0, true, 0xFFFF, kAttrReadOnly);
  EXPECT_EQ(Marked(0), (std::vector<int>{3}));
  SetAllMarks(*context_, 0, false);
  MarkByAttr(*context_, 0, true, 0xFE, 0);
  EXPECT_EQ(Marked(0), (std::vector<int>{0, 1, 2, 4}));
  SetAllMarks(*context_, 0, false);
  const std::uint32_t stamp = PackDosDateTime({1993, 3, 7, 9, 5, 32});
  // Both ends are included, so a range of a single moment finds exactly A.TXT; the other entries
  // carry the time at which the test made them.
  MarkByDate(*context_, 0, true, stamp, stamp);
  EXPECT_EQ(Marked(0), (std::vector<int>{2}));
  // Unmarking by date leaves the other lines alone.
  Mark(0, {1, 2, 4});
  MarkByDate(*context_, 0, false, stamp, stamp);
  EXPECT_EQ(Marked(0), (std::vector<int>{1, 4}));
}

TEST_F(MarkingTest, CopyPaneListKeepsTheSourceOrder) {
  // Keys take effect when a pane is loaded, so they are set before Load(). With all of them off
  // the list has the directory's own order, which differs from what pane 1 would sort.
  context_->panes[0].sortKeys = SortKeys{false, false, false, false, false, false};
  context_->panes[1].sortKeys = SortKeys{false, true, true, true, true, true};  // files first
  Load(0, "C:\\W");
  const std::vector<std::string> unsorted = Names(0);
  CopyPaneList(*context_, 1, 0);  // "--->"
  EXPECT_EQ(PathText(1), "C:\\W");
  EXPECT_EQ(Names(1), unsorted);
  EXPECT_EQ(Lines(1), Lines(0));
  // A reload sorts by the pane's own keys.
  ReloadPane(*context_, 1);
  EXPECT_EQ(Names(1), (std::vector<std::string>{"A.TXT", "B.BAT", "C.TXT", "ALPHA", "BETA"}));
}

TEST_F(MarkingTest, SwapTwiceRestoresBothPanes) {
  MakeFile("V/ONLY.DAT");
  Load(1, "C:\\V");
  // The display order stays with the pane when the contents are swapped: the entries of W appear
  // in pane 1 as names only, padded to 8.
  context_->panes[1].displayOrder = "N";
  Mark(0, {2});
  SwapPanes(*context_, 0, 1);
  EXPECT_EQ(PathText(0), "C:\\V");
  EXPECT_EQ(PathText(1), "C:\\W");
  EXPECT_EQ(Names(0), (std::vector<std::string>{"ONLY.DAT"}));
  EXPECT_EQ(Lines(1),
            (std::vector<std::string>{"ALPHA   ", "BETA    ", "A       ", "B       ", "C       "}));
  EXPECT_TRUE(Marked(0).empty());
  // The mark set on A.TXT before the swap does not travel with the list.
  EXPECT_EQ(Status(1).substr(0, 27), "000/002 Dirs 000/003 Files ");
  SwapPanes(*context_, 0, 1);
  EXPECT_EQ(PathText(0), "C:\\W");
  EXPECT_EQ(Names(0), (std::vector<std::string>{"ALPHA", "BETA", "A.TXT", "B.BAT", "C.TXT"}));
  EXPECT_EQ(Names(1), (std::vector<std::string>{"ONLY.DAT"}));
}

}  // namespace
}  // namespace fenrik
