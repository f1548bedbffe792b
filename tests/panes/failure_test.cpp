/*
 * Runs pane loading, the status line and the batch walk while chosen file system calls fail, and
 * checks what remains usable afterwards. FailureTest puts a FaultyFileSystem around the fixture's
 * real one and works through a second context that shares the fixture's windows. A test first arms
 * a failure, then triggers the operation that runs into it. The centering test at the end is plain
 * arithmetic and needs none of this.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "panes/batch_walk.h"
#include "panes/pane_fixture.h"
#include "panes/progress_window.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

// The pane operations over a file system that fails chosen calls.
class FailureTest : public PaneFixture {
 protected:
  // The copied panes hold the same window handles, so Status() of the fixture reads what this
  // context writes. The entry lists are separate from then on, which is why the tests look at
  // context.panes and not at Names().
  FailureTest() : faulty_(*files_), context(windows_, faulty_) {
    context.mainWindow = context_->mainWindow;
    context.panes = context_->panes;
  }

  // Hides the fixture's Load(), which would go through the context without failures.
  void Load(int pane, const std::string& path) {
    SetPathText(context, pane, path);
    ReloadPane(context, pane);
  }

  // Declared before the context that is built on it, so it is constructed first and destroyed
  // last.
  FaultyFileSystem faulty_;
  PanesContext context;
};

TEST_F(FailureTest, AFailingSearchKeepsWhatWasRead) {
  for (int i = 0; i < 10; ++i) {
    MakeFile("W/F" + std::to_string(i));
  }
  // FindFirst delivers one result and five FindNext calls succeed before the sixth fails: 1 + 5 =
  // 6.
  faulty_.FailCall(FsOperation::kFindNext, 6, dos::kAccessDenied);
  Load(0, "C:\\W");
  // Six results came before the failure, "." and ".." perhaps among them.
  EXPECT_GE(context.panes[0].entries.size(), 4u);
  EXPECT_LE(context.panes[0].entries.size(), 6u);
  faulty_.FailCall(FsOperation::kFindFirst, 1, dos::kAccessDenied);
  Load(0, "C:\\W");
  EXPECT_TRUE(context.panes[0].entries.empty());
}

TEST_F(FailureTest, UnknownFreeSpaceShowsNoNumber) {
  MakeFile("W/A.TXT");
  // A negative number stands for unknown free space.
  faulty_.SetFreeBytes(-1);
  Load(0, "C:\\W");
  EXPECT_EQ(Status(0), "000/000 Dirs 000/001 Files ");
  faulty_.SetFreeBytes(std::int64_t{5} << 30);
  UpdateStatus(context, 0, 0, 0, Recount::Yes);
  EXPECT_EQ(Status(0), "000/000 Dirs 000/001 Files 5,0GB Free");
}

// A directory that cannot be searched contributes nothing; the walk goes on with the next.
TEST_F(FailureTest, WalkGoesOnAfterAnUnreadableDirectory) {
  MakeFile("W/D1/X");
  MakeFile("W/D2/Y");
  Load(0, "C:\\W");
  // Line -1 addresses all lines at once.
  windows_.setLineSelected(context.panes[0].list, -1, true);
  UpdateStatus(context, 0, 0, 0, Recount::Yes);
  // D1 sorts before D2, so the one failing search is that of D1 and X is never visited.
  faulty_.FailCall(FsOperation::kFindFirst, 1, dos::kAccessDenied);
  std::vector<std::string> visited;
  BatchWalk(context, 0, [&](const std::string& path) -> std::uint8_t {
    visited.push_back(path);
    return WalkContinue;
  }, WalkOptions{true, false, true, false, false, false}, "");
  EXPECT_EQ(visited, (std::vector<std::string>{"C:\\W\\D2\\Y"}));
}

TEST(CenteredPosition, HalvesTruncateTowardZero) {
  // Position, then width and height. In the first row x = 100 + (400 - 201) / 2 = 100 + 99 = 199;
  // in the second (100 - 151) / 2 = -25, where rounding down would give -26.
  struct Row {
    PixelRect owner;
    PixelRect window;
    CenterPoint point;
  } const rows[] = {
      {{100, 50, 400, 300}, {0, 0, 201, 101}, {199, 149}},
      {{0, 0, 100, 100}, {0, 0, 151, 131}, {-25, -15}},  // larger than its owner
      {{-30, -20, 60, 40}, {0, 0, 20, 20}, {-10, -10}},
  };
  for (const Row& row : rows) {
    const CenterPoint point = CenteredPosition(row.owner, row.window);
    EXPECT_EQ(point.x, row.point.x);
    EXPECT_EQ(point.y, row.point.y);
  }
}

}  // namespace
}  // namespace fenrik
