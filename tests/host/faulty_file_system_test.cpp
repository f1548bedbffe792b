/*
 * Checks a file system wrapper that fails chosen calls on request, so that other tests can rely on
 * it. A test arms a fault for one kind of operation and a call number, makes calls through the
 * wrapper, then looks at the real directory to see what got through. An early fault stops the call
 * before the disk, a late one lets it act and still reports failure.
 */
#include "support/faulty_file_system.h"

#include <gtest/gtest.h>

#include "host/host_drive_fixture.h"

namespace fenrik {
namespace {

class FaultyDriveTest : public HostDriveTest {
 protected:
  // Wraps the fixture's own file system, so a test can go around the faults by calling files
  // directly and can check the disk through temp.
  FaultyFileSystem faulty{files};
};

TEST_F(FaultyDriveTest, FailsTheNthCallOnlyAndNeverReachesTheDisk) {
  FileHandle file = kNoFile;
  ASSERT_DOS(dos::kOk, faulty.Open("T:\\out", OpenMode::kCreate, file));
  faulty.FailCall(FsOperation::kWrite, 3, dos::kWriteFault);
  std::size_t written = 0;
  EXPECT_DOS(dos::kOk, faulty.Write(file, "a", 1, written));
  EXPECT_DOS(dos::kOk, faulty.Write(file, "b", 1, written));
  EXPECT_DOS(dos::kWriteFault, faulty.Write(file, "c", 1, written));
  EXPECT_EQ(written, 0u);
  EXPECT_DOS(dos::kOk, faulty.Write(file, "d", 1, written));
  // The failed call counts as well: three successes and one failure make 4.
  EXPECT_EQ(faulty.Calls(FsOperation::kWrite), 4);
  EXPECT_DOS(dos::kOk, faulty.Close(file));
  EXPECT_EQ(temp.ReadFile("out"), "abd");

  faulty.FailCall(FsOperation::kRename, 1, dos::kAccessDenied);
  EXPECT_DOS(dos::kAccessDenied, faulty.Rename("T:\\out", "renamed"));
  EXPECT_TRUE(temp.Exists("out"));
  EXPECT_DOS(dos::kOk, faulty.Rename("T:\\out", "renamed"));
}

TEST_F(FaultyDriveTest, StickyFaultsSearchesAndClose) {
  for (const char* name : {"a", "b", "c"}) temp.WriteFile(name);
  // FindFirst is not counted here, so the second FindNext is the one that fails, at the third
  // entry.
  faulty.FailCall(FsOperation::kFindNext, 2, dos::kReadFault);
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  ASSERT_DOS(dos::kOk, faulty.FindFirst("T:\\*.*", kAttrAll, entry, search));
  EXPECT_DOS(dos::kOk, search->FindNext(entry));
  EXPECT_DOS(dos::kReadFault, search->FindNext(entry));
  EXPECT_DOS(dos::kNoMoreFiles, search->FindNext(entry)) << "a failure ends the search";

  // From the second delete on, each one fails until ClearFaults. The refused delete leaves b on
  // the disk, where the Open below needs it.
  faulty.FailFrom(FsOperation::kDeleteFile, 2, dos::kAccessDenied);
  EXPECT_DOS(dos::kOk, faulty.DeleteFile("T:\\a"));
  EXPECT_DOS(dos::kAccessDenied, faulty.DeleteFile("T:\\b"));
  EXPECT_DOS(dos::kAccessDenied, faulty.DeleteFile("T:\\c"));
  faulty.ClearFaults();
  EXPECT_DOS(dos::kOk, faulty.DeleteFile("T:\\c"));

  FileHandle file = kNoFile;
  ASSERT_DOS(dos::kOk, faulty.Open("T:\\b", OpenMode::kRead, file));
  faulty.FailCall(FsOperation::kClose, 1, dos::kWriteFault);
  EXPECT_DOS(dos::kWriteFault, faulty.Close(file));
  // Asks the wrapped file system itself, which no longer knows the handle.
  EXPECT_DOS(dos::kInvalidHandle, files.Close(file)) << "the file was closed all the same";

  DriveGeometry geometry;
  geometry.sectorsPerCluster = 4;
  geometry.bytesPerSector = 512;
  geometry.totalClusters = 1000;
  geometry.freeClusters = 996;
  faulty.SetGeometry(geometry);
  faulty.SetFreeBytes(2048);
  // The two settings are independent: 2048 bytes are one cluster of 4 * 512, yet the geometry
  // still reports 996 free ones.
  EXPECT_EQ(faulty.GetDriveGeometry(0).freeClusters, 996u);
  EXPECT_EQ(faulty.FreeBytes(0), 2048);
}

TEST_F(FaultyDriveTest, LateFaultsReachTheDiskAndStillReportFailure) {
  FileHandle file = kNoFile;
  faulty.FailCall(FsOperation::kOpen, 1, dos::kAccessDenied, FaultTiming::kAfter);
  EXPECT_DOS(dos::kAccessDenied, faulty.Open("T:\\made", OpenMode::kCreate, file));
  EXPECT_EQ(file, kNoFile) << "the handle the failed call got is closed again";
  EXPECT_TRUE(temp.Exists("made")) << "the file was created all the same";

  ASSERT_DOS(dos::kOk, faulty.Open("T:\\half", OpenMode::kCreate, file));
  faulty.FailCall(FsOperation::kWrite, 2, dos::kWriteFault, FaultTiming::kAfter);
  std::size_t written = 0;
  EXPECT_DOS(dos::kOk, faulty.Write(file, "head", 4, written));
  EXPECT_DOS(dos::kWriteFault, faulty.Write(file, "abcdef", 6, written));
  // A late write fault lets half through, 3 of 6 bytes, and reports that count along with the
  // failure.
  EXPECT_EQ(written, 3u);
  EXPECT_DOS(dos::kOk, faulty.Close(file));
  EXPECT_EQ(temp.ReadFile("half"), "headabc") << "half of the failed write is on the disk";

  faulty.FailFrom(FsOperation::kDeleteFile, 1, dos::kAccessDenied, FaultTiming::kAfter);
  EXPECT_DOS(dos::kAccessDenied, faulty.DeleteFile("T:\\made"));
  // The caller was told the delete failed, but the file is gone.
  EXPECT_FALSE(temp.Exists("made"));
}

}  // namespace
}  // namespace fenrik
