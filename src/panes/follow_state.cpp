/*
 * Sorts the watcher's reports into per-pane pending records, then picks from such a record how the
 * list is updated and from the last cost how long to wait; it keeps no state of its own.
 */
#include "panes/follow_state.h"

#include <algorithm>

namespace fenrik {

namespace {

constexpr int kBurstMs = 100;
constexpr int kLongestDelayMs = 1000;
// A command's own storm is not looked up name by name beyond this many.
constexpr std::size_t kLookupsAfterCommand = 1000;

}  // namespace

void CollectChanges(const DirectoryChanges& changes, const std::array<int, 2>& watch,
                    std::array<PendingChanges, 2>& pending) {
  for (int pane = 0; pane < 2; ++pane) {
    if (watch[pane] == 0) continue;
    PendingChanges& mine = pending[pane];
    if (std::find(changes.gone.begin(), changes.gone.end(), watch[pane]) != changes.gone.end()) {
      mine.gone = true;
    }
    // An overflow names no watch, so it counts for each watched pane; full stays set across calls
    // until the record is cleared.
    if (changes.overflow || mine.gone) mine.full = true;
    if (mine.full) {
      mine.names.clear();  // the whole directory is read anyway
      continue;
    }
    for (const DirectoryChanges::Named& named : changes.names) {
      if (named.watch == watch[pane]) mine.names.insert(named.name);
    }
  }
}

PaneUpdate ChooseUpdate(const PendingChanges& pending, std::size_t entryCount,
                        bool refilledByCommand) {
  if (pending.Empty()) return PaneUpdate::kNone;
  if (refilledByCommand) {
    return !pending.full && pending.names.size() <= kLookupsAfterCommand ? PaneUpdate::kPatch
                                                                          : PaneUpdate::kDiscard;
  }
  // With 10 entries, 5 names are patched and 6 cause a full read; with an empty list a single name
  // does.
  if (pending.full || pending.names.size() * 2 > entryCount) return PaneUpdate::kFull;
  return PaneUpdate::kPatch;
}

int CoalesceDelayMs(std::int64_t lastApplyMs) {
  // A cost of 20 ms gives 100, 200 gives 600, 400 gives 1000.
  return static_cast<int>(std::clamp<std::int64_t>(lastApplyMs * 3, kBurstMs, kLongestDelayMs));
}

}  // namespace fenrik
