// Marking by name, date, attributes and kinds, each through its dialog.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

void NameSelectionCommand(CommandContext& context);       // 20 "Nach Name sel."
void DateSelectionCommand(CommandContext& context);       // 22 "Nach Datum sel."
void AttributeSelectionCommand(CommandContext& context);  // 26 "Nach Attribut sel."
void SelectKindsCommand(CommandContext& context);         // 51 "Selektiere Dialog"

}  // namespace fenrik
