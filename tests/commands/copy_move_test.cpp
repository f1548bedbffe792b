// Copy, move and duplicate on a real temporary drive: trees, the rules of the copy sets, links
// and special files, names typed for the target, and what stays marked after a failure.
#include "commands/copy_move.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <system_error>

#include "commands/copy_test_support.h"
#include "dialogs/file_error.h"
#include "host/host_drive_fixture.h"
#include "panes/progress_window.h"
#include "util/dos_date.h"

namespace fenrik {
namespace {

// In the tests below, runs of kCopy, kCopyAs and kDuplicate are set up through Params(0), and runs
// of kMove and kMoveAs through Params(1). A rule set in the wrong one of the two would leave the
// run on its defaults.
constexpr std::uint8_t kCopy = kCopyAction, kMove = kMoveAction, kCopyAs = kCopyAsAction,
                        kMoveAs = kMoveAsAction, kDuplicate = kDuplicateAction;

// Each test starts with both directories present and empty. A test that wipes one of them has to
// make it again before it calls Mark, because the panes are pointed at C:\src and C:\dst there.
class CopyMoveTest : public CopyFixture {
 protected:
  CopyMoveTest() { tree_.Dir("src").Dir("dst"); }

  // The active pane shows C:\src with names marked, the other C:\dst.
  void Mark(const std::vector<std::string>& names) { Show("C:\\src", "C:\\dst", names); }
};

// Marking "one" and "top.txt" takes the whole top level of src, which is what lets the two
// snapshots be compared as they stand. An entry added at the top by BuildThreeLevels would have to
// be marked here as well, and the count of two names in the receiving pane would change with it.
TEST_F(CopyMoveTest, CopyMirrorsATreeOfThreeLevelsWithItsDates) {
  BuildThreeLevels(tree_, "src");
  Mark({"one", "top.txt"});
  RunAction(kCopy);
  EXPECT_EQ(DescribeTreeChanges(SnapshotTree(tree_.Path("src")), SnapshotTree(tree_.Path("dst"))),
            "")
      << "the copy differs from its source";
  EXPECT_TRUE(ErrorBoxes().empty());
  EXPECT_TRUE(MarkedNames(0).empty());
  EXPECT_EQ(Names(1).size(), 2u) << "the receiving pane was read again";
}

TEST_F(CopyMoveTest, TheArchiveBitFollowsTheSetAndTheOtherBitsStay) {
  tree_.File("src/plain.txt", "p").File("src/kept.txt", "k");
  if (!tree_.DosAttributes("src/kept.txt", kAttrHidden | kAttrSystem)) {
    GTEST_SKIP() << "this disk keeps no DOS attributes";
  }
  // The mode 0444 is where kAttrReadOnly in the expected values of kept.txt comes from. It is not
  // among the bits passed to DosAttributes, and it has to come through the copy whichever way the
  // archive bit is treated.
  tree_.Mode("src/kept.txt", 0444);
  // plain.txt starts with the archive bit, kept.txt without it, so each setting shows on one of
  // them. With keep = 0 and clear = 0 the bit is set: plain.txt stays at kAttrArchive and kept.txt
  // gains it. With clear = 1 alone plain.txt drops to 0, while kept.txt has nothing to lose. With
  // keep = 1 the value of clear makes no difference.
  const struct {
    const char* name;
    int keep, clear;
    std::uint8_t plain, kept;
  } rows[] = {
      {"kept as it is", 1, 0, kAttrArchive, kAttrReadOnly | kAttrHidden | kAttrSystem},
      {"kept wins over cleared", 1, 1, kAttrArchive, kAttrReadOnly | kAttrHidden | kAttrSystem},
      {"cleared", 0, 1, 0, kAttrReadOnly | kAttrHidden | kAttrSystem},
      {"set", 0, 0, kAttrArchive, kAttrReadOnly | kAttrHidden | kAttrSystem | kAttrArchive},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::error_code ignored;
    // The copies of the row before must go first, or this row would run into the rule for entries
    // of the same name instead of making new files. The first row finds nothing to remove, which
    // is no error.
    std::filesystem::remove(tree_.Path("dst/plain.txt"), ignored);
    std::filesystem::remove(tree_.Path("dst/kept.txt"), ignored);
    Params(0).archiveKeep = static_cast<std::uint8_t>(row.keep);
    Params(0).archiveClear = static_cast<std::uint8_t>(row.clear);
    Mark({"plain.txt", "kept.txt"});
    RunAction(kCopy);
    EXPECT_EQ(int{Entry("C:\\dst\\plain.txt").attr}, row.plain);
    EXPECT_EQ(int{Entry("C:\\dst\\kept.txt").attr}, row.kept);
    EXPECT_EQ(Read("dst/kept.txt"), "k");
  }
}

TEST_F(CopyMoveTest, TheFourChoicesForAnEntryOfTheSameName) {
  // The source is dated 2021, so targetYear decides the newerOnly rows: 2019 is replaced, while
  // 2021 and 2023 stay. An equal stamp is thus not enough, the source has to be strictly newer.
  // With ask, skip and newer all 0 even a target of 2023 is replaced. The last field is the number
  // of "AskAll" dialogs expected.
  const struct {
    const char* name;
    int ask, skip, newer;
    int targetYear;
    std::vector<MessageResult> answers;
    bool replaced;
    int questions;
  } rows[] = {
      {"ask, Ja", 1, 0, 0, 2019, {MessageResult::Ok}, true, 1},
      {"ask, Nein", 1, 0, 0, 2019, {MessageResult::Cancel}, false, 1},
      {"skip", 0, 1, 0, 2019, {}, false, 0},
      {"newer only, the target is older", 0, 0, 1, 2019, {}, true, 0},
      {"newer only, the same stamp", 0, 0, 1, 2021, {}, false, 0},
      {"newer only, the target is newer", 0, 0, 1, 2023, {}, false, 0},
      {"Kopieren", 0, 0, 0, 2023, {}, true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Both files are written again for each row, since a row that replaced the target left "new"
    // in it. DOS stamps count seconds in steps of two, so the even 10 is held exactly and the row
    // with the same stamp compares equal values.
    tree_.File("src/BRIEF.TXT", "new").Time("src/BRIEF.TXT", 2021, 5, 6, 7, 8, 10);
    tree_.File("dst/BRIEF.TXT", "old").Time("dst/BRIEF.TXT", row.targetYear, 5, 6, 7, 8, 10);
    Params(0).askSame = static_cast<std::uint8_t>(row.ask);
    Params(0).skipSame = static_cast<std::uint8_t>(row.skip);
    Params(0).newerOnly = static_cast<std::uint8_t>(row.newer);
    // The record of dialogs grows over all rows, so the loop after the run starts at the length it
    // had before and counts only the questions of this row.
    const std::size_t asked = windows_.dialogs().size();
    // The answers have to be in the queue before RunAction, because the questions are asked and
    // answered inside that call.
    for (const MessageResult answer : row.answers) {
      windows_.queueDialog("AskAll", {answer == MessageResult::Ok ? DialogAction::Ok()
                                                               : DialogAction::Cancel()});
    }
    Mark({"BRIEF.TXT"});
    RunAction(kCopy);
    int questions = 0;
    for (std::size_t i = asked; i < windows_.dialogs().size(); ++i) {
      const DialogRecord& dialog = windows_.dialogs()[i];
      if (dialog.name != "AskAll") continue;
      ++questions;
      EXPECT_EQ(dialog.opened.text(101), "BRIEF.TXT");
      EXPECT_EQ(dialog.opened.text(102), "existiert bereits. Überschreiben?");
    }
    EXPECT_EQ(questions, row.questions);
    EXPECT_EQ(Read("dst/BRIEF.TXT"), row.replaced ? "new" : "old");
    // Even the rows that leave "old" in place end without a mark. A mark left behind means
    // unfinished work, and a decision not to replace a file, by the user or by the rule, finishes
    // the entry.
    EXPECT_TRUE(MarkedNames(0).empty()) << "a skipped entry counts as done";
    EXPECT_TRUE(ErrorBoxes().empty());
  }
}

TEST_F(CopyMoveTest, ATypedNameOntoAnotherFileFollowsTheRules) {
  // a.txt is given the name of b.txt, which exists: the rules of the set protect b.txt as
  // they protect a file of the source's own name.
  enum class Rule { kAskNein, kAskJa, kSkip, kNewerTargetNewer, kNewerTargetOlder, kKopieren };
  // The rules are told apart by an enum and not by flags, because two pairs share their settings:
  // kAskNein and kAskJa differ only in the queued answer, kNewerTargetNewer and kNewerTargetOlder
  // only in the date of the target.
  const struct {
    const char* name;
    Rule rule;
    bool replaced;
  } rules[] = {
      {"Fragen, Nein", Rule::kAskNein, false},
      {"Fragen, Ja", Rule::kAskJa, true},
      {"Überspringen", Rule::kSkip, false},
      {"Neuere, the target is newer", Rule::kNewerTargetNewer, false},
      {"Neuere, the target is older", Rule::kNewerTargetOlder, true},
      {"Kopieren", Rule::kKopieren, true},
  };
  // "Dupliziere" works within the source directory, so its b.txt lies beside a.txt in src. The
  // other two actions meet theirs in dst.
  const struct {
    const char* name;
    std::uint8_t action;
    const char* target;  // b.txt, relative to the test's directory
  } actions[] = {
      {"Kopiere als", kCopyAs, "dst/b.txt"},
      {"Verschiebe als", kMoveAs, "dst/b.txt"},
      {"Dupliziere", kDuplicate, "src/b.txt"},
  };
  for (const auto& action : actions) {
    for (const auto& rule : rules) {
      SCOPED_TRACE(std::string(action.name) + ", " + rule.name);
      // Three actions times six rules make 18 runs, and each needs a.txt back in src (a
      // "Verschiebe als" that replaced its target took it away) and an "old" b.txt in just one
      // place.
      std::filesystem::remove_all(tree_.Path("src"));
      std::filesystem::remove_all(tree_.Path("dst"));
      // dst is made explicitly because of "Dupliziere": its b.txt goes into src, so nothing else
      // would create the directory that the other pane shows.
      tree_.Dir("dst").File("src/a.txt", "new").Time("src/a.txt", 2021, 5, 6, 7, 8, 10);
      // a.txt is dated 2021. Only kNewerTargetNewer gets a target of 2023, all other rules get
      // 2019. For them the date must not matter, since newerOnly is 0 unless the rule is one of
      // the two "Neuere" ones.
      const int targetYear = rule.rule == Rule::kNewerTargetNewer ? 2023 : 2019;
      tree_.File(action.target, "old").Time(action.target, targetYear, 5, 6, 7, 8, 10);
      // All three rule fields of the set are written in each run, so no choice is carried over
      // from the combination before.
      CopyParamSet& set = Params(action.action == kMoveAs ? 1 : 0);
      set.askSame = rule.rule == Rule::kAskNein || rule.rule == Rule::kAskJa ? 1 : 0;
      set.skipSame = rule.rule == Rule::kSkip ? 1 : 0;
      set.newerOnly =
          rule.rule == Rule::kNewerTargetNewer || rule.rule == Rule::kNewerTargetOlder ? 1 : 0;
      windows_.queueDialog("Input", {DialogAction::Type(101, "b.txt"), DialogAction::Ok()});
      // An answer is queued only where a question is expected. One that nobody asks for could
      // still be waiting when a later combination puts its question.
      if (set.askSame != 0) {
        windows_.queueDialog("AskAll", {rule.rule == Rule::kAskJa ? DialogAction::Ok()
                                                               : DialogAction::Cancel()});
      }
      const std::size_t dialogs = windows_.dialogs().size();
      const std::size_t boxes = windows_.messageBoxes().size();
      Mark({"a.txt"});
      RunAction(action.action);
      std::vector<std::string> asked;
      for (std::size_t i = dialogs; i < windows_.dialogs().size(); ++i) {
        if (windows_.dialogs()[i].name == "AskAll") {
          asked.push_back(windows_.dialogs()[i].opened.text(101));
        }
      }
      EXPECT_EQ(asked, set.askSame != 0 ? std::vector<std::string>{"b.txt"}
                                        : std::vector<std::string>{})
          << "the question names the file it would replace";
      EXPECT_EQ(Read(action.target), rule.replaced ? "new" : "old");
      // The source disappears in one case only, a "Verschiebe als" that did replace b.txt. When
      // the rule protects b.txt, a.txt has to stay in src, since its bytes would otherwise be
      // nowhere.
      EXPECT_EQ(Exists("src/a.txt"), action.action != kMoveAs || !rule.replaced);
      // The call of front() on what may be an empty list does no harm here: googletest evaluates
      // the streamed message only when the expectation fails, and then the list has an entry.
      EXPECT_TRUE(ErrorBoxes(boxes).empty()) << ErrorBoxes(boxes).front();
      EXPECT_TRUE(MarkedNames(0).empty()) << "a skipped entry counts as done";
    }
  }
}

TEST_F(CopyMoveTest, OnADiskThatIgnoresCaseATargetUnderAnotherCaseIsTheSameEntry) {
  // A lookup of dst\BRIEF.TXT finds dst\brief.txt, as on vfat, exFAT or CIFS: it must not be
  // replaced unasked.
  FaultyFileSystem faulty(*host_);
  // Only a search for exactly C:\dst\BRIEF.TXT is redirected, other patterns go through unchanged.
  // This imitates the lookup of a disk that ignores case on a host directory that may well tell
  // the two names apart.
  faulty.SetFindFirstRewrite([](std::string_view pattern) {
    return pattern == "C:\\dst\\BRIEF.TXT" ? std::string("C:\\dst\\brief.txt")
                                           : std::string(pattern);
  });
  UseFileSystem(faulty);
  const struct {
    const char* name;
    int ask, skip;
    std::vector<DialogAction> answer;
  } rows[] = {
      {"Fragen, Nein", 1, 0, {DialogAction::Cancel()}},
      {"Überspringen", 0, 1, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    tree_.File("src/BRIEF.TXT", "new").File("dst/brief.txt", "old");
    Params(0).askSame = static_cast<std::uint8_t>(row.ask);
    Params(0).skipSame = static_cast<std::uint8_t>(row.skip);
    if (!row.answer.empty()) windows_.queueDialog("AskAll", row.answer);
    const std::size_t dialogs = windows_.dialogs().size();
    Mark({"BRIEF.TXT"});
    RunAction(kCopy);
    std::vector<std::string> asked;
    for (std::size_t i = dialogs; i < windows_.dialogs().size(); ++i) {
      if (windows_.dialogs()[i].name == "AskAll") {
        asked.push_back(windows_.dialogs()[i].opened.text(101));
      }
    }
    // The question has to show "brief.txt", the name found in the target directory, and not the
    // "BRIEF.TXT" of the source, because that is the file the user would lose.
    EXPECT_EQ(asked, row.ask != 0 ? std::vector<std::string>{"brief.txt"}
                                  : std::vector<std::string>{});
    EXPECT_EQ(Read("dst/brief.txt"), "old");
    // On a host that respects case, a copy that missed the match would not overwrite anything but
    // put a second file beside brief.txt. The bytes of brief.txt alone would not show that, so the
    // absence of BRIEF.TXT is checked too.
    EXPECT_FALSE(Exists("dst/BRIEF.TXT"));
    EXPECT_TRUE(ErrorBoxes().empty());
  }
}

TEST_F(CopyMoveTest, AnswersForAllAnswerTheRestOfTheWalk) {
  constexpr int kYesAll = 103, kNoAll = 104;
  // In "noo" the plain Ja replaces a.txt, and "Nein, alle" at b.txt leaves b.txt and, without a
  // question, c.txt: two answers, two questions. "onn" is the mirror image. An answer for all
  // therefore covers the entry it was given for and the later ones, but does not undo earlier
  // answers.
  const struct {
    const char* name;
    std::vector<DialogAction> answers;  // one per question shown
    const char* replaced;               // per file a.txt, b.txt, c.txt: 'n' new, 'o' old
  } rows[] = {
      {"Ja, alle at the first", {DialogAction::Click(kYesAll)}, "nnn"},
      {"Nein, alle at the first", {DialogAction::Click(kNoAll)}, "ooo"},
      {"Ja, then Nein, alle", {DialogAction::Ok(), DialogAction::Click(kNoAll)}, "noo"},
      {"Nein, then Ja, alle", {DialogAction::Cancel(), DialogAction::Click(kYesAll)}, "onn"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      tree_.File(std::string("src/") + name, "new").File(std::string("dst/") + name, "old");
    }
    Params(0).askSame = 1;
    for (const DialogAction& answer : row.answers) windows_.queueDialog("AskAll", {answer});
    const std::size_t dialogs = windows_.dialogs().size();
    Mark({"a.txt", "b.txt", "c.txt"});
    RunAction(kCopy);
    std::size_t asked = 0;
    for (std::size_t i = dialogs; i < windows_.dialogs().size(); ++i) {
      asked += windows_.dialogs()[i].name == "AskAll" ? 1 : 0;
    }
    EXPECT_EQ(asked, row.answers.size()) << "no question after an answer for all";
    std::string replaced;
    for (const char* name : {"a.txt", "b.txt", "c.txt"}) {
      replaced += Read(std::string("dst/") + name) == "new" ? 'n' : 'o';
    }
    EXPECT_EQ(replaced, row.replaced);
    EXPECT_TRUE(MarkedNames(0).empty());
  }
  // The next walk asks again.
  windows_.queueDialog("AskAll", {DialogAction::Cancel()});
  // The check for "old" below rests on the last row of the table: its plain Nein at a.txt left
  // "old" in dst. A row added after it that replaces a.txt would break this part.
  tree_.File("src/a.txt", "newer");
  Mark({"a.txt"});
  RunAction(kCopy);
  // The last question of the table was about b.txt, so finding a.txt here proves that a new
  // question was put and that "Ja, alle" did not outlive its walk.
  EXPECT_EQ(windows_.lastDialog("AskAll")->opened.text(101), "a.txt");
  EXPECT_EQ(Read("dst/a.txt"), "old") << "answered Nein";
}

TEST_F(CopyMoveTest, SkippedFailuresStayMarkedWhileTheWalkGoesOn) {
  // a.txt and c.txt cannot be copied: a directory of their names is in the way.
  const struct {
    const char* name;
    std::vector<MessageResult> answers;
    std::size_t reports;
    std::vector<std::string> copied;
    std::vector<std::string> marked;
  } rows[] = {
      {"Überspringen for each", {MessageResult::Skip, MessageResult::Skip}, 2,
       {"b.txt", "d.txt"}, {"a.txt", "c.txt"}},
      {"Alle überspringen at the first", {MessageResult::SkipAll}, 1, {"b.txt", "d.txt"},
       {"a.txt", "c.txt"}},
      {"Überspringen, then Abbrechen", {MessageResult::Skip, MessageResult::Cancel}, 2,
       {"b.txt"}, {"a.txt", "c.txt", "d.txt"}},
      {"Abbrechen at the first", {MessageResult::Cancel}, 1, {},
       {"a.txt", "b.txt", "c.txt", "d.txt"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(tree_.Path("dst"));
    // Writing a file named "inside" below dst/a.txt makes a.txt itself a directory, which a file
    // of that name cannot replace. askSame is 0, so the failure is met directly and not behind a
    // question.
    tree_.File("dst/a.txt/inside", "x").File("dst/c.txt/inside", "x");
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) {
      tree_.File(std::string("src/") + name, name);
    }
    Params(0).askSame = 0;
    for (const MessageResult answer : row.answers) windows_.queueMessageBoxAnswer(answer);
    const std::size_t boxes = windows_.messageBoxes().size();
    Mark({"a.txt", "b.txt", "c.txt", "d.txt"});
    RunAction(kCopy);
    // This has to be an ASSERT: the two lines below take the first report and the box at index
    // "boxes", which exist only if at least one box was shown in this row.
    ASSERT_EQ(ErrorBoxes(boxes).size(), row.reports);
    EXPECT_EQ(ErrorBoxes(boxes).front(), ErrorText("C:\\dst\\a.txt", "Zugriff verweigert"))
        << "the report names the target that is in the way";
    EXPECT_EQ(windows_.messageBoxes()[boxes].buttons, MessageButtons::RetrySkipCancel);
    for (const char* name : {"b.txt", "d.txt"}) {
      const bool copied = std::find(row.copied.begin(), row.copied.end(), name) != row.copied.end();
      EXPECT_EQ(Exists(std::string("dst/") + name), copied) << name;
    }
    EXPECT_EQ(MarkedNames(0), row.marked);
  }
}

// A file inside a marked directory whose copy failed on the copy threads (the target disk is
// full) and is passed by leaves the directory marked: its copy is not complete.
TEST_F(CopyMoveTest, AFailedCopyPassedByInsideAMarkedDirectoryKeepsTheDirectoryMarked) {
  for (const MessageResult answer : {MessageResult::Skip, MessageResult::SkipAll}) {
    SCOPED_TRACE(answer == MessageResult::Skip ? "Überspringen" : "Alle überspringen");
    std::filesystem::remove_all(tree_.Path("dst"));
    tree_.Dir("dst");
    // The file of 256 KiB is four times the size of this disk, so its copy has to fail part way.
    // The mount lives for one pass of the loop and must be gone before the next remove_all, since
    // a directory that is a mount point cannot be removed. It also needs dst to exist, hence the
    // Dir just before.
    ScopedMount small(tree_.Path("dst"), "tmpfs", "size=64k");
    if (!small.mounted()) GTEST_SKIP() << "cannot mount tmpfs here";
    // The other files are empty: they take no blocks, so whichever order the copy threads
    // take, only big.bin can meet the full disk.
    tree_.File("src/d/a.txt", "").File("src/d/big.bin", std::string(256 * 1024, 'x'));
    tree_.File("src/e.txt", "");
    windows_.queueMessageBoxAnswer(answer);
    const std::size_t boxes = windows_.messageBoxes().size();
    Mark({"d", "e.txt"});
    RunAction(kCopy);
    ASSERT_EQ(ErrorBoxes(boxes).size(), 1u);
    EXPECT_TRUE(Exists("dst/d/a.txt"));
    EXPECT_FALSE(Exists("dst/d/big.bin"));
    EXPECT_TRUE(Exists("dst/e.txt"));
    // e.txt lies after d in the walk, and its copy shows that the walk went on. Only d stays
    // marked, although a.txt inside it did arrive.
    EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"d"});
  }
}

TEST_F(CopyMoveTest, AFailureIsReportedUnderTheEntryTheFailingCallConcerned) {
  FaultyFileSystem faulty(*host_);
  UseFileSystem(faulty);
  tree_.File("src/a.txt", "a").Dir("src/dir");
  // Calls that work on the target (opening the pending file, committing it, making the directory)
  // are reported under the target's name. A failing kCopyInto is reported under the source, even
  // when its code is a write fault, as the last row shows.
  const struct {
    const char* name;
    const char* marked;
    FsOperation operation;
    DosCode code;
    const char* named;
  } rows[] = {
      {"a target directory that takes no new files", "a.txt", FsOperation::kOpenPendingFile,
       dos::kAccessDenied, "C:\\dst\\a.txt"},
      {"the target's directory gone at the commit", "a.txt", FsOperation::kCommitPendingFile,
       dos::kPathNotFound, "C:\\dst\\a.txt"},
      {"a directory that cannot be made", "dir", FsOperation::kCreateDirectory,
       dos::kAccessDenied, "C:\\dst\\dir"},
      {"a source that cannot be read", "a.txt", FsOperation::kCopyInto, dos::kFileNotFound,
       "C:\\src\\a.txt"},
      {"a read or write fault", "a.txt", FsOperation::kCopyInto, dos::kWriteFault,
       "C:\\src\\a.txt"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Mark({row.marked});
    // The fault is set after Mark, so that the first call counted belongs to the copy and not to
    // the loading of the panes. It is cleared again after the run, so that the next row starts
    // with working calls.
    faulty.FailCall(row.operation, 1, row.code);
    const std::size_t boxes = windows_.messageBoxes().size();
    RunAction(kCopy);
    faulty.ClearFaults();
    EXPECT_EQ(ErrorBoxes(boxes),
              std::vector<std::string>{ErrorText(row.named, DosErrorText(row.code))});
    // Since each row fails, neither a.txt nor dir arrives in dst. The next row therefore meets no
    // entry of the same name and no question that could hide its report.
    EXPECT_EQ(MarkedNames(0), std::vector<std::string>{row.marked});
  }
}

TEST_F(CopyMoveTest, AReadOnlyTargetIsReplacedAndAHardLinkOfItKeepsTheOldBytes) {
  tree_.File("src/a.txt", "new").File("dst/a.txt", "old").Mode("dst/a.txt", 0444);
  // a.txt and alias.txt are now two names of one file. Writing the new bytes into the existing
  // file would change both. "old" under alias.txt shows that the copy is a file of its own that
  // took over the name, which needs write access to the directory and not to the read-only file.
  ASSERT_EQ(link(tree_.Path("dst/a.txt").c_str(), tree_.Path("dst/alias.txt").c_str()), 0);
  Params(0).askSame = 0;
  Mark({"a.txt"});
  RunAction(kCopy);
  EXPECT_EQ(Read("dst/a.txt"), "new");
  EXPECT_EQ(Read("dst/alias.txt"), "old");
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{});
}

TEST_F(CopyMoveTest, ACopyOntoTheSourceUnderAnotherNameLeavesItsBytes) {
  // The other pane reaches the source's directory through a link: the target is the source
  // itself. It must not be truncated to copy it onto itself.
  tree_.File("src/a.txt", "precious");
  // The link text is relative and is resolved from the directory that holds the link, so "alias"
  // leads to the src beside it. The two pane paths differ as text, and only a look at the files
  // themselves can tell that source and target are one.
  ASSERT_EQ(symlink("src", tree_.Path("alias").c_str()), 0);
  Params(0).askSame = 0;
  Load(0, "C:\\src");
  Load(1, "C:\\alias");
  SetActive(0);
  MarkNames(0, {"a.txt"});
  RunAction(kCopy);
  EXPECT_EQ(Read("src/a.txt"), "precious");
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(CopyMoveTest, WhenBothPanesShowOneDirectoryNothingIsTouched) {
  tree_.File("src/a.txt", "a").File("src/sub/b.txt", "b");
  // The snapshot takes in the whole drive and not only src, so a stray copy or a leftover
  // temporary file in any other place would show up as a change too.
  const TreeSnapshot before = SnapshotTree(tree_.root());
  Load(0, "C:\\src");
  Load(1, "c:\\src");  // the drive letter is no part of the name
  MarkNames(0, {"a.txt", "sub"});
  RunAction(kCopy);
  RunAction(kMove);
  EXPECT_EQ(DescribeTreeChanges(before, SnapshotTree(tree_.root())), "");
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(CopyMoveTest, TheOtherPanesOwnDirectoryIsNotCopiedIntoItself) {
  tree_.File("src/a.txt", "a").File("src/inner/b.txt", "b");
  Load(0, "C:\\src");
  Load(1, "C:\\src\\inner");
  // inner is both marked and the target of the copy. Entering it would mean copying the directory
  // into itself, where the walk could meet its own output. It is passed by while a.txt still goes
  // into it, and it keeps its mark because it was not copied.
  MarkNames(0, {"a.txt", "inner"});
  RunAction(kCopy);
  EXPECT_EQ(Read("src/inner/a.txt"), "a");
  EXPECT_FALSE(Exists("src/inner/inner"));
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"inner"}) << "the walk skipped it";
}

TEST_F(CopyMoveTest, LinksAreCopiedAsLinksAndNeverEntered) {
  tree_.File("src/file.txt", "f").File("src/dir/inner.txt", "i");
  tree_.Link("src/tofile", "file.txt").Link("src/todir", "dir").Link("src/dangling", "none");
  // The text of a link is copied as it is and not adapted to its new place. Here "../dir" will
  // mean dst/dir, which does not exist as dir is not marked, so the checks below compare link
  // texts and do not follow them.
  tree_.Link("src/tree/todir", "../dir");
  for (const char* link : {"src/tofile", "src/todir", "src/dangling", "src/tree/todir"}) {
    tree_.Time(link, 2011, 4, 5, 6, 7, 8);  // their own dates, not those they lead to
  }
  Mark({"tofile", "todir", "dangling", "tree"});
  RunAction(kCopy);
  for (const auto& [name, target] : {std::pair{"tofile", "file.txt"}, std::pair{"todir", "dir"},
                                     std::pair{"dangling", "none"},
                                     std::pair{"tree/todir", "../dir"}}) {
    SCOPED_TRACE(name);
    const std::string path = tree_.Path(std::string("dst/") + name);
    // This must stop the test when it fails, because read_symlink throws for a path that is no
    // link.
    ASSERT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::read_symlink(path).string(), target);
    // lstat gives the date of the link itself. stat would follow it, compare the dates of the
    // files behind, and fail outright for "dangling".
    struct stat copied, original;
    ASSERT_EQ(lstat(path.c_str(), &copied), 0);
    ASSERT_EQ(lstat(tree_.Path(std::string("src/") + name).c_str(), &original), 0);
    EXPECT_EQ(copied.st_mtime, original.st_mtime) << "keepDate keeps a link's date";
  }
  EXPECT_TRUE(ErrorBoxes().empty());

  // A move takes the link itself; what it points to stays.
  std::filesystem::remove_all(tree_.Path("dst"));
  tree_.Dir("dst");
  Mark({"todir", "tofile"});
  RunAction(kMove);
  EXPECT_TRUE(std::filesystem::is_symlink(tree_.Path("dst/todir")));
  EXPECT_FALSE(Exists("src/todir"));
  EXPECT_EQ(Read("src/dir/inner.txt"), "i");
  EXPECT_EQ(Read("src/file.txt"), "f");
}

// A FIFO cannot be copied: it is reported without a retry and the walk goes on, but neither
// it nor the marked tree it lies in counts as copied, so both keep their marks.
TEST_F(CopyMoveTest, AFifoInATreeIsReportedAndTheRestIsCopied) {
  // The pipe stands between a.txt and z.txt in the walk, so z.txt arrives only if the walk goes on
  // after the report. Opening a FIFO for reading normally waits for a writer, so a copy that
  // treated it like a file would hang here and not merely fail.
  tree_.File("src/tree/a.txt", "a").Fifo("src/tree/pipe").File("src/tree/z.txt", "z");
  tree_.File("src/after.txt", "after").Fifo("src/rohr");
  Mark({"tree", "after.txt", "rohr"});
  RunAction(kCopy);
  EXPECT_EQ(Read("dst/tree/a.txt"), "a");
  EXPECT_EQ(Read("dst/tree/z.txt"), "z");
  EXPECT_EQ(Read("dst/after.txt"), "after");
  EXPECT_FALSE(Exists("dst/tree/pipe"));
  EXPECT_FALSE(Exists("dst/rohr"));
  ASSERT_EQ(ErrorBoxes(),
            (std::vector<std::string>{ErrorText("C:\\src\\tree\\pipe", "Zugriff verweigert"),
                                      ErrorText("C:\\src\\rohr", "Zugriff verweigert")}));
  EXPECT_EQ(windows_.messageBoxes().back().buttons, MessageButtons::Ok) << "no retry to offer";
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"tree", "rohr"}));
}

