/*
 * Keys line marks by entry name, because line numbers may shift when the list is refilled. The set
 * holds copies, so it outlives the old entries.
 */
#include "commands/kept_marks.h"

namespace fenrik {

NameSet MarkedLineNames(CommandContext& context, int pane) {
  PaneState& state = context.panes.panes[static_cast<std::size_t>(pane)];
  NameSet names;
  for (const int line : context.services.windows.selectedLines(state.list)) {
    if (line >= 0 && static_cast<std::size_t>(line) < state.entries.size()) {
      names.insert(state.entries[static_cast<std::size_t>(line)].name);
    }
  }
  return names;
}

void MarkNamedLines(CommandContext& context, int pane, const NameSet& names) {
  PaneState& state = context.panes.panes[static_cast<std::size_t>(pane)];
  for (std::size_t line = 0; line < state.entries.size(); ++line) {
    // Marks are only added here; a line already selected under another name stays selected.
    if (!state.entries[line].removed && names.count(state.entries[line].name) != 0) {
      context.services.windows.setLineSelected(state.list, static_cast<int>(line), true);
    }
  }
}

}  // namespace fenrik
