#include "commands/drive_count.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "panes/progress_window.h"

namespace fenrik {

namespace {

// Entries between two looks at the clock within one directory.
constexpr unsigned kEntriesPerTick = 256;

struct DriveCount {
  CommandContext& context;
  DiskCounters& counters;
  std::int64_t started = 0;
  std::int64_t shown = 0;
  bool progressOpen = false;
  bool aborted = false;
  // Where the count is among the drive root's directories: the progress window's directory
  // bar shows how far the whole count has come (no total while the root is still read).
  int rootDone = 0;
  int rootTotal = kUnknownTotal;
};

bool IsDotName(const std::string& name) { return name == "." || name == ".."; }

// Looks at the clock; after half a second opens the progress window, and from then on shows
// where the count is at most every 40 ms, which also lets the window's buttons work.
void Tick(DriveCount& run, std::string_view relative, std::string_view name) {
  const std::int64_t now = MonotonicMilliseconds(run.context.panes);
  if (!run.progressOpen) {
    if (now - run.started < kCountProgressAfterMs) return;
    OpenProgress(run.context.panes, "Bytes werden gezählt");
    run.progressOpen = true;
  } else if (now - run.shown < kCountProgressEveryMs) {
    return;
  }
  run.shown = now;
  const DiskCounters& c = run.counters;
  const int files = static_cast<int>(std::min<std::uint64_t>(c.files[0] + c.files[1], 0x7FFFFFFF));
  if (!ShowProgress(run.context.panes, relative, name, run.rootDone, run.rootTotal, files,
                    kUnknownTotal)) {
    run.aborted = true;
  }
}

// Counts the entries of directory (a DOS path ending in '\') and then, one after the other,
// its subdirectories. The search is finished before the first subdirectory is entered, so a
// deep tree never holds more than one directory open.
void CountDirectory(DriveCount& run, const std::string& directory, const std::string& relative,
                    bool isRoot) {
  std::vector<std::string> subdirectories;
  SearchResult entry;
  std::unique_ptr<DirectorySearch> search;
  if (run.context.services.files.FindFirst(directory + "*.*", kAttrAll, entry, search) ==
      dos::kOk) {
    unsigned sinceTick = 0;
    do {
      if ((entry.attr & kAttrVolumeLabel) != 0 || IsDotName(entry.name)) continue;
      CountEntry(run.counters, entry);
      if ((entry.attr & kAttrDirectory) != 0 && !entry.isLink && !entry.isMountPoint) {
        subdirectories.push_back(entry.name);
      }
      if (++sinceTick == kEntriesPerTick) {
        sinceTick = 0;
        Tick(run, relative, entry.name);
        if (run.aborted) return;
      }
    } while (search->FindNext(entry) == dos::kOk);
  }
  search.reset();
  if (isRoot) run.rootTotal = static_cast<int>(subdirectories.size());
  for (const std::string& name : subdirectories) {
    if (isRoot) ++run.rootDone;
    Tick(run, relative, name);
    if (run.aborted) return;
    CountDirectory(run, directory + name + "\\", relative + name + "\\", false);
    if (run.aborted) return;
  }
}

}  // namespace

CountEnd CountDrive(CommandContext& context, std::string_view drive, DiskCounters& counters) {
  PanesContext& panes = context.panes;
  // Like a walk: the main window takes no commands while the count lets events through.
  const bool wasRunning = panes.walkRunning;
  panes.walkRunning = true;
  panes.windows.setCursor(CursorShape::Wait);
  DriveCount run{context, counters};
  run.started = MonotonicMilliseconds(panes);
  CountDirectory(run, std::string(drive) + "\\", "", true);
  if (run.progressOpen) CloseProgress(panes);
  panes.windows.setCursor(CursorShape::Arrow);
  panes.walkRunning = wasRunning;
  return run.aborted ? CountEnd::Aborted : CountEnd::Complete;
}

}  // namespace fenrik