TEST_F(CopyMoveTest, AMoveOnOneDriveRenames) {
  tree_.File("src/kept.txt", "k").Time("src/kept.txt", 2001, 2, 3, 4, 5, 6);
  tree_.File("src/now.txt", "n").Time("src/now.txt", 2001, 2, 3, 4, 5, 6);
  struct stat info;
  ASSERT_EQ(stat(tree_.Path("src/kept.txt").c_str(), &info), 0);
  // A rename within one file system keeps the inode, while a copy gets a new one as long as the
  // source exists. The number is taken before the move, since the path in src is gone afterwards.
  const ino_t inode = info.st_ino;
  Mark({"kept.txt"});
  RunAction(kMove);
  ASSERT_EQ(stat(tree_.Path("dst/kept.txt").c_str(), &info), 0);
  EXPECT_EQ(info.st_ino, inode) << "renamed, not copied";
  EXPECT_EQ(Entry("C:\\dst\\kept.txt").time, PackDosDateTime({2001, 2, 3, 4, 5, 6}));
  EXPECT_FALSE(Exists("src/kept.txt"));

  // Without keepDate the moved file takes the present moment, and the touch sets the archive
  // bit, which the set then clears.
  Params(1).keepDate = 0;
  Params(1).archiveKeep = 0;
  Params(1).archiveClear = 1;
  Mark({"now.txt"});
  RunAction(kMove);
  // The file was dated 2001, and the test's own clock supplies "now", so the stamp can be compared
  // exactly. An attribute of 0 depends on the order of the two steps: clearing the archive bit
  // before the touch would leave it set by the touch.
  EXPECT_EQ(Entry("C:\\dst\\now.txt").time, PackDosDateTime(system_.now));
  EXPECT_EQ(int{Entry("C:\\dst\\now.txt").attr}, 0);
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(CopyMoveTest, AMoveOnOneDriveReplacesAFileOnlyWithConsent) {
  // The rename replaces in one step: the source is never lost, and a target that is a hard
  // link of the source keeps the bytes.
  enum class Target { kOld, kNewer, kReadOnly, kHardLink, kDirectory };
  const struct {
    const char* name;
    Target target;
    int ask, skip, newer;
    std::vector<MessageResult> answers;
    bool replaced;
    const char* error;  // the report, if any
  } rows[] = {
      {"asked, Ja", Target::kOld, 1, 0, 0, {MessageResult::Ok}, true, nullptr},
      {"asked, Nein", Target::kOld, 1, 0, 0, {MessageResult::Cancel}, false, nullptr},
      {"skipped", Target::kOld, 0, 1, 0, {}, false, nullptr},
      {"newer only, an older target", Target::kOld, 0, 0, 1, {}, true, nullptr},
      {"newer only, a newer target", Target::kNewer, 0, 0, 1, {}, false, nullptr},
      {"Kopieren, a read-only target", Target::kReadOnly, 0, 0, 0, {}, true, nullptr},
      {"asked, Ja, the target a hard link", Target::kHardLink, 1, 0, 0, {MessageResult::Ok},
       true, nullptr},
      {"a directory in the way", Target::kDirectory, 0, 0, 0, {}, false, "Zugriff verweigert"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove_all(tree_.Path("dst"));
    // The source is written again for each row, because the rows that replace the target have
    // moved it away.
    tree_.File("src/a.txt", "new").Time("src/a.txt", 2021, 5, 6).Dir("dst");
    switch (row.target) {
      case Target::kOld: tree_.File("dst/a.txt", "old").Time("dst/a.txt", 2019, 5, 6); break;
      case Target::kNewer: tree_.File("dst/a.txt", "old").Time("dst/a.txt", 2023, 5, 6); break;
      case Target::kReadOnly: tree_.File("dst/a.txt", "old").Mode("dst/a.txt", 0444); break;
      case Target::kHardLink:
        // POSIX rename does nothing and reports success when both names already belong to the same
        // file, so both would remain. The move has to remove the source name itself in this case,
        // which the absence of src/a.txt and the link count of 1 check below.
        ASSERT_EQ(link(tree_.Path("src/a.txt").c_str(), tree_.Path("dst/a.txt").c_str()), 0);
        break;
      case Target::kDirectory: tree_.File("dst/a.txt/inside", "inside"); break;
    }
    struct stat info;
    ASSERT_EQ(stat(tree_.Path("src/a.txt").c_str(), &info), 0);
    const ino_t inode = info.st_ino;
    Params(1).askSame = static_cast<std::uint8_t>(row.ask);
    Params(1).skipSame = static_cast<std::uint8_t>(row.skip);
    Params(1).newerOnly = static_cast<std::uint8_t>(row.newer);
    for (const MessageResult answer : row.answers) {
      windows_.queueDialog("AskAll", {answer == MessageResult::Ok ? DialogAction::Ok()
                                                               : DialogAction::Cancel()});
    }
    const std::size_t boxes = windows_.messageBoxes().size();
    Mark({"a.txt"});
    RunAction(kMove);
    if (row.replaced) {
      EXPECT_FALSE(Exists("src/a.txt"));
      EXPECT_EQ(Read("dst/a.txt"), "new");
      ASSERT_EQ(stat(tree_.Path("dst/a.txt").c_str(), &info), 0);
      EXPECT_EQ(info.st_ino, inode) << "renamed, not copied";
      EXPECT_EQ(info.st_nlink, 1u);
    } else {
      EXPECT_EQ(Read("src/a.txt"), "new");
      if (row.target == Target::kDirectory) {
        EXPECT_EQ(Read("dst/a.txt/inside"), "inside");
      } else {
        EXPECT_EQ(Read("dst/a.txt"), "old");
      }
    }
    // The move reports the directory in its way under the name of the source, unlike the copy,
    // which names the target in the same situation.
    if (row.error != nullptr) {
      EXPECT_EQ(ErrorBoxes(boxes),
                std::vector<std::string>{ErrorText("C:\\src\\a.txt", row.error)});
      EXPECT_EQ(MarkedNames(0), std::vector<std::string>{"a.txt"});
    } else {
      EXPECT_TRUE(ErrorBoxes(boxes).empty()) << ErrorBoxes(boxes).front();
      EXPECT_TRUE(MarkedNames(0).empty());
    }
  }
}

TEST_F(CopyMoveTest, AMarkedDirectoryMovesByOneRenameWhenTheResultIsTheSame) {
  BuildThreeLevels(tree_, "src/tree");
  const TreeSnapshot before = SnapshotTree(tree_.Path("src/tree"));
  // No fault is ever set on this file system. It passes the calls on and is used only to count
  // them.
  FaultyFileSystem counting(*host_);
  UseFileSystem(counting);
  Mark({"tree"});
  RunAction(kMove);
  EXPECT_EQ(DescribeTreeChanges(before, SnapshotTree(tree_.Path("dst/tree"))), "");
  EXPECT_FALSE(Exists("src/tree"));
  EXPECT_EQ(counting.Calls(FsOperation::kCreateDirectory), 0);
  // One rename and no new directory mean that the tree moved as a whole. The comparison of the
  // trees alone could not tell this from a move entry by entry, which ends with the same result.
  EXPECT_EQ(counting.Calls(FsOperation::kRename), 1);
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(CopyMoveTest, AMoveEntryByEntryGivesTheSameTree) {
  // Without keepDate the files take the present date one by one; the tree is otherwise the
  // same, and the emptied directories are gone.
  BuildThreeLevels(tree_, "src/tree");
  TreeSnapshot expected = SnapshotTree(tree_.Path("src/tree"));
  // One rename of the whole tree would leave the files inside with their old dates, so switching
  // keepDate off forces the walk through the entries.
  Params(1).keepDate = 0;
  Mark({"tree"});
  RunAction(kMove);
  TreeSnapshot moved = SnapshotTree(tree_.Path("dst/tree"));
  for (auto& [path, node] : moved) {
    if (node.type == 'f') {
      EXPECT_EQ(Entry("C:\\dst\\tree\\" + path).time, PackDosDateTime(system_.now)) << path;
    }
    // The dates are made equal before the comparison, which then covers everything else in the
    // nodes. The files' new dates were checked just above, and those of the directories are left
    // out. A path that only the target has would get an empty node in "expected", and the
    // comparison would then set that node against the real one.
    node.modified = expected[path].modified;
  }
  EXPECT_EQ(DescribeTreeChanges(expected, moved), "");
  EXPECT_FALSE(Exists("src/tree"));
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(CopyMoveTest, AFilteredMoveLeavesWhatTheFilterHides) {
  tree_.File("src/tree/a.txt", "a").File("src/tree/b.dat", "b");
  Mark({"tree"});
  PaneState& pane = panes_->panes[0];
  // The filter is switched on after Mark, straight in the pane's state, so the directory is
  // already marked. The filter then acts on what the walk finds inside it: a.txt goes, b.dat
  // stays, and src\tree cannot be removed because it still holds a file.
  pane.filterOn = true;
  pane.filter.pattern = "*.txt";
  RunAction(kMove);
  EXPECT_EQ(Read("dst/tree/a.txt"), "a");
  EXPECT_FALSE(Exists("dst/tree/b.dat"));
  EXPECT_EQ(Read("src/tree/b.dat"), "b");
  ASSERT_EQ(ErrorBoxes().size(), 1u);
  EXPECT_EQ(ErrorBoxes()[0], ErrorText("C:\\src\\tree", "Zugriff verweigert"))
      << "the directory that is not empty is reported";
}

TEST_F(CopyMoveTest, CopyAsAsksForTheNameAndRefusesWhatIsNoName) {
  tree_.File("src/a.txt", "a");
  windows_.queueDialog("Input", {DialogAction::Type(101, "x/y"), DialogAction::Ok()});
  windows_.queueDialog("Input", {DialogAction::Type(101, ".."), DialogAction::Ok()});
  // In UTF-8 the "Ä" takes two bytes, and with 253 times "n" that makes 255 bytes, the longest
  // name common Linux file systems take. One more letter would be too long for the host although
  // the name would still have only 255 characters.
  const std::string longName = "Ä" + std::string(253, 'n');  // 254 characters, 255 bytes
  windows_.queueDialog("Input", {DialogAction::Type(101, longName), DialogAction::Ok()});
  Mark({"a.txt"});
  RunAction(kCopyAs);
  const DialogRecord* prompt = windows_.lastDialog("Input");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->opened.text(100), "Kopiere als");
  // The prompt comes back after each refused text, so one marked file uses up all three queued
  // inputs: "x/y" and ".." each bring an explanation, and the third is accepted.
  EXPECT_EQ(BoxTexts().size(), 2u) << "each refused text is explained";
  EXPECT_EQ(Read("dst/" + longName), "a");

  tree_.File("src/b.txt", "b");
  windows_.queueDialog("Input", {DialogAction::Type(101, "Mixed:Case.TXT"), DialogAction::Ok()});
  Mark({"b.txt"});
  RunAction(kCopyAs);
  EXPECT_EQ(Read("dst/Mixed:Case.TXT"), "b") << "the case and the colon are kept";
}

TEST_F(CopyMoveTest, ADirectoryCopiedUnderANewNameTakesItsContentsThere) {
  // Every entry is asked for; only the directory's own name is changed, the prompts for the
  // entries inside it are cancelled (they keep their names).
  const struct {
    const char* name;
    std::uint8_t action;
    const char* target;  // where the new name is, relative to the test's directory
  } rows[] = {
      {"Kopiere als", kCopyAs, "dst/NEU"},
      {"Verschiebe als", kMoveAs, "dst/NEU"},
      {"Dupliziere", kDuplicate, "src/NEU"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    BuildThreeLevels(tree_, "src/tree");
    const TreeSnapshot before = SnapshotTree(tree_.Path("src/tree"));
    // A single answer is queued, and it goes to the prompt for the marked directory, which comes
    // before those for its contents.
    windows_.queueDialog("Input", {DialogAction::Type(101, "NEU"), DialogAction::Ok()});
    const std::size_t boxes = windows_.messageBoxes().size();
    Mark({"tree"});
    RunAction(row.action);
    EXPECT_EQ(DescribeTreeChanges(before, SnapshotTree(tree_.Path(row.target))), "");
    EXPECT_TRUE(ErrorBoxes(boxes).empty()) << ErrorBoxes(boxes).front();
    // dst/tree must not exist in any row: the contents have to follow the new name, and must not
    // be put under the old one beside it.
    EXPECT_EQ(Exists("src/tree"), row.action != kMoveAs);
    EXPECT_FALSE(Exists("dst/tree"));
    std::filesystem::remove_all(tree_.Path("src"));
    std::filesystem::remove_all(tree_.Path("dst"));
    tree_.Dir("src").Dir("dst");
  }

  // A directory inside renamed as well takes its own contents along.
  tree_.File("src/dir/inner/x.txt", "x");
  // The order in the queue is the order of the walk: the first name goes to dir, the second to
  // inner. The prompt for x.txt finds no answer left and the file keeps its name.
  windows_.queueDialog("Input", {DialogAction::Type(101, "NEU"), DialogAction::Ok()});
  windows_.queueDialog("Input", {DialogAction::Type(101, "INNEN"), DialogAction::Ok()});
  Mark({"dir"});
  RunAction(kCopyAs);
  EXPECT_EQ(Read("dst/NEU/INNEN/x.txt"), "x");
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(CopyMoveTest, DuplicateCopiesWithinTheDirectory) {
  tree_.File("src/a.txt", "a").File("src/b.txt", "b").File("src/c.txt", "c");
  windows_.queueDialog("Input", {DialogAction::Type(101, "a2.txt"), DialogAction::Ok()});
  windows_.queueDialog("Input", {DialogAction::Ok()});      // the name left as it is
  windows_.queueDialog("Input", {DialogAction::Cancel()});  // the same
  Mark({"a.txt", "b.txt", "c.txt"});
  RunAction(kDuplicate);
  EXPECT_EQ(windows_.lastDialog("Input")->opened.text(100), "Dupliziere als");
  // Only a.txt was given another name. Leaving the name as it is and cancelling both lead to no
  // duplicate, so the pane ends with four entries, the three files and a2.txt, and b.txt still
  // holds its bytes.
  EXPECT_EQ(Read("src/a2.txt"), "a");
  EXPECT_EQ(Read("src/b.txt"), "b");
  EXPECT_TRUE(ErrorBoxes().empty());
  EXPECT_EQ(Names(0).size(), 4u) << "the active pane shows the duplicate";
  EXPECT_FALSE(Exists("dst/a2.txt"));
}

TEST_F(CopyMoveTest, MoveAsRenamesEveryEntryItIsGiven) {
  tree_.File("src/a.txt", "a");
  windows_.queueDialog("Input", {DialogAction::Type(101, "b.txt"), DialogAction::Ok()});
  Mark({"a.txt"});
  RunAction(kMoveAs);
  EXPECT_EQ(windows_.lastDialog("Input")->opened.text(100), "Verschiebe als");
  EXPECT_EQ(Read("dst/b.txt"), "a");
  EXPECT_FALSE(Exists("src/a.txt"));
}

TEST_F(CopyMoveTest, ATargetPathLongerThanTheHostAllowsFailsForThatEntry) {
  // Directories below dst up to some 4,000 bytes of host path: a name of 200 bytes does not
  // fit below them, a short one does.
  std::string deep = "dst";
  // Each turn adds 201 bytes. With a root of 20 bytes the path starts at 23, and after 20 turns it
  // has 4,043. The file named "a" then ends at about 4,046 bytes, while a name of 200 bytes would
  // end at about 4,245, beyond the 4,096 that Linux allows for a path. Each directory name stays
  // below the limit of 255 bytes for a single name.
  for (int i = 0; tree_.root().size() + deep.size() + 201 < 4060; ++i) {
    deep += "/" + std::string(200, static_cast<char>('a' + i));
  }
  tree_.Dir(deep);
  const std::string name(200, 'f');
  tree_.File("src/" + name, "x").File("src/a", "a");
  Load(0, "C:\\src");
  std::string dosDeep = "C:\\" + deep;
  std::replace(dosDeep.begin(), dosDeep.end(), '/', '\\');
  Load(1, dosDeep);
  SetActive(0);
  MarkNames(0, {name, "a"});
  RunAction(kCopy);
  ASSERT_EQ(ErrorBoxes().size(), 1u);
  EXPECT_NE(ErrorBoxes()[0].find("Pfad nicht gefunden"), std::string::npos);
  EXPECT_TRUE(Exists(deep + "/a")) << "the entry before it fits and is copied";
  EXPECT_EQ(MarkedNames(0), std::vector<std::string>{name});
}

// A large file goes in pieces with the window looked at between them: it shows the file's
// bytes, and "Abbruch" in the middle of the file ends the copy there. Nothing of the copy is
// left, the file it was to replace is as it was, the entry stays marked and no error is told.
TEST_F(CopyMoveTest, AbbruchWithinALargeFileLeavesTheOldTargetAndTheMark) {
  // Six pieces of 48 MiB are 8 MiB each, which is why the text caught at the first look within the
  // file reads "8,0 MB von 48,0 MB".
  const std::string content(std::size_t{48} << 20, 'g');  // six pieces
  tree_.File("src/gross.bin", content).File("dst/gross.bin", "the old version");
  tree_.File("src/later.txt", "later");
  CopyParamSet& set = state_.copyParams.sets[0];
  set.askSame = 0;  // the old target is replaced without a question
  set.skipSame = 0;
  std::int64_t clock = 1'000'000;
  // Each reading of the clock moves it on by a full interval, so each look at the window finds the
  // display of the bytes due again. With the real clock a fast disk could finish a piece before
  // the interval is over, and no text would be shown.
  panes_->monotonicMilliseconds = [&clock] { return clock += kFileBytesIntervalMs; };
  std::string shown;
  windows_.atPump(2, [&] { shown = windows_.openDialogView("BusyInfo")->text(kProgressFileCount); });
  windows_.clickModelessAtPump("BusyInfo", 2, kProgressAbort);  // the first look within it
  Mark({"gross.bin", "later.txt"});
  RunAction(kCopy);
  // The function refers to the local variable "clock", so it has to be taken out before that goes
  // out of scope.
  panes_->monotonicMilliseconds = nullptr;
  EXPECT_EQ(shown, "8,0 MB von 48,0 MB");
  EXPECT_EQ(Read("dst/gross.bin"), "the old version");
  EXPECT_FALSE(Exists("dst/later.txt"));
  EXPECT_TRUE(TemporaryLeftovers(tree_.root()).empty());
  EXPECT_TRUE(BoxTexts().empty()) << "Abbruch is no failure";
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"gross.bin", "later.txt"}));
}

TEST_F(CopyMoveTest, AbbruchDuringATreeLeavesWholeFilesAndTheRestMarked) {
  // The files of the walked directory are copied on threads: those begun are finished, none
  // is left in part, and what the walk did not reach or not finish stays marked.
  const int files = 40;
  // The names run from f100 to f139. With three digits each, their alphabetical order is also
  // their numerical one. The 40 files of 256 KiB make 10 MiB in all, work enough for the abort to
  // fall in the middle of it.
  for (int i = 0; i < files; ++i) {
    tree_.File("src/tree/f" + std::to_string(100 + i), std::string(256 << 10, 'a' + i % 26));
  }
  tree_.File("src/later.txt", "later");
  // Abbruch from the tenth pass on, once a first copy is whole in the target (a copy gets its
  // name only when it is committed): a busy machine's threads may not have finished one by then.
  std::function<void()> abortOnceOneIsWhole = [&] {
    bool whole = false;
    std::error_code error;
    // dst/tree may not exist yet when the first look comes. The form with an error code then gives
    // an empty range where the other would throw, and the look counts as "nothing whole yet".
    for (const auto& entry : std::filesystem::directory_iterator(tree_.Path("dst/tree"), error)) {
      whole = whole || !entry.path().filename().string().starts_with(".fenrik-");
    }
    if (whole) {
      windows_.clickModelessAtPump("BusyInfo", windows_.pumps() + 1, kProgressAbort);
    } else {
      // The function puts itself on the next pump again until a finished file is seen, and the
      // click then follows one pump later. It refers to itself and to the test's objects by
      // reference, so it must stay alive until RunAction has returned.
      windows_.atPump(windows_.pumps() + 1, abortOnceOneIsWhole, false);
    }
  };
  windows_.atPump(10, abortOnceOneIsWhole, false);
  Mark({"tree", "later.txt"});
  RunAction(kCopy);
  int copied = 0;
  for (const auto& entry : std::filesystem::directory_iterator(tree_.Path("dst/tree"))) {
    const std::string name = entry.path().filename().string();
    // A temporary file left behind would fail here as well, since src/tree has no file of its name
    // to compare with.
    EXPECT_EQ(ReadWholeFile(entry.path().string()), Read("src/tree/" + name)) << name;
    ++copied;
  }
  EXPECT_GT(copied, 0);
  // At least one copy was whole before the click, hence more than 0. Fewer than 40 shows that the
  // abort did stop the walk and did not just come after its end.
  EXPECT_LT(copied, files);
  EXPECT_TRUE(TemporaryLeftovers(tree_.root()).empty());
  EXPECT_FALSE(Exists("dst/later.txt"));
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"tree", "later.txt"}))
      << "the directory whose copy was stopped within it is not done";
  EXPECT_EQ(Names(1), std::vector<std::string>{"tree"}) << "the receiving pane was read again";
  EXPECT_TRUE(ErrorBoxes().empty());
}

