// Filling a pane's list and writing its status line.
#include <algorithm>
#include <vector>

#include "panes/panes_context.h"

namespace fenrik {

ListLines BuildListLines(PaneState& state) {
  CompactEntries(state);
  state.columns = MeasureColumns(state.entries);
  ListLines built;
  built.lines.reserve(state.entries.size());
  std::string line;
  for (const DirEntry& entry : state.entries) {
    built.longest =
        std::max(built.longest, AppendEntryLine(line, entry, state.displayOrder, state.columns));
    built.lines.push_back(line);
  }
  return built;
}

void ShowListLines(PanesContext& context, int pane, ListLines built) {
  PaneState& state = context.panes[pane];
  ++state.fills;
  // The longest line, wherever it is, must be reachable by scrolling. A name is at most 255
  // bytes (1020 characters escaped), so a line stays far below the cap.
  const int length = static_cast<int>(std::min<std::size_t>(built.longest, 1u << 16));
  context.windows.setListLines(state.list, std::move(built.lines));
  if (!state.entries.empty() && length != state.lineLength) {
    state.lineLength = length;
    context.windows.setHorizontalExtent(state.list, length * state.charWidth + state.charWidth / 2);
  }
}

void FillList(PanesContext& context, int pane) {
  ShowListLines(context, pane, BuildListLines(context.panes[pane]));
}

PaneCounts CountKinds(const PaneState& pane) {
  PaneCounts counts;
  for (const DirEntry& entry : pane.entries) {
    if (!entry.removed) {
      ++(entry.IsDir() ? counts.dirCount : counts.fileCount);
    }
  }
  return counts;
}

void CountEntries(PanesContext& context, int pane) {
  PaneState& state = context.panes[pane];
  const PaneCounts counts = CountKinds(state);
  state.dirCount = counts.dirCount;
  state.fileCount = counts.fileCount;
  state.markedDirs = state.markedFiles = 0;
  context.windows.takeSelectionChanges(state.list);  // the count below takes them in
  // Line k shows slot k, removed slots included, until the next FillList.
  for (const int line : context.windows.selectedLines(state.list)) {
    if (line >= 0 && static_cast<std::size_t>(line) < state.entries.size() &&
        !state.entries[line].removed) {
      ++(state.entries[line].IsDir() ? state.markedDirs : state.markedFiles);
    }
  }
}

std::string StatusText(FileSystem& files, const PaneCounts& counts, std::string_view path) {
  std::optional<std::uint64_t> freeBytes;
  if (const int drive = DriveOfPath(path); drive != 0) {
    // A drive whose free space cannot be told shows none rather than a wrong number.
    if (const std::int64_t bytes = files.FreeBytes(drive); bytes >= 0) {
      freeBytes = static_cast<std::uint64_t>(bytes);
    }
  }
  return FormatStatusLine(counts, freeBytes);
}

namespace {

// A drive whose free space cannot be told shows none rather than a wrong number.
std::optional<std::uint64_t> Shown(std::int64_t freeSpace) {
  if (freeSpace < 0) {
    return std::nullopt;
  }
  return static_cast<std::uint64_t>(freeSpace);
}

// The other pane may show the same drive: it takes what this pane just learnt, so that the two
// status lines never disagree and neither keeps a figure from before a command.
void ShareFreeSpace(PanesContext& context, int pane, int drive, std::int64_t freeSpace,
                    std::int64_t askedAt) {
  PaneState& state = context.panes[pane];
  if (state.freeSpaceDrive != drive || state.freeSpace == freeSpace) {
    return;
  }
  state.freeSpace = freeSpace;
  state.freeSpaceAskedAt = askedAt;
  const PaneCounts counts{state.dirCount, state.fileCount, state.markedDirs, state.markedFiles};
  context.windows.setText(state.infoField, FormatStatusLine(counts, Shown(freeSpace)));
}

// The least time between two questions for the free space while a walk counts down.
constexpr std::int64_t kFreeSpaceIntervalMs = 100;

// The least time between two writes of the status line while a walk counts down.
constexpr std::int64_t kStatusIntervalMs = 40;

// The free space of drive, from the disk when it may have changed since it was last asked:
// a recount follows a reload or a command, and a walk changes the disk as it goes. A change of
// marks never does.
std::optional<std::uint64_t> FreeSpace(PanesContext& context, int pane, int drive, bool recount,
                                       bool walking) {
  PaneState& state = context.panes[pane];
  if (drive == 0) {
    state.freeSpaceDrive = 0;  // the line shows no free space now, nor takes the other's
    return std::nullopt;
  }
  const std::int64_t now = MonotonicMilliseconds(context);
  if (recount || state.freeSpaceDrive != drive ||
      (walking && now - state.freeSpaceAskedAt >= kFreeSpaceIntervalMs)) {
    state.freeSpace = context.files.FreeBytes(drive);
    state.freeSpaceDrive = drive;
    state.freeSpaceAskedAt = now;
    ShareFreeSpace(context, 1 - pane, drive, state.freeSpace, now);
  }
  return Shown(state.freeSpace);
}

// Writes the status line from the counters; askDisk and walking as for FreeSpace.
void ShowStatus(PanesContext& context, int pane, bool askDisk, bool walking) {
  PaneState& state = context.panes[pane];
  state.statusShownAt = MonotonicMilliseconds(context);
  const PaneCounts counts{state.dirCount, state.fileCount, state.markedDirs, state.markedFiles};
  const std::optional<std::uint64_t> freeBytes =
      FreeSpace(context, pane, DriveOfPath(GetPathText(context, pane)), askDisk, walking);
  context.windows.setText(state.infoField, FormatStatusLine(counts, freeBytes));
}

}  // namespace

void UpdateStatus(PanesContext& context, int pane, int dFiles, int dDirs, Recount recount) {
  PaneState& state = context.panes[pane];
  if (recount == Recount::Yes) {
    CountEntries(context, pane);
  }
  state.markedDirs += dDirs;
  state.markedFiles += dFiles;
  const bool walking = dFiles != 0 || dDirs != 0;
  // Formatting and setting the line at every entry costs a walk of 100,000 renames a few per
  // cent; the eye sees no more than this, and the walk's end recounts and shows the line.
  if (walking && context.walkRunning && recount == Recount::No &&
      MonotonicMilliseconds(context) - state.statusShownAt < kStatusIntervalMs) {
    return;
  }
  ShowStatus(context, pane, recount == Recount::Yes, walking);
}

void RefreshFreeSpace(PanesContext& context) {
  for (int pane = 0; pane < static_cast<int>(context.panes.size()); ++pane) {
    ShowStatus(context, pane, true, false);
  }
}

void MarksChangedByUser(PanesContext& context, int pane) {
  PaneState& state = context.panes[pane];
  // Line k shows slot k, removed slots included, until the next FillList.
  const auto lines = static_cast<int>(state.entries.size());
  for (const LineRun& run : context.windows.takeSelectionChanges(state.list)) {
    const int step = run.selected ? 1 : -1;
    for (int line = std::max(run.first, 0); line <= run.last && line < lines; ++line) {
      const DirEntry& entry = state.entries[static_cast<std::size_t>(line)];
      if (!entry.removed) {
        (entry.IsDir() ? state.markedDirs : state.markedFiles) += step;
      }
    }
  }
  UpdateStatus(context, pane, 0, 0, Recount::No);
}

}  // namespace fenrik
