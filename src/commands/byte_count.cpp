#include "commands/byte_count.h"

#include <algorithm>
#include <memory>
#include <string>

#include "commands/count_readers.h"
#include "commands/disk_info.h"
#include "commands/file_step.h"
#include "panes/batch_walk.h"
#include "panes/progress_window.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

namespace {

// The walk over the marked entries, each entry counted at the cluster size already in
// counters; what a marked directory holds is counted by the count readers, several
// directories at once, with the pane's filter and without descending into links or mount
// points, as the walk would. The marks stay. An entry that cannot be looked up stops the
// walk; the counters then hold what came before it. A directory below that cannot be read is
// reported and read again or, after Abbruch there, ends the count with what was counted.
void CountMarked(CommandContext& context, DiskCounters& counters, bool skipOtherPanePath) {
  FileSystem& files = context.services.files;
  PanesContext& panes = context.panes;
  const int pane = ActivePane(context);
  const PaneState& state = panes.panes[pane];
  const std::string directory = GetPathText(panes, pane);
  const std::string base = PathJoin(directory, "");
  CountRules rules;
  rules.filter = state.filter;
  rules.filterOn = state.filterOn;
  if (skipOtherPanePath) rules.leftOut = GetPathText(panes, OtherPane(context));
  rules.unreadable = ReportUnreadable(context);
  rules.progress = [&](const CountProgress& progress) {
    // Where the walk would be: the directory below the pane's, as the walk names it.
    std::string relative = progress.directory.substr(std::min(base.size(),
                                                              progress.directory.size()));
    if (!relative.empty() && relative.back() == '\\') relative.pop_back();
    return ShowCountProgress(panes, relative, progress);
  };
  CountReaders readers(files, context.services.system.Processors(), std::move(rules));
  std::shared_ptr<const DirectoryHold> held;  // the pane's directory, as the walk holds it
  bool shared = false;
  const EntryOperation count = [&](const std::string& path) -> std::uint8_t {
    SearchResult entry;
    if (LookupEntry(files, path, entry) != dos::kOk) return WalkStopKeepMark;
    CountEntry(counters, entry);
    // The walk's entry as the list shows it: what the readers meet there must be that very
    // directory, not one put in its place since.
    if (state.current >= state.entries.size()) return WalkContinue;
    const DirEntry& listed = state.entries[state.current];
    if (!listed.IsDir() || listed.isLink || listed.isMountPoint) return WalkContinue;
    if (!shared) {
      held = files.ShareDirectory(directory);
      shared = true;
    }
    return readers.Count({path + "\\", held, directory, listed.Id()}, counters) ==
                   CountEnd::Complete
               ? WalkContinue
               : WalkStopKeepMark;
  };
  BatchWalk(panes, pane, count,
            {.applyToFiles = true,
             .applyToDirs = true,
             .recurse = false,
             .unmarkDone = false,
             .skipOtherPanePath = skipOtherPanePath,
             .resortAfter = false},
            "Bytes werden gezählt");
}

}  // namespace

void CountBytesCommand(CommandContext& context) {
  DiskCounters counters = ResetAndQuery(context, ActivePane(context));
  CountMarked(context, counters, false);
  ShowDiskReport(context, counters, ReportDisk::No);
}

void CopyTestCommand(CommandContext& context) {
  // The receiving drive's clusters decide what a copy would need there.
  DiskCounters counters = ResetAndQuery(context, OtherPane(context));
  if (counters.sectorsPerCluster == 0) {
    // No drive there to receive anything: a verdict on zero clusters would be no answer.
    ReportFileFailure(context, ShownName(GetPathText(context.panes, OtherPane(context))),
                      dos::kInvalidDrive);
    return;
  }
  CountMarked(context, counters, true);
  const std::string verdict = CopyFitText(counters);
  if (!verdict.empty()) {
    context.services.windows.messageBox(context.panes.mainWindow, verdict, "Fenrik-Information",
                                        MessageButtons::Ok, MessageIcon::None);
  }
}

}  // namespace fenrik
