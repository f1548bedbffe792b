/*
 * Offers the leading run of filled bank slots in a drop-down list and turns the chosen entry back
 * into a slot number.
 */
#include "dialogs/bank_dialogs.h"

#include <string>
#include <vector>

#include "dialogs/binding_dialog.h"

namespace fenrik {

int SelectBankDialog(DialogContext& context, const BankTable& banks, int currentBank,
                     std::string_view prompt) {
  std::vector<std::string> names;
  for (const BankSlot& slot : banks.slots) {
    // Stopping here instead of skipping the slot keeps each name's index equal to its slot number.
    if (!slot.bank) break;
    names.push_back(slot.name);
  }
  const bool listed = currentBank >= 0 && currentBank < static_cast<int>(names.size());
  std::int16_t chosen = static_cast<std::int16_t>(listed ? currentBank : 0);

  BindingDialog dialog(context, "SelBank");
  dialog.AddStaticText(100, std::string(prompt));
  dialog.AddComboIndex(101, chosen, std::move(names));
  return dialog.Run() ? chosen : -1;
}

}  // namespace fenrik
