// "Touch" and the touch of one file that a move uses, on a real temporary drive.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "commands/entry_commands.h"
#include "support/faulty_file_system.h"
#include "util/dos_date.h"

namespace fenrik {
namespace {

// Turns a local date and time into seconds since the epoch, the unit in which the tree snapshot
// reports modification times.
std::int64_t LocalSeconds(const DosDateTime& t) {
  std::tm fields{};
  // std::tm counts years from 1900 and months from 0, so May 2001 becomes 101 and 4.
  fields.tm_year = t.year - 1900;
  fields.tm_mon = t.month - 1;
  fields.tm_mday = t.day;
  fields.tm_hour = t.hour;
  fields.tm_min = t.minute;
  fields.tm_sec = t.second;
  // A negative value lets mktime find out whether summer time applies on that date. A fixed 0
  // would put summer dates an hour off.
  fields.tm_isdst = -1;
  return std::mktime(&fields);
}

// Runs the touch on real files and compares their times on disk with the fixture's own clock, so
// that equality can be tested to the second.
class TouchTest : public CommandFixture {
 protected:
  // Takes a new snapshot at each call and so sees the disk, not the entries the pane holds in
  // memory. The path is relative to the temporary root and uses forward slashes.
  std::int64_t Modified(const std::string& relative) {
    return SnapshotTree(temp_.path())[relative].modified;
  }
  std::int64_t Now() { return LocalSeconds(system_.now); }
};

TEST_F(TouchTest, GivesEveryFileOfTheMarkedTreesThePresentMomentAndTheArchiveBit) {
  tree_.File("d/a.txt").Time("d/a.txt", 2001, 5, 6).File("d/sub/b.txt");
  tree_.Time("d/sub/b.txt", 2002, 1, 2).File("top.txt").Time("top.txt", 2003, 3, 4);
  tree_.File("other.txt").Time("other.txt", 2004, 4, 4);
  // Not every file system can store DOS attributes. The result is kept so that the archive bit is
  // checked further down only where clearing it worked.
  const bool stored = tree_.DosAttributes("d/sub/b.txt", 0);  // archive clear
  // The directory times come last, because creating a file inside a directory changes that
  // directory's own modification time.
  tree_.Time("d", 1999, 9, 9).Time("d/sub", 1999, 9, 9);
  Load(0, "C:\\");
  MarkNames(0, {"d", "top.txt"});
  RunAction(8);
  for (const char* file : {"d/a.txt", "d/sub/b.txt", "top.txt"}) {
    EXPECT_EQ(Modified(file), Now()) << file;
  }
  // A time given without an hour is set to 12:00:00, which is why noon is expected for the
  // untouched entries.
  EXPECT_EQ(Modified("other.txt"), LocalSeconds({2004, 4, 4, 12, 0, 0}));
  EXPECT_EQ(Modified("d"), LocalSeconds({1999, 9, 9, 12, 0, 0})) << "directories stay";
  if (stored) {
    std::uint8_t attr = 0;
    ASSERT_EQ(host_->GetAttributes("C:\\d\\sub\\b.txt", attr), dos::kOk);
    EXPECT_EQ(attr & kAttrArchive, kAttrArchive);
  }
  // The directory had no touch of its own, so the walk leaves its mark.
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"d"});
  // The entry shows the new date without a reload.
  const DirEntry& top = panes_->panes[0].entries.back();
  // Directories come first and files follow by name, so top.txt is the last entry. The assertion
  // stops the test here if that order changes, before the time of another entry is compared.
  ASSERT_EQ(top.name, "top.txt");
  EXPECT_EQ(top.time, PackDosDateTime(system_.now));
  EXPECT_TRUE(BoxTexts().empty());
}

// Root may write anything; the read-only attribute still protects the file.
TEST_F(TouchTest, AReadOnlyFileIsRefusedUntilCancelAndKeepsItsMark) {
  tree_.File("a.txt").File("ro.txt").Mode("ro.txt", 0444).Time("ro.txt", 2001, 1, 1);
  tree_.File("z.txt").Time("z.txt", 2001, 1, 1);
  Load(0, "C:\\");
  MarkNames(0, {"a.txt", "ro.txt", "z.txt"});
  // One answer is queued for two boxes. a.txt is touched and loses its mark, ro.txt is refused,
  // tried again on Retry and refused once more, and Cancel ends the walk before z.txt.
  windows_.queueMessageBoxAnswer(MessageResult::Retry);
  RunAction(8);  // the second box is answered with Cancel
  const std::string refused =
      "Fehler bei der Bearbeitung von\r\n\r\nro.txt\r\n\r\nZugriff verweigert";
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{refused, refused}));
  EXPECT_EQ(Modified("ro.txt"), LocalSeconds({2001, 1, 1, 12, 0, 0}));
  EXPECT_EQ(Modified("z.txt"), LocalSeconds({2001, 1, 1, 12, 0, 0})) << "the walk stopped";
  // A mark goes away only with a successful touch, so the refused file and the one not reached can
  // be handled by running the command again.
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"ro.txt", "z.txt"}));
}

