// The decisions of following the disk, and the list patch every list control applies.
#include "panes/follow_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/line_patch.h"

namespace fenrik {
namespace {

using Names = std::vector<std::string>;

// Puts the names in a fixed order, so the comparisons do not depend on how PendingChanges stores
// them.
Names Sorted(const PendingChanges& pending) {
  Names names(pending.names.begin(), pending.names.end());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FollowStateTest, ChangesGoToEveryPaneOfTheirDirectoryOnceEach) {
  std::array<PendingChanges, 2> pending;
  DirectoryChanges changes;
  // The numbers are watches, matched against the watch of each pane. The second "a.txt" must not
  // show up twice, and watch 3 belongs to neither pane, so "elsewhere" is dropped.
  changes.names = {{7, "a.txt"}, {7, "b.txt"}, {9, "x"}, {7, "a.txt"}, {3, "elsewhere"}};
  CollectChanges(changes, {7, 9}, pending);
  EXPECT_EQ(Sorted(pending[0]), (Names{"a.txt", "b.txt"}));
  EXPECT_EQ(Sorted(pending[1]), (Names{"x"}));
  // Both panes on one directory: one watch, both hear every name.
  std::array<PendingChanges, 2> shared;
  CollectChanges(changes, {7, 7}, shared);
  EXPECT_EQ(Sorted(shared[0]), (Names{"a.txt", "b.txt"}));
  EXPECT_EQ(Sorted(shared[1]), (Names{"a.txt", "b.txt"}));
  // A pane without a watch hears nothing, however its neighbour's watch is numbered.
  std::array<PendingChanges, 2> unwatched;
  // Watch 0 means that a pane has no watch. Even a change that carries the number 0 must not match
  // it.
  changes.names.push_back({0, "none"});
  CollectChanges(changes, {0, 9}, unwatched);
  EXPECT_TRUE(unwatched[0].Empty());
}

TEST(FollowStateTest, ALostQueueOrAGoneDirectoryMeansReadingItAllAndForgetsTheNames) {
  std::array<PendingChanges, 2> pending;
  DirectoryChanges first;
  first.names = {{7, "a"}, {9, "b"}};
  CollectChanges(first, {7, 9}, pending);
  DirectoryChanges gone;
  gone.gone = {9};
  // "c" arrives in the same batch that reports its directory gone. It is not kept, and "b" from
  // the earlier batch is cleared, because a full read makes single names pointless.
  gone.names = {{9, "c"}};
  CollectChanges(gone, {7, 9}, pending);
  EXPECT_FALSE(pending[0].full);
  EXPECT_TRUE(pending[1].full);
  EXPECT_TRUE(pending[1].names.empty());
  DirectoryChanges overflow;
  overflow.overflow = true;
  // An overflow names no watch, so pane 0 is marked for a full read although nothing about watch 7
  // was reported.
  CollectChanges(overflow, {7, 0}, pending);
  EXPECT_TRUE(pending[0].full);
  EXPECT_TRUE(pending[0].names.empty());
}

TEST(FollowStateTest, HowAPaneIsBroughtUpToDate) {
  const auto pending = [](std::size_t names, bool full) {
    PendingChanges p;
    for (std::size_t i = 0; i < names; ++i) p.names.insert("n" + std::to_string(i));
    p.full = full;
    return p;
  };
  // Without a refill, names up to half of the entries are patched in: 5 of 10 is a patch, 6 of 10
  // a full read. After a refill by the program's own command the share no longer counts, as 20
  // names for 10 entries are still patched, but 1001 names or a lost queue are discarded since the
  // list was just read.
  struct Case {
    const char* what;
    PendingChanges pending;
    std::size_t entries;
    bool refilled;
    PaneUpdate update;
  } cases[] = {
      {"nothing waits", pending(0, false), 10, false, PaneUpdate::kNone},
      {"a few names", pending(3, false), 10, false, PaneUpdate::kPatch},
      {"half of them", pending(5, false), 10, false, PaneUpdate::kPatch},
      {"most of them", pending(6, false), 10, false, PaneUpdate::kFull},
      {"1,000 new in 1,000,000", pending(1000, false), 1000000, false, PaneUpdate::kPatch},
      {"lost queue", pending(0, true), 1000000, false, PaneUpdate::kFull},
      {"own command, few names", pending(20, false), 10, true, PaneUpdate::kPatch},
      {"own command's storm", pending(1001, false), 1, true, PaneUpdate::kDiscard},
      {"own command, lost queue", pending(0, true), 10, true, PaneUpdate::kDiscard},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseUpdate(c.pending, c.entries, c.refilled), c.update) << c.what;
  }
}

// The expected values fit three times the last cost, held between 100 and 1000 ms: 20 would give
// 60 and is raised to 100, 50 gives 150, and 5000 would give 15000 and is cut to 1000.
TEST(FollowStateTest, ABurstWaitsLongerWhenApplyingTheLastOneCostMore) {
  EXPECT_EQ(CoalesceDelayMs(0), 100);
  EXPECT_EQ(CoalesceDelayMs(20), 100);
  EXPECT_EQ(CoalesceDelayMs(50), 150);
  EXPECT_EQ(CoalesceDelayMs(5000), 1000);
}

TEST(LinePatchTest, RemovalsThenInsertionsKeepEveryOtherLinesMark) {
  std::vector<std::string> lines = {"a", "b", "c", "d", "e"};
  std::vector<char> marks = {0, 1, 1, 0, 1};
  LinePatch patch;
  // Removed positions count in the old list, inserted ones in the finished list. Taking out 0 and
  // 2 leaves b d e; then A goes to 0, c2 to 2 and z to 5. The flag of each insertion becomes the
  // mark of its line.
  patch.removed = {0, 2};                       // a and c go
  patch.inserted = {{0, "A", true}, {2, "c2", false}, {5, "z", false}};  // after: A b c2 d e z
  ApplyLinePatch(lines, marks, patch);
  EXPECT_EQ(lines, (std::vector<std::string>{"A", "b", "c2", "d", "e", "z"}));
  EXPECT_EQ(marks, (std::vector<char>{1, 1, 0, 0, 1, 0}));
  // Where the lines that stay end up, and where a removed one's successor does.
  EXPECT_EQ(LineAfterPatch(patch, 1), 1);  // b
  EXPECT_EQ(LineAfterPatch(patch, 3), 3);  // d
  EXPECT_EQ(LineAfterPatch(patch, 4), 4);  // e
  EXPECT_EQ(LineAfterPatch(patch, 2), 3);  // c went: d
}

}  // namespace
}  // namespace fenrik
