/*
 * Removes the directories that a walk collected, from the back of the list, and skips those that
 * still hold something. While the walk runs, PassedByInWalk and the function from
 * NotingPassedDirectories fill list.holding; ProcessDirRemovalList must come after both, as it
 * uses up the list and clears the marks. Parent and child are matched by text alone, so the
 * directory part PathSplit gives has to equal the stored path.
 */
#include "commands/dir_removal.h"

#include <unordered_map>
#include <utility>

#include "commands/file_step.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

void PassedByInWalk(DirRemovalList& list, const std::string& path) {
  list.holding.insert(PathSplit(path).directory);
}

std::function<UnreadableStep(const std::string& path, DosCode code)> NotingPassedDirectories(
    DirRemovalList& list,
    std::function<UnreadableStep(const std::string& path, DosCode code)> report) {
  // The returned function keeps a reference to list, so list must outlive it.
  return [&list, report = std::move(report)](const std::string& path, DosCode code) {
    const UnreadableStep step = report(path, code);
    if (step == UnreadableStep::Pass) list.holding.insert(path);
    return step;
  };
}

bool ProcessDirRemovalList(CommandContext& context, DirRemovalList& list) {
  // A directory's parent in the list is the one its walk read it from.
  std::unordered_map<std::string, EntryId> met;
  for (std::size_t i = 0; i < list.paths.size() && i < list.ids.size(); ++i) {
    if (list.ids[i].Known()) met.emplace(list.paths[i], list.ids[i]);
  }
  bool allRemoved = true;
  while (!list.paths.empty()) {
    const std::string path = std::move(list.paths.back());
    list.paths.pop_back();
    EntryId id;
    if (list.ids.size() > list.paths.size()) {
      id = list.ids.back();
      list.ids.pop_back();
    }
    // Deepest first: by the time a directory comes up, all below it have had their turn.
    if (list.holding.count(path) != 0) {
      // Hands the mark one level up: if C:\A\B is held, it is skipped and C:\A becomes held in
      // turn. A removal that merely failed leaves no mark, so its parent is still tried.
      list.holding.insert(PathSplit(path).directory);
      allRemoved = false;
      continue;
    }
    const auto parent = met.find(PathSplit(path).directory);
    const EntryId parentId = parent != met.end() ? parent->second : EntryId{};
    const DosCode code = RetryFileStep(context, ShownName(path), [&] {
      return context.services.files.RemoveEmptiedDirectory(path, id, parentId);
    });
    allRemoved = allRemoved && code == dos::kOk;
  }
  list.holding.clear();
  list.ids.clear();
  if (!allRemoved) {
    ReloadPane(context.panes, ActivePane(context));
  }
  return allRemoved;
}

}  // namespace fenrik
