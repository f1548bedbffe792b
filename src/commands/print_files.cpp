#include "commands/print_files.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void PrintCommand(CommandContext&) {}

}  // namespace fenrik
