// "Bytes zählen" and "Kopieren Testen" over the marked entries, on real temporary drives with
// chosen geometries: the counts, the receiving drive's clusters, and marks that stay.
#include "commands/byte_count.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/command_fixture.h"
#include "host/dos_code_assert.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

constexpr std::uint8_t kCountBytes = 36;
constexpr std::uint8_t kCopyTest = 38;

// Drive C: is the test's directory c, drive D: its directory d, each with its own geometry.
class ByteCountTest : public CommandFixture {
 protected:
  // The order matters: the decorator wraps drives_, the geometries are set on the decorator, and
  // UseFileSystem comes last because it builds the panes and the command context on it.
  ByteCountTest() {
    tree_.Dir("c").Dir("d");
    DriveTable table;
    table.roots[DriveIndex('C')] = tree_.Path("c");
    table.roots[DriveIndex('D')] = tree_.Path("d");
    drives_ = std::make_unique<HostFileSystem>(table, "", tree_.Path("c"));
    faulty_ = std::make_unique<FaultyFileSystem>(*drives_);
    SetClusters(3, 1, 1000);  // C: 512-byte clusters
    SetClusters(4, 4, 1000);  // D: 2048-byte clusters
    UseFileSystem(*faulty_);
  }

  // Drives are numbered from A as 1, so C is 3 and D is 4. A cluster's size is sectorsPerCluster
  // times 512 bytes, for example 4 * 512 = 2048; free counts clusters.
  void SetClusters(int drive, std::uint32_t sectorsPerCluster, std::uint64_t free) {
    faulty_->SetDriveGeometry(drive, DriveGeometry{sectorsPerCluster, free, 512, 100000});
  }

  // Returns the text of the single box shown since the test began, so it fits only before a second
  // one appears. It reports a wrong count with ADD_FAILURE because the fatal ASSERT macros need a
  // function returning void.
  std::string OnlyBox() {
    const auto& boxes = windows_.messageBoxes();
    if (boxes.size() != 1) {
      ADD_FAILURE() << boxes.size() << " boxes";
      return "";
    }
    EXPECT_EQ(boxes[0].caption, "Fenrik-Information");
    EXPECT_EQ(boxes[0].icon, MessageIcon::None);
    return boxes[0].text;
  }

  // Declared before faulty_, which refers to it, so that it is destroyed after it.
  std::unique_ptr<HostFileSystem> drives_;
  std::unique_ptr<FaultyFileSystem> faulty_;
};

// The files hold 1 + 512 + 513 = 1026 bytes. In 512-byte clusters they take 1, 1 and 2, since one
// byte over starts a new cluster, and the directory itself adds one: 5. With one sector per
// cluster the sectors are 5 too.
TEST_F(ByteCountTest, CountsMarkedDirectoriesWithAllTheyHoldAndKeepsTheMarks) {
  tree_.File("c/dir/one", "1")
      .File("c/dir/half", std::string(512, 'h'))
      .File("c/dir/more", std::string(513, 'm'))
      .File("c/other", "not marked");
  Load(0, "C:\\");
  MarkNames(0, {"dir"});
  RunAction(kCountBytes);
  EXPECT_EQ(OnlyBox(),
            "______1026 Bytes belegt (=1,0KB) durch\r\n"
            "_________1 Verzeichnisse und\r\n"
            "_________3 Dateien\r\n\r\n"
            "Zur Datenspeicherung werden\r\n"
            "_________5 Sektoren bzw.\r\n"
            "_________5 Cluster benötigt");
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"dir"});
  const DialogRecord* progress = windows_.lastDialog("BusyInfo");
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->last.text(100), "Bytes werden gezählt");
}

