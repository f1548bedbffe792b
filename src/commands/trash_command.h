// Moving the marked entries of the active pane to the desktop's trash, from where the desktop
// lists and restores them (FileSystem::MoveToTrash). It runs as the delete does: one question,
// the progress window of a long walk, the read-only question, each failure reported for its
// entry, what stays keeps its mark.
#pragma once

#include <string_view>

#include "commands/command_context.h"

namespace fenrik {

// The question before the walk: in the question box's first block, which takes two lines
// (its middle line is for a name and too short for it).
inline constexpr std::string_view kTrashQuestion =
    "Markierte Einträge in den Papierkorb verschieben?";
// Below the name of a read-only file.
inline constexpr std::string_view kTrashReadOnlyQuestion =
    "ist schreibgeschützt. Trotzdem in den Papierkorb verschieben?";

void TrashCommand(CommandContext& context);  // 57 "Papierkorb"

}  // namespace fenrik
