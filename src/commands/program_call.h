// The program call of an action button (action 18).
#pragma once

#include "commands/command_context.h"

namespace fenrik {

void ProgramCallCommand(CommandContext& context);  // 18 "Programmaufruf"

}  // namespace fenrik
