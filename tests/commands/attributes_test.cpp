// "Attribute Setzen" and "Attribute" on a real temporary drive, on the Linux mapping of the
// attributes (read-only: the write permission bits; hidden, system, archive: user.DOSATTRIB).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

// "SetAttr": rows archive, system, hidden, read-only; columns set, clear, ignore.
constexpr int kSetArchive = 100, kClearArchive = 102;
constexpr int kSetSystem = 103;
constexpr int kSetReadOnly = 109, kClearReadOnly = 110;
// "Attr": the four check boxes and "Zurücksetzen".
constexpr int kArchiveBox = 101, kSystemBox = 102, kReadOnlyBox = 104, kResetButton = 106;

// Works on real files. Attributes reads the DOS view through the host file system, Mode the
// permission bits from a snapshot of the tree, so a test can compare both sides of the mapping.
class AttributesTest : public CommandFixture {
 protected:
  std::uint8_t Attributes(const std::string& path) {
    std::uint8_t attr = 0;
    EXPECT_EQ(host_->GetAttributes(path, attr), dos::kOk) << path;
    return attr;
  }
  unsigned Mode(const std::string& relative) { return SnapshotTree(temp_.path())[relative].mode; }
};

TEST_F(AttributesTest, SetAndClearReachEveryFileOfAMarkedTreeAndNoDirectory) {
  tree_.File("d/a.txt").File("d/sub/b.txt").File("single.txt").File("other.txt");
  // Stored bits need user attributes, which not every file system offers; without them the test is
  // skipped and does not fail.
  if (!tree_.DosAttributes("single.txt", kAttrArchive)) GTEST_SKIP() << "no user attributes";
  Load(0, "C:\\");
  MarkNames(0, {"d", "single.txt"});
  // The choices become two masks, and a file's new attributes are its old ones combined with keep
  // and then with set. For single.txt the archive bit is dropped by keep, then read-only and
  // system are added.
  windows_.queueDialog("SetAttr",
                       {DialogAction::Click(kSetReadOnly), DialogAction::Click(kClearArchive),
                        DialogAction::Click(kSetSystem), DialogAction::Ok()});
  RunAction(6);
  for (const char* path : {"C:\\d\\a.txt", "C:\\d\\sub\\b.txt", "C:\\single.txt"}) {
    EXPECT_EQ(Attributes(path), kAttrReadOnly | kAttrSystem) << path;
  }
  EXPECT_EQ(Mode("d/a.txt") & 0222, 0u) << "read-only takes every write permission";
  // Not marked, so untouched. A file without stored bits reads as archive.
  EXPECT_EQ(Attributes("C:\\other.txt"), kAttrArchive);
  EXPECT_EQ(Attributes("C:\\d"), kAttrDirectory);
  EXPECT_EQ(Attributes("C:\\d\\sub"), kAttrDirectory);
  EXPECT_EQ(state_.setAttrMasks.keep, 0xFFFF & ~kAttrArchive);
  EXPECT_EQ(state_.setAttrMasks.set, kAttrReadOnly | kAttrSystem);
  EXPECT_EQ(panes_->panes[0].entries.back().name, "single.txt");
  // The entry in the pane has to carry the new attributes too, not only the file on disk.
  EXPECT_EQ(panes_->panes[0].entries.back().attr, kAttrReadOnly | kAttrSystem);

  // The next time the dialog offers the last choice; clearing read-only gives the owner back
  // the write permission.
  MarkNames(0, {"single.txt"});
  // Only two rows are clicked. System stays on "set" from the last choice, so read-only and system
  // become system and archive.
  windows_.queueDialog("SetAttr", {DialogAction::Click(kClearReadOnly),
                                   DialogAction::Click(kSetArchive), DialogAction::Ok()});
  RunAction(6);
  const DialogView& opened = windows_.lastDialog("SetAttr")->opened;
  EXPECT_TRUE(opened.checked(kSetReadOnly));
  EXPECT_TRUE(opened.checked(kClearArchive));
  EXPECT_EQ(Attributes("C:\\single.txt"), kAttrSystem | kAttrArchive);
  EXPECT_NE(Mode("single.txt") & 0200, 0u);
}

TEST_F(AttributesTest, CancelInTheDialogChangesNothing) {
  tree_.File("a.txt");
  Load(0, "C:\\");
  MarkNames(0, {"a.txt"});
  const TreeSnapshot before = SnapshotTree(temp_.path());
  windows_.queueDialog("SetAttr", {DialogAction::Click(kSetReadOnly), DialogAction::Cancel()});
  RunAction(6);
  // The trees are compared as a whole, so a change to any recorded property would show, not just
  // one of the attributes.
  EXPECT_EQ(DescribeTreeChanges(before, SnapshotTree(temp_.path())), "");
  // Keeping all bits and setting none are the starting masks; Cancel must not store the clicked
  // choice for the next time.
  EXPECT_EQ(state_.setAttrMasks.keep, 0xFFFF);
  EXPECT_EQ(state_.setAttrMasks.set, 0);
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"a.txt"});
}

