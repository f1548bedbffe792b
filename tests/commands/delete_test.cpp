// "Lösche" and the removal of the directories a walk emptied, on a real temporary drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "commands/dir_removal.h"
#include "host/host_drive_fixture.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

class DeleteTest : public CommandFixture {
 protected:
  void Answer(bool yes) {
    windows_.queueDialog("Ask", {yes ? DialogAction::Ok() : DialogAction::Cancel()});
  }
  // Confirms the delete of the marked entries of pane 0 and runs it.
  void Delete(const std::vector<std::string>& marked) {
    MarkNames(0, marked);
    Answer(true);
    RunAction(14);
  }
  std::vector<std::string> Remaining() const {
    std::vector<std::string> names;
    for (const auto& [path, node] : SnapshotTree(temp_.path())) names.push_back(path);
    return names;
  }
  // The names of the "Fehler bei der Bearbeitung von" boxes, in order.
  std::vector<std::string> ReportedNames() const {
    const std::string head = "Fehler bei der Bearbeitung von\r\n\r\n";
    std::vector<std::string> names;
    for (const std::string& text : BoxTexts()) {
      if (text.rfind(head, 0) == 0) {
        names.push_back(text.substr(head.size(), text.find("\r\n\r\n", head.size()) - head.size()));
      }
    }
    return names;
  }
  // The questions the "Ask" dialogs put, as their middle texts.
  std::vector<std::string> Questions() const {
    std::vector<std::string> asked;
    for (const DialogRecord& record : windows_.dialogs()) {
      if (record.name == "Ask") asked.push_back(record.opened.text(101));
    }
    return asked;
  }
};

TEST_F(DeleteTest, RemovesMarkedFilesAndWholeTreesAndKeepsTheRest) {
  tree_.File("d/a.txt", "a").File("d/sub/b.txt").File("d/sub/deeper/c.txt").Dir("d/empty");
  tree_.File("top.txt").File("keep.txt");
  Load(0, "C:\\");
  Delete({"d", "top.txt"});
  EXPECT_EQ(Remaining(), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(Names(0), std::vector<std::string>{"keep.txt"});
  EXPECT_EQ(Lines(0).size(), 1u);
  EXPECT_EQ(Questions(), std::vector<std::string>{"Markierte Dateien löschen?"});
  EXPECT_TRUE(ReportedNames().empty());
  EXPECT_EQ(Status(0).substr(0, 22), "000/000 Dirs 000/001 F");
}

TEST_F(DeleteTest, NoChangesNothing) {
  tree_.File("d/a.txt").File("b.txt");
  Load(0, "C:\\");
  const TreeSnapshot before = SnapshotTree(temp_.path());
  MarkNames(0, {"d", "b.txt"});
  Answer(false);
  RunAction(14);
  EXPECT_EQ(DescribeTreeChanges(before, SnapshotTree(temp_.path())), "");
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"d", "b.txt"}));
}

// Root ignores permission bits; the read-only attribute is asked about all the same.
TEST_F(DeleteTest, AReadOnlyFileIsAskedAboutOnceAlsoForRoot) {
  tree_.File("d/ro.txt").Mode("d/ro.txt", 0444).File("d/plain.txt");
  tree_.File("alone.txt").Mode("alone.txt", 0444);
  Load(0, "C:\\");
  MarkNames(0, {"d", "alone.txt"});
  Answer(true);   // the delete
  Answer(false);  // d\ro.txt stays
  Answer(true);   // alone.txt goes
  RunAction(14);
  EXPECT_EQ(Questions(),
            (std::vector<std::string>{"Markierte Dateien löschen?", "ro.txt", "alone.txt"}));
  EXPECT_EQ(windows_.lastDialog("Ask")->opened.text(100), "\r\nDie Datei");
  EXPECT_EQ(windows_.lastDialog("Ask")->opened.text(102),
            "ist schreibgeschützt. Trotzdem Löschen?");
  EXPECT_EQ(Remaining(), (std::vector<std::string>{"d", "d/ro.txt"}));
  // The directory that kept its file cannot go; it is reported, shown again and still marked.
  EXPECT_EQ(ReportedNames(), std::vector<std::string>{"C:\\d"});
  EXPECT_EQ(Names(0), std::vector<std::string>{"d"});
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"d"});
}

