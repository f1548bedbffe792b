#include "commands/copy_move.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void CopyCommand(CommandContext&) {}
void MoveCommand(CommandContext&) {}
void CopyAsCommand(CommandContext&) {}
void MoveAsCommand(CommandContext&) {}
void DuplicateCommand(CommandContext&) {}
void CopyParamsCommand(CommandContext&, CopySet) {}

}  // namespace fenrik
