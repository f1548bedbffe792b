// Copy, move and duplicate of the marked entries of the active pane, whole trees included,
// and the two dialogs of their rules.
#pragma once

#include "commands/command_context.h"
#include "commands/drag_drop.h"

namespace fenrik {

enum class CopySet { Copy = 0, Move = 1 };
void CopyCommand(CommandContext& context);                     // 11 "Kopiere"
void MoveCommand(CommandContext& context);                     // 12 "Verschiebe"
void CopyAsCommand(CommandContext& context);                   // 16 "Kopiere als"
void MoveAsCommand(CommandContext& context);                   // 17 "Verschiebe als"
void DuplicateCommand(CommandContext& context);                // 19 "Dupliziere"
void CopyParamsCommand(CommandContext& context, CopySet set);  // 15, 21

// A drop on pane's list: the plan's entries copied (or moved) into the pane's directory with
// the rules and the progress window of "Kopiere" ("Verschiebe"), the refusal's box, or nothing.
// The panes are read again as those commands do; their marks stay where their entries stay.
void DropCommand(CommandContext& context, int pane, const DropPlan& plan);

}  // namespace fenrik
