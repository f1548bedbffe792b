// The program call of an action button (action 18): the button's template with the marked
// entries of the active pane, started as one or several programs.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

// Runs the current button's call: a walk over the marked entries when the button passes
// entries or walks directories (each entry through the command line builder), otherwise the
// template once for the pane's directory; then starts what is pending and reloads the panes
// the button names. Without a current button or a process service nothing happens.
void ProgramCallCommand(CommandContext& context);  // 18 "Programmaufruf"

// Reloads the active pane when the button says so, then the other one.
void ReloadAfterCall(CommandContext& context, const ActionButton& button);

}  // namespace fenrik
