// The searches: the first match in walk order, the pane switched to its directory with the
// first matching entry there marked; nothing found leaves the pane where it was.
#include "commands/search_commands.h"

#include <gtest/gtest.h>

#include "commands/command_fixture.h"
#include "host/host_drive_fixture.h"
#include "panes/progress_window.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

using Action = DialogAction;

constexpr std::uint8_t kSearchFiles = 27;
constexpr std::uint8_t kSearchDirs = 52;
constexpr std::uint8_t kSearchEntries = 53;
constexpr std::uint8_t kSearchDrive = 41;
constexpr std::uint8_t kSearchDirsOnDrive = 54;
constexpr std::uint8_t kSearchEntriesOnDrive = 55;

class SearchCommandsTest : public CommandFixture {
 protected:
  SearchCommandsTest() {
    // Each directory on the way holds one entry, so the order the file system delivers
    // them in cannot change which match comes first.
    tree_.Dir("alpha/deep").File("alpha/deep/ziel.txt").File("alpha/deep/Ziel.TXT");
    tree_.File("beta/ziel.txt").File("beta/andere.txt").File("wurzel.txt");
    tree_.Dir("gamma/projekt");
  }

  // Types pattern into the prompt and runs the search action.
  void Search(std::uint8_t code, const std::string& pattern) {
    windows_.queueDialog("Input", {Action::Type(101, pattern), Action::Ok()});
    RunAction(code);
  }
};

TEST_F(SearchCommandsTest, WholeDriveFindsTheFirstMatchInWalkOrder) {
  Load(0, "C:\\beta");
  Search(kSearchDrive, "ZIEL.TXT");
  // alpha comes before beta in the root's list; below alpha the file in deep is met first.
  EXPECT_EQ(PathText(0), "C:\\alpha\\deep");
  // There the first matching entry in list order is marked, which here is the other name.
  EXPECT_EQ(Names(0), (std::vector<std::string>{"Ziel.TXT", "ziel.txt"}));
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"Ziel.TXT"});
  EXPECT_EQ(panes_->panes[0].markedFiles, 1);
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SearchCommandsTest, EachSearchTestsItsKinds) {
  struct Case {
    const char* name;
    std::uint8_t code;
    const char* start;
    std::vector<std::string> marked;
    const char* pattern;
    const char* path;
    std::vector<std::string> markedAfter;
  } cases[] = {
      {"files in the marked directories", kSearchFiles, "C:\\", {"beta", "gamma"}, "*.TXT",
       "C:\\beta", {"andere.txt"}},
      {"directories skip files", kSearchDirs, "C:\\", {"alpha"}, "d*", "C:\\alpha", {"deep"}},
      {"directories name their parent", kSearchDirs, "C:\\", {"beta", "gamma"}, "projekt",
       "C:\\gamma", {"projekt"}},
      {"files skip directories", kSearchFiles, "C:\\", {"gamma"}, "projekt", "C:\\", {}},
      {"entries find both", kSearchEntries, "C:\\", {"gamma"}, "pro*", "C:\\gamma", {"projekt"}},
      {"directories on the drive", kSearchDirsOnDrive, "C:\\beta", {}, "dee?", "C:\\alpha",
       {"deep"}},
      {"entries on the drive", kSearchEntriesOnDrive, "C:\\alpha\\deep", {}, "wurzel.*", "C:\\",
       {"wurzel.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(0, c.start);
    MarkNames(0, c.marked);
    Search(c.code, c.pattern);
    EXPECT_EQ(PathText(0), c.path);
    EXPECT_EQ(MarkedNames(0), c.markedAfter);
  }
}

TEST_F(SearchCommandsTest, NothingFoundLeavesThePaneWhereItWas) {
  Load(0, "C:\\beta");
  MarkNames(0, {"ziel.txt"});
  Search(kSearchFiles, "*.doc");
  EXPECT_EQ(PathText(0), "C:\\beta");
  EXPECT_TRUE(MarkedNames(0).empty());

  // A marked directory without a match: the entry of its parent that matches is marked.
  Load(0, "C:\\");
  MarkNames(0, {"gamma"});
  Search(kSearchEntries, "wurzel.txt");
  EXPECT_EQ(PathText(0), "C:\\");
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"wurzel.txt"});

  // On the whole drive the pane ends at the root.
  Load(0, "C:\\alpha\\deep");
  Search(kSearchDrive, "nirgends*");
  EXPECT_EQ(PathText(0), "C:\\");
  EXPECT_TRUE(MarkedNames(0).empty());
  EXPECT_TRUE(BoxTexts().empty());
}

