// Creating one new directory or empty file in the active pane's directory.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

// Where a new directory is shown afterwards: nowhere else (4), or in the left (23) or the
// right (24) pane.
enum class ShowNewDirectory { No, InLeftPane, InRightPane };

void CreateDirectoryCommand(CommandContext& context, ShowNewDirectory show);
void CreateFileCommand(CommandContext& context);  // 5 "Datei erstellen"

}  // namespace fenrik
