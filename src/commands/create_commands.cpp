#include "commands/create_commands.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void CreateDirectoryCommand(CommandContext&, ShowNewDirectory) {}
void CreateFileCommand(CommandContext&) {}

}  // namespace fenrik