TEST_F(CopyMoveTest, RetryRepeatsTheFailedStep) {
  tree_.File("src/a.txt", "a");
  FaultyFileSystem faulty(*host_);
  // The fault hits the first kCopyInto only, so the repeated step is the second call and succeeds.
  // It can be set before Mark here, because loading the panes copies no bytes. Exactly one report
  // is expected, and the entry loses its mark as if nothing had failed.
  faulty.FailCall(FsOperation::kCopyInto, 1, dos::kWriteFault);
  UseFileSystem(faulty);
  windows_.queueMessageBoxAnswer(MessageResult::Retry);
  Mark({"a.txt"});
  RunAction(kCopy);
  EXPECT_EQ(ErrorBoxes(), std::vector<std::string>{ErrorText("C:\\src\\a.txt", "Schreibfehler")});
  EXPECT_EQ(Read("dst/a.txt"), "a");
  EXPECT_TRUE(MarkedNames(0).empty());
}

TEST_F(CopyMoveTest, CopyParamsEditTheirOwnSet) {
  // Action 15 opens the dialog on set 0 and action 21 on set 1, as the two headings confirm.
  // Control 108 leaves archiveKeep at 0, control 104 leaves skipSame at 1.
  windows_.queueDialog("CopyPara", {DialogAction::Click(108), DialogAction::Ok()});
  RunAction(15);
  EXPECT_EQ(windows_.lastDialog("CopyPara")->opened.text(100), "------ Copy-Parameter ------");
  windows_.queueDialog("CopyPara", {DialogAction::Click(104), DialogAction::Ok()});
  RunAction(21);
  EXPECT_EQ(windows_.lastDialog("CopyPara")->opened.text(100), "------ Move-Parameter ------");
  EXPECT_EQ(Params(0).archiveKeep, 0);
  // These crossed checks catch a dialog that writes to the wrong set: skipSame was chosen only in
  // the second dialog and must still be 0 in set 0, and archiveKeep was changed only in the first
  // and must still be 1 in set 1.
  EXPECT_EQ(Params(0).skipSame, 0);
  EXPECT_EQ(Params(1).archiveKeep, 1);
  EXPECT_EQ(Params(1).skipSame, 1);
  EXPECT_TRUE(shell_->calls.empty());
}

}  // namespace
}  // namespace fenrik
