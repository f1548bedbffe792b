#include "commands/entry_commands.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void RenameCommand(CommandContext&) {}
void DeleteCommand(CommandContext&) {}
void SetAttributesCommand(CommandContext&) {}
void AttributeDialogCommand(CommandContext&) {}
void TouchCommand(CommandContext&) {}

}  // namespace fenrik