// Inside marked directories the walk's search tells the read-only files (in a directory large
// enough for the search to look its entries up on a helper thread too); hidden and system
// files go like any other.
TEST_F(DeleteTest, EveryReadOnlyFileInATreeIsAskedAboutAndTheRestGoes) {
  std::set<std::string> readOnly = {"f000", "f001", "f350", "f699"};
  for (int i = 0; i < 700; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "f%03d", i);
    tree_.File(std::string("d/many/") + name);
    if (readOnly.count(name) != 0) tree_.Mode(std::string("d/many/") + name, 0444);
  }
  tree_.File("d/many/sub/ro").Mode("d/many/sub/ro", 0444).File("d/many/sub/.hidden");
  tree_.File("d/x/system").File("d/x/plain");
  const bool stored = tree_.DosAttributes("d/x/system", kAttrSystem | kAttrHidden);
  Load(0, "C:\\");
  MarkNames(0, {"d"});
  Answer(true);
  for (std::size_t i = 0; i < readOnly.size() + 1; ++i) Answer(false);
  RunAction(14);

  std::vector<std::string> asked = Questions();
  ASSERT_FALSE(asked.empty());
  asked.erase(asked.begin());
  std::sort(asked.begin(), asked.end());
  readOnly.insert("ro");
  EXPECT_EQ(asked, std::vector<std::string>(readOnly.begin(), readOnly.end()));
  std::vector<std::string> kept = {"d", "d/many", "d/many/sub", "d/many/sub/ro"};
  for (const char* name : {"f000", "f001", "f350", "f699"}) {
    kept.push_back(std::string("d/many/") + name);
  }
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Remaining(), kept) << (stored ? "" : "(no stored attributes here)");
  std::vector<std::string> reported = ReportedNames();
  std::sort(reported.begin(), reported.end());
  EXPECT_EQ(reported, (std::vector<std::string>{"C:\\d", "C:\\d\\many", "C:\\d\\many\\sub"}));
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"d"});
}

TEST_F(DeleteTest, LinksGoThemselvesAndWhatTheyPointToStays) {
  tree_.File("outside/kept.txt").File("outside/ro.txt").Mode("outside/ro.txt", 0444);
  tree_.Link("d/to_dir", "../outside").Link("d/to_ro", "../outside/ro.txt");
  tree_.Link("top_dir", "outside").Link("dangling", "nowhere");
  Load(0, "C:\\");
  const TreeSnapshot before = SnapshotTree(tree_.Path("outside"));
  Delete({"d", "top_dir", "dangling"});
  EXPECT_EQ(Remaining(),
            (std::vector<std::string>{"outside", "outside/kept.txt", "outside/ro.txt"}));
  EXPECT_EQ(DescribeTreeChanges(before, SnapshotTree(tree_.Path("outside"))), "");
  EXPECT_EQ(Questions().size(), 1u) << "a link to a read-only file is no read-only file";
  EXPECT_TRUE(ReportedNames().empty());
}

TEST_F(DeleteTest, AMountPointIsNeverEnteredAndItsRemovalIsReported) {
  tree_.File("d/plain.txt").Dir("d/mnt");
  ScopedMount mount(tree_.Path("d/mnt"), "tmpfs", "size=1m");
  if (!mount.mounted()) GTEST_SKIP() << "cannot mount tmpfs here";
  tree_.File("d/mnt/inside.txt");
  Load(0, "C:\\");
  Delete({"d"});
  EXPECT_EQ(Remaining(), (std::vector<std::string>{"d", "d/mnt", "d/mnt/inside.txt"}));
  EXPECT_EQ(ReportedNames(), (std::vector<std::string>{"C:\\d\\mnt", "C:\\d"}));
  EXPECT_NE(BoxTexts().front().find("Zugriff verweigert"), std::string::npos);
}

class DeleteFaultTest : public DeleteTest {
 protected:
  DeleteFaultTest() { UseFileSystem(faulty_); }
  FaultyFileSystem faulty_{*host_};
};

