// "Verz. erstellen", "Verz. links/rechts erst." and "Datei erstellen" on a real temporary
// drive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

// The tests build a small tree on a temporary drive, load it into the panes, queue answers for the
// "Input" dialog and only then run an action, because the dialog is answered while the action
// runs. What follows is checked on the disk, in the pane's names and path, and in the message
// boxes. A second fixture puts a fault-injecting file system in between, so that single calls can
// be made to fail.
constexpr int kPromptField = 101;

class CreateTest : public CommandFixture {
 protected:
  // Each call queues one answer; an action that asks again takes the next one, in order.
  void Type(const std::string& name) {
    windows_.queueDialog("Input", {DialogAction::Type(kPromptField, name), DialogAction::Ok()});
  }
  std::vector<std::string> OnDisk() const {
    std::vector<std::string> names;
    for (const auto& [path, node] : SnapshotTree(temp_.path())) names.push_back(path);
    return names;
  }
};

TEST_F(CreateTest, ANewDirectoryJoinsTheListAtItsPlaceWithoutAReload) {
  tree_.Dir("DATEN/Alt").Dir("DATEN/Zoo").File("DATEN/x.txt");
  Load(0, "C:\\DATEN");
  tree_.File("DATEN/behind_the_back.txt");  // a reload would show it
  Type("Neu");
  RunAction(4);
  EXPECT_TRUE(SnapshotTree(temp_.path()).count("DATEN/Neu") == 1);
  // "Neu" stands between the other directories and before the file, while behind_the_back.txt is
  // missing: the line was inserted, not read from disk.
  EXPECT_EQ(Names(0), (std::vector<std::string>{"Alt", "Neu", "Zoo", "x.txt"}));
  EXPECT_EQ(Lines(0).size(), 4u);
  // The three directories counted are Alt, Neu and Zoo.
  EXPECT_EQ(Status(0).substr(0, 12), "000/003 Dirs");
  EXPECT_EQ(windows_.lastDialog("Input")->opened.text(100), "Name des neuen Verzeichnisses:");
  EXPECT_EQ(PathText(1), "C:\\") << "action 4 shows it nowhere else";
}

TEST_F(CreateTest, AtARootNoSecondBackslashIsAdded) {
  // The root's path already ends in a backslash, so the joined path has to be C:\Oben.
  Load(0, "C:\\");
  Type("Oben");
  RunAction(4);
  EXPECT_EQ(OnDisk(), std::vector<std::string>{"Oben"});
  EXPECT_EQ(Names(0), std::vector<std::string>{"Oben"});
}

TEST_F(CreateTest, TheOtherPaneShowsTheNewDirectory) {
  tree_.Dir("links").Dir("rechts");
  Load(0, "C:\\links");
  Load(1, "C:\\rechts");
  SetActive(0);
  Type("Projekt");
  RunAction(24);  // "Verz. rechts erst."
  // The directory is made below the active pane's C:\links; pane 1 leaves C:\rechts to show it.
  EXPECT_TRUE(SnapshotTree(temp_.path()).count("links/Projekt") == 1);
  EXPECT_EQ(PathText(1), "C:\\links\\Projekt");
  EXPECT_EQ(Names(0), std::vector<std::string>{"Projekt"});
}

TEST_F(CreateTest, AnExistingNameIsReportedAndStillShownInTheChosenPane) {
  tree_.File("d/schon.txt", "alt");
  Load(0, "C:\\d");
  Load(1, "C:\\d");
  SetActive(1);
  Type("schon.txt");
  // Pane 1 is active here, so the change of path in pane 0 comes from the action's side and not
  // from the active pane.
  RunAction(23);  // "Verz. links erst."
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Eine Datei dieses Namens existiert bereits!"});
  EXPECT_EQ(windows_.messageBoxes().back().caption, "Fenrik Fehlermeldung");
  EXPECT_EQ(windows_.messageBoxes().back().icon, MessageIcon::Stop);
  EXPECT_EQ(PathText(0), "C:\\d\\schon.txt");
  EXPECT_EQ(ReadWholeFile(tree_.Path("d/schon.txt")), "alt");
}

