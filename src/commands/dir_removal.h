// The directories a delete or a move empties during its walk. A directory cannot be removed
// before its contents are gone, so the walk only collects it and the command removes the
// collected directories after the walk, deepest first.
#pragma once

#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

#include "commands/command_context.h"
#include "panes/batch_walk.h"

namespace fenrik {

// The directories in the order the walk met them. A walk meets a directory before its
// contents, so every directory stands before its subdirectories; removal runs from the back
// (last in, first out) and therefore removes each subdirectory before its parent.
struct DirRemovalList {
  std::vector<std::string> paths;  // full DOS paths
  // Beside each path, which directory the walk met there: only that one is removed, from the
  // directory the walk met as its parent.
  std::vector<EntryId> ids;
  // Directories in which the walk passed something by at the user's word (Überspringen,
  // Alle überspringen, also a directory it could not read): they cannot be empty, and
  // neither can those above them.
  std::unordered_set<std::string> holding;
};

// Adds a directory whose contents the walk is about to handle, the one the walk met as id
// (not known: whatever directory is there at the end).
inline void AddToRemovalList(DirRemovalList& list, std::string path, EntryId id = {}) {
  list.paths.push_back(std::move(path));
  list.ids.push_back(id);
}

// The walk passed the entry at path by after a failure, at the user's word: the directory
// it lies in keeps it.
void PassedByInWalk(DirRemovalList& list, const std::string& path);

// What a walk does with a directory it cannot read (report, see ReportUnreadable), noting a
// directory passed by (its rest stays in it) in list.
std::function<UnreadableStep(const std::string& path, DosCode code)> NotingPassedDirectories(
    DirRemovalList& list, std::function<UnreadableStep(const std::string& path, DosCode code)> report);

// Removes every directory of the list, last added first, each only while it is still the
// directory the walk met there, within the directory it met as its parent (one swapped for a
// link or another directory since is refused with 5, never followed). A failed removal is reported for
// the directory's path with Retry and Cancel; Cancel gives up that directory only and the
// others are still removed. A directory in which the walk passed something by is not tried,
// nor are those above it: it holds what was passed by, without a report (the user chose to
// pass it by). The list is empty afterwards. When at least one directory could not be
// removed or was not tried, the active pane is read again (its list dropped the directories
// when the walk met them). Returns true when every directory was removed.
bool ProcessDirRemovalList(CommandContext& context, DirRemovalList& list);

}  // namespace fenrik
