#include "commands/byte_count.h"

#include <string>

#include "commands/disk_info.h"
#include "commands/file_step.h"
#include "panes/batch_walk.h"
#include "panes/shown_names.h"

namespace fenrik {

namespace {

// The walk over the marked entries, directories with all they hold, each entry counted at
// the cluster size already in counters. The marks stay. An entry that cannot be looked up
// stops the walk; the counters then hold what came before it.
void CountMarked(CommandContext& context, DiskCounters& counters, bool skipOtherPanePath) {
  FileSystem& files = context.services.files;
  const EntryOperation count = [&](const std::string& path) -> std::uint8_t {
    // An entry within a marked directory was just found by the walk's own search.
    if (const SearchResult* found = context.panes.walkedEntry) {
      CountEntry(counters, *found);
      return WalkContinue;
    }
    SearchResult entry;
    if (LookupEntry(files, path, entry) != dos::kOk) return WalkStopKeepMark;
    CountEntry(counters, entry);
    return WalkContinue;
  };
  BatchWalk(context.panes, ActivePane(context), count,
            {.applyToFiles = true,
             .applyToDirs = true,
             .recurse = true,
             .unmarkDone = false,
             .skipOtherPanePath = skipOtherPanePath,
             .resortAfter = false,
             .fullEntries = true,
             .unreadable = ReportUnreadable(context)},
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