TEST_F(CreateTest, CancelOrAnEmptyNameChangesNothing) {
  tree_.Dir("d");
  Load(0, "C:\\d");
  for (const std::uint8_t code : {4, 5, 23, 24}) {
    SCOPED_TRACE(int{code});
    windows_.queueDialog("Input", {DialogAction::Cancel()});
    RunAction(code);
    // An empty name confirmed with Ok has to end like Cancel, without a box.
    Type("");
    RunAction(code);
  }
  EXPECT_EQ(OnDisk(), std::vector<std::string>{"d"});
  EXPECT_TRUE(BoxTexts().empty());
  EXPECT_EQ(PathText(0), "C:\\d");
  EXPECT_EQ(PathText(1), "C:\\");
}

TEST_F(CreateTest, ANameWithASeparatorIsRefusedAndAskedAgain) {
  // With d present, "d\innen" or "d/innen" could really be created below it if the separator were
  // let through.
  tree_.Dir("d");
  Load(0, "C:\\");
  Type("d\\innen");
  Type("d/innen");
  Type("..");
  Type("gut:name");
  // One run uses up all four answers: three names are refused with a box each, then "gut:name" is
  // accepted, colon included.
  RunAction(4);
  EXPECT_EQ(BoxTexts().size(), 3u);
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"d", "gut:name"}));
}

TEST_F(CreateTest, ANewFileIsEmptyAndAnExistingOneIsReported) {
  tree_.Dir("d").File("d/da.txt", "inhalt");
  Load(0, "C:\\d");
  Type("leer.txt");
  RunAction(5);
  EXPECT_EQ(SnapshotTree(temp_.path())["d/leer.txt"].size, 0u);
  EXPECT_EQ(SnapshotTree(temp_.path())["d/leer.txt"].type, 'f');
  EXPECT_EQ(Names(0), (std::vector<std::string>{"da.txt", "leer.txt"}));
  EXPECT_EQ(windows_.lastDialog("Input")->opened.text(100), "Name der neuen Datei");
  Type("da.txt");
  RunAction(5);
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Eine Datei dieses Namens existiert bereits!"});
  EXPECT_EQ(ReadWholeFile(tree_.Path("d/da.txt")), "inhalt");
}

class CreateFaultTest : public CreateTest {
 protected:
  // The wrapper is a member built on the base's host_, so it exists by the time this body hands it
  // over.
  CreateFaultTest() { UseFileSystem(faulty_); }
  FaultyFileSystem faulty_{*host_};
};

// The existence test can be outrun: an entry that appears after it is never truncated.
TEST_F(CreateFaultTest, AFileThatAppearsAfterTheTestIsNeverTruncated) {
  tree_.File("d/spät.txt", "wertvoll");
  Load(0, "C:\\d");
  // Set after Load, so that reading the pane does not use up the fault.
  faulty_.FailCall(FsOperation::kFindFirst, 1, dos::kFileNotFound);  // the test sees nothing
  Type("spät.txt");
  RunAction(5);
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{
                "Fehler bei der Bearbeitung von\r\n\r\nspät.txt\r\n\r\nZugriff verweigert"});
  EXPECT_EQ(ReadWholeFile(tree_.Path("d/spät.txt")), "wertvoll");
  EXPECT_EQ(Names(0), std::vector<std::string>{"spät.txt"});
}

TEST_F(CreateFaultTest, AFailedCreationOffersRetryAndLeavesThePaneOnCancel) {
  tree_.Dir("d");
  Load(0, "C:\\d");
  // Every creation fails from the first on: the queued Retry leads to the second call, and the
  // next box, with no answer queued, counts as Cancel.
  faulty_.FailFrom(FsOperation::kCreateDirectory, 1, dos::kAccessDenied);
  windows_.queueMessageBoxAnswer(MessageResult::Retry);
  Type("neu");
  RunAction(4);
  EXPECT_EQ(faulty_.Calls(FsOperation::kCreateDirectory), 2);
  EXPECT_EQ(windows_.messageBoxes().back().buttons, MessageButtons::RetryCancel);
  EXPECT_TRUE(Names(0).empty());
  // The lasting fault has to go first, or the retry below would fail as well.
  faulty_.ClearFaults();
  // Only the first call fails this time, so one Retry is enough to create the directory and list
  // it.
  faulty_.FailCall(FsOperation::kCreateDirectory, 1, dos::kWriteFault);
  windows_.queueMessageBoxAnswer(MessageResult::Retry);
  Type("neu");
  RunAction(4);
  EXPECT_EQ(Names(0), std::vector<std::string>{"neu"});
}

}  // namespace
}  // namespace fenrik
