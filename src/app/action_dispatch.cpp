/*
 * Turns a click on an action button into its row and column for RunActionButton, and passes a
 * launch request on to LaunchByAssociation.
 */
#include "app/action_dispatch.h"

#include "app/program.h"
#include "commands/association.h"
#include "commands/dispatcher.h"

namespace fenrik {

void ActionButtonClicked(Program& program, Handle button, const InputState& input) {
  // Without this check a missing handle would be compared with grid slots that have no window yet.
  if (button == kNoHandle) {
    return;
  }
  const auto& grid = program.shell.controls.actionButtons;
  for (int r = 0; r < kActionRows; ++r) {
    for (int c = 0; c < kActionColumns; ++c) {
      if (grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == button) {
        RunActionButton(program.commandContext, r, c, input);
        return;
      }
    }
  }
}

void LaunchSelectedEntry(Program& program) { LaunchByAssociation(program.commandContext); }

}  // namespace fenrik
