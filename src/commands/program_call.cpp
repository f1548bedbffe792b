#include "commands/program_call.h"

#include <string>

#include "commands/file_step.h"
#include "launch/command_builder.h"
#include "launch/launch_context.h"
#include "launch/program_start.h"
#include "panes/batch_walk.h"
#include "util/path.h"

namespace fenrik {

void ProgramCallCommand(CommandContext& context) {
  if (context.state.currentButton == nullptr || context.services.processes == nullptr) return;
  // A copy: the button is read through the whole call, also while the walk lets events in.
  const ActionButton button = *context.state.currentButton;
  LaunchContext launch{context.panes, context.dialogs, *context.services.processes};
  ProgramCallRun run;
  const int pane = ActivePane(context);
  if (button.passOneFile != 0 || button.passAllFiles != 0 || button.passDirs != 0 ||
      button.walkDirs != 0) {
    const WalkOptions options{.applyToFiles = button.passFiles != 0,
                              .applyToDirs = button.passDirs != 0,
                              .recurse = button.walkDirs != 0,
                              .unmarkDone = true,
                              .skipOtherPanePath = button.excludeSecondPath != 0,
                              .resortAfter = false,
                              .unreadable = ReportUnreadable(context)};
    BatchWalk(
        context.panes, pane,
        [&](const std::string& path) { return BuildCommandForEntry(launch, button, run, path); },
        options, button.caption);
  } else {
    // A stand-in entry in the pane's directory, so that #P gives that directory; it is not
    // passed, as the button passes no entries.
    BuildCommandForEntry(launch, button, run, PathJoin(GetPathText(context.panes, pane), "x"));
  }
  StartPendingCommand(launch, button, run);
  ReloadAfterCall(context, button);
}

void ReloadAfterCall(CommandContext& context, const ActionButton& button) {
  if (button.reloadList != 0 && button.reloadOtherList != 0) {
    ReloadBothPanes(context.panes);
    return;
  }
  if (button.reloadList != 0) ReloadPane(context.panes, ActivePane(context));
  if (button.reloadOtherList != 0) ReloadPane(context.panes, OtherPane(context));
}

}  // namespace fenrik
