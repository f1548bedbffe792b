/*
 * Runs the entry under the cursor through the user's button that claims it, or hands it to the
 * desktop when none does. The two ways end differently: only the button's way goes on to reload
 * and to clear the marks.
 */
#include "commands/association.h"

#include <string>

#include "commands/program_call.h"
#include "launch/association.h"
#include "launch/command_builder.h"
#include "launch/desktop_open.h"
#include "launch/launch_context.h"
#include "launch/program_start.h"
#include "panes/marking.h"

namespace fenrik {

void LaunchByAssociation(CommandContext& context) {
  const int pane = ActivePane(context);
  const std::string path = SelectedPath(context.panes, pane);
  if (path.empty()) return;
  ActionButton* claiming = FindClaimingButton(context.services.files, context.buttons.banks, path);
  if (claiming == nullptr) {
    // No button of the user's claims it: the desktop's default application gets it.
    if (context.services.processes != nullptr) {
      LaunchContext launch{context.panes, context.dialogs, *context.services.processes};
      OpenWithDesktopApplication(launch, context.state.desktopOpeners, path);
    }
    // Marks, listing and the current button stay as they were.
    return;
  }
  context.state.currentButton = claiming;
  const ActionButton button = *claiming;
  if (context.services.processes != nullptr) {
    LaunchContext launch{context.panes, context.dialogs, *context.services.processes};
    ProgramCallRun run;
    BuildCommandForEntry(launch, button, run, path);
    StartPendingCommand(launch, button, run);
  }
  // Reached without a process service too: reload and unmarking do not depend on a started
  // program.
  ReloadAfterCall(context, button);
  // Uses the pane number taken at the start, not whichever pane is active by now.
  SetAllMarks(context.panes, pane, false);
}

}  // namespace fenrik