// The walk meets the three subdirectories in the directory's order, each holding one file.
// The first file goes, the second cannot be deleted and Cancel ends the walk there: its
// directory and the marked one are reported, the first directory went, the third was never
// reached (and so is not reported).
TEST_F(DeleteFaultTest, CancelAfterAFailureInATreeLeavesExactlyTheRest) {
  tree_.File("d/a/f1").File("d/b/f2").File("d/c/f3").File("z.txt");
  Load(0, "C:\\");
  // Deletes: d (refused: a directory), the file of the first subdirectory, the file of the
  // second (from here every delete fails), its retry. The subdirectories the walk met are
  // known as such from its search and not tried as files.
  faulty_.FailFrom(FsOperation::kDeleteFile, 3, dos::kAccessDenied);
  Delete({"d", "z.txt"});  // the failure's box is answered with Cancel

  EXPECT_EQ(faulty_.Calls(FsOperation::kDeleteFile), 4) << "Cancel stopped the walk";
  const std::vector<std::string> reported = ReportedNames();
  ASSERT_EQ(reported.size(), 3u) << ::testing::PrintToString(reported);
  const std::string failed = reported[0];  // "f1", "f2" or "f3"
  ASSERT_EQ(failed.size(), 2u);
  const std::string failedDir(1, "abc"[failed[1] - '1']);
  EXPECT_EQ(reported[1], "C:\\d\\" + failedDir);
  EXPECT_EQ(reported[2], "C:\\d");
  const std::vector<std::string> left = Remaining();
  std::vector<std::string> gone;
  for (const char* dir : {"a", "b", "c"}) {
    const bool there = std::find(left.begin(), left.end(), std::string("d/") + dir) != left.end();
    if (!there) gone.push_back(dir);
  }
  ASSERT_EQ(gone.size(), 1u) << "the first directory went with its file";
  std::vector<std::string> expected = {"d", "d/" + failedDir, "d/" + failedDir + "/" + failed,
                                       "z.txt"};
  for (const char* dir : {"a", "b", "c"}) {
    const std::string name(dir);
    if (name == gone[0] || name == failedDir) continue;
    const std::string file = "f" + std::to_string(name[0] - 'a' + 1);
    expected.push_back("d/" + name);  // never reached
    expected.push_back("d/" + name + "/" + file);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"d", "z.txt"}));
}

TEST_F(DeleteFaultTest, RetryRepeatsTheFailedStep) {
  tree_.File("d/a").File("d/b");
  Load(0, "C:\\");
  // The first file's delete, and its retry after the look at the entry, fail once each.
  faulty_.FailCall(FsOperation::kDeleteFile, 2, dos::kAccessDenied);
  faulty_.FailCall(FsOperation::kDeleteFile, 3, dos::kAccessDenied);
  faulty_.FailCall(FsOperation::kRemoveDirectory, 1, dos::kAccessDenied);
  windows_.queueMessageBoxAnswer(MessageResult::Retry);
  windows_.queueMessageBoxAnswer(MessageResult::Retry);
  Delete({"d"});
  EXPECT_TRUE(Remaining().empty());
  EXPECT_EQ(BoxTexts().size(), 2u);
  EXPECT_EQ(windows_.messageBoxes().back().buttons, MessageButtons::RetryCancel);
  EXPECT_TRUE(Names(0).empty());
}

TEST_F(DeleteFaultTest, AnEntryThatCannotBeLookedUpStopsTheWalk) {
  tree_.File("a.txt").File("b.txt");
  Load(0, "C:\\");
  // It vanished: neither the delete nor the look at it finds it.
  faulty_.FailCall(FsOperation::kDeleteFile, 1, dos::kFileNotFound);
  faulty_.FailCall(FsOperation::kFindFirst, 1, dos::kFileNotFound);
  Delete({"a.txt", "b.txt"});
  EXPECT_EQ(ReportedNames(), std::vector<std::string>{"a.txt"});
  EXPECT_EQ(Remaining(), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"a.txt", "b.txt"}));
}

class DirRemovalTest : public CommandFixture {};

TEST_F(DirRemovalTest, RemovesLastInFirstOutAndReloadsOnlyAfterAFailure) {
  tree_.Dir("a/b/c").Dir("x").File("full/f");
  Load(0, "C:\\");
  DirRemovalList list;
  for (const char* path : {"C:\\a", "C:\\a\\b", "C:\\a\\b\\c", "C:\\x"}) {
    AddToRemovalList(list, path);
  }
  EXPECT_TRUE(ProcessDirRemovalList(*context_, list));
  EXPECT_TRUE(list.paths.empty());
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(Names(0), (std::vector<std::string>{"a", "full", "x"})) << "not read again";

  AddToRemovalList(list, "C:\\full");
  EXPECT_FALSE(ProcessDirRemovalList(*context_, list));
  EXPECT_TRUE(list.paths.empty());
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{
                "Fehler bei der Bearbeitung von\r\n\r\nC:\\full\r\n\r\nZugriff verweigert"});
  EXPECT_EQ(Names(0), std::vector<std::string>{"full"}) << "read again";
}

}  // namespace
}  // namespace fenrik
