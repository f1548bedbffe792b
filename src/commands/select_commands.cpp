#include "commands/select_commands.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void NameSelectionCommand(CommandContext&) {}
void DateSelectionCommand(CommandContext&) {}
void AttributeSelectionCommand(CommandContext&) {}
void SelectKindsCommand(CommandContext&) {}

}  // namespace fenrik
