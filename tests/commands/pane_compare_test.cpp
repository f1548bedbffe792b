// "Vergleiche": the decision over two listings as a table, and the command on two real
// directories with and without the content switch.
#include "commands/pane_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_fixture.h"

namespace fenrik {
namespace {

// Both sides share the default time, so a row that leaves it out differs at most in name, size or
// kind.
CompareItem File(const char* name, std::int64_t size, std::uint32_t time = 100) {
  return {name, false, size, time};
}
// The size is fixed at 0, so Dir("x") and File("x", 0) differ in nothing but the directory flag.
CompareItem Dir(const char* name, std::uint32_t time = 100) { return {name, true, 0, time}; }

struct DecisionRow {
  const char* name;
  std::vector<CompareItem> left;
  std::vector<CompareItem> right;
  CompareBy by;
  // One flag for each item of left, in the same order; markRight does the same for right.
  std::vector<bool> markLeft;
  std::vector<bool> markRight;
  // Pairs of a left and a right index whose bytes still have to be compared. Until then both items
  // stay unmarked.
  std::vector<std::pair<std::size_t, std::size_t>> byContent;
};

// With a in place 0 on the left and 1 on the right, and b the other way round, the expected pairs
// are {0, 1} and {1, 0}: names are matched, not positions. Sizes 5 and 6 already settle the
// matter, so that row lists no pair.
TEST(DecideComparison, MarksWhatIsMissingOrDifferent) {
  const CompareBy kDate = CompareBy::SizeAndDate;
  const CompareBy kBytes = CompareBy::Content;
  const std::vector<DecisionRow> rows = {
      {"alike", {File("a", 1)}, {File("a", 1)}, kDate, {false}, {false}, {}},
      {"missing on either side", {File("a", 1), File("b", 1)}, {File("b", 1), File("c", 1)},
       kDate, {true, false}, {false, true}, {}},
      {"size differs", {File("a", 1)}, {File("a", 2)}, kDate, {true}, {true}, {}},
      {"date differs", {File("a", 1, 100)}, {File("a", 1, 200)}, kDate, {true}, {true}, {}},
      {"names compare exactly", {File("A", 1)}, {File("a", 1)}, kDate, {true}, {true}, {}},
      {"directories by name only", {Dir("d", 1)}, {Dir("d", 2)}, kDate, {false}, {false}, {}},
      {"a directory and a file of one name", {Dir("x")}, {File("x", 0)}, kDate, {true}, {true},
       {}},
      {"content: equal size asks the bytes, date does not count", {File("a", 5, 100)},
       {File("a", 5, 200)}, kBytes, {false}, {false}, {{0, 0}}},
      {"content: another size needs no bytes", {File("a", 5)}, {File("a", 6)}, kBytes, {true},
       {true}, {}},
      {"content: pairs found in other order", {File("a", 1), File("b", 2)},
       {File("b", 2), File("a", 1)}, kBytes, {false, false}, {false, false}, {{0, 1}, {1, 0}}},
      {"empty sides", {}, {File("a", 1)}, kDate, {}, {true}, {}},
  };
  for (const DecisionRow& row : rows) {
    SCOPED_TRACE(row.name);
    const CompareDecision decision = DecideComparison(row.left, row.right, row.by);
    EXPECT_EQ(decision.markLeft, row.markLeft);
    EXPECT_EQ(decision.markRight, row.markRight);
    EXPECT_EQ(decision.byContent, row.byContent);
  }
}

// Builds two directories in which each pair of files differs in one chosen respect, so the marks
// tell which test caught it.
class CompareTest : public CommandFixture {
 protected:
  void SetUp() override {
    tree_.Dir("L").Dir("R");
    for (const char* side : {"L", "R"}) {
      const std::string s = side;
      tree_.File(s + "/gleich.txt", "abc").Time(s + "/gleich.txt", 2026, 1, 2);
      // Same length and same date, but another last byte: a comparison by size and date must miss
      // it.
      tree_.File(s + "/inhalt.txt", s == "L" ? "xyz" : "xyq").Time(s + "/inhalt.txt", 2026, 1, 2);
      // Same bytes, one day apart: a comparison by content must leave it unmarked.
      tree_.File(s + "/datum.txt", "123").Time(s + "/datum.txt", 2026, 1, s == "L" ? 2 : 3);
      // The lengths 1 and 2 differ, which marks the pair in both modes, so no time needs to be
      // set.
      tree_.File(s + "/groesse.txt", s == "L" ? "1" : "12");
      // The directories hold different files but share a name. Ordner must stay unmarked, since
      // its contents are not looked into.
      tree_.Dir(s + "/Ordner").File(s + "/Ordner/" + (s == "L" ? "nur-links" : "nur-rechts"));
    }
    tree_.File("L/nur-links.txt").Dir("R/nur-rechts");
    // The panes are loaded once the tree is complete, because the comparison works on their
    // listings.
    Load(0, "C:\\L");
    Load(1, "C:\\R");
  }
  void Compare(bool content) {
    std::vector<DialogAction> actions;
    // The click toggles the switch, and its state lasts from one run to the next. Clicking without
    // this check would turn it off when it is already as wanted.
    if (content != state_.compareContent) actions.push_back(DialogAction::Click(101));
    actions.push_back(DialogAction::Ok());
    // The answers must be queued before the action runs, since the dialog takes them while
    // RunAction is still at work.
    windows_.queueDialog("Vergleich", actions);
    RunAction(59);
  }
  using Names = std::vector<std::string>;
};

TEST_F(CompareTest, SizeAndDateMarkBothSidesAndTheBoxCountsThem) {
  MarkNames(0, {"gleich.txt"});  // a mark from before does not stay
  Compare(false);
  EXPECT_EQ(MarkedNames(0), (Names{"datum.txt", "groesse.txt", "nur-links.txt"}));
  EXPECT_EQ(MarkedNames(1), (Names{"nur-rechts", "datum.txt", "groesse.txt"}));
  EXPECT_EQ(BoxTexts(), Names{"Links markiert: 3\r\nRechts markiert: 3"});
  EXPECT_EQ(windows_.messageBoxes().back().caption, "Fenrik-Information");
}

TEST_F(CompareTest, ContentComparesTheBytesOfFilesOfEqualSize) {
  Compare(true);
  // Against the run by size and date, datum.txt drops out and inhalt.txt comes in.
  EXPECT_EQ(MarkedNames(0), (Names{"groesse.txt", "inhalt.txt", "nur-links.txt"}));
  EXPECT_EQ(MarkedNames(1), (Names{"nur-rechts", "groesse.txt", "inhalt.txt"}));
  EXPECT_TRUE(state_.compareContent) << "the switch is offered again";
  const DialogRecord* progress = nullptr;
  for (const DialogRecord& record : windows_.dialogs()) {
    if (record.modeless) progress = &record;
  }
  // ASSERT leaves the test here, so the next line cannot follow a null pointer.
  ASSERT_NE(progress, nullptr) << "the progress window was shown";
  EXPECT_TRUE(progress->closed);
}

TEST_F(CompareTest, CancelledDialogOrProgressChangesNoMark) {
  MarkNames(0, {"gleich.txt"});
  // Queued by hand because Compare ends its dialog with OK.
  windows_.queueDialog("Vergleich", {DialogAction::Cancel()});
  RunAction(59);
  EXPECT_EQ(MarkedNames(0), Names{"gleich.txt"});
  // Set up before the run, so the click is waiting when the progress window first handles
  // messages.
  windows_.clickModelessAtPump("BusyInfo", 1, 106);  // "Abbruch" at once
  Compare(true);
  // A finished comparison would have cleared this mark, as gleich.txt is alike on both sides.
  EXPECT_EQ(MarkedNames(0), Names{"gleich.txt"});
  EXPECT_TRUE(BoxTexts().empty());
}

}  // namespace
}  // namespace fenrik
