/*
 * Marks live in the list window as line selections, not in the entries, so the commands here
 * decide on entry slots and set the line of the same index. Commands that finish with a recount
 * then read the selection back into the pane's counters and status line. Passing a listing between
 * panes replaces paths and entries first, then refills the list, and only then recounts.
 */
#include "panes/marking.h"

#include <utility>
#include <vector>

#include "pattern/pattern.h"

namespace fenrik {
namespace {

// Gives state to every line whose entry passes test; other lines are left alone.
template <typename Test>
void MarkWhere(PanesContext& context, int pane, bool state, Test test) {
  PaneState& panel = context.panes[pane];
  for (std::size_t line = 0; line < panel.entries.size(); ++line) {
    const DirEntry& entry = panel.entries[line];
    // Removed slots are skipped but still counted by line, which keeps slot and line numbers
    // aligned.
    if (!entry.removed && test(entry)) {
      context.windows.setLineSelected(panel.list, static_cast<int>(line), state);
    }
  }
}

}  // namespace

void SelectAll(PanesContext& context, int pane) {
  // The comparison below needs fresh counters. With no files it compares 0 with 0, and so selects
  // every line.
  CountEntries(context, pane);
  const PaneState& state = context.panes[pane];
  if (state.markedFiles == state.fileCount) {
    context.windows.setLineSelected(state.list, -1, true);
  } else {
    MarkKinds(context, pane, true, false, true, false);
  }
  UpdateStatus(context, pane, 0, 0, Recount::Yes);
}

void SetAllMarks(PanesContext& context, int pane, bool state) {
  context.windows.setLineSelected(context.panes[pane].list, -1, state);
  UpdateStatus(context, pane, 0, 0, Recount::Yes);
}

void ReverseMarks(PanesContext& context, int pane) {
  const PaneState& state = context.panes[pane];
  const int lines = context.windows.lineCount(state.list);
  // The old marks are collected before any line is changed, so each new state depends only on the
  // state before the command.
  std::vector<bool> marked(static_cast<std::size_t>(lines > 0 ? lines : 0));
  for (const int line : context.windows.selectedLines(state.list)) {
    if (line >= 0 && line < lines) {
      marked[line] = true;
    }
  }
  for (int line = 0; line < lines; ++line) {
    context.windows.setLineSelected(state.list, line, !marked[line]);
  }
  UpdateStatus(context, pane, 0, 0, Recount::Yes);
}

void MarkKinds(PanesContext& context, int pane, bool doFiles, bool doDirs, bool fileState,
               bool dirState) {
  if (doFiles) {
    MarkWhere(context, pane, fileState, [](const DirEntry& entry) { return !entry.IsDir(); });
  }
  if (doDirs) {
    MarkWhere(context, pane, dirState, [](const DirEntry& entry) { return entry.IsDir(); });
  }
  UpdateStatus(context, pane, 0, 0, Recount::Yes);
}

void MarkByDate(PanesContext& context, int pane, bool state, std::uint32_t from, std::uint32_t to) {
  MarkWhere(context, pane, state, [&](const DirEntry& entry) {
    return CompareDosTimes(from, entry.time) <= 0 && CompareDosTimes(entry.time, to) <= 0;
  });
}

void MarkByAttr(PanesContext& context, int pane, bool state, std::uint16_t allowed,
                std::uint16_t required) {
  MarkWhere(context, pane, state, [&](const DirEntry& entry) {
    // With allowed 0x21 and required 0x01, attr 0x21 passes, 0x20 lacks the required bit and 0x03
    // has a bit outside allowed.
    return (entry.attr & ~allowed) == 0 && (entry.attr & required) == required;
  });
}

void MarkByName(PanesContext& context, int pane, std::string_view pattern, bool state,
                bool firstOnly) {
  const CompiledPattern compiled = CompilePattern(pattern);
  bool found = false;
  MarkWhere(context, pane, state, [&](const DirEntry& entry) {
    // With firstOnly, found stays true after the first match and ends the matching; otherwise it
    // is overwritten for each entry.
    if (found && firstOnly) {
      return false;
    }
    found = MatchCompiled(compiled, entry.name);
    return found;
  });
}

void CopyPaneList(PanesContext& context, int destination, int source) {
  SetPathText(context, destination, GetPathText(context, source));
  PaneState& target = context.panes[destination];
  // The two panes must differ, because the target's entries are cleared before the source's are
  // read.
  target.entries.clear();
  for (const DirEntry& entry : context.panes[source].entries) {
    if (!entry.removed) {
      target.entries.push_back(entry);
    }
  }
  // The old index belonged to the replaced list, and only live entries were copied, so no removed
  // slots remain to be counted.
  target.current = kNoEntry;
  target.removedEntries = 0;
  FillList(context, destination);
  UpdateStatus(context, destination, 0, 0, Recount::Yes);
}

void SwapPanes(PanesContext& context, int a, int b) {
  // A copy is needed here, as the next line overwrites the path of pane a.
  const std::string pathA = GetPathText(context, a);
  SetPathText(context, a, GetPathText(context, b));
  SetPathText(context, b, pathA);
  PaneState& first = context.panes[a];
  PaneState& second = context.panes[b];
  std::swap(first.entries, second.entries);
  // Removed slots travel with their entries, so their count has to move too.
  std::swap(first.removedEntries, second.removedEntries);
  first.current = second.current = kNoEntry;
  // The list must be filled before the recount, which takes line k for slot k.
  FillList(context, a);
  UpdateStatus(context, a, 0, 0, Recount::Yes);
  FillList(context, b);
  UpdateStatus(context, b, 0, 0, Recount::Yes);
}

}  // namespace fenrik
