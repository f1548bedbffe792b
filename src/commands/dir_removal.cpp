/*
 * Takes directories off the back of a list, retrying each through RetryFileStep, and notes whether
 * any stayed.
 */
#include "commands/dir_removal.h"

#include "commands/file_step.h"
#include "panes/shown_names.h"

namespace fenrik {

bool ProcessDirRemovalList(CommandContext& context, DirRemovalList& list) {
  bool allRemoved = true;
  while (!list.paths.empty()) {
    // Moved out before pop_back destroys the element, so the lambda refers to this local.
    const std::string path = std::move(list.paths.back());
    list.paths.pop_back();
    const DosCode code = RetryFileStep(context, ShownName(path), [&context, &path] {
      return context.services.files.RemoveDirectory(path);
    });
    allRemoved = allRemoved && code == dos::kOk;
  }
  if (!allRemoved) {
    ReloadPane(context.panes, ActivePane(context));
  }
  return allRemoved;
}

}  // namespace fenrik
