// The panes follow the disk: when another program changes the directory a pane shows, the
// pane shows the change by itself a moment later, with the user's marks, the caret, what the
// view shows and the status line's counters kept. The directory watcher reports changed
// names; a burst of them is gathered for a moment and then put into the list: each changed
// name is looked up and its line taken out or put in where the order wants it, without
// reading the whole directory (that happens only when changes were lost or most of it
// changed). A pane whose directory reports no changes (network and FUSE file systems, no
// watch left) is read again when the window becomes active.
//
// When the directory a pane shows goes for good (deleted or moved away, with the directories
// above it perhaps), the pane goes to the nearest directory above it that can be read, on the
// same drive, and follows that. A directory made again in its place within a second
// (kLooksForLostDirectory looks) is followed in its new form instead. A drive with nothing
// left to read keeps the pane as it is, looked at again when the window becomes active. A
// reading the user or a command asked for decides alone what the pane shows: a path that is
// not found there leaves the list empty.
#pragma once

#include <string>
#include <unordered_set>

#include "panes/panes_context.h"

namespace fenrik {

// Hands the watcher's descriptor to the window system. Nothing without a watcher.
void StartFollowing(PanesContext& context);

// Before the pane reads its directory: the watch is in place first, so that nothing that
// changes during the reading is missed, and what was reported for the pane up to now is
// dropped, since the reading sees it.
void WatchBeforeReading(PanesContext& context, int pane);

// After the pane read its directory: follows that directory (the watch moves with the pane).
// What was reported while the reading ran is brought into the list as any later change is.
void FollowPaneDirectory(PanesContext& context, int pane);

// The watcher's descriptor is readable: takes the changes and, for the first of a burst,
// asks for the moment to apply them.
void OnWatchReady(PanesContext& context);

// Brings the panes up to date with the changes gathered; nothing while a command or a walk
// runs (its end calls this again).
void ApplyPendingChanges(PanesContext& context);

// Around every command the user starts: changes that come meanwhile wait for its end.
void BeginCommand(PanesContext& context);
void EndCommand(PanesContext& context);

// The window became active: panes whose directory reports no changes read it again.
void RereadUnfollowedPanes(PanesContext& context);

// Puts the entries named (DOS names in the pane's directory) into the pane as they are on
// disk now: gone ones leave, new ones come in at their place in the order, changed ones are
// shown anew. Marks, caret and view stay with their entries.
void PatchPane(PanesContext& context, int pane, const std::unordered_set<std::string>& names);

// Reads the pane's directory again, as PatchPane would show each difference. Returns what
// the search answered (ReadEntries).
DosCode RereadPane(PanesContext& context, int pane);

}  // namespace fenrik
