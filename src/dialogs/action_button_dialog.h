// The dialog that edits one action button: caption, action type, command line, prompt,
// extensions, byte pattern and the fifteen switches ("ConfigButton").
#pragma once

#include "config/button_bank.h"
#include "dialogs/dialog_context.h"

namespace fenrik {

// Shows "ConfigButton" on button; the button changes only when the user confirms with OK.
// True on OK.
bool ActionButtonDialog(DialogContext& context, ActionButton& button);

}  // namespace fenrik
