/*
 * Keeps a pane's entry list consistent in memory while commands change the disk. Search results
 * become entries, and a walk's operation then works on one slot through the index current, which
 * the setters and the removal share. Removal only flags a slot and counts it, so the indexes of
 * other slots stay valid until CompactEntries erases the flagged ones. Sorting compacts first, so
 * the order is made from live entries.
 */
#include "panes/pane_state.h"

#include <algorithm>
#include <utility>

namespace fenrik {

void InitPane(PaneState& pane, std::uint32_t today) {
  pane.entries.clear();
  pane.current = kNoEntry;
  pane.removedEntries = 0;
  pane.sortKeys = SortKeys();
  pane.dirCount = pane.fileCount = pane.markedDirs = pane.markedFiles = pane.lineLength = 0;
  pane.filterOn = false;
  pane.filter = FilterSpec();
  // Only the time of day is replaced, so a file written later today still falls within the upper
  // bound.
  DosDateTime end = UnpackDosDateTime(today);
  end.hour = 23;
  end.minute = 59;
  end.second = 59;
  pane.filter.dateTo = PackDosDateTime(end);
  pane.displayOrder = kDefaultDisplayOrder;
}

void AttachWindows(PaneState& pane, Handle pathField, Handle list, Handle infoField) {
  pane.pathField = pathField;
  pane.list = list;
  pane.infoField = infoField;
}

bool AcceptEntry(const PaneState& pane, const SearchResult& result) {
  return EntryFilter(pane.filter, pane.filterOn).Accepts(result.name, result.attr, result.time);
}

namespace {

// Fills everything except the name and extPos, which belong together and are set by the callers.
void TakeData(DirEntry& entry, const SearchResult& result) {
  entry.attr = result.attr;
  entry.time = result.time;
  entry.size = result.size;
  entry.isLink = result.isLink;
  entry.isDanglingLink = result.isDanglingLink;
  entry.isMountPoint = result.isMountPoint;
  entry.inode = result.id.inode;
  entry.device = result.id.device;
}

}  // namespace

DirEntry MakeEntry(const SearchResult& result) {
  DirEntry entry;
  SetEntryName(entry, result.name);
  TakeData(entry, result);
  return entry;
}

DirEntry MakeEntry(SearchResult&& result) {
  DirEntry entry;
  entry.name = std::move(result.name);
  // Computed from entry.name because result.name has just been moved from; TakeData below reads
  // only the other fields.
  entry.extPos = static_cast<std::uint16_t>(ExtensionPosition(entry.name));
  TakeData(entry, result);
  return entry;
}

void AddEntry(PaneState& pane, const SearchResult& result) {
  pane.entries.insert(pane.entries.begin(), MakeEntry(result));
  // The insertion shifts each slot by one, so current moves along to stay on the same entry.
  if (pane.current != kNoEntry) {
    ++pane.current;
  }
}

DirEntry* EntryAt(PaneState& pane, long n) {
  if (n < 0) {
    return nullptr;
  }
  const auto index = static_cast<std::size_t>(n);
  if (pane.removedEntries == 0) {
    return index < pane.entries.size() ? &pane.entries[index] : nullptr;
  }
  std::size_t seen = 0;
  for (DirEntry& entry : pane.entries) {
    // The removed test comes first so that such slots are not counted: with slots A, B (removed)
    // and C, n = 1 passes A, skips B and returns C.
    if (!entry.removed && seen++ == index) {
      return &entry;
    }
  }
  return nullptr;
}

DirEntry* EntryAtLine(PaneState& pane, int line) {
  if (line < 0 || static_cast<std::size_t>(line) >= pane.entries.size()) {
    return nullptr;
  }
  DirEntry& entry = pane.entries[static_cast<std::size_t>(line)];
  return entry.removed ? nullptr : &entry;
}

std::size_t EntryCount(const PaneState& pane) { return pane.entries.size() - pane.removedEntries; }

void SetCurrentName(PaneState& pane, std::string_view name) {
  if (pane.current != kNoEntry) {
    SetEntryName(pane.entries[pane.current], name);
  }
}

void SetCurrentTime(PaneState& pane, std::uint32_t time) {
  if (pane.current != kNoEntry) {
    pane.entries[pane.current].time = time;
  }
}

void SetCurrentAttr(PaneState& pane, std::uint8_t attr) {
  if (pane.current != kNoEntry) {
    pane.entries[pane.current].attr = attr;
  }
}

EntryId CurrentEntryId(const PaneState& pane) {
  return pane.current != kNoEntry ? pane.entries[pane.current].Id() : EntryId{};
}

void RemoveCurrentEntry(PaneState& pane) {
  if (pane.current == kNoEntry) {
    return;
  }
  DirEntry& entry = pane.entries[pane.current];
  // Counting a slot twice would make EntryCount too small.
  if (!entry.removed) {
    entry.removed = true;
    ++pane.removedEntries;
  }
  pane.current = kNoEntry;
}

void CompactEntries(PaneState& pane) {
  if (pane.removedEntries == 0) {
    return;
  }
  std::erase_if(pane.entries, [](const DirEntry& entry) { return entry.removed; });
  pane.removedEntries = 0;
  // Erasing shifts the later slots down, so an old index could name another entry or lie past the
  // end.
  pane.current = kNoEntry;
}

void SortEntries(PaneState& pane, unsigned threads) {
  CompactEntries(pane);
  SortEntryList(pane.entries, pane.sortKeys, threads);
}

}  // namespace fenrik
