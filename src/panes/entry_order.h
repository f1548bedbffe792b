// The order of a pane's entries (SortKeys) and of the columns of its lines (the display
// order text, letters N E G D Z A).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panes/dir_entry.h"

namespace fenrik {

struct SortKeys {
  bool dirsFirst = true;
  bool filesFirst = false;
  bool byName = true;
  bool byExt = true;
  bool bySize = true;
  bool byDate = true;

  bool AnyOn() const { return dirsFirst || filesFirst || byName || byExt || bySize || byDate; }
  bool operator==(const SortKeys&) const = default;
};

inline const char* const kDefaultDisplayOrder = "NEGDZA";

// Negative when a belongs before b, positive when after, 0 when the enabled keys do not tell
// them apart. Names and extensions compare byte by byte as unsigned codes, case counts.
// With both dirsFirst and filesFirst on, whichever of a directory and a file is passed as a
// comes first: that is no order, and SortEntryList does not rely on it.
int CompareEntries(const DirEntry& a, const DirEntry& b, const SortKeys& keys);

// Sorts ascending by CompareEntries in O(n log n); entries equal under every enabled key keep
// their order. Nothing happens when every key is off (the list keeps the reverse of the
// directory's order). With both dirsFirst and filesFirst on the kind is not a key at all, so
// the sort still ends on a proper order of the other keys. Returns where each entry came
// from (entry i was entry result[i] before), or nothing when the list was left as it was.
// threads: how many may share a large list's sort (the result is the same).
std::vector<std::uint32_t> SortEntryList(std::vector<DirEntry>& entries, const SortKeys& keys,
                                         unsigned threads = 1);

}  // namespace fenrik
