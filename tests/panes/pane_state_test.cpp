/*
 * Checks how a pane's entry list and filter behave under the functions that change them. New
 * entries go in at the front, and the index in pane.current picks the one that the SetCurrent
 * functions and RemoveCurrentEntry act on. Removal leaves the slot in pane.entries while
 * EntryCount and EntryAt already pass over it, so a list index and a slot index can differ until
 * CompactEntries or SortEntries drops the slot.
 */
#include <gtest/gtest.h>

#include "panes/pane_state.h"

namespace fenrik {
namespace {

SearchResult Result(const char* name, std::uint8_t attr = kAttrArchive) {
  SearchResult result;
  result.name = name;
  result.attr = attr;
  result.time = PackDosDateTime({1993, 3, 7, 9, 5, 32});
  result.size = 10;
  return result;
}

TEST(InitPane, Defaults) {
  PaneState pane;
  // The pane is made dirty first, so the checks below show that InitPane resets it and do not pass
  // merely on a fresh pane's values.
  pane.filterOn = true;
  pane.displayOrder = "N";
  AddEntry(pane, Result("OLD"));
  InitPane(pane, PackDosDateTime({2026, 12, 22, 14, 30, 0}));
  EXPECT_TRUE(pane.entries.empty());
  EXPECT_EQ(pane.current, kNoEntry);
  EXPECT_TRUE(pane.sortKeys.dirsFirst);
  EXPECT_FALSE(pane.sortKeys.filesFirst);
  EXPECT_TRUE(pane.sortKeys.byName && pane.sortKeys.byExt && pane.sortKeys.bySize &&
              pane.sortKeys.byDate);
  EXPECT_FALSE(pane.filterOn);
  EXPECT_TRUE(pane.filter.forFiles);
  EXPECT_FALSE(pane.filter.forDirs);
  EXPECT_FALSE(pane.filter.dateOn);
  EXPECT_TRUE(pane.filter.pattern.empty());
  EXPECT_EQ(pane.filter.dateFrom, PackDosDateTime({1980, 1, 1, 0, 0, 0}));
  // The range ends with the last moment of the day passed in: 14:30:00 becomes 23:59:58, because
  // DOS times count seconds in steps of two.
  EXPECT_EQ(pane.filter.dateTo, PackDosDateTime({2026, 12, 22, 23, 59, 58}));
  EXPECT_EQ(pane.filter.mustBeClear | pane.filter.mustBeSet, 0);
  EXPECT_EQ(pane.displayOrder, "NEGDZA");
}

TEST(PaneEntries, AddEntryPutsNewEntriesInFront) {
  PaneState pane;
  AddEntry(pane, Result("A.TXT"));
  AddEntry(pane, Result("DOS", kAttrDirectory));
  ASSERT_NE(EntryAt(pane, 0), nullptr);
  EXPECT_EQ(EntryAt(pane, 0)->name, "DOS");
  EXPECT_TRUE(EntryAt(pane, 0)->IsDir());
  EXPECT_EQ(EntryAt(pane, 1)->name, "A.TXT");
  EXPECT_EQ(EntryAt(pane, 1)->Extension(), "TXT");
  EXPECT_EQ(EntryAt(pane, 2), nullptr);
  EXPECT_EQ(EntryAt(pane, -1), nullptr);
}

TEST(PaneEntries, CurrentEntryOperations) {
  PaneState pane;
  AddEntry(pane, Result("C"));
  AddEntry(pane, Result("B"));
  AddEntry(pane, Result("A"));
  // Without a current entry nothing changes.
  SetCurrentName(pane, "X.Y");
  SetCurrentAttr(pane, 0);
  RemoveCurrentEntry(pane);
  EXPECT_EQ(EntryCount(pane), 3u);
  EXPECT_EQ(EntryAt(pane, 0)->name, "A");

  pane.current = 1;
  SetCurrentName(pane, "renamed.tar.gz");
  SetCurrentTime(pane, 1234);
  SetCurrentAttr(pane, kAttrReadOnly);
  EXPECT_EQ(pane.entries[1].name, "renamed.tar.gz");
  EXPECT_EQ(pane.entries[1].BaseName(), "renamed.tar");
  EXPECT_EQ(pane.entries[1].time, 1234u);
  EXPECT_EQ(pane.entries[1].attr, kAttrReadOnly);

  RemoveCurrentEntry(pane);
  EXPECT_EQ(pane.current, kNoEntry);
  EXPECT_EQ(EntryCount(pane), 2u);
  // The slot stays until the list is compacted, so lines keep their entries...
  EXPECT_EQ(pane.entries.size(), 3u);
  // ...while the list itself no longer holds the entry.
  EXPECT_EQ(EntryAt(pane, 1)->name, "C");
  EXPECT_EQ(EntryAt(pane, 2), nullptr);
  CompactEntries(pane);
  EXPECT_EQ(pane.entries.size(), 2u);
  EXPECT_EQ(pane.entries[1].name, "C");
}

TEST(PaneEntries, SortDropsRemovedEntries) {
  PaneState pane;
  AddEntry(pane, Result("B"));
  AddEntry(pane, Result("GONE"));
  AddEntry(pane, Result("A"));
  // Each entry went in front of the one before, so the slots hold A, GONE, B and index 1 is GONE.
  pane.current = 1;
  RemoveCurrentEntry(pane);
  SortEntries(pane);
  ASSERT_EQ(pane.entries.size(), 2u);
  EXPECT_EQ(pane.entries[0].name, "A");
  EXPECT_EQ(pane.entries[1].name, "B");
}

TEST(AcceptEntry, UsesThePaneFilter) {
  PaneState pane;
  InitPane(pane, 0);
  pane.filter.pattern = "*.TXT";
  // InitPane left filterOn false, so the pattern is set but not applied and A.BAT passes.
  EXPECT_TRUE(AcceptEntry(pane, Result("A.BAT")));
  pane.filterOn = true;
  EXPECT_FALSE(AcceptEntry(pane, Result("A.BAT")));
  // Upper and lower case count as equal here.
  EXPECT_TRUE(AcceptEntry(pane, Result("a.txt")));
}

}  // namespace
}  // namespace fenrik
