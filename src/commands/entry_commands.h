// Rename, delete, attributes and touch: commands that change the marked entries of the active
// pane in place.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

void RenameCommand(CommandContext& context);            // 13 "Neuer Name"
void DeleteCommand(CommandContext& context);            // 14 "Lösche"
void SetAttributesCommand(CommandContext& context);     // 6 "Attribute Setzen"
void AttributeDialogCommand(CommandContext& context);   // 7 "Attribute"
void TouchCommand(CommandContext& context);             // 8 "Touch"

}  // namespace fenrik
