// Creating one new directory or empty file in the active pane's directory, and the test that
// a name is not taken yet.
#pragma once

#include <string_view>

#include "commands/command_context.h"

namespace fenrik {

// Where a new directory is shown afterwards: nowhere else (4), or in the left (23) or the
// right (24) pane.
enum class ShowNewDirectory { No, InLeftPane, InRightPane };

void CreateDirectoryCommand(CommandContext& context, ShowNewDirectory show);
void CreateFileCommand(CommandContext& context);  // 5 "Datei erstellen"

// True when no entry of path exists. Otherwise the error box says "Ein Verzeichnis dieses
// Namens existiert bereits!" or "Eine Datei dieses Namens existiert bereits!" and the result
// is false. A symbolic link counts as the entry it is, even when it points nowhere.
bool NameIsFree(CommandContext& context, std::string_view path);

}  // namespace fenrik
