#include "commands/dir_removal.h"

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
  return [&list, report = std::move(report)](const std::string& path, DosCode code) {
    const UnreadableStep step = report(path, code);
    if (step == UnreadableStep::Pass) list.holding.insert(path);
    return step;
  };
}

bool ProcessDirRemovalList(CommandContext& context, DirRemovalList& list) {
  bool allRemoved = true;
  while (!list.paths.empty()) {
    const std::string path = std::move(list.paths.back());
    list.paths.pop_back();
    // Deepest first: by the time a directory comes up, all below it have had their turn.
    if (list.holding.count(path) != 0) {
      list.holding.insert(PathSplit(path).directory);
      allRemoved = false;
      continue;
    }
    const DosCode code = RetryFileStep(context, ShownName(path), [&context, &path] {
      return context.services.files.RemoveDirectory(path);
    });
    allRemoved = allRemoved && code == dos::kOk;
  }
  list.holding.clear();
  if (!allRemoved) {
    ReloadPane(context.panes, ActivePane(context));
  }
  return allRemoved;
}

}  // namespace fenrik
