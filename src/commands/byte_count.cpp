#include "commands/byte_count.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "commands/count_readers.h"
#include "commands/disk_info.h"
#include "commands/file_step.h"
#include "panes/batch_walk.h"
#include "panes/progress_window.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

namespace {

constexpr std::string_view kTitle = "Bytes werden gezählt";

// The walk over the marked entries, each entry counted at the cluster size already in
// counters; what a marked directory holds is queued for the count readers, which read
// several directories at once, with the pane's filter and without descending into links or
// mount points, as the walk would, while the walk goes on to the next marked entry. The
// marks stay. An entry that cannot be looked up stops the walk; the counters then hold what
// came before it. A directory below that cannot be read is reported and read again or, after
// Abbruch there, ends the count with what was counted in that marked entry and before it.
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
  CountReaders readers(files, context.services.system.Processors(), counters, std::move(rules));
  // Each marked entry's own count, in the walk's order; the readers count its tree apart.
  std::vector<DiskCounters> own;
  DiskCounters geometry;  // the cluster size and nothing counted
  geometry.sectorsPerCluster = counters.sectorsPerCluster;
  geometry.bytesPerSector = counters.bytesPerSector;
  std::shared_ptr<const DirectoryHold> held;  // the pane's directory, as the walk holds it
  // The window is the count's, not the walk's: it stays while the readers finish after the
  // walk (the walk shows its progress in it meanwhile), and opens with the first entry, so
  // that with nothing marked the walk's message comes without it, as from the walk itself.
  // Within another walk, that walk's window serves, as it would serve the walk.
  const bool ownsProgress = panes.progress.window == kNoHandle;
  bool progressOpen = false;
  const EntryOperation count = [&](const std::string& path) -> std::uint8_t {
    const DirEntry* listed =
        state.current < state.entries.size() ? &state.entries[state.current] : nullptr;
    const bool isDirectory = listed != nullptr && listed->IsDir();
    if (!progressOpen && ownsProgress) {
      OpenProgress(panes, kTitle);
      panes.progress.clicked = [&readers, &panes] {
        if (!panes.progress.goOn) readers.Stop();
        readers.Pause(panes.progress.paused);
      };
      progressOpen = true;
      // What the walk would have shown of its first entry, had the window been open.
      if (!ShowProgress(panes, "", listed != nullptr ? listed->name : std::string(),
                        isDirectory ? 1 : 0, state.markedDirs, isDirectory ? 0 : 1,
                        state.markedFiles)) {
        return WalkStopKeepMark;
      }
    }
    SearchResult entry;
    if (LookupEntry(files, path, entry) != dos::kOk) return WalkStopKeepMark;
    CountEntry(own.emplace_back(geometry), entry);
    // The walk's entry as the list shows it: what the readers meet there must be that very
    // directory, not one put in its place since.
    if (!isDirectory || listed->isLink || listed->isMountPoint) return WalkContinue;
    if (held == nullptr) held = files.ShareDirectory(directory);
    readers.Queue({path + "\\", held, directory, listed->Id(), own.size() - 1});
    return WalkContinue;
  };
  BatchWalk(panes, pane, count,
            {.applyToFiles = true,
             .applyToDirs = true,
             .recurse = false,
             .unmarkDone = false,
             .skipOtherPanePath = skipOtherPanePath,
             .resortAfter = false},
            "");
  // Like the walk: the main window takes no commands while the readers finish.
  const bool wasRunning = panes.walkRunning;
  if (!own.empty()) {
    panes.walkRunning = true;
    panes.windows.setCursor(CursorShape::Wait);
    readers.Wait();
  }
  if (progressOpen) {
    panes.progress.clicked = nullptr;
    CloseProgress(panes);
  }
  if (!own.empty()) {
    panes.windows.setCursor(CursorShape::Arrow);
    panes.walkRunning = wasRunning;
  }
  // After a stop in a marked entry's tree, what came after that entry is not counted.
  const std::size_t last = std::min(own.size(), readers.StoppedIn() == CountReaders::kNoPart
                                                    ? own.size()
                                                    : readers.StoppedIn() + 1);
  for (std::size_t part = 0; part < last; ++part) {
    AddCounts(counters, own[part]);
    AddCounts(counters, readers.Part(part));
  }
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
