// Every click on one of the 30 action buttons ends here: it configures the button, applies a
// function-key slot, or runs the button's action.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

// A click on action button (row, column) of the current bank, with the key and mouse state
// of the moment the click happened. A position outside the 3 x 10 grid, or a current bank
// slot that holds no bank, does nothing.
void RunActionButton(CommandContext& context, int row, int column, const InputState& input);

}  // namespace fenrik