// A FIFO can carry no stored bits: read-only takes effect, system cannot, and the list shows
// what the entry has, not what was asked for.
TEST_F(AttributesTest, TheListShowsWhatAFifoCouldTake) {
  tree_.Fifo("pipe");
  Load(0, "C:\\");
  MarkNames(0, {"pipe"});
  windows_.queueDialog("SetAttr", {DialogAction::Click(kSetReadOnly),
                                   DialogAction::Click(kSetSystem), DialogAction::Ok()});
  RunAction(6);
  EXPECT_TRUE(BoxTexts().empty());
  // Read-only is a permission change and works on a FIFO. System would have to be stored and is
  // dropped without a message, and archive remains as for an entry with no stored bits.
  EXPECT_EQ(Attributes("C:\\pipe"), kAttrReadOnly | kAttrArchive);
  ASSERT_EQ(panes_->panes[0].entries.size(), 1u);
  EXPECT_EQ(panes_->panes[0].entries[0].attr, kAttrReadOnly | kAttrArchive);
}

TEST_F(AttributesTest, ALinkInsideATreeIsLeftAloneAMarkedLinkStandsForItsFile) {
  tree_.File("outside/one.txt").File("outside/two.txt");
  // Both links lead to files outside the marked tree. The one marked by the user is followed to
  // its file, while the one met during the walk through d is passed over.
  tree_.Link("marked", "outside/one.txt").Link("d/inner", "../outside/two.txt");
  Load(0, "C:\\");
  MarkNames(0, {"marked", "d"});
  windows_.queueDialog("SetAttr", {DialogAction::Click(kSetReadOnly), DialogAction::Ok()});
  RunAction(6);
  EXPECT_EQ(Attributes("C:\\outside\\one.txt") & kAttrReadOnly, kAttrReadOnly);
  EXPECT_EQ(Attributes("C:\\outside\\two.txt") & kAttrReadOnly, 0);
}

TEST_F(AttributesTest, TheAttributeDialogEditsEachFileInTurn) {
  tree_.File("a.txt").File("b.txt").Dir("d");
  if (!tree_.DosAttributes("b.txt", kAttrSystem | kAttrArchive)) GTEST_SKIP();
  Load(0, "C:\\");
  MarkNames(0, {"a.txt", "b.txt", "d"});
  // Scripts are used in the order they are queued, so this one belongs to a.txt and the next to
  // b.txt.
  windows_.queueDialog("Attr", {DialogAction::Click(kReadOnlyBox), DialogAction::Ok()});
  // Changed, then put back with "Zurücksetzen", then archive cleared.
  windows_.queueDialog("Attr", {DialogAction::Click(kSystemBox), DialogAction::Click(kResetButton),
                                DialogAction::Click(kArchiveBox), DialogAction::Ok()});
  // For b.txt the system bit is switched off, the reset brings back system and archive, and the
  // last click removes archive, which leaves system.
  RunAction(7);
  std::vector<std::string> shown;
  for (const DialogRecord& record : windows_.dialogs()) {
    if (record.name == "Attr") shown.push_back(record.opened.text(105));
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"a.txt", "b.txt"})) << "no dialog for d";
  EXPECT_EQ(Attributes("C:\\a.txt"), kAttrReadOnly | kAttrArchive);
  EXPECT_EQ(Attributes("C:\\b.txt"), kAttrSystem);
  // Files that were dealt with lose their mark. The directory was not handled and keeps it.
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"d"});
}

TEST_F(AttributesTest, CancelInTheAttributeDialogStopsTheWalkWithTheFileStillMarked) {
  tree_.File("a.txt").File("b.txt");
  Load(0, "C:\\");
  MarkNames(0, {"a.txt", "b.txt"});
  windows_.queueDialog("Attr", {DialogAction::Click(kReadOnlyBox), DialogAction::Cancel()});
  RunAction(7);
  // The click on read-only is discarded with the dialog, so the file still has the attributes it
  // started with.
  EXPECT_EQ(Attributes("C:\\a.txt"), kAttrArchive);
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_EQ(windows_.dialogs().back().name, "Attr") << "b.txt got no dialog";
}

TEST_F(AttributesTest, OnlyDirectoriesMarkedGiveTheAttributeDialogNothing) {
  tree_.File("d/inner.txt");
  Load(0, "C:\\");
  MarkNames(0, {"d"});
  // This action does not go into marked directories, unlike the one that sets attributes for a
  // whole tree. With no file marked directly it reports that instead of opening a dialog.
  RunAction(7);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Keine relevanten Einträge markiert!"});
}

// Puts a file system that can be told to fail in front of the real one. The member is built before
// the constructor body runs, so UseFileSystem receives a finished object, and host_ already exists
// from the base class.
class AttributesFaultTest : public AttributesTest {
 protected:
  AttributesFaultTest() { UseFileSystem(faulty_); }
  FaultyFileSystem faulty_{*host_};
};

TEST_F(AttributesFaultTest, ARefusedChangeIsReportedAndCancelKeepsTheMark) {
  tree_.File("a.txt").File("b.txt");
  Load(0, "C:\\");
  MarkNames(0, {"a.txt", "b.txt"});
  // Fails from the first call on, so the retry meets the same refusal as the first attempt.
  faulty_.FailFrom(FsOperation::kSetAttributes, 1, dos::kAccessDenied);
  windows_.queueDialog("SetAttr", {DialogAction::Click(kSetReadOnly), DialogAction::Ok()});
  windows_.queueMessageBoxAnswer(MessageResult::Retry);
  RunAction(6);
  EXPECT_EQ(faulty_.Calls(FsOperation::kSetAttributes), 2) << "Retry, then Cancel";
  EXPECT_EQ(BoxTexts().size(), 2u);
  // Both calls were for a.txt; the cancel ended the walk before b.txt was tried, so both marks
  // remain.
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"a.txt", "b.txt"}));
}

}  // namespace
}  // namespace fenrik
