// "Umbenennen nach Muster" on a real temporary drive: the preview follows the typed texts,
// a collision is refused before anything is renamed, chains and cycles end with every entry
// under its new name, and a failure leaves every entry under a name it had.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

constexpr std::uint8_t kPatternRename = 60;
constexpr int kMask = 101;
constexpr int kTarget = 102;
constexpr int kPreview = 103;

class PatternRenameTest : public CommandFixture {
 protected:
  // The answers have to be queued before RunAction, which opens the dialog and works through them
  // in this order.
  void Rename(const std::string& mask, const std::string& target) {
    windows_.queueDialog("RenMuster", {DialogAction::Type(kMask, mask),
                                       DialogAction::Type(kTarget, target), DialogAction::Ok()});
    RunAction(kPatternRename);
  }
  // Reads the temporary directory itself rather than the pane, so entries the pane does not list
  // appear too. Expected lists are written in byte order, upper case ahead of lower: "DATA.BIN",
  // "Data.bin", "data.bin".
  std::vector<std::string> OnDisk() const {
    std::vector<std::string> names;
    for (const auto& [path, node] : SnapshotTree(temp_.path())) names.push_back(path);
    return names;
  }
  using Names = std::vector<std::string>;
};

TEST_F(PatternRenameTest, PreviewFollowsTheTextsAndOnlyTakenEntriesAreRenamed) {
  tree_.File("a.jpeg", "A").File("b.jpeg", "B").File("c.png", "C");
  Load(0, "C:\\");
  MarkNames(0, {"a.jpeg", "b.jpeg", "c.png"});
  // The target is typed twice to watch the preview change. afterAction holds one record per
  // action, counted from 0: [0] follows the mask, [1] the text "*.jpg" and [2] the text "Bild
  // [N2].jpg". The rename uses the last text.
  windows_.queueDialog("RenMuster",
                       {DialogAction::Type(kMask, "*.jpeg"), DialogAction::Type(kTarget, "*.jpg"),
                        DialogAction::Type(kTarget, "Bild [N2].jpg"), DialogAction::Ok()});
  RunAction(kPatternRename);
  const DialogRecord* dialog = windows_.lastDialog("RenMuster");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->opened.text(kMask), "*");
  EXPECT_EQ(dialog->opened.text(kPreview),
            "3 von 3 markierten Einträgen passen zur Maske.\r\na.jpeg → a.jpeg\r\n"
            "b.jpeg → b.jpeg\r\nc.png → c.png");
  ASSERT_GE(dialog->afterAction.size(), 3u);
  EXPECT_EQ(dialog->afterAction[1].text(kPreview),
            "2 von 3 markierten Einträgen passen zur Maske.\r\na.jpeg → a.jpg\r\n"
            "b.jpeg → b.jpg");
  // [N2] is the counter padded to two digits. It starts at 1 and goes up with the taken entries:
  // 01 for a.jpeg, 02 for b.jpeg.
  EXPECT_EQ(dialog->afterAction[2].text(kPreview),
            "2 von 3 markierten Einträgen passen zur Maske.\r\na.jpeg → Bild 01.jpg\r\n"
            "b.jpeg → Bild 02.jpg");
  EXPECT_EQ(OnDisk(), (Names{"Bild 01.jpg", "Bild 02.jpg", "c.png"}));
  EXPECT_EQ(ReadWholeFile(tree_.Path("Bild 02.jpg")), "B");
  EXPECT_EQ(MarkedNames(0), Names{"c.png"}) << "what the mask did not take stays marked";
  EXPECT_TRUE(BoxTexts().empty());
  // The texts are offered again next time.
  MarkNames(0, {"c.png"});
  windows_.queueDialog("RenMuster", {DialogAction::Cancel()});
  RunAction(kPatternRename);
  EXPECT_EQ(windows_.lastDialog("RenMuster")->opened.text(kTarget), "Bild [N2].jpg");
}

TEST_F(PatternRenameTest, ChainsAndCyclesEndWithEveryEntryUnderItsNewName) {
  tree_.File("a.b", "1").File("b.a", "2").File("2", "two").File("3", "three");
  Load(0, "C:\\");
  MarkNames(0, {"a.b", "b.a"});
  Rename("*", "[E].[B]");  // a swap: a.b <-> b.a
  // After a swap the directory holds the same two names as before, so only the contents show that
  // the files changed places: "1" was written to a.b and must now be found in b.a.
  EXPECT_EQ(ReadWholeFile(tree_.Path("b.a")), "1");
  EXPECT_EQ(ReadWholeFile(tree_.Path("a.b")), "2");
  // No cycle this time, but the order still counts: done the other way round, 3 would meet the
  // name 2 while it is still taken.
  MarkNames(0, {"2", "3"});
  Rename("?", "[N]");  // 2 -> 1, then 3 -> 2
  EXPECT_EQ(OnDisk(), (Names{"1", "2", "a.b", "b.a"}));
  EXPECT_EQ(ReadWholeFile(tree_.Path("1")), "two");
  EXPECT_EQ(ReadWholeFile(tree_.Path("2")), "three");
  EXPECT_TRUE(MarkedNames(0).empty());
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(PatternRenameTest, CollisionsAndTakenNamesAreRefusedBeforeAnything) {
  struct Row {
    const char* label;
    const char* target;
    const char* reason;
  };
  // Each reason is a part of the message, looked for in the box and in the preview. In the first
  // row a.jpeg claims x.jpg first, so b.jpeg is the one refused and the message quotes a.jpeg.
  const std::vector<Row> rows = {
      {"two onto one", "x.jpg", "denselben Namen erhält schon \"a.jpeg\""},
      {"onto an entry that stays", "keep.jpg", "der Name ist schon vergeben"},
      {"onto a hidden entry the pane does not show", ".versteckt", "der Name ist schon vergeben"},
      {"malformed", "[Q]", "unbekannter Platzhalter [Q]"},
      {"a separator", "x\\[N]", "gehören nicht in einen Namen"},
  };
  tree_.File("a.jpeg").File("b.jpeg").File("keep.jpg").File(".versteckt");
  Load(0, "C:\\");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    MarkNames(0, {"a.jpeg", "b.jpeg"});
    // Cancel is queued after Ok because a refused Ok keeps the dialog open and something has to
    // close it. A result of kIdCancel then shows that Ok did not.
    windows_.queueDialog("RenMuster", {DialogAction::Type(kMask, "*.jpeg"),
                                       DialogAction::Type(kTarget, row.target), DialogAction::Ok(),
                                       DialogAction::Cancel()});
    RunAction(kPatternRename);
    ASSERT_FALSE(BoxTexts().empty());
    EXPECT_NE(BoxTexts().back().find(row.reason), std::string::npos) << BoxTexts().back();
    EXPECT_NE(windows_.lastDialog("RenMuster")->afterAction[1].text(kPreview).find(row.reason),
              std::string::npos)
        << "the preview says so before OK";
    EXPECT_EQ(windows_.lastDialog("RenMuster")->result, kIdCancel) << "the dialog stayed open";
    // The files are made once before the loop, so the next row also depends on this list being
    // unchanged.
    EXPECT_EQ(OnDisk(), (Names{".versteckt", "a.jpeg", "b.jpeg", "keep.jpg"}));
  }
}

