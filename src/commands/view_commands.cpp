/*
 * Runs the dialogs for the view settings and follows them up: new sort keys rebuild the active
 * pane's list, fonts and spacing lead to a Relayout of the shell.
 */
#include "commands/view_commands.h"

#include "dialogs/view_dialogs.h"

namespace fenrik {

// Refilling a list clears its marks, so the status line is counted again with them.
void SortKeysCommand(CommandContext& context) {
  const int pane = ActivePane(context);
  PaneState& state = context.panes.panes[static_cast<std::size_t>(pane)];
  SortKeysDialog(context.dialogs, state.sortKeys, state.list);
  // Sorting comes before FillList so that the list is built in the new order.
  SortEntries(state);
  FillList(context.panes, pane);
  UpdateStatus(context.panes, pane, 0, 0, Recount::Yes);
}

void FilterCommand(CommandContext& context) {
  EditFilter(context.dialogs, context.panes, ActivePane(context));
}

void FontsCommand(CommandContext& context) {
  FontsDialog(context.dialogs, context.shell.Fonts());
  context.shell.Relayout();
}

void LayoutCommand(CommandContext& context) {
  if (LayoutDialog(context.dialogs, context.shell.Metrics())) context.shell.Relayout();
}

void DisplayOrderCommand(CommandContext& context) {
  EditDisplayOrder(context.dialogs, context.panes, ActivePane(context));
}

}  // namespace fenrik
