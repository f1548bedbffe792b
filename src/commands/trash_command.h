// Moving the marked entries of the active pane to the desktop's trash, from where the desktop
// lists and restores them (FileSystem::MoveToTrash). It runs as the delete does: one question,
// the progress window of a long walk, the read-only question, each failure reported for its
// entry, what stays keeps its mark.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

void TrashCommand(CommandContext& context);  // 57 "Papierkorb"

}  // namespace fenrik
