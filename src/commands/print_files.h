// Printing the marked files on the default printer.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

void PrintCommand(CommandContext& context);  // 44 "Drucke"

}  // namespace fenrik
