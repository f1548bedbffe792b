// A pane: its windows, its entry list and its view settings, with the small operations that
// keep the entry list in step with what commands do on disk. Nothing here touches a window
// or the disk; see panes_context.h for the operations that do.
//
// The mark of an entry is not stored in the entry: it is the selection of the entry's line
// in the pane's list control, and line k shows entries[k] from one FillList to the next.
// RemoveCurrentEntry therefore leaves the entry's slot in place (marked as removed, O(1)):
// the next FillList or sort drops the removed slots at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "panes/dir_entry.h"
#include "panes/entry_line.h"
#include "panes/entry_order.h"
#include "panes/pane_filter.h"
#include "platform/file_system.h"
#include "platform/window_system.h"

namespace fenrik {

constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

struct PaneState {
  Handle pathField = kNoHandle;
  Handle list = kNoHandle;
  Handle infoField = kNoHandle;
  Handle filterButton = kNoHandle;  // shows "F+" or "F-"
  std::vector<DirEntry> entries;    // in list order, removed slots included
  // The directory entries was last read from: the path field may hold a path typed since
  // and not yet taken.
  std::string listedDirectory;
  // What the search of that reading answered (ReadEntries): whether the directory was there.
  DosCode listedCode = dos::kPathNotFound;
  SortKeys sortKeys;
  // The counters are 32-bit: a directory of 100,000 entries is nothing unusual.
  int dirCount = 0;
  int fileCount = 0;
  int markedDirs = 0;
  int markedFiles = 0;
  FilterSpec filter;
  bool filterOn = false;
  std::size_t current = kNoEntry;  // the slot a walk's operation works on
  std::string displayOrder = kDefaultDisplayOrder;
  ColumnWidths columns;  // of the lines the list shows (set by FillList)
  int lineLength = 0;    // characters of the longest line the list shows
  int charWidth = 0;
  std::size_t removedEntries = 0;  // slots marked removed since the list was last compacted
  // The free space the status line shows, of freeSpaceDrive (0: it shows none), asked at
  // freeSpaceAskedAt (monotonic milliseconds): the disk is asked only when it may have changed.
  std::int64_t freeSpace = -1;
  int freeSpaceDrive = 0;
  std::int64_t freeSpaceAskedAt = 0;
  // When the status line was last written (monotonic milliseconds): a walk counts the marks
  // down at every entry but rewrites the line only a few times a second.
  std::int64_t statusShownAt = 0;
  unsigned fills = 0;  // FillList calls so far: whether a command filled the list itself
};

// The values of a pane before the configuration is read; today is any packed time of the
// day the program starts (the filter's upper date bound becomes that day's end).
void InitPane(PaneState& pane, std::uint32_t today);

// Stores the window handles; the layout also sets charWidth and resets lineLength.
void AttachWindows(PaneState& pane, Handle pathField, Handle list, Handle infoField);

// Whether a search result may enter the pane's list (see EntryFilter). Compiles the filter's
// pattern for this one test; loops use an EntryFilter.
bool AcceptEntry(const PaneState& pane, const SearchResult& result);

DirEntry MakeEntry(const SearchResult& result);
// The same, taking over result's name instead of copying it (reading a directory).
DirEntry MakeEntry(SearchResult&& result);

// Puts a new entry at the front of the list. O(n); reading a directory does not use it. Not
// for a walk's operation: it moves every line's entry.
void AddEntry(PaneState& pane, const SearchResult& result);

// The n-th entry of the list (removed slots do not count), or nullptr. O(1) while no slot is
// removed, O(n) otherwise. For the entry of a list line use EntryAtLine: after a removal the
// lines still show the old slots.
DirEntry* EntryAt(PaneState& pane, long n);

// The entry that line shows (lines follow the slots until the next FillList), or nullptr for
// a line without one or of a removed entry.
DirEntry* EntryAtLine(PaneState& pane, int line);

// The number of entries in the list (removed slots do not count).
std::size_t EntryCount(const PaneState& pane);

// Change the entry current; nothing when there is none.
void SetCurrentName(PaneState& pane, std::string_view name);
void SetCurrentTime(PaneState& pane, std::uint32_t time);
void SetCurrentAttr(PaneState& pane, std::uint8_t attr);

// Which entry the listing saw as the current one; not known when there is none.
EntryId CurrentEntryId(const PaneState& pane);

// Takes the entry current out of the list in O(1) and sets current to none; nothing when
// there is none. The list control keeps the entry's line until the next FillList.
void RemoveCurrentEntry(PaneState& pane);

// Drops the removed slots, so that entries[k] is the k-th entry again.
void CompactEntries(PaneState& pane);

// Orders the list by the pane's sort keys (dropping removed slots first); nothing when the
// list is empty or every key is off. threads: how many may share the sort of a large list.
void SortEntries(PaneState& pane, unsigned threads = 1);

}  // namespace fenrik
