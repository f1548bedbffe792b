/*
 * Runs BatchWalk over a pane filled from a temporary drive and checks which paths the operation is
 * handed, which marks are left, and what the status line and the progress window show meanwhile. A
 * test marks lines by index, the walk calls the operation with one path at a time, and the
 * returned answer decides whether it goes on, stops or passes the entry over. The current entry,
 * the walk's flags and the clock hook live in the shared context, which operations read and change
 * during the walk. Window contents are read in callbacks tied to message pumps, which have to be
 * registered before the walk starts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "panes/batch_walk.h"
#include "panes/pane_fixture.h"

namespace fenrik {
namespace {

using Paths = std::vector<std::string>;

constexpr char kNothingMarked[] = "Keine relevanten Einträge markiert!";

// C:\W with, in the default order: 0 EMPTY (only an empty subdirectory), 1 LINK (a link to
// SUB), 2 SUB (X.TXT and DEEP\Y.TXT), 3 A.TXT, 4 B.TXT.
class WalkTest : public PaneFixture {
 protected:
  void SetUp() override {
    MakeDir("W/EMPTY/INNER");
    MakeFile("W/SUB/X.TXT");
    MakeFile("W/SUB/DEEP/Y.TXT");
    MakeLink("W/LINK", "SUB");
    MakeFile("W/A.TXT");
    MakeFile("W/B.TXT");
    Load(0, "C:\\W");
    // The tests address entries by line index, so another order would make Mark pick the wrong
    // ones; a fatal failure here keeps the test body from running.
    ASSERT_EQ(Names(0), (Paths{"EMPTY", "LINK", "SUB", "A.TXT", "B.TXT"}));
  }

  // Runs a walk over the marked lines; the operation records each path and answers from
  // answers (by path; 0 when absent).
  Paths Walk(const WalkOptions& options, const std::string& title = "",
             const std::vector<std::pair<std::string, int>>& answers = {}) {
    Paths visited;
    // Answers are matched against the whole path, so entries inside subdirectories can be answered
    // too. The running flag has to be set at every call and cleared after the walk, also when it
    // was stopped or aborted.
    BatchWalk(*context_, 0, [&](const std::string& path) -> std::uint8_t {
      visited.push_back(path);
      EXPECT_TRUE(context_->walkRunning);
      for (const auto& [answerPath, answer] : answers) {
        if (answerPath == path) {
          return static_cast<std::uint8_t>(answer);
        }
      }
      return WalkContinue;
    }, options, title);
    EXPECT_FALSE(context_->walkRunning);
    return visited;
  }

  // Looks through the boxes of the whole test, not just those of the last walk; a test with
  // several walks has to compare the number of boxes before and after each.
  bool NothingMarkedShown() const {
    const auto& boxes = windows_.messageBoxes();
    return std::any_of(boxes.begin(), boxes.end(), [](const MessageBoxRecord& box) {
      return box.text == kNothingMarked && box.caption == "Fenrik Fehlermeldung" &&
             box.icon == MessageIcon::Stop;
    });
  }
};

// The flags are positional and must follow the member order of WalkOptions. The third enters
// marked directories, the fourth unmarks what was done, the fifth passes over the other pane's
// path and the sixth fills the list again at the end. With the second off, kTouch enters SUB but
// hands over only the files in it.
const WalkOptions kTouch{true, false, true, true, false, true};
const WalkOptions kDelete{true, true, true, false, false, false};
const WalkOptions kCopy{true, true, true, true, true, false};
const WalkOptions kRename{true, true, false, true, false, true};
const WalkOptions kDirsOnlyCall{false, true, true, true, false, false};

TEST_F(WalkTest, OptionsTable) {
  struct Row {
    const char* label;
    WalkOptions options;
    std::vector<int> marked;
    std::string otherPane;
    Paths visited;  // in any order within a walked directory
    std::vector<int> markedAfter;
    bool nothingMarked;
  } const rows[] = {
      {"touch: only a directory marked", kTouch, {2}, "",
       {"C:\\W\\SUB\\DEEP\\Y.TXT", "C:\\W\\SUB\\X.TXT"}, {2}, false},
      {"touch: a directory without files", kTouch, {0}, "", {}, {0}, true},
      {"touch: files are unmarked", kTouch, {3, 4}, "", {"C:\\W\\A.TXT", "C:\\W\\B.TXT"}, {},
       false},
      {"delete: directory before its contents", kDelete, {2}, "",
       {"C:\\W\\SUB", "C:\\W\\SUB\\DEEP", "C:\\W\\SUB\\DEEP\\Y.TXT", "C:\\W\\SUB\\X.TXT"}, {2},
       false},
      {"delete: a link is not descended", kDelete, {1}, "", {"C:\\W\\LINK"}, {1}, false},
      {"touch: a link is not descended", kTouch, {1}, "", {}, {1}, true},
      {"nothing marked", kDelete, {}, "", {}, {}, true},
      {"copy: other pane's path skipped", kCopy, {2, 3}, "C:\\W\\SUB", {"C:\\W\\A.TXT"}, {2},
       false},
      {"copy: path compared exactly", kCopy, {2}, "c:\\w\\sub",
       {"C:\\W\\SUB", "C:\\W\\SUB\\DEEP", "C:\\W\\SUB\\DEEP\\Y.TXT", "C:\\W\\SUB\\X.TXT"}, {},
       false},
      {"copy: only the skipped entry", kCopy, {2}, "C:\\W\\SUB", {}, {2}, true},
      {"copy: skipped within a subdirectory", kCopy, {2}, "C:\\W\\SUB\\DEEP",
       {"C:\\W\\SUB", "C:\\W\\SUB\\X.TXT"}, {}, false},
      {"rename: no descent", kRename, {2, 4}, "", {"C:\\W\\SUB", "C:\\W\\B.TXT"}, {}, false},
      {"directories only: top-level file too", kDirsOnlyCall, {2, 3}, "",
       {"C:\\W\\SUB", "C:\\W\\SUB\\DEEP", "C:\\W\\A.TXT"}, {}, false},
  };
  for (const Row& row : rows) {
    Load(0, "C:\\W");
    Load(1, row.otherPane);
    Mark(0, row.marked);
    const std::size_t boxesBefore = windows_.messageBoxes().size();
    Paths visited = Walk(row.options);
    // The order within a directory is left open, so both sides are sorted; that a directory
    // precedes its contents is checked by the next test.
    std::sort(visited.begin(), visited.end());
    Paths expected = row.visited;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(visited, expected) << row.label;
    EXPECT_EQ(Marked(0), row.markedAfter) << row.label;
    EXPECT_EQ(windows_.messageBoxes().size() > boxesBefore, row.nothingMarked) << row.label;
  }
  EXPECT_TRUE(NothingMarkedShown());
}

TEST_F(WalkTest, DirectoryComesBeforeItsContents) {
  Mark(0, {2});
  const Paths visited = Walk(kDelete);
  // A path that was not visited gives end(), so a missing directory fails the comparison. That the
  // contents are visited at all is settled by the delete row of OptionsTable.
  const auto at = [&](const char* path) { return std::find(visited.begin(), visited.end(), path); };
  EXPECT_LT(at("C:\\W\\SUB"), at("C:\\W\\SUB\\X.TXT"));
  EXPECT_LT(at("C:\\W\\SUB\\DEEP"), at("C:\\W\\SUB\\DEEP\\Y.TXT"));
}

TEST_F(WalkTest, StopAnswers) {
  struct Row {
    const char* label;
    int answer;
    std::vector<int> markedAfter;
  } const rows[] = {
      {"stop and keep the mark", WalkStopKeepMark, {3, 4}},
      {"stop", WalkStop, {4}},
      {"other values stop", 7, {4}},
  };
  for (const Row& row : rows) {
    Mark(0, {3, 4});
    const Paths visited = Walk(kRename, "", {{"C:\\W\\A.TXT", row.answer}});
    EXPECT_EQ(visited, (Paths{"C:\\W\\A.TXT"})) << row.label;
    EXPECT_EQ(Marked(0), row.markedAfter) << row.label;
  }
}

TEST_F(WalkTest, AnEntryPassedOverStaysMarkedAndIsNotEntered) {
  Mark(0, {2, 3});
  // kCopy enters directories, so without this answer DEEP, X.TXT and Y.TXT would follow SUB.
  // Unlike a stop, it lets the walk go on to A.TXT, which is unmarked as usual.
  const Paths visited = Walk(kCopy, "", {{"C:\\W\\SUB", WalkPassKeepMark}});
  EXPECT_EQ(visited, (Paths{"C:\\W\\SUB", "C:\\W\\A.TXT"}));
  EXPECT_EQ(Marked(0), std::vector<int>{2});
}

// The counters follow every unmarked entry; the line shows them when 40 ms have passed since
// it was last written (a clock that runs 50 ms per entry shows each step, one that stands still
// the marks as they were until the end). An operation sees the line of the entries before it.
TEST_F(WalkTest, CountersFollowTheUnmarking) {
  struct Case {
    std::int64_t msPerEntry;
    Paths lines;
  };
  const Case cases[] = {
      {50, {"001/003 Dirs 002/002 Files ", "000/003 Dirs 002/002 Files ",
            "000/003 Dirs 001/002 Files "}},
      {0, {"001/003 Dirs 002/002 Files ", "001/003 Dirs 002/002 Files ",
           "001/003 Dirs 002/002 Files "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msPerEntry);
    std::int64_t clock = 1000;
    // The hook refers to a local of this loop turn, so it is taken out again below before that
    // local goes away.
    context_->monotonicMilliseconds = [&clock] { return clock; };
    UpdateStatus(*context_, 0, 0, 0, Recount::Yes);
    Mark(0, {2, 3, 4});
    std::vector<std::string> statusSeen;
    std::vector<std::pair<int, int>> countersSeen;
    BatchWalk(*context_, 0, [&](const std::string&) -> std::uint8_t {
      statusSeen.push_back(Status(0).substr(0, 27));
      countersSeen.emplace_back(context_->panes[0].markedDirs, context_->panes[0].markedFiles);
      clock += c.msPerEntry;
      return WalkContinue;
    }, WalkOptions{true, true, false, true, false, false}, "");
    EXPECT_EQ(countersSeen, (std::vector<std::pair<int, int>>{{1, 2}, {0, 2}, {0, 1}}));
    // With 50 ms per entry the clock stands at 1050 after SUB, past the 40 ms, so the second call
    // reads 000/003; with 0 ms it still reads 001/003, although the pane's own counter is already
    // 0.
    EXPECT_EQ(statusSeen, c.lines);
    EXPECT_EQ(Status(0).substr(0, 27), "000/003 Dirs 000/002 Files ");
    context_->monotonicMilliseconds = nullptr;
  }
}

TEST_F(WalkTest, RemovingEntriesKeepsTheLinesAligned) {
  Mark(0, {0, 2, 3, 4});
  Paths visited;
  BatchWalk(*context_, 0, [&](const std::string& path) -> std::uint8_t {
    visited.push_back(path);
    // Acts on the pane's current entry, which the walk has set to the marked line being done.
    // Directories are not entered here, since what lies below one has no line in the pane.
    RemoveCurrentEntry(context_->panes[0]);
    return WalkContinue;
  }, WalkOptions{true, true, false, true, false, false}, "");
  EXPECT_EQ(visited, (Paths{"C:\\W\\EMPTY", "C:\\W\\SUB", "C:\\W\\A.TXT", "C:\\W\\B.TXT"}));
  // Dropping lines during the walk would shift the indexes of those still to come: with EMPTY and
  // SUB gone, A.TXT would move from 3 to 1. The counts do follow at once.
  EXPECT_EQ(Lines(0).size(), 5u);  // the lines stay until the list is filled again
  EXPECT_EQ(Status(0).substr(0, 27), "000/001 Dirs 000/000 Files ");
  FillList(*context_, 0);
  EXPECT_EQ(Names(0), (Paths{"LINK"}));
  EXPECT_EQ(Lines(0).size(), 1u);
}

TEST_F(WalkTest, CurrentNamesTheMarkedEntryOnly) {
  Mark(0, {2});
  Paths currents;
  BatchWalk(*context_, 0, [&](const std::string&) -> std::uint8_t {
    const std::size_t current = context_->panes[0].current;
    currents.push_back(current == kNoEntry ? "none" : context_->panes[0].entries[current].name);
    return WalkContinue;
  }, kDelete, "");
  ASSERT_FALSE(currents.empty());
  EXPECT_EQ(currents[0], "SUB");
  EXPECT_TRUE(std::all_of(currents.begin() + 1, currents.end(),
                          [](const std::string& name) { return name == "none"; }));
  EXPECT_EQ(context_->panes[0].current, kNoEntry);
}

TEST_F(WalkTest, AWalkForFullEntriesOffersWhatItsSearchFoundWithinDirectoriesOnly) {
  // Pane 0 need not be loaded again for the new size, because SUB is searched only when the walk
  // enters it.
  MakeFile("W/SUB/X.TXT", 700);
  Load(1, "C:\\W");
  Mark(1, {3});  // A.TXT, for a walk within the walk
  Mark(0, {2, 4});
  // kDelete keeps the marks, so the second turn of the loop walks the same two entries.
  WalkOptions options = kDelete;
  for (const bool full : {true, false}) {
    options.fullEntries = full;
    Paths seen;
    BatchWalk(*context_, 0, [&](const std::string& path) -> std::uint8_t {
      // Null for the marked entries themselves, which come from the pane and not from a search,
      // and for every path when fullEntries is off.
      const SearchResult* entry = context_->walkedEntry;
      seen.push_back(path + (entry == nullptr ? " -" : " " + std::to_string(entry->size)));
      if (path == "C:\\W\\SUB\\X.TXT") {
        // A walk started inside an operation must not disturb the outer one: it sees null for its
        // own marked file, and the pointer for X.TXT is back when it returns. Its options leave
        // A.TXT marked, which the second turn needs.
        BatchWalk(*context_, 1, [&](const std::string& inner) -> std::uint8_t {
          seen.push_back("within: " + inner + (context_->walkedEntry == nullptr ? " -" : " +"));
          return WalkContinue;
        }, WalkOptions{.applyToFiles = true}, "");
        EXPECT_EQ(context_->walkedEntry, entry) << "the outer walk's entry again";
      }
      return WalkContinue;
    }, options, "");
    // The expected list has to be written in sorted order, where a blank comes before a backslash:
    // "SUB -" precedes "SUB\DEEP".
    std::sort(seen.begin(), seen.end());
    const std::string size = full ? " 700" : " -";
    EXPECT_EQ(seen, (Paths{"C:\\W\\B.TXT -", "C:\\W\\SUB -",
                           std::string("C:\\W\\SUB\\DEEP") + (full ? " 0" : " -"),
                           std::string("C:\\W\\SUB\\DEEP\\Y.TXT") + (full ? " 0" : " -"),
                           "C:\\W\\SUB\\X.TXT" + size, "within: C:\\W\\A.TXT -"}))
        << (full ? "full" : "names only");
    EXPECT_EQ(context_->walkedEntry, nullptr);
  }
}

TEST_F(WalkTest, ResortAfterRefillsTheList) {
  Mark(0, {3});
  BatchWalk(*context_, 0, [&](const std::string&) -> std::uint8_t {
    // Changes the entry in the pane; the new name reaches the list, in its sorted place behind
    // B.TXT, because kRename fills the list again at the end.
    SetCurrentName(context_->panes[0], "Z.TXT");
    return WalkContinue;
  }, kRename, "");
  EXPECT_EQ(Names(0), (Paths{"EMPTY", "LINK", "SUB", "B.TXT", "Z.TXT"}));
  EXPECT_EQ(Lines(0)[4].substr(0, 12), "Z        TXT");
}

// The entries still marked after a stopped walk stay marked on their new lines.
TEST_F(WalkTest, ResortAfterKeepsTheRemainingMarks) {
  Mark(0, {2, 3, 4});
  BatchWalk(*context_, 0, [&](const std::string& path) -> std::uint8_t {
    if (path == "C:\\W\\SUB") {
      RemoveCurrentEntry(context_->panes[0]);
      return WalkContinue;
    }
    SetCurrentName(context_->panes[0], "Z.TXT");
    return WalkStopKeepMark;
  }, kRename, "");
  EXPECT_EQ(Names(0), (Paths{"EMPTY", "LINK", "B.TXT", "Z.TXT"}));
  EXPECT_EQ(Marked(0), (std::vector<int>{2, 3}));
  EXPECT_EQ(Status(0).substr(0, 27), "000/002 Dirs 002/002 Files ");
}

TEST_F(WalkTest, ProgressWindowShowsTheWalk) {
  Mark(0, {3});
  Paths seen;
  // A failed ASSERT leaves only the callback, not the test; seen then stays empty and the
  // comparison after the walk fails.
  windows_.atPump(1, [&] {
    const std::optional<DialogView> view = windows_.openDialogView("BusyInfo");
    ASSERT_TRUE(view.has_value());
    seen = {view->text(kProgressTitle), view->text(kProgressName), view->text(kProgressFileCount),
            view->text(kProgressDirCount)};
  });
  Walk(kTouch, "Dateidatum ändern");
  EXPECT_EQ(seen, (Paths{"Dateidatum ändern", "Datei: A.TXT", "Datei 1 von 1",
                         "Verzeichnis 0 von 0"}));
  EXPECT_FALSE(windows_.openDialogView("BusyInfo").has_value());
  const DialogRecord* record = windows_.lastDialog("BusyInfo");
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->closed);
}

// A delayed window opens once the walk has worked its delay, whatever time the user took over
// its questions: each entry works and then waits for an answer; the rows say, per entry,
// whether the window was open when its operation ran.
TEST_F(WalkTest, ADelayedProgressWindowCountsOnlyTheWalksOwnTime) {
  struct Case {
    const char* label;
    std::int64_t workMs;
    std::int64_t answerMs;
    // Each operation sees the work of the entries before it, held against a delay of 500 ms: 300
    // ms each gives 0, 300, 600 and 900, so the window is open from the third entry; 200 ms each
    // gives 0, 200, 400 and 600, so only at the fourth.
    std::vector<bool> openAtEntry;
  };
  const Case cases[] = {
      {"work alone", 300, 0, {false, false, true, true}},
      {"answers of seconds, little work", 100, 3000, {false, false, false, false}},
      {"work between answers", 200, 1000, {false, false, false, true}},
  };
  for (int i = 1; i <= 4; ++i) MakeFile("V/" + std::to_string(i) + ".TXT");
  Load(0, "C:\\V");
  WalkOptions options = kTouch;
  options.progressDelayMs = 500;
  for (const Case& c : cases) {
    std::int64_t clock = 1'000'000;  // a steady clock, well past the waits of the rows before
    context_->monotonicMilliseconds = [&clock] { return clock; };
    Mark(0, {0, 1, 2, 3});
    std::vector<bool> open;
    BatchWalk(*context_, 0, [&](const std::string&) -> std::uint8_t {
      open.push_back(windows_.openDialogView("BusyInfo").has_value());
      clock += c.workMs + c.answerMs;
      // The clock moves by work and waiting together, and this report lets the walk take the
      // waiting off again: in the second row 3100 ms pass per entry but only 100 count.
      windows_.addUserWait(c.answerMs);
      return WalkContinue;
    }, options, "Dateidatum ändern");
    EXPECT_EQ(open, c.openAtEntry) << c.label;
    context_->monotonicMilliseconds = nullptr;
  }
}

TEST_F(WalkTest, ProgressWindowShowsHostCharactersAsThemselves) {
  MakeFile("W/a:b/x?y");
  Load(0, "C:\\W");
  Mark(0, {3});  // a:b, after the upper-case directories
  Paths seen;
  windows_.atPump(2, [&] {
    const std::optional<DialogView> view = windows_.openDialogView("BusyInfo");
    ASSERT_TRUE(view.has_value());
    seen = {view->text(kProgressPath), view->text(kProgressName)};
  });
  const Paths visited = Walk(kTouch, "Dateidatum ändern");
  EXPECT_EQ(seen, (Paths{"a:b", "Datei: x?y"}));
  // The operation gets the drive's spelling, in which a character DOS forbids is moved to U+F000
  // plus its code: ':' (3A) becomes U+F03A, '?' (3F) U+F03F. The escape takes exactly four digits,
  // so the b after F03A is a letter of the name.
  EXPECT_EQ(visited, (Paths{"C:\\W\\a\uF03Ab\\x\uF03Fy"}));
}

TEST_F(WalkTest, PauseShowsWeiterAndResumes) {
  Mark(0, {3, 4});
  std::string whilePaused;
  windows_.clickModelessAtPump("BusyInfo", 1, kProgressPause);
  windows_.atPump(2, [&] {
    whilePaused = windows_.openDialogView("BusyInfo")->text(kProgressPause);
  });
  // A paused walk has to keep pumping messages, or this second click would never reach it and the
  // files would stay undone.
  windows_.clickModelessAtPump("BusyInfo", 3, kProgressPause);
  const Paths visited = Walk(kTouch, "Dateidatum ändern");
  EXPECT_EQ(whilePaused, "Weiter");
  EXPECT_EQ(visited, (Paths{"C:\\W\\A.TXT", "C:\\W\\B.TXT"}));
  const DialogRecord* record = windows_.lastDialog("BusyInfo");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->last.text(kProgressPause), "Pause");
}

TEST_F(WalkTest, AbortEndsTheWalk) {
  Mark(0, {3, 4});
  // The click arrives before the first operation is called, so nothing is done, both marks stay
  // and the walk ends with the message for nothing marked.
  windows_.clickModelessAtPump("BusyInfo", 1, kProgressAbort);
  EXPECT_TRUE(Walk(kTouch, "Dateidatum ändern").empty());
  EXPECT_EQ(Marked(0), (std::vector<int>{3, 4}));
  EXPECT_TRUE(NothingMarkedShown());
  // Within a subdirectory the entry whose progress saw the abort is still done.
  Mark(0, {2});
  // Pump numbers run on from walk to walk, so the pumps so far are added. The first pump of this
  // walk belongs to SUB, the second to the first entry found in it, which makes two paths.
  windows_.clickModelessAtPump("BusyInfo", windows_.pumps() + 2, kProgressAbort);
  EXPECT_EQ(Walk(kDelete, "Löschen").size(), 2u);
}

TEST_F(WalkTest, BarsFollowTheCounts) {
  MakeDir("T/D1");
  MakeDir("T/D2");
  MakeDir("T/D3");
  Load(0, "C:\\T");
  Mark(0, {0, 1, 2});
  std::int32_t full = 0;
  std::int32_t afterFirst = 0;
  int shownWidth = 0;
  bool fileBarVisible = true;
  windows_.atPump(1, [&] {
    full = context_->progress.barFullWidth;
    afterFirst = context_->progress.dirBarWidth;
    const std::optional<DialogView> view = windows_.openDialogView("BusyInfo");
    shownWidth = view->item(kProgressDirBar)->rect.width;
    fileBarVisible = view->item(kProgressFileBar)->visible;
  });
  Walk(kRename, "Umbenennen");
  // Had the callback never run, full would still be 0 and the comparisons with a third of it would
  // pass; this rules that out.
  ASSERT_GT(full, 0);
  EXPECT_EQ(afterFirst, full / 3);
  // Bar widths are held in 65536ths of a window unit, which keeps the fraction: a full width of
  // 100 units is 6553600, a third of it 2184533, shown as 33.
  EXPECT_EQ(shownWidth, full / 3 / 65536);
  EXPECT_FALSE(fileBarVisible);  // no marked files: the file bar stays hidden
}

}  // namespace
}  // namespace fenrik