TEST_F(TouchTest, AMarkedLinkTouchesItsFileALinkInsideATreeIsLeftAlone) {
  tree_.File("outside/one.txt").Time("outside/one.txt", 2001, 1, 1);
  tree_.File("outside/two.txt").Time("outside/two.txt", 2001, 1, 1);
  // The inner link's target is relative to d, where the link lies. Both links lead to existing
  // files, so a new date on two.txt would mean the walk had followed the inner one.
  tree_.Link("marked_link", "outside/one.txt").Link("d/inner_link", "../outside/two.txt");
  tree_.File("d/real.txt");
  Load(0, "C:\\");
  MarkNames(0, {"marked_link", "d"});
  RunAction(8);
  EXPECT_EQ(Modified("outside/one.txt"), Now());
  EXPECT_EQ(Modified("outside/two.txt"), LocalSeconds({2001, 1, 1, 12, 0, 0}));
  EXPECT_EQ(Modified("d/real.txt"), Now());
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(TouchTest, OnlyDirectoriesWithoutFilesHandNothingOver) {
  // The marked tree holds directories but no file, so nothing was handed over and the message is
  // the same as with no marks at all.
  tree_.Dir("empty/inner");
  Load(0, "C:\\");
  MarkNames(0, {"empty"});
  RunAction(8);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Keine relevanten Einträge markiert!"});
}

TEST_F(TouchTest, TouchFileReportsTheStampAndSkipsLinksUnlessTold) {
  tree_.File("f.txt").File("target.txt").Time("target.txt", 2001, 1, 1);
  tree_.Link("link", "target.txt");
  TouchStamp stamp;
  // The stamp hands back the time and attributes the file now has, so a caller can update its
  // entry without reading the directory again.
  EXPECT_EQ(TouchFile(*context_, "C:\\f.txt", OnLink::Skip, &stamp), dos::kOk);
  EXPECT_EQ(stamp.time, PackDosDateTime(system_.now));
  EXPECT_EQ(stamp.attr & kAttrArchive, kAttrArchive);
  // Without a third argument links are skipped. That counts as success, though neither the
  // target's date nor anything else there changes.
  EXPECT_EQ(TouchFile(*context_, "C:\\link"), dos::kOk);
  EXPECT_EQ(Modified("target.txt"), LocalSeconds({2001, 1, 1, 12, 0, 0}));
  EXPECT_EQ(TouchFile(*context_, "C:\\link", OnLink::Follow), dos::kOk);
  EXPECT_EQ(Modified("target.txt"), Now());
  EXPECT_EQ(TouchFile(*context_, "C:\\missing"), dos::kFileNotFound);
  // Besides returning the code, the failed call leaves it in the shared error state.
  EXPECT_EQ(state_.fileError.fileErrorCode, dos::kFileNotFound);
}

// Puts a file system that fails chosen calls in front of the real one. faulty_ is built before the
// constructor body runs, so it is complete when it is handed over.
class TouchFaultTest : public TouchTest {
 protected:
  TouchFaultTest() { UseFileSystem(faulty_); }
  FaultyFileSystem faulty_{*host_};
};

TEST_F(TouchFaultTest, AFailedDateOrCloseIsReportedAndRetriedFromTheStart) {
  tree_.File("a.txt").Time("a.txt", 2001, 1, 1);
  // First try: open, setting the date fails, close 1. Second try: open, the date is set, close 2
  // fails. Third try: all three work. This gives two boxes, three opens and three closes.
  faulty_.FailCall(FsOperation::kSetFileTime, 1, dos::kAccessDenied);
  faulty_.FailCall(FsOperation::kClose, 2, dos::kWriteFault);
  windows_.queueMessageBoxAnswer(MessageResult::Retry);
  windows_.queueMessageBoxAnswer(MessageResult::Retry);
  EXPECT_EQ(TouchFile(*context_, "C:\\a.txt"), dos::kOk);
  EXPECT_EQ(BoxTexts().size(), 2u);
  // The second box must name the write fault of the close. A failing close counts as a failed
  // touch even though the date had been set.
  EXPECT_NE(BoxTexts()[1].find("Schreibfehler"), std::string::npos);
  EXPECT_EQ(faulty_.Calls(FsOperation::kOpen), 3);
  EXPECT_EQ(faulty_.Calls(FsOperation::kClose), 3) << "every opened file is closed";
  EXPECT_EQ(Modified("a.txt"), Now());
}

}  // namespace
}  // namespace fenrik
