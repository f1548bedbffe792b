// The built-in actions by code: what a click on an action button runs.
#pragma once

#include <cstdint>

#include "commands/command_context.h"

namespace fenrik {

// Runs the action of code on the active pane. Codes 0 and kActionCount to 255 do
// nothing.
void RunAction(CommandContext& context, std::uint8_t code);

}  // namespace fenrik
