// The launch by association: a double click (or Enter) on a file starts the first action
// button whose extensions or byte pattern claim it.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

void LaunchByAssociation(CommandContext& context);

}  // namespace fenrik
