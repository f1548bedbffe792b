// The directories a delete or a move empties during its walk. A directory cannot be removed
// before its contents are gone, so the walk only collects it and the command removes the
// collected directories after the walk, deepest first.
#pragma once

#include <string>
#include <vector>

#include "commands/command_context.h"

namespace fenrik {

// The directories in the order the walk met them. A walk meets a directory before its
// contents, so every directory stands before its subdirectories; removal runs from the back
// (last in, first out) and therefore removes each subdirectory before its parent.
struct DirRemovalList {
  std::vector<std::string> paths;  // full DOS paths
};

// Adds a directory whose contents the walk is about to handle.
inline void AddToRemovalList(DirRemovalList& list, std::string path) {
  list.paths.push_back(std::move(path));
}

// Removes every directory of the list, last added first. A failed removal is reported for
// the directory's path with Retry and Cancel; Cancel gives up that directory only and the
// others are still removed. The list is empty afterwards. When at least one directory could
// not be removed, the active pane is read again (its list dropped the directories when the
// walk met them). Returns true when every directory was removed.
bool ProcessDirRemovalList(CommandContext& context, DirRemovalList& list);

}  // namespace fenrik
