#include "commands/copy_move.h"

#include <string>
#include <unordered_set>

#include "commands/copy_entry.h"
#include "commands/new_name.h"
#include "dialogs/copy_params_dialog.h"
#include "panes/batch_walk.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

namespace {

// Every entry of a walked directory reaches the operation: the pane's filter is off or is
// for no kind of entry.
bool FilterLetsAllThrough(const PaneState& pane) {
  return !pane.filterOn || (!pane.filter.forFiles && !pane.filter.forDirs);
}

// The names of the entries whose lines are marked.
std::unordered_set<std::string> MarkedNames(CommandContext& context, int pane) {
  const PaneState& state = context.panes.panes[static_cast<std::size_t>(pane)];
  std::unordered_set<std::string> names;
  for (const int line : context.services.windows.selectedLines(state.list)) {
    if (line >= 0 && static_cast<std::size_t>(line) < state.entries.size()) {
      names.insert(state.entries[static_cast<std::size_t>(line)].name);
    }
  }
  return names;
}

// Marks the entries named in marked in the pane just read again: what was still marked after
// the walk (the entry that failed, those the walk did not reach) stays marked, so that the
// user sees what is left and can try again.
void MarkAgain(CommandContext& context, int pane, const std::unordered_set<std::string>& marked) {
  const PaneState& state = context.panes.panes[static_cast<std::size_t>(pane)];
  for (std::size_t line = 0; line < state.entries.size(); ++line) {
    if (!state.entries[line].removed && marked.count(state.entries[line].name) != 0) {
      context.services.windows.setLineSelected(state.list, static_cast<int>(line), true);
    }
  }
}

// Reads the pane again and marks the entries named in marked.
void ReloadMarking(CommandContext& context, int pane,
                   const std::unordered_set<std::string>& marked) {
  ReloadPane(context.panes, pane);
  MarkAgain(context, pane, marked);
}

void RunCopy(CommandContext& context, const CopyKind& kind, const char* title) {
  const int active = ActivePane(context);
  const int receiving = kind.duplicate ? active : OtherPane(context);
  const CopyParamSet& params = context.state.copyParams.sets[kind.move ? 1 : 0];
  const CopySwitches switches{.keepDate = params.keepDate != 0,
                              .keepArchive = params.archiveKeep != 0,
                              .clearArchive = params.archiveClear != 0,
                              .move = kind.move,
                              .clearAttributes = true,
                              .allowRename = true};
  CopyRun run{.context = context,
              .kind = kind,
              .params = params,
              .switches = switches,
              .targetDirectory = GetPathText(context.panes, receiving),
              .wholeDirectoryMoves = kind.move && !kind.askNewName && switches.keepDate &&
                                     switches.keepArchive &&
                                     FilterLetsAllThrough(context.panes.panes[active])};
  RunCopyWalk(run, title);
  if (kind.move) {
    const std::unordered_set<std::string> marked = MarkedNames(context, active);
    ProcessDirRemovalList(context, run.removals);  // may read the active pane again itself
    ReloadBothPanes(context.panes);
    MarkAgain(context, active, marked);
  } else if (receiving == active) {
    ReloadMarking(context, active, MarkedNames(context, active));
  } else {
    ReloadPane(context.panes, receiving);
  }
  UpdateStatus(context.panes, active, 0, 0, Recount::Yes);
}

}  // namespace

void CopyCommand(CommandContext& context) { RunCopy(context, {}, "Kopieren"); }

void CopyAsCommand(CommandContext& context) {
  RunCopy(context, {.askNewName = true}, "Kopieren");
}

void DuplicateCommand(CommandContext& context) {
  RunCopy(context, {.askNewName = true, .duplicate = true}, "Kopieren");
}

void MoveCommand(CommandContext& context) { RunCopy(context, {.move = true}, "Verschieben"); }

void MoveAsCommand(CommandContext& context) {
  RunCopy(context, {.move = true, .askNewName = true}, "Verschieben");
}

void DropCommand(CommandContext& context, int pane, const DropPlan& plan) {
  if (plan.step == DropStep::Ignore) return;
  if (plan.step == DropStep::Refuse) {
    ShowCommandError(context, plan.message);
    return;
  }
  const bool move = plan.step == DropStep::Move;
  const std::string targetDirectory = GetPathText(context.panes, pane);
  // The pane's directory removed since the pane read it: every entry would fail on its own,
  // a move naming its source as not found. Said once, before anything is touched.
  SearchResult found;
  std::unique_ptr<DirectorySearch> search;
  if (context.services.files.FindFirst(PathJoin(targetDirectory, "*.*"), kAttrAll, found,
                                       search) == dos::kPathNotFound) {
    search.reset();
    ShowCommandError(context, "Das Verzeichnis\r\n\r\n" + ShownPath(targetDirectory) +
                                  "\r\n\r\ngibt es nicht mehr." +
                                  (move ? "\r\n\r\nEs wurde nichts verschoben."
                                        : "\r\n\r\nEs wurde nichts kopiert."));
    ReloadPane(context.panes, pane);
    UpdateStatus(context.panes, pane, 0, 0, Recount::Yes);
    return;
  }
  search.reset();
  const CopyParamSet& params = context.state.copyParams.sets[move ? 1 : 0];
  const CopySwitches switches{.keepDate = params.keepDate != 0,
                              .keepArchive = params.archiveKeep != 0,
                              .clearArchive = params.archiveClear != 0,
                              .move = move,
                              .clearAttributes = true,
                              .allowRename = true};
  // The entries come from outside any pane's filter: every one of a walked directory goes.
  CopyRun run{.context = context,
              .kind = {.move = move},
              .params = params,
              .switches = switches,
              .targetDirectory = targetDirectory,
              .wholeDirectoryMoves = move && switches.keepDate && switches.keepArchive};
  // A drag takes no marks away: what was marked stays marked where it still is.
  const std::unordered_set<std::string> marked[2] = {MarkedNames(context, 0),
                                                     MarkedNames(context, 1)};
  RunCopyWalkOver(run, move ? "Verschieben" : "Kopieren", plan.groups);
  if (move) {
    ProcessDirRemovalList(context, run.removals);
    ReloadBothPanes(context.panes);
    for (int p = 0; p < 2; ++p) MarkAgain(context, p, marked[p]);
  } else {
    ReloadMarking(context, pane, marked[pane]);
    const int other = 1 - pane;
    if (GetPathText(context.panes, other) == run.targetDirectory) {
      ReloadMarking(context, other, marked[other]);
    }
  }
  for (int p = 0; p < 2; ++p) UpdateStatus(context.panes, p, 0, 0, Recount::Yes);
}

void CopyParamsCommand(CommandContext& context, CopySet set) {
  const bool move = set == CopySet::Move;
  CopyParamsDialog(context.dialogs,
                   move ? "------ Move-Parameter ------" : "------ Copy-Parameter ------",
                   context.state.copyParams.sets[move ? 1 : 0]);
}

}  // namespace fenrik
