// Counting the bytes of the marked entries, and whether they fit on the other pane's drive.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

void CountBytesCommand(CommandContext& context);  // 36 "Bytes zählen"
void CopyTestCommand(CommandContext& context);    // 38 "Kopieren Testen"

}  // namespace fenrik