// A disk that tells case apart, with a file the pane does not list under another case of a
// listed name: that file is no sign of a case-blind disk, and a name free in its own case is
// given.
TEST_F(PatternRenameTest, AnUnlistedNameInAnotherCaseIsNoSignOfACaseBlindDisk) {
  tree_.File("data.bin", "klein").File("DATA.BIN", "GROSS").File("q.txt", "q");
  // Mode 0444 is what gives DATA.BIN the read-only attribute that the filter below excludes.
  tree_.Mode("DATA.BIN", 0444);
  panes_->panes[0].filter.mustBeClear = kAttrReadOnly;  // the read-only file is not listed
  panes_->panes[0].filterOn = true;
  Load(0, "C:\\");
  // The rest proves nothing unless DATA.BIN is missing from the list, hence the ASSERT. The class
  // is spelled out because the alias Names of this fixture hides the base method.
  ASSERT_EQ(CommandFixture::Names(0), (Names{"data.bin", "q.txt"}));
  MarkNames(0, {"q.txt"});
  Rename("q.txt", "Data.bin");
  EXPECT_TRUE(BoxTexts().empty()) << (BoxTexts().empty() ? "" : BoxTexts().front());
  EXPECT_EQ(OnDisk(), (Names{"DATA.BIN", "Data.bin", "data.bin"}));
  EXPECT_EQ(ReadWholeFile(tree_.Path("Data.bin")), "q");
}

TEST_F(PatternRenameTest, NothingMarkedSaysSo) {
  tree_.File("a");
  Load(0, "C:\\");
  RunAction(kPatternRename);
  EXPECT_EQ(BoxTexts(), Names{"Keine Einträge markiert."});
  EXPECT_EQ(windows_.lastDialog("RenMuster"), nullptr);
}

class PatternRenameFaultTest : public PatternRenameTest {
 protected:
  PatternRenameFaultTest() { UseFileSystem(faulty_); }
  FaultyFileSystem faulty_{*host_};
};

// Every rename of a swap fails in turn: each failure is reported, no file is lost or
// overwritten, and a file that cannot leave its temporary name is named in the report.
TEST_F(PatternRenameFaultTest, AnyFailedStepLosesNothingAndSaysWhereEachFileIs) {
  // A swap takes three renames: one file is parked under a temporary name, the other moves, and
  // the parked one takes the name that became free. Each round makes one of them fail.
  for (int failing = 1; failing <= 3; ++failing) {
    SCOPED_TRACE("failing rename " + std::to_string(failing));
    // A failed round may leave a file under a temporary name, so the directory is emptied before
    // the two files are made again.
    for (const auto& [path, node] : SnapshotTree(temp_.path())) {
      std::filesystem::remove(tree_.Path(path));
    }
    tree_.File("a.b", "ab").File("b.a", "ba");
    Load(0, "C:\\");
    MarkNames(0, {"a.b", "b.a"});
    const std::size_t boxes = BoxTexts().size();
    faulty_.FailCall(FsOperation::kRename, failing, dos::kAccessDenied);
    Rename("*", "[E].[B]");
    faulty_.ClearFaults();
    ASSERT_EQ(BoxTexts().size(), boxes + 1);
    const std::string report = BoxTexts().back();
    EXPECT_EQ(report.rfind("Nicht umbenannt:", 0), 0u) << report;
    EXPECT_NE(report.find("Zugriff verweigert"), std::string::npos) << report;
    std::vector<std::string> contents;
    for (const std::string& name : OnDisk()) {
      contents.push_back(ReadWholeFile(tree_.Path(name)));
      // A name other than the two starting ones is a temporary one, and the report must quote it
      // so that the user can find the file.
      if (name != "a.b" && name != "b.a") {
        EXPECT_NE(report.find("liegt jetzt unter dem Namen \"" + name + "\""), std::string::npos)
            << report;
      }
    }
    // Which content sits under which name depends on the step that failed. Sorted, the list shows
    // just that both files still exist and neither replaced the other.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (Names{"ab", "ba"}));
    EXPECT_FALSE(MarkedNames(0).empty()) << "what failed stays marked";
  }
}

}  // namespace
}  // namespace fenrik
