// The disk report of the active pane's drive and the system report.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

void DiskInfoCommand(CommandContext& context);    // 37 "Info Disk"
void SystemInfoCommand(CommandContext& context);  // 43 "Info System"

}  // namespace fenrik
