// The launch by association: a double click (or Enter) on a file starts the first action
// button whose extensions or byte pattern claim it.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

// For the entry under the active pane's cursor: finds the claiming button (whatever its
// action), makes it the current button and runs the file through it alone, reloads as the
// button says and unmarks every entry of the active pane. No entry or no claiming button:
// nothing happens.
void LaunchByAssociation(CommandContext& context);

}  // namespace fenrik
