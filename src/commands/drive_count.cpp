/*
 * Runs one count from start to end: it marks the panes as walking, queues the drive's root with
 * the readers and waits for them. Meanwhile a progress callback decides when a window opens and
 * whether the count goes on. At the end the result is added to the caller's counters, and cursor
 * and walk mark are put back.
 */
#include "commands/drive_count.h"

#include <algorithm>
#include <string>

#include "panes/progress_window.h"

namespace fenrik {

CountEnd CountDrive(CommandContext& context, std::string_view drive, DiskCounters& counters) {
  PanesContext& panes = context.panes;
  // Like a walk: the main window takes no commands while the count lets events through, so
  // nothing but the readers calls the file system meanwhile.
  const bool wasRunning = panes.walkRunning;
  panes.walkRunning = true;
  panes.windows.setCursor(CursorShape::Wait);
  const std::string root = std::string(drive) + "\\";
  const std::int64_t started = MonotonicMilliseconds(panes);
  bool progressOpen = false;
  CountRules rules;
  rules.progress = [&](const CountProgress& progress) {
    if (!progressOpen && MonotonicMilliseconds(panes) - started < kCountProgressAfterMs) {
      return true;
    }
    if (!progressOpen) {
      OpenProgress(panes, "Bytes werden gezählt");
      progressOpen = true;
    }
    // The root is cut off, so "C:\DATA\X" shows as "DATA\X"; std::min keeps substr from throwing
    // on a directory shorter than the root.
    const std::string relative =
        progress.directory.substr(std::min(root.size(), progress.directory.size()));
    return ShowCountProgress(panes, relative, progress);
  };
  CountEnd end = CountEnd::Complete;
  {
    CountReaders readers(context.services.files, context.services.system.Processors(), counters,
                         std::move(rules));
    readers.Queue({root, nullptr, {}, {}, 0});
    end = readers.Wait();
    AddCounts(counters, readers.Part(0));
  }
  if (progressOpen) CloseProgress(panes);
  panes.windows.setCursor(CursorShape::Arrow);
  // The earlier value, not false: a walk already running stays marked.
  panes.walkRunning = wasRunning;
  return end;
}

}  // namespace fenrik
