#include "panes/pane_follow.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "panes/pane_filter.h"
#include "util/path.h"

namespace fenrik {

namespace {

// The directory the list shows: the field may hold a path the user typed and has not taken
// yet, whose entries must not be patched into a list of another directory.
std::string ShownDirectory(PanesContext& context, int pane) {
  const std::string& listed = context.panes[pane].listedDirectory;
  return listed.empty() ? GetPathText(context, pane) : listed;
}

void WatchDirectory(PanesContext& context, int pane, const std::string& path) {
  FollowState& follow = context.follow;
  if (follow.watcher == nullptr) return;
  if (path == follow.watchedPath[pane] && follow.watch[pane] != 0) return;
  follow.watcher->Unwatch(follow.watch[pane]);
  follow.watch[pane] = follow.watcher->Watch(path);
  follow.watchedPath[pane] = path;
}

bool SameEntry(const DirEntry& a, const DirEntry& b) {
  return a.name == b.name && a.attr == b.attr && a.time == b.time && a.size == b.size &&
         a.isLink == b.isLink && a.isMountPoint == b.isMountPoint;
}

// The keys as the sort uses them: with both kinds first, the kind is no key at all.
SortKeys ProperKeys(SortKeys keys) {
  if (keys.dirsFirst && keys.filesFirst) keys.dirsFirst = keys.filesFirst = false;
  return keys;
}

// Whether a new entry goes before an entry of the list. Without any key the list holds the
// directory's order reversed, and what is new comes first, as it would from a new reading.
bool ComesBefore(const DirEntry& fresh, const DirEntry& listed, const SortKeys& keys) {
  return !keys.AnyOn() || CompareEntries(fresh, listed, keys) < 0;
}

// Whether an entry's shown name or extension is as wide as its column: taking it away may
// make the column narrower.
bool FillsAColumn(const DirEntry& entry, const ColumnWidths& columns) {
  const ColumnWidths own = MeasureColumns({entry});
  return (own.name == columns.name && columns.name > ColumnWidths{}.name) ||
         (own.extension == columns.extension && columns.extension > ColumnWidths{}.extension);
}

// Fills the list anew (the columns changed width) and puts the marks and the caret back on
// the entries they were on.
void RefillKeepingMarks(PanesContext& context, int pane, const std::vector<std::string>& marked,
                        const std::string& caretName) {
  PaneState& state = context.panes[pane];
  FillList(context, pane);
  const std::unordered_set<std::string_view> names(marked.begin(), marked.end());
  int caret = -1;
  for (std::size_t line = 0; line < state.entries.size(); ++line) {
    const std::string& name = state.entries[line].name;
    if (names.count(name) != 0) {
      context.windows.setLineSelected(state.list, static_cast<int>(line), true);
    }
    if (caret < 0 && name == caretName) caret = static_cast<int>(line);
  }
  if (caret >= 0) context.windows.setCurrentLine(state.list, caret);
}

// Takes the entries at the removed slots (ascending) out of the pane and puts fresh in where
// the order wants them, in the list as in the entries. A fresh entry of a name that left is
// the same entry changed: it keeps its mark, and the caret when it had it.
void ApplyEntryChanges(PanesContext& context, int pane, const std::vector<std::size_t>& removed,
                       std::vector<DirEntry> fresh) {
  if (removed.empty() && fresh.empty()) return;
  PaneState& state = context.panes[pane];
  WindowSystem& windows = context.windows;
  const SortKeys keys = ProperKeys(state.sortKeys);
  if (keys.AnyOn()) SortEntryList(fresh, state.sortKeys);
  std::vector<DirEntry>& old = state.entries;
  const std::vector<int> marked = windows.selectedLines(state.list);
  const int caret = windows.currentLine(state.list);

  // The names of the marked entries that leave, and the caret's entry.
  std::unordered_set<std::string_view> markedGone;
  std::string caretName;
  if (caret >= 0 && static_cast<std::size_t>(caret) < old.size()) caretName = old[caret].name;
  bool columnsMayShrink = false;
  {
    std::size_t m = 0;
    for (const std::size_t slot : removed) {
      while (m < marked.size() && static_cast<std::size_t>(marked[m]) < slot) ++m;
      if (m < marked.size() && static_cast<std::size_t>(marked[m]) == slot) {
        markedGone.insert(old[slot].name);
      }
      columnsMayShrink = columnsMayShrink || FillsAColumn(old[slot], state.columns);
    }
  }
  // Whether the columns change width: then every line changes and the list is filled anew.
  const ColumnWidths freshColumns = MeasureColumns(fresh);
  bool refill = freshColumns.name > state.columns.name ||
                freshColumns.extension > state.columns.extension;
  if (!refill && columnsMayShrink) {
    for (const std::size_t slot : removed) old[slot].removed = true;
    const ColumnWidths rest = MeasureColumns(old);
    for (const std::size_t slot : removed) old[slot].removed = false;
    refill = !(ColumnWidths{std::max(rest.name, freshColumns.name),
                            std::max(rest.extension, freshColumns.extension)} == state.columns);
  }
  std::vector<std::string> markedNames;
  if (refill) {
    markedNames.reserve(marked.size());
    for (const int slot : marked) {
      if (slot >= 0 && static_cast<std::size_t>(slot) < old.size()) {
        markedNames.push_back(old[static_cast<std::size_t>(slot)].name);
      }
    }
  }

  bool caretReturns = false;
  if (!caretName.empty()) {
    for (const DirEntry& entry : fresh) caretReturns = caretReturns || entry.name == caretName;
  }

  LinePatch patch;
  patch.removed.reserve(removed.size());
  for (const std::size_t slot : removed) patch.removed.push_back(static_cast<int>(slot));
  patch.inserted.reserve(fresh.size());
  std::vector<DirEntry> merged;
  merged.reserve(old.size() - removed.size() + fresh.size());
  std::size_t r = 0;
  std::size_t f = 0;
  int newCaret = -1;
  bool caretLeft = false;
  std::string line;
  std::size_t longest = 0;
  const auto insertFresh = [&] {
    DirEntry& entry = fresh[f++];
    const int at = static_cast<int>(merged.size());
    if (caretReturns && entry.name == caretName) newCaret = at;
    patch.inserted.push_back({at, std::string(), markedGone.count(entry.name) != 0});
    merged.push_back(std::move(entry));
  };
  for (std::size_t slot = 0; slot < old.size(); ++slot) {
    if (r < removed.size() && removed[r] == slot) {
      ++r;
      caretLeft = caretLeft || static_cast<std::size_t>(caret) == slot;
      continue;
    }
    while (f < fresh.size() && ComesBefore(fresh[f], old[slot], keys)) insertFresh();
    if (static_cast<std::size_t>(caret) == slot || (caretLeft && !caretReturns && newCaret < 0)) {
      newCaret = static_cast<int>(merged.size());
      caretLeft = false;
    }
    merged.push_back(std::move(old[slot]));
  }
  while (f < fresh.size()) insertFresh();
  if (newCaret < 0 && caret >= 0 && !merged.empty()) {
    newCaret = static_cast<int>(merged.size()) - 1;  // the caret was on the last line, gone
  }

  if (refill) {
    state.entries = std::move(merged);
    RefillKeepingMarks(context, pane, markedNames, caretName);
  } else {
    for (LinePatch::Insert& insert : patch.inserted) {
      longest = std::max(longest, AppendEntryLine(line, merged[static_cast<std::size_t>(insert.line)],
                                                  state.displayOrder, state.columns));
      insert.text = line;
    }
    patch.currentLine = newCaret;
    state.entries = std::move(merged);
    windows.patchListLines(state.list, patch);
    const int length = static_cast<int>(std::min<std::size_t>(longest, 1u << 16));
    if (length > state.lineLength) {
      state.lineLength = length;
      windows.setHorizontalExtent(state.list, length * state.charWidth + state.charWidth / 2);
    }
  }
  UpdateStatus(context, pane, 0, 0, Recount::Yes);
}

void ScheduleApply(PanesContext& context) {
  FollowState& follow = context.follow;
  if (follow.applyScheduled || follow.commandRunning || context.walkRunning) return;
  if (follow.pending[0].Empty() && follow.pending[1].Empty()) return;
  follow.applyScheduled = true;
  context.windows.startSingleShot(CoalesceDelayMs(follow.lastApplyMs),
                                  [&context] { ApplyPendingChanges(context); });
}

void TakeWaitingChanges(PanesContext& context) {
  FollowState& follow = context.follow;
  DirectoryChanges changes;
  follow.watcher->TakeChanges(changes);
  CollectChanges(changes, follow.watch, follow.pending);
}

// The pane's directory went: whatever its path names now (the same directory made anew, one
// put in its place) is watched instead of what went, before it is read.
void WatchAgain(PanesContext& context, int pane) {
  FollowState& follow = context.follow;
  follow.watcher->Unwatch(follow.watch[pane]);
  follow.watch[pane] = 0;
  follow.watchedPath[pane].clear();
  WatchDirectory(context, pane, ShownDirectory(context, pane));
}

bool Readable(DosCode code) { return code == dos::kOk || code == dos::kFileNotFound; }

// Whether the directory can be read now: its first entry is looked up, not all of them.
bool CanRead(FileSystem& files, const std::string& directory) {
  if (directory.empty() || directory.starts_with('/')) return false;
  SearchResult result;
  std::unique_ptr<DirectorySearch> search;
  return Readable(files.FindFirst(PathJoin(directory, "*.*"), kAttrAll, result, search));
}

void BeginLooking(FollowState& follow, int pane) {
  follow.lost[pane] = true;
  follow.looksLeft[pane] = kLooksForLostDirectory;
}

void NoLongerLost(FollowState& follow, int pane) {
  follow.lost[pane] = false;
  follow.looksLeft[pane] = 0;
}

// Whether the lost pane's directory can be read again; then the pane follows and shows it.
bool FoundAgain(PanesContext& context, int pane) {
  if (!CanRead(context.files, ShownDirectory(context, pane))) return false;
  NoLongerLost(context.follow, pane);
  WatchAgain(context, pane);
  RereadPane(context, pane);
  return true;
}

// The lost pane goes to the nearest directory above its own that can be read, on the same
// drive (its root at worst), and follows that one. With none to go to it stays as it is.
void GoUp(PanesContext& context, int pane) {
  std::string directory = ShownDirectory(context, pane);
  for (;;) {
    std::string above = PathSplit(directory).directory;
    if (above.empty() || above.size() >= directory.size()) return;
    directory = std::move(above);
    if (CanRead(context.files, directory)) break;
  }
  SetPathText(context, pane, directory);
  ReloadPane(context, pane);  // no longer lost: FollowPaneDirectory
}

void ScheduleLook(PanesContext& context);

void LookForLostDirectories(PanesContext& context) {
  FollowState& follow = context.follow;
  follow.lookScheduled = false;
  // A command holds on to the panes' entries: its end looks on (EndCommand).
  if (follow.watcher == nullptr || follow.commandRunning || context.walkRunning) return;
  for (int pane = 0; pane < 2; ++pane) {
    if (follow.looksLeft[pane] == 0 || FoundAgain(context, pane)) continue;
    if (--follow.looksLeft[pane] == 0) GoUp(context, pane);
  }
  ScheduleLook(context);
}

void ScheduleLook(PanesContext& context) {
  FollowState& follow = context.follow;
  if (follow.lookScheduled || follow.commandRunning || context.walkRunning) return;
  if (follow.looksLeft[0] == 0 && follow.looksLeft[1] == 0) return;
  follow.lookScheduled = true;
  context.windows.startSingleShot(kLookIntervalMs,
                                  [&context] { LookForLostDirectories(context); });
}

void Apply(PanesContext& context, const std::array<bool, 2>& refilled) {
  FollowState& follow = context.follow;
  const std::int64_t began = MonotonicMilliseconds(context);
  for (int pane = 0; pane < 2; ++pane) {
    PendingChanges pending = std::move(follow.pending[pane]);
    follow.pending[pane].Clear();
    if (pending.gone) {
      // Whatever a command read before may be the directory that went.
      WatchAgain(context, pane);
      if (!Readable(RereadPane(context, pane))) BeginLooking(follow, pane);
      continue;
    }
    switch (ChooseUpdate(pending, EntryCount(context.panes[pane]), refilled[pane])) {
      case PaneUpdate::kPatch: PatchPane(context, pane, pending.names); break;
      case PaneUpdate::kFull: RereadPane(context, pane); break;
      case PaneUpdate::kNone:
      case PaneUpdate::kDiscard: break;
    }
  }
  follow.lastApplyMs = MonotonicMilliseconds(context) - began;
  ScheduleLook(context);
}

}  // namespace

void StartFollowing(PanesContext& context) {
  DirectoryWatcher* const watcher = context.follow.watcher;
  if (watcher == nullptr || watcher->ReadyDescriptor() < 0) return;
  context.windows.watchDescriptor(watcher->ReadyDescriptor(),
                                  [&context] { OnWatchReady(context); });
}

void WatchBeforeReading(PanesContext& context, int pane) {
  FollowState& follow = context.follow;
  if (follow.watcher == nullptr) return;
  // What changed up to now the reading sees: none of it is looked up again. That the
  // directory went is kept, its watch may follow nothing any more (FollowPaneDirectory).
  TakeWaitingChanges(context);
  PendingChanges& pending = follow.pending[pane];
  const bool gone = pending.gone;
  pending.Clear();
  pending.gone = pending.full = gone;
  WatchDirectory(context, pane, GetPathText(context, pane));
}

void FollowPaneDirectory(PanesContext& context, int pane) {
  FollowState& follow = context.follow;
  if (follow.watcher == nullptr) return;
  WatchDirectory(context, pane, GetPathText(context, pane));
  // What changed while the reading ran stays pending: the reading may have passed a name's
  // place before it was made, removed or changed. Each name is looked up as after any other
  // change, and a storm (a lost queue, most of the entries) reads the directory again.
  TakeWaitingChanges(context);
  const bool gone = follow.pending[pane].gone;
  // What the pane shows now is what a reading (the user's, a command's) found there.
  NoLongerLost(follow, pane);
  if (gone) {
    follow.pending[pane].Clear();
    // The directory went before the reading or while it ran: its watch follows nothing any
    // more, and a directory in its place may have been made after the reading.
    WatchAgain(context, pane);
    if (follow.watch[pane] != 0) follow.pending[pane].gone = follow.pending[pane].full = true;
  }
  ScheduleApply(context);
}

void OnWatchReady(PanesContext& context) {
  if (context.follow.watcher == nullptr) return;
  TakeWaitingChanges(context);
  ScheduleApply(context);
}

void ApplyPendingChanges(PanesContext& context) {
  FollowState& follow = context.follow;
  follow.applyScheduled = false;
  if (follow.watcher == nullptr || follow.commandRunning || context.walkRunning) return;
  Apply(context, {false, false});
}

void BeginCommand(PanesContext& context) {
  FollowState& follow = context.follow;
  follow.commandRunning = true;
  follow.fillsAtStart = {context.panes[0].fills, context.panes[1].fills};
}

void EndCommand(PanesContext& context) {
  FollowState& follow = context.follow;
  follow.commandRunning = false;
  if (follow.watcher == nullptr || context.walkRunning) return;
  TakeWaitingChanges(context);
  const std::array<bool, 2> refilled = {context.panes[0].fills != follow.fillsAtStart[0],
                                        context.panes[1].fills != follow.fillsAtStart[1]};
  if (refilled[0] || refilled[1]) {
    Apply(context, refilled);
  }
  ScheduleApply(context);
  ScheduleLook(context);
}

void RereadUnfollowedPanes(PanesContext& context) {
  FollowState& follow = context.follow;
  if (follow.watcher == nullptr || follow.commandRunning || context.walkRunning) return;
  for (int pane = 0; pane < 2; ++pane) {
    if (follow.lost[pane]) {
      // Found nowhere to go before: perhaps its drive is back.
      if (follow.looksLeft[pane] == 0 && !FoundAgain(context, pane)) GoUp(context, pane);
      continue;
    }
    if (follow.watch[pane] == 0 && !follow.watchedPath[pane].empty()) {
      const bool wasThere = Readable(context.panes[pane].listedCode);
      WatchDirectory(context, pane, ShownDirectory(context, pane));  // a watch may be free again
      // Gone since it was read, on a disk that does not tell: lost as if it had told.
      if (RereadPane(context, pane) == dos::kPathNotFound && wasThere) BeginLooking(follow, pane);
    }
  }
  ScheduleLook(context);
}

void PatchPane(PanesContext& context, int pane, const std::unordered_set<std::string>& names) {
  PaneState& state = context.panes[pane];
  if (state.removedEntries != 0 || names.empty()) return;  // only between walks
  const std::string directory = ShownDirectory(context, pane);
  // Which listed entries the names are. Most names of a burst are new, most entries are not
  // named: a name's length and first byte rule out nearly every entry without hashing it.
  std::vector<char> possible(256 * 64, 0);
  const auto key = [](std::string_view name) {
    return static_cast<std::size_t>(static_cast<unsigned char>(name.empty() ? 0 : name[0])) * 64 +
           std::min<std::size_t>(name.size(), 63);
  };
  for (const std::string& name : names) possible[key(name)] = 1;
  std::vector<std::size_t> named;
  for (std::size_t slot = 0; slot < state.entries.size(); ++slot) {
    const std::string& name = state.entries[slot].name;
    if (possible[key(name)] != 0 && names.count(name) != 0) named.push_back(slot);
  }
  std::unordered_map<std::string_view, std::size_t> listed;
  for (const std::size_t slot : named) listed.emplace(state.entries[slot].name, slot);

  const EntryFilter filter(state.filter, state.filterOn);
  std::vector<std::size_t> removed;
  std::vector<DirEntry> fresh;
  for (const std::string& name : names) {
    SearchResult result;
    const bool there = LookupEntry(context.files, PathJoin(directory, name), result) == dos::kOk &&
                       result.name == name && filter.Accepts(result.name, result.attr, result.time);
    const auto found = listed.find(name);
    if (there) {
      DirEntry entry = MakeEntry(result);
      if (found != listed.end() && SameEntry(entry, state.entries[found->second])) continue;
      fresh.push_back(std::move(entry));
    }
    if (found != listed.end()) removed.push_back(found->second);
  }
  std::sort(removed.begin(), removed.end());
  ApplyEntryChanges(context, pane, removed, std::move(fresh));
}

DosCode RereadPane(PanesContext& context, int pane) {
  PaneState& state = context.panes[pane];
  if (state.removedEntries != 0) return state.listedCode;
  PaneState read;
  read.filter = state.filter;
  read.filterOn = state.filterOn;
  state.listedCode = ReadEntries(context.files, read, ShownDirectory(context, pane));
  std::unordered_map<std::string_view, std::size_t> listed;
  listed.reserve(state.entries.size());
  for (std::size_t slot = 0; slot < state.entries.size(); ++slot) {
    listed.emplace(state.entries[slot].name, slot);
  }
  std::vector<std::size_t> removed;
  std::vector<DirEntry> fresh;
  for (DirEntry& entry : read.entries) {
    const auto found = listed.find(entry.name);
    if (found != listed.end()) {
      const std::size_t slot = found->second;
      listed.erase(found);
      if (SameEntry(entry, state.entries[slot])) continue;
      removed.push_back(slot);
    }
    fresh.push_back(std::move(entry));
  }
  for (const auto& [name, slot] : listed) removed.push_back(slot);
  std::sort(removed.begin(), removed.end());
  ApplyEntryChanges(context, pane, removed, std::move(fresh));
  return state.listedCode;
}

}  // namespace fenrik
