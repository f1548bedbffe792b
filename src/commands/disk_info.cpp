#include "commands/disk_info.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void DiskInfoCommand(CommandContext&) {}
void SystemInfoCommand(CommandContext&) {}

}  // namespace fenrik
