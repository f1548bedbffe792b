// The status line kept up to date as the user marks lines, without a recount, and the free
// space asked from the disk only when it may have changed.
#include <gtest/gtest.h>

#include <memory>

#include "pane_fixture.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

class StatusTest : public PaneFixture {
 protected:
  // The fixture's panes over a file system whose free space the test sets, and a clock the
  // test moves.
  StatusTest() : faulty_(*files_) {
    auto context = std::make_unique<PanesContext>(windows_, faulty_);
    context->mainWindow = context_->mainWindow;
    context->panes = context_->panes;
    context->monotonicMilliseconds = [this] { return clock_; };
    context_ = std::move(context);
    for (const char* dir : {"W/D1", "W/D2", "W/D3"}) MakeDir(dir);
    for (const char* file : {"W/A.TXT", "W/B.TXT", "W/C.TXT", "W/D.TXT", "W/E.TXT"}) {
      MakeFile(file);
    }
  }

  // The counters a recount from every mark would give.
  PaneCounts Recounted(int pane) {
    const PaneState& state = context_->panes[pane];
    const PaneCounts kinds = CountKinds(state);
    PaneCounts counts{kinds.dirCount, kinds.fileCount, 0, 0};
    for (const int line : Marked(pane)) {
      ++(state.entries[static_cast<std::size_t>(line)].IsDir() ? counts.markedDirs
                                                                : counts.markedFiles);
    }
    return counts;
  }

  // What the status line says after its counts.
  std::string FreeSpaceShown(int pane) { return Status(pane).substr(27); }

  FaultyFileSystem faulty_;
  std::int64_t clock_ = 1000;
};

TEST_F(StatusTest, CountersFollowTheUsersMarksWithoutARecount) {
  Load(0, "C:\\W");  // three directories first, then five files
  const Handle list = context_->panes[0].list;
  struct Step {
    const char* label;
    std::vector<int> lines;
    const char* counts;
  } const steps[] = {
      {"one directory", {1}, "001/003 Dirs 000/005 Files "},
      {"a run across both kinds", {2, 3, 4, 5}, "001/003 Dirs 003/005 Files "},
      {"scattered", {0, 7}, "001/003 Dirs 001/005 Files "},
      {"everything", {0, 1, 2, 3, 4, 5, 6, 7}, "003/003 Dirs 005/005 Files "},
      {"nothing", {}, "000/003 Dirs 000/005 Files "},
  };
  for (const Step& step : steps) {
    windows_.selectLines(list, step.lines);
    MarksChangedByUser(*context_, 0);
    const PaneState& pane = context_->panes[0];
    const PaneCounts expected = Recounted(0);
    EXPECT_EQ(pane.markedDirs, expected.markedDirs) << step.label;
    EXPECT_EQ(pane.markedFiles, expected.markedFiles) << step.label;
    EXPECT_EQ(Status(0).substr(0, 27), step.counts) << step.label;
  }
  // The program's own marks enter through its recount, which also drops the user's changes it
  // has counted; the user's next change adds to that.
  windows_.selectLines(list, {1});
  windows_.setLineSelected(list, 6, true);
  UpdateStatus(*context_, 0, 0, 0, Recount::Yes);
  windows_.selectLines(list, {1, 6, 7});
  MarksChangedByUser(*context_, 0);
  EXPECT_EQ(Status(0).substr(0, 27), "001/003 Dirs 002/005 Files ");
}

// Marks never change the free space; a reload or a command's recount may, and a walk does as
// it goes: the disk is asked then, during a walk at most every 100 ms.
TEST_F(StatusTest, FreeSpaceIsAskedOnlyWhenItMayHaveChanged) {
  faulty_.SetFreeBytes(100);
  Load(0, "C:\\W");
  EXPECT_EQ(FreeSpaceShown(0), "100B Free");
  faulty_.SetFreeBytes(200);  // from now on the disk says 200
  windows_.selectLines(context_->panes[0].list, {3, 4});
  MarksChangedByUser(*context_, 0);
  EXPECT_EQ(FreeSpaceShown(0), "100B Free") << "a mark does not ask";
  clock_ += 50;
  UpdateStatus(*context_, 0, -1, 0, Recount::No);  // a walk unmarks an entry
  EXPECT_EQ(FreeSpaceShown(0), "100B Free") << "asked 50 ms ago";
  clock_ += 60;
  UpdateStatus(*context_, 0, -1, 0, Recount::No);
  EXPECT_EQ(FreeSpaceShown(0), "200B Free") << "110 ms later the walk asks again";
  faulty_.SetFreeBytes(300);
  UpdateStatus(*context_, 0, 0, 0, Recount::Yes);  // the walk's end, a command, a reload
  EXPECT_EQ(FreeSpaceShown(0), "300B Free");
  faulty_.SetFreeBytes(-1);
  Load(1, "C:\\W");  // a pane asks for itself
  EXPECT_EQ(FreeSpaceShown(1), "") << "no free space rather than a wrong one";
}

// Both panes may show one drive: what one of them learns from the disk (after a delete there,
// say) the other shows too, and keeps while the user marks in it.
TEST_F(StatusTest, APaneOnTheSameDriveNeverKeepsAnOlderFreeSpace) {
  faulty_.SetFreeBytes(100);
  Load(0, "C:\\W");
  Load(1, "C:\\W\\D1");
  faulty_.SetFreeBytes(200);
  UpdateStatus(*context_, 0, 0, 0, Recount::Yes);  // a command in the left pane changed the disk
  EXPECT_EQ(FreeSpaceShown(1), "200B Free");
  EXPECT_EQ(Status(1).substr(0, 27), "000/000 Dirs 000/000 Files ") << "its own counts";
  MarksChangedByUser(*context_, 1);
  EXPECT_EQ(FreeSpaceShown(1), "200B Free");
  faulty_.SetFreeBytes(-1);
  UpdateStatus(*context_, 1, 0, 0, Recount::Yes);
  EXPECT_EQ(FreeSpaceShown(0), "") << "no free space rather than a wrong one";
}

}  // namespace
}  // namespace fenrik
