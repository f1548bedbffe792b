// Setting the volume label of the active pane's drive.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

void VolumeLabelCommand(CommandContext& context);  // 45 "Neuer Diskname"

}  // namespace fenrik
