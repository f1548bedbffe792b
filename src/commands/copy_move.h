// Copy, move and duplicate of the marked entries of the active pane, whole trees included,
// and the two dialogs of their rules.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

enum class CopySet { Copy = 0, Move = 1 };
void CopyCommand(CommandContext& context);                     // 11 "Kopiere"
void MoveCommand(CommandContext& context);                     // 12 "Verschiebe"
void CopyAsCommand(CommandContext& context);                   // 16 "Kopiere als"
void MoveAsCommand(CommandContext& context);                   // 17 "Verschiebe als"
void DuplicateCommand(CommandContext& context);                // 19 "Dupliziere"
void CopyParamsCommand(CommandContext& context, CopySet set);  // 15, 21

}  // namespace fenrik
