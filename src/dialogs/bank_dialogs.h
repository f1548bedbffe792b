// The dialog that picks one button bank by its name.
#pragma once

#include <string_view>

#include "config/button_bank.h"
#include "dialogs/dialog_context.h"

namespace fenrik {

// "SelBank" at its template place with prompt above a drop-down list of the bank names, sorted
// alphabetically: the names of slots 0, 1, ... up to the first slot without a bank. The list
// starts on currentBank (on slot 0 when currentBank is not among them). Returns the chosen
// bank's slot, not its place in the list, or -1 on Cancel.
int SelectBankDialog(DialogContext& context, const BankTable& banks, int currentBank,
                     std::string_view prompt);

}  // namespace fenrik
