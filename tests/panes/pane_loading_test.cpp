#include <gtest/gtest.h>

#include <memory>

#include "panes/pane_fixture.h"
#include "util/format.h"

namespace fenrik {
namespace {

using Texts = std::vector<std::string>;

class LoadingTest : public PaneFixture {};

TEST_F(LoadingTest, ListsEveryEntryButDotsWithTheFilterOff) {
  MakeFile("W/.hidden");
  MakeFile("W/PLAIN.TXT");
  MakeDir("W/SUB");
  Load(0, "C:\\W");
  EXPECT_EQ(Names(0), (Texts{"SUB", ".hidden", "PLAIN.TXT"}));
  EXPECT_EQ(context_->panes[0].entries[1].attr & kAttrHidden, kAttrHidden);
}

TEST_F(LoadingTest, FilterOnTxtFilesKeepsEveryDirectory) {
  MakeFile("W/readme.txt");
  MakeFile("W/B.TXT");
  MakeFile("W/C.DOC");
  MakeDir("W/D.DOC");
  context_->panes[0].filterOn = true;
  context_->panes[0].filter.pattern = "*.TXT";
  Load(0, "C:\\W");
  EXPECT_EQ(Names(0), (Texts{"D.DOC", "B.TXT", "readme.txt"}));
}

TEST_F(LoadingTest, AllKeysOffShowsTheReverseOfTheDirectoryOrder) {
  for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
    MakeFile(std::string("W/") + name);
  }
  Texts searchOrder;
  SearchResult result;
  std::unique_ptr<DirectorySearch> search;
  ASSERT_EQ(files_->FindFirst("C:\\W\\*.*", kAttrAll, result, search), dos::kOk);
  do {
    if (result.name != "." && result.name != "..") {
      searchOrder.insert(searchOrder.begin(), result.name);
    }
  } while (search->FindNext(result) == dos::kOk);
  context_->panes[0].sortKeys = SortKeys{false, false, false, false, false, false};
  Load(0, "C:\\W");
  EXPECT_EQ(Names(0), searchOrder);
}

TEST_F(LoadingTest, ParentDirectory) {
  MakeDir("DOS/UTIL");
  MakeFile("DOS/UTIL/X.COM");
  MakeFile("DOS/EDIT.COM");
  Load(0, "C:\\DOS\\UTIL");
  EXPECT_EQ(Names(0), (Texts{"X.COM"}));
  ReloadPane(*context_, 0, Reload::ToParent);
  EXPECT_EQ(PathText(0), "C:\\DOS");
  EXPECT_EQ(Names(0), (Texts{"UTIL", "EDIT.COM"}));
  ReloadPane(*context_, 0, Reload::ToParent);
  EXPECT_EQ(PathText(0), "C:\\");
  EXPECT_EQ(Names(0), (Texts{"DOS"}));
  // At the root nothing is loaded (the new file stays unseen), but the marks are recounted.
  MakeFile("NEW.TXT");
  Mark(0, {0});
  ReloadPane(*context_, 0, Reload::ToParent);
  EXPECT_EQ(PathText(0), "C:\\");
  EXPECT_EQ(Names(0), (Texts{"DOS"}));
  EXPECT_EQ(Status(0).substr(0, 27), "001/001 Dirs 000/000 Files ");
}

TEST_F(LoadingTest, IntoSelected) {
  MakeDir("W/SUB");
  MakeFile("W/SUB/INNER.TXT");
  MakeFile("W/FILE.TXT");
  Load(0, "C:\\W");
  windows_.setCurrentLine(context_->panes[0].list, 1);  // FILE.TXT
  EXPECT_FALSE(SelectedIsDir(*context_, 0));
  EXPECT_EQ(SelectedPath(*context_, 0), "C:\\W\\FILE.TXT");
  ReloadPane(*context_, 0, Reload::IntoSelected);
  EXPECT_EQ(PathText(0), "C:\\W");
  EXPECT_EQ(Names(0), (Texts{"SUB", "FILE.TXT"}));
  windows_.setCurrentLine(context_->panes[0].list, 0);
  EXPECT_TRUE(SelectedIsDir(*context_, 0));
  ReloadPane(*context_, 0, Reload::IntoSelected);
  EXPECT_EQ(PathText(0), "C:\\W\\SUB");
  EXPECT_EQ(Names(0), (Texts{"INNER.TXT"}));
  windows_.setCurrentLine(context_->panes[0].list, -1);
  EXPECT_EQ(SelectedPath(*context_, 0), "");
  EXPECT_FALSE(SelectedIsDir(*context_, 0));
}

TEST_F(LoadingTest, HostPathBecomesItsDosForm) {
  MakeDir("W/SUB");
  MakeFile("W/SUB/A.TXT");
  Load(0, (root_ / "W" / "SUB").string());
  EXPECT_EQ(PathText(0), "C:\\W\\SUB");
  EXPECT_EQ(Names(0), (Texts{"A.TXT"}));
}

// Host names may hold the characters DOS paths reserve; the user sees and types them as they
// are, while commands get the DOS form in which they cannot be taken for syntax.
TEST_F(LoadingTest, HostCharactersAreShownAndTypedAsThemselves) {
  MakeDir("W/a:b");
  MakeFile("W/a:b/q\"x*.t?t", 3);
  MakeFile("W/back\\slash");
  context_->panes[0].displayOrder = "NE";
  Load(0, "C:\\W");
  // The name column is as wide as the longest base name, "back\slash".
  EXPECT_EQ(Lines(0), (Texts{"a:b" + std::string(11, ' '), "back\\slash    "}));
  windows_.setCurrentLine(context_->panes[0].list, 0);
  EXPECT_EQ(SelectedPath(*context_, 0), "C:\\W\\a\uF03Ab");
  ReloadPane(*context_, 0, Reload::IntoSelected);
  EXPECT_EQ(PathText(0), "C:\\W\\a:b");
  EXPECT_EQ(GetPathText(*context_, 0), "C:\\W\\a\uF03Ab");
  EXPECT_EQ(Names(0), (Texts{"q\uF022x\uF02A.t\uF03Ft"}));
  EXPECT_EQ(Lines(0), (Texts{"q\"x*     t?t"}));
  struct Row {
    const char* label;
    std::string typed;
  } const typedPaths[] = {
      {"DOS path", "c:\\W\\a:b"},
      {"host path", (root_ / "W" / "a:b").string()},
  };
  for (const Row& row : typedPaths) {
    windows_.setText(context_->panes[1].pathField, row.typed);
    ReloadPane(*context_, 1);
    EXPECT_EQ(Names(1), Names(0)) << row.label;
  }
  EXPECT_EQ(PathText(1), "C:\\W\\a:b");
  // A name's backslash keeps its stand-in in the path field: a typed one separates names.
  windows_.setText(context_->panes[1].pathField, "C:\\W\\back\uF05Cslash");
  EXPECT_EQ(GetPathText(*context_, 1), "C:\\W\\back\uF05Cslash");
}

// A typed path is shown in its usual form once loaded, so "Parent" goes one level up from
// what the user sees rather than from the text as it was typed.
TEST_F(LoadingTest, TypedPathIsShownInItsUsualForm) {
  MakeFile("W/SUB/A.TXT");
  Load(0, "c:/W//SUB/");
  EXPECT_EQ(PathText(0), "C:\\W\\SUB");
  EXPECT_EQ(Names(0), (Texts{"A.TXT"}));
  ReloadPane(*context_, 0, Reload::ToParent);
  EXPECT_EQ(PathText(0), "C:\\W");
  EXPECT_EQ(Names(0), (Texts{"SUB"}));
}

// A host path outside every drive names no directory of the panes: nothing is listed rather
// than a directory of the same name on the current drive.
TEST_F(LoadingTest, HostPathOutsideTheDrivesListsNothing) {
  MakeDir("etc");
  MakeFile("etc/A.TXT");
  MakeFile("W/etc/B.TXT");
  files_->ChangeDirectory("C:\\W");
  for (const char* typed : {"/etc", "/etc/"}) {
    Load(0, typed);
    EXPECT_TRUE(Names(0).empty()) << typed;
    EXPECT_EQ(PathText(0), typed);
  }
}

TEST_F(LoadingTest, MissingDirectoryGivesAnEmptyList) {
  MakeFile("W/A.TXT");
  Load(0, "C:\\W");
  Load(0, "C:\\NOPE");
  EXPECT_TRUE(Names(0).empty());
  EXPECT_TRUE(Lines(0).empty());
  EXPECT_EQ(Status(0).substr(0, 27), "000/000 Dirs 000/000 Files ");
}

TEST_F(LoadingTest, ExampleLinesAndExtent) {
  MakeFile("W/README.TXT", 1234);
  SetTime("W/README.TXT", 1993, 3, 7, 9, 5, 32);
  SetReadOnly("W/README.TXT");
  MakeDir("W/DOS");
  SetTime("W/DOS", 1993, 3, 7, 9, 5, 32);
  MakeFile("W/MAKEFILE", 7);
  SetTime("W/MAKEFILE", 2005, 1, 2, 3, 4, 6);
  context_->panes[0].charWidth = 7;
  Load(0, "C:\\W");
  EXPECT_EQ(Lines(0), (Texts{"DOS             (Dir) 07.03.93 09:05:32 -d----",
                             "MAKEFILE            7 02.01.05 03:04:06 a-----",
                             "README   TXT     1234 07.03.93 09:05:32 a----r"}));
  EXPECT_EQ(context_->panes[0].lineLength, 46);
  EXPECT_EQ(windows_.control(context_->panes[0].list)->horizontalExtent, 46 * 7 + 3);
  context_->panes[0].displayOrder = "EN";
  FillList(*context_, 0);
  EXPECT_EQ(Lines(0)[2], "TXT README  ");
  EXPECT_EQ(windows_.control(context_->panes[0].list)->horizontalExtent, 12 * 7 + 3);
  // An empty list keeps the extent.
  Load(0, "C:\\NOPE");
  EXPECT_EQ(context_->panes[0].lineLength, 12);
  EXPECT_EQ(windows_.control(context_->panes[0].list)->horizontalExtent, 12 * 7 + 3);
}

// The extent follows the longest line wherever it is, so every line can be scrolled into
// view; a name with a newline is still one line.
TEST_F(LoadingTest, ExtentFollowsTheLongestLineAndNamesStayOneLine) {
  MakeFile("W/A.TXT");
  MakeFile("W/B-a-name-of-more-than-forty-characters-all-told.TXT");
  MakeFile("W/C\nD.TXT");
  MakeFile("W/E.TXT");
  PaneState& pane = context_->panes[0];
  pane.charWidth = 7;
  pane.displayOrder = "NE";
  Load(0, "C:\\W");
  ASSERT_EQ(Lines(0).size(), 4u);
  EXPECT_EQ(Lines(0)[2], "C\\nD" + std::string(37, ' ') + "TXT");
  EXPECT_EQ(pane.columns, (ColumnWidths{40, 3}));
  EXPECT_EQ(pane.lineLength, 47 + 1 + 3);
  EXPECT_EQ(windows_.control(pane.list)->horizontalExtent, 51 * 7 + 3);
}

TEST_F(LoadingTest, StatusLine) {
  MakeDir("W/SUB");
  MakeFile("W/A.TXT");
  MakeFile("W/B.TXT");
  Load(0, "C:\\W");
  Mark(0, {0, 2});
  UpdateStatus(*context_, 0, 0, 0, Recount::Yes);
  const std::int64_t free = files_->FreeBytes(3);
  ASSERT_GE(free, 0);
  EXPECT_EQ(Status(0), "001/001 Dirs 001/002 Files " +
                           FormatSize(static_cast<std::uint64_t>(free)) + "B Free");
  UpdateStatus(*context_, 0, -1, 0, Recount::No);
  EXPECT_EQ(Status(0).substr(0, 27), "001/001 Dirs 000/002 Files ");
  struct Row {
    const char* path;
    const char* status;
  } const noFreeSpace[] = {
      {"\\\\SERVER\\DIR", "000/000 Dirs 000/000 Files "},  // no drive letter
      {"W\\SUB", "000/000 Dirs 000/000 Files "},          // relative
      {"Q:\\", "000/000 Dirs 000/000 Files "},            // a drive that is not mapped
  };
  for (const Row& row : noFreeSpace) {
    Load(1, row.path);
    EXPECT_EQ(Status(1), row.status) << row.path;
  }
}

TEST_F(LoadingTest, AddNamedEntry) {
  MakeFile("W/A.TXT");
  Load(0, "C:\\W");
  MakeDir("W/NEWDIR");
  AddNamedEntry(*context_, 0, "C:\\W\\NEWDIR");
  AddNamedEntry(*context_, 0, "C:\\W\\MISSING");
  ASSERT_EQ(context_->panes[0].entries.size(), 2u);
  EXPECT_EQ(context_->panes[0].entries[0].name, "NEWDIR");
  EXPECT_TRUE(context_->panes[0].entries[0].IsDir());
}

// Both panes read at once (and one directory read once for both) must show exactly what two
// reloads one after the other show: lines, marks cleared, status lines, each pane through its
// own filter and sort keys.
TEST_F(LoadingTest, BothPanesAtOnceShowWhatTwoReloadsShow) {
  MakeDir("W/SUB");
  MakeFile("W/B.TXT", 10);
  MakeFile("W/A.DOC", 3);
  MakeFile("W/C.TXT");
  MakeFile("V/ONLY.TXT");
  struct Row {
    const char* what;
    const char* left;
    const char* right;
    const char* rightPattern;  // the right pane's filter pattern (on), or none
    bool rightBySize;          // the right pane sorts by size first
  } const rows[] = {
      {"one directory, one filter", "C:\\W", "C:\\W", nullptr, false},
      {"one directory, other sort keys", "C:\\W", "C:\\W", nullptr, true},
      {"one directory, other filter", "C:\\W", "C:\\W", "*.TXT", false},
      {"two directories", "C:\\W", "C:\\V", nullptr, false},
      {"a host path, made DOS form", "C:\\W", "/", nullptr, false},
      {"a missing directory", "C:\\MISSING", "C:\\W", nullptr, false},
      {"no drive letter", "W", "C:\\W", nullptr, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    PaneState& right = context_->panes[1];
    right.filterOn = row.rightPattern != nullptr;
    right.filter.pattern = row.rightPattern != nullptr ? row.rightPattern : "";
    right.sortKeys = row.rightBySize ? SortKeys{true, false, false, false, true, false}
                                     : context_->panes[0].sortKeys;
    const std::string rightPath = row.right[0] == '/' ? root_.string() : row.right;
    Mark(0, {0});
    SetPathText(*context_, 0, row.left);
    SetPathText(*context_, 1, rightPath);
    ReloadBothPanes(*context_);
    const std::vector<std::string> lines[] = {Lines(0), Lines(1)};
    const std::string status[] = {Status(0), Status(1)};
    const std::string paths[] = {PathText(0), PathText(1)};
    EXPECT_TRUE(Marked(0).empty());
    SetPathText(*context_, 0, row.left);
    SetPathText(*context_, 1, rightPath);
    ReloadPane(*context_, 0);
    ReloadPane(*context_, 1);
    for (int pane = 0; pane < 2; ++pane) {
      EXPECT_EQ(lines[pane], Lines(pane)) << "pane " << pane;
      EXPECT_EQ(status[pane], Status(pane)) << "pane " << pane;
      EXPECT_EQ(paths[pane], PathText(pane)) << "pane " << pane;
    }
  }
  EXPECT_EQ(Names(1), (Texts{"SUB", "A.DOC", "B.TXT", "C.TXT"}));
}

}  // namespace
}  // namespace fenrik