// Directories the search cannot read are passed by without a question each (a system drive
// holds many an ordinary user may not read); when nothing was found, one report at the end
// says how many there were. One that went away since its parent was read held nothing.
TEST_F(SearchCommandsTest, DirectoriesThatCannotBeSearchedAreToldOnceWhenNothingIsFound) {
  FaultyFileSystem faulty(*host_);
  UseFileSystem(faulty);
  const struct {
    const char* name;
    std::vector<std::string> failing;  // directories whose search fails: at its start with
                                       // 5, half way (".." "/" read) with 100, or 3 (gone)
    DosCode code;
    const char* pattern;
    const char* report;  // none: ""
  } cases[] = {
      {"one at its start", {"C:\\alpha\\deep"}, dos::kAccessDenied, "nirgends*",
       "1 Verzeichnis konnte nicht durchsucht werden."},
      {"two half way", {"C:\\alpha\\deep", "C:\\beta"}, dos::kReadFault, "nirgends*",
       "2 Verzeichnisse konnten nicht durchsucht werden."},
      {"found all the same", {"C:\\alpha\\deep"}, dos::kAccessDenied, "andere.txt", ""},
      {"gone", {"C:\\alpha\\deep"}, dos::kPathNotFound, "nirgends*", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    faulty.SetFindFirstHook([&](std::string_view pattern) {
      for (const std::string& directory : c.failing) {
        if (pattern != directory + "\\*.*") continue;
        if (c.code == dos::kReadFault) {
          faulty.FailCall(FsOperation::kFindNext, 2, c.code);
        } else {
          faulty.FailCall(FsOperation::kFindFirst, 1, c.code);
        }
      }
    });
    const std::size_t first = windows_.messageBoxes().size();
    Load(0, "C:\\gamma");
    Search(kSearchEntriesOnDrive, c.pattern);
    faulty.SetFindFirstHook(nullptr);
    faulty.ClearFaults();
    const std::vector<MessageBoxRecord>& boxes = windows_.messageBoxes();
    if (*c.report == '\0') {
      EXPECT_EQ(boxes.size(), first);
      continue;
    }
    ASSERT_EQ(boxes.size(), first + 1);
    EXPECT_EQ(boxes.back().text, c.report);
    EXPECT_EQ(boxes.back().caption, "Fenrik-Information");
    EXPECT_EQ(boxes.back().buttons, MessageButtons::Ok);
    EXPECT_EQ(PathText(0), "C:\\") << "the search ends as it does without a match";
  }
}

TEST_F(SearchCommandsTest, PromptTakes255CharactersAtTheActivePane) {
  SetActive(1);
  Load(1, "C:\\beta");
  MarkNames(1, {"ziel.txt"});
  windows_.queueDialog("Input", {Action::Cancel()});
  RunAction(kSearchFiles);
  const DialogView& prompt = windows_.lastDialog("Input")->opened;
  EXPECT_EQ(prompt.text(100), "Suchmuster");
  EXPECT_EQ(prompt.item(101)->limit, 255u);
  EXPECT_EQ(prompt.rect.x, windows_.screenRect(panes_->panes[1].list).x);
  // Cancelled (or confirmed empty): nothing happens, not even a message.
  EXPECT_EQ(MarkedNames(1), std::vector<std::string>{"ziel.txt"});
  Search(kSearchDrive, "");
  EXPECT_EQ(PathText(1), "C:\\beta");
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(SearchCommandsTest, WithoutMarkedEntriesTheWalkSaysSo) {
  Load(0, "C:\\beta");
  Search(kSearchFiles, "*.txt");
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Keine relevanten Einträge markiert!"});
  EXPECT_EQ(PathText(0), "C:\\beta");
  // A whole-drive search marks the root itself.
  Search(kSearchDrive, "andere.txt");
  EXPECT_EQ(BoxTexts().size(), 1u);
  EXPECT_EQ(PathText(0), "C:\\beta");
}

TEST_F(SearchCommandsTest, InvalidPatternFindsNothing) {
  Load(0, "C:\\");
  Search(kSearchEntriesOnDrive, "ziel(.txt");
  EXPECT_EQ(PathText(0), "C:\\");
  EXPECT_TRUE(MarkedNames(0).empty());
}

TEST_F(SearchCommandsTest, NeverDescendsIntoLinksOrMountPoints) {
  tree_.Dir("versteck/innen").File("versteck/innen/geheim.txt");
  tree_.Link("verweis", "versteck/innen").Link("schleife", ".");
  Load(0, "C:\\");
  MarkNames(0, {"verweis", "schleife"});
  Search(kSearchFiles, "geheim.txt");
  EXPECT_EQ(PathText(0), "C:\\");  // the loop ended, the link's target was not searched
  EXPECT_TRUE(MarkedNames(0).empty());

  tree_.Dir("platte");
  ScopedMount mounted(tree_.Path("platte"), "tmpfs", "size=1m");
  if (!mounted.mounted()) GTEST_SKIP() << "cannot mount tmpfs here";
  tree_.File("platte/drauf.txt");
  Load(0, "C:\\");
  Search(kSearchDrive, "drauf.txt");
  EXPECT_EQ(PathText(0), "C:\\");
}

TEST_F(SearchCommandsTest, ALongSearchShowsTheProgressWindowWhichStopsIt) {
  for (int i = 0; i < 20; ++i) tree_.File("viele/datei" + std::to_string(i) + ".txt");
  tree_.File("zuletzt/treffer.txt");
  std::int64_t now = 0;
  panes_->monotonicMilliseconds = [&now] { return now += 100; };
  windows_.clickModelessAtPump("BusyInfo", 2, kProgressAbort);
  Load(0, "C:\\");
  Search(kSearchDrive, "treffer.txt");

  const DialogRecord* progress = windows_.lastDialog("BusyInfo");
  ASSERT_NE(progress, nullptr);
  const DialogView& shown = progress->afterAction.at(0);
  EXPECT_EQ(shown.text(kProgressTitle), "Suchen");
  // Inside beta, whose entries were not counted beforehand: no total is shown.
  EXPECT_EQ(shown.text(kProgressPath), "beta");
  EXPECT_EQ(shown.text(kProgressFileCount), "Datei 1");
  EXPECT_EQ(shown.text(kProgressDirCount), "Verzeichnis 0");
  EXPECT_TRUE(progress->closed);
  EXPECT_EQ(PathText(0), "C:\\");  // stopped before it reached zuletzt
  EXPECT_TRUE(MarkedNames(0).empty());
}

TEST_F(SearchCommandsTest, AQuickSearchShowsNoWindowAndLetsNoEventIn) {
  panes_->monotonicMilliseconds = [] { return std::int64_t{1000}; };
  Load(0, "C:\\");
  const int pumps = windows_.pumps();
  Search(kSearchDrive, "nirgends");
  EXPECT_EQ(windows_.lastDialog("BusyInfo"), nullptr);
  EXPECT_EQ(windows_.pumps(), pumps);
}

}  // namespace
}  // namespace fenrik
