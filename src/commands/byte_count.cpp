#include "commands/byte_count.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void CountBytesCommand(CommandContext&) {}
void CopyTestCommand(CommandContext&) {}

}  // namespace fenrik