// Bytes are 600 + 1 + 0 + 0 + 2 = 603. The directories are dir and unter; the link counts among
// the five files, since following it would lead back to the parent of dir. The hidden file's 600
// bytes need 2 clusters and get a section of their own.
TEST_F(ByteCountTest, HiddenFilesAndLinksInTheCount) {
  tree_.File("c/dir/.versteckt", std::string(600, 'v'))
      .File("c/dir/sichtbar", "s")
      .Link("c/dir/zurueck", "..")  // a link to a directory: an empty file, never entered
      .File("c/dir/unter/leer")     // a directory within: one cluster
      .File("c/datei", "12");
  Load(0, "C:\\");
  MarkNames(0, {"dir", "datei"});
  RunAction(kCountBytes);
  const std::string text = OnlyBox();
  EXPECT_NE(text.find("_______603 Bytes belegt durch\r\n_________2 Verzeichnisse und\r\n"
                      "_________5 Dateien\r\n"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("\r\n\r\nDavon für 1 versteckte Dateien:\r\n_______600 Bytes\r\n"
                      "_________2 Sektoren\r\n_________2 Cluster"),
            std::string::npos)
      << text;
}

// The count still reports after the walk has found nothing, so two boxes appear in this order.
TEST_F(ByteCountTest, NothingMarkedShowsTheWalksMessageThenZeros) {
  tree_.File("c/a", "x");
  Load(0, "C:\\");
  RunAction(kCountBytes);
  const std::vector<std::string> texts = BoxTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Keine relevanten Einträge markiert!");
  // Searching backwards from position 0 can match only at the start, so this tests the beginning
  // of the text.
  EXPECT_EQ(texts[1].rfind("_________0 Bytes belegt durch\r\n", 0), 0u) << texts[1];
}

TEST_F(ByteCountTest, AnEntryThatIsGoneStopsTheCountWithWhatCameBefore) {
  tree_.File("c/a", "aa").File("c/b", "bbb").File("c/c", "cccc");
  Load(0, "C:\\");
  MarkNames(0, {"a", "b", "c"});
  // The order is read from the pane so that the test does not depend on how it sorts.
  const std::vector<std::string> order = Names(0);
  ASSERT_EQ(order.size(), 3u);
  // The second in list order vanishes after the pane was read.
  ASSERT_DOS(dos::kOk, drives_->DeleteFile("C:\\" + order[1]));
  RunAction(kCountBytes);
  // A single box also means that the missing entry raises no error message. Only the first entry
  // is counted; the third still exists but is never reached.
  const std::string text = OnlyBox();
  EXPECT_NE(text.find("_________1 Dateien"), std::string::npos) << text;
  EXPECT_EQ(MarkedNames(0).size(), 3u) << "the marks stay, also the one that stopped the count";
}

// The 2049 bytes need 2 clusters of 2048 or 5 of 512. Against the free ones that gives 3 - 2 = 1
// left, 2 - 2 = 0 left, which still fits, and 5 - 3 = 2 missing.
TEST_F(ByteCountTest, TheCopyTestCountsAtTheReceivingDrivesClusterSize) {
  struct Row {
    const char* name;
    std::uint32_t sectorsPerCluster;  // of D:
    std::uint64_t free;               // clusters free on D:
    const char* verdict;
  };
  const Row rows[] = {
      {"2 clusters of 2048, 3 free", 4, 3,
       "Dateien passen auf die Zieldiskette\r\nEs bleiben 1 Cluster frei."},
      {"exactly what is free", 4, 2,
       "Dateien passen auf die Zieldiskette\r\nEs bleiben 0 Cluster frei."},
      {"5 clusters of 512, 3 free", 1, 3,
       "Dateien passen NICHT auf die Zieldiskette\r\nEs fehlen 2 Cluster."},
  };
  tree_.File("c/brief", std::string(2049, 'b'));
  // With this geometry the file would need one cluster of 32768 bytes with none free, so a mix-up
  // of the drives would change the verdicts.
  SetClusters(3, 64, 0);  // the source drive's clusters never count
  Load(0, "C:\\");
  Load(1, "D:\\");
  MarkNames(0, {"brief"});
  std::size_t boxes = 0;
  for (const Row& row : rows) {
    SetClusters(4, row.sectorsPerCluster, row.free);
    RunAction(kCopyTest);
    // Boxes add up over the rows, so each run must add exactly one.
    ASSERT_EQ(windows_.messageBoxes().size(), ++boxes) << row.name;
    EXPECT_EQ(windows_.messageBoxes().back().text, row.verdict) << row.name;
    EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"brief"}) << row.name;
    EXPECT_EQ(panes_->activePane, 0) << row.name;
  }
}

// Only quelle counts: 3000 bytes take 2 clusters of 2048, and 2 are free. Were ziel included,
// gross alone would need 49 more and the verdict would turn.
TEST_F(ByteCountTest, TheCopyTestLeavesOutTheReceivingDirectoryAndIsSilentOnNothing) {
  tree_.File("c/ziel/gross", std::string(100000, 'g')).File("c/quelle", std::string(3000, 'q'));
  SetClusters(3, 4, 2);  // the other pane is on C: as well: 2048-byte clusters, 2 free
  Load(0, "C:\\");
  Load(1, "C:\\ziel");
  MarkNames(0, {"ziel", "quelle"});
  RunAction(kCopyTest);
  EXPECT_EQ(OnlyBox(), "Dateien passen auf die Zieldiskette\r\nEs bleiben 0 Cluster frei.")
      << "the pane's own directory would not be copied into itself";

  // MarkNames drops the mark on quelle, so the receiving directory is the only one left. Unlike
  // the byte count, the copy test then adds no result of zeros.
  MarkNames(0, {"ziel"});
  RunAction(kCopyTest);
  EXPECT_EQ(BoxTexts().size(), 2u) << "nothing counted: only the walk's message";
  EXPECT_EQ(BoxTexts().back(), "Keine relevanten Einträge markiert!");
}

TEST_F(ByteCountTest, TheCopyTestOntoNoDriveSaysSoInsteadOfAVerdict) {
  tree_.File("c/brief", "b");
  Load(0, "C:\\");
  MarkNames(0, {"brief"});
  // Only the path text changes and the pane is not reloaded, so the drive that does not exist is
  // first met by the action itself.
  SetPathText(*panes_, 1, "Q:\\");
  RunAction(kCopyTest);
  ASSERT_EQ(windows_.messageBoxes().size(), 1u);
  const MessageBoxRecord& box = windows_.messageBoxes().back();
  EXPECT_EQ(box.text, "Fehler bei der Bearbeitung von\r\n\r\nQ:\\\r\n\r\nUngültiges Laufwerk");
  EXPECT_EQ(box.icon, MessageIcon::Stop);
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"brief"});
}

}  // namespace
}  // namespace fenrik
