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

// Each entry's info file must be on the disk before the entry moves; waiting for the disk
// once per entry made a thousand entries take a second and more. The info files of the
// entries ahead are written in one go instead and waited for together (FileSystem::
// PrepareTrash), in batches that grow from one entry, so that a single entry costs what it did
// and an interrupted walk has little to take back. A read-only file is left to its question.
class TrashAhead {
 public:
  TrashAhead(CommandContext& context, int pane) : files_(context.services.files) {
    PaneState& state = context.panes.panes[static_cast<std::size_t>(pane)];
    const std::string directory = GetPathText(context.panes, pane);
    for (const int line : context.services.windows.selectedLines(state.list)) {
      const DirEntry* entry = EntryAtLine(state, line);
      if (entry == nullptr) continue;
      const bool asks = !entry->isLink && !entry->IsDir() && (entry->attr & kAttrReadOnly) != 0;
      paths_.push_back(asks ? std::string() : PathJoin(directory, entry->name));
    }
  }
  ~TrashAhead() { files_.DiscardPreparedTrash(); }
  TrashAhead(const TrashAhead&) = delete;
  TrashAhead& operator=(const TrashAhead&) = delete;

  // The walk is at path: the entries from there on are prepared unless they are already.
  void At(const std::string& path) {
    std::size_t at = next_;
    while (at < paths_.size() && paths_[at] != path) ++at;
    if (at == paths_.size()) return;  // not among the marked ones as they were listed
    next_ = at + 1;
    if (at < preparedUpTo_) return;
    const std::size_t end = std::min(paths_.size(), at + batch_);
    std::vector<std::string> batch;
    for (std::size_t i = at; i < end; ++i) {
      if (!paths_[i].empty()) batch.push_back(paths_[i]);
    }
    files_.PrepareTrash(batch);
    preparedUpTo_ = end;
    batch_ = std::min<std::size_t>(batch_ * 2, kLargestBatch);
  }

 private:
  static constexpr std::size_t kLargestBatch = 64;
  FileSystem& files_;
  std::vector<std::string> paths_;  // in the walk's order; "" for one left to its question
  std::size_t next_ = 0;            // where the walk's next entry is looked for
  std::size_t preparedUpTo_ = 0;
  std::size_t batch_ = 1;
};

std::uint8_t TrashOne(CommandContext& context, const HeldDirectories& held,
                      WalkAnswers& answers, TrashAhead& ahead, const std::string& path) {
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
  ahead.At(path);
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
  TrashAhead ahead(context, pane);
  BatchWalk(
      context.panes, pane,
      [&context, &held, &answers, &ahead](const std::string& path) {
        return TrashOne(context, held, answers, ahead, path);
      },
      {.applyToFiles = true, .applyToDirs = true, .progressDelayMs = kProgressDelayMs},
      "Papierkorb");
  const NameSet marked = MarkedLineNames(context, pane);
  FillList(context.panes, pane);
  MarkNamedLines(context, pane, marked);
  UpdateStatus(context.panes, pane, 0, 0, Recount::Yes);
}

}  // namespace fenrik
