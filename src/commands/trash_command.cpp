#include "commands/trash_command.h"

#include <algorithm>
#include <string>
#include <vector>

#include "commands/file_step.h"
#include "commands/kept_marks.h"
#include "dialogs/message_dialogs.h"
#include "panes/batch_walk.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

namespace {

// As the delete's: a handful of renames is over before a window could be read.
constexpr int kProgressDelayMs = 500;

// The directories the panes hold: each pane's own and every one above it, as the disk has
// them. Taken once before the walk, which changes neither pane's directory.
struct HeldDirectories {
  std::vector<DiskIdentity> identities;
};

HeldDirectories DirectoriesThePanesHold(CommandContext& context) {
  HeldDirectories held;
  for (int pane = 0; pane < 2; ++pane) {
    std::vector<DiskIdentity> lineage;
    if (context.services.files.DirectoryLineage(GetPathText(context.panes, pane), lineage) ==
        dos::kOk) {
      held.identities.insert(held.identities.end(), lineage.begin(), lineage.end());
    }
  }
  return held;
}

// Whether the entry at path is the directory a pane shows or lies above it: taking it away
// would leave that pane on a directory that is gone. The text of the panes' paths catches a
// link on their way; the identities catch a directory the pane reached through a link or
// another spelling of its path.
bool HoldsAPaneDirectory(CommandContext& context, const HeldDirectories& held,
                         const std::string& path, const DirEntry& entry) {
  const std::string below = PathJoin(path, "");
  for (int pane = 0; pane < 2; ++pane) {
    const std::string shown = GetPathText(context.panes, pane);
    if (shown == path || shown.compare(0, below.size(), below) == 0) return true;
  }
  if (entry.isLink || !entry.IsDir() || held.identities.empty()) return false;
  EntryStamp stamp;
  if (context.services.files.StampEntry(path, stamp) != dos::kOk) return false;
  const DiskIdentity identity{stamp.device, stamp.inode};
  return std::find(held.identities.begin(), held.identities.end(), identity) !=
         held.identities.end();
}

std::uint8_t TrashOne(CommandContext& context, const HeldDirectories& held,
                      WalkAnswers& answers, const std::string& path) {
  PaneState& pane = context.panes.panes[static_cast<std::size_t>(ActivePane(context))];
  const std::string name = ShownName(PathSplit(path).name);
  const DirEntry& entry = pane.entries[pane.current];
  if (HoldsAPaneDirectory(context, held, path, entry)) {
    context.services.windows.messageBox(
        context.dialogs.owner,
        "Ein Verzeichnis, das eine Liste zeigt, kann nicht in den Papierkorb verschoben "
        "werden:\r\n\r\n" + name,
        "Fenrik Fehlermeldung", MessageButtons::Ok, MessageIcon::Stop);
    return WalkPassKeepMark;
  }
  if (!entry.isLink && !entry.IsDir() && (entry.attr & kAttrReadOnly) != 0 &&
      !AskDialog(context.dialogs, "\r\nDie Datei", name, kTrashReadOnlyQuestion, true)) {
    return WalkPassKeepMark;
  }
  FileSystem& files = context.services.files;
  DosCode code = files.MoveToTrash(path);
  if (code != dos::kOk && code != dos::kNoTrash) {
    // As in Lösche: the walk can go on past an entry the disk refuses.
    bool skipped = false;
    code = RetryWalkStep(context, name, answers, skipped, [&] { return files.MoveToTrash(path); });
    if (code != dos::kOk) return WalkAnswerAfter(code, skipped);
  }
  if (code == dos::kNoTrash) {
    // Nothing to retry: the file system stays without a trash. The walk goes on with the
    // entries that may have one; after "Alle überspringen" without a word, as other failures.
    if (!answers.skipFailures) ReportFileFailure(context, name, code);
    return WalkPassKeepMark;
  }
  RemoveCurrentEntry(pane);
  return WalkContinue;
}

}  // namespace

void TrashCommand(CommandContext& context) {
  if (!AskDialog(context.dialogs, kTrashQuestion, "", "", true)) {
    return;
  }
  const int pane = ActivePane(context);
  const HeldDirectories held = DirectoriesThePanesHold(context);
  WalkAnswers answers;
  BatchWalk(
      context.panes, pane,
      [&context, &held, &answers](const std::string& path) {
        return TrashOne(context, held, answers, path);
      },
      {.applyToFiles = true, .applyToDirs = true, .progressDelayMs = kProgressDelayMs},
      "Papierkorb");
  const NameSet marked = MarkedLineNames(context, pane);
  FillList(context.panes, pane);
  MarkNamedLines(context, pane, marked);
  UpdateStatus(context.panes, pane, 0, 0, Recount::Yes);
}

}  // namespace fenrik
