/*
 * Works on the bank table and the number of the current bank. The slot functions only compute a
 * number; ShowBank stores it and has the captions redrawn, and the commands that change the bank
 * on screen finish through it. Create fills the first empty slot and delete closes the row, which
 * keeps the searches that stop at an empty slot correct.
 */
#include "commands/bank_commands.h"

#include <string>

#include "dialogs/bank_dialogs.h"
#include "dialogs/dialog_text.h"
#include "dialogs/message_dialogs.h"

namespace fenrik {
namespace {

constexpr std::size_t kBankNameLimit = 30;
// "Bank erstellen" leaves the last slot free; an eighth bank comes only from the file.
constexpr int kCreatableSlots = kBankSlots - 1;

bool Filled(const BankTable& banks, int slot) {
  // The range test comes first, so callers may ask for one slot past either end and get false.
  return slot >= 0 && slot < kBankSlots && banks.slots[static_cast<std::size_t>(slot)].bank;
}

// Works byte by byte without the locale and keeps the length, so names of different size can be
// told apart at once.
char FoldAsciiLetter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void ShowError(CommandContext& context, std::string_view text) {
  context.services.windows.messageBox(context.dialogs.owner, text, "Fenrik Fehlermeldung",
                                      MessageButtons::Ok, MessageIcon::Stop);
}

}  // namespace

bool SameBankName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAsciiLetter(a[i]) != FoldAsciiLetter(b[i])) return false;
  }
  return true;
}

int NextBankSlot(const BankTable& banks, int current) {
  // From the last slot, current + 1 is out of range and counts as not filled, so the step goes
  // round to 0.
  return Filled(banks, current + 1) ? current + 1 : 0;
}

int PreviousBankSlot(const BankTable& banks, int current) {
  // Going back from 0 starts at the top and walks down over the empty slots: with banks in 0 to 2
  // it ends at 2. The walk stops at 0 without testing it.
  int slot = current - 1 < 0 ? kBankSlots - 1 : current - 1;
  while (slot > 0 && !Filled(banks, slot)) --slot;
  return slot;
}

int BankSlotNamed(const BankTable& banks, std::string_view name) {
  for (int slot = 0; slot < kBankSlots && Filled(banks, slot); ++slot) {
    if (SameBankName(banks.slots[static_cast<std::size_t>(slot)].name, name)) return slot;
  }
  return 0;
}

void ShowBank(CommandContext& context, BankStep step, std::string_view name) {
  ButtonState& buttons = context.buttons;
  switch (step) {
    case BankStep::Next:
      buttons.currentBank = NextBankSlot(buttons.banks, buttons.currentBank);
      break;
    case BankStep::Previous:
      buttons.currentBank = PreviousBankSlot(buttons.banks, buttons.currentBank);
      break;
    case BankStep::ByName:
      buttons.currentBank = BankSlotNamed(buttons.banks, name);
      break;
  }
  context.shell.ShowButtonCaptions();
}

void FindBankCommand(CommandContext& context) {
  const ActionButton* clicked = context.state.currentButton;
  // The caption of the clicked button is the name searched for, so such a button leads to the bank
  // it is labelled with.
  ShowBank(context, BankStep::ByName, clicked ? std::string_view(clicked->caption) : "");
}

void NextBankCommand(CommandContext& context) { ShowBank(context, BankStep::Next); }

void PreviousBankCommand(CommandContext& context) { ShowBank(context, BankStep::Previous); }

void CreateBankCommand(CommandContext& context) {
  BankTable& banks = context.buttons.banks;
  // Ends at the number of banks in the row, which is also the first empty slot.
  int free = 0;
  while (free < kBankSlots && Filled(banks, free)) ++free;
  if (free >= kCreatableSlots) {
    ShowError(context, "Keine Bank mehr frei!");
    return;
  }
  std::string name;
  // The slot is filled only after a name was given, so cancelling leaves the table untouched.
  if (!InputDialog(context.dialogs, "Name der neuen Bank", name, kBankNameLimit, false) ||
      name.empty()) {
    return;
  }
  BankSlot& slot = banks.slots[static_cast<std::size_t>(free)];
  slot.bank.emplace();
  slot.name = name;
  // An earlier bank of the same name is the one shown; the new one is reached by stepping.
  ShowBank(context, BankStep::ByName, name);
}

void DeleteBankCommand(CommandContext& context) {
  BankTable& banks = context.buttons.banks;
  // As the row has no gap, an empty slot 1 means that no second bank exists.
  if (!Filled(banks, 1)) {
    ShowError(context, "Letzte Bank kann nicht gelöscht werden!");
    return;
  }
  const int doomed = SelectBankDialog(context.dialogs, banks, context.buttons.currentBank,
                                      "Name der zu löschenden Bank");
  if (doomed < 0) return;
  // Each later bank moves down one slot, so deleting 1 of 0 to 3 puts the old 2 and 3 into 1 and
  // 2. The last slot has no successor and is cleared separately.
  for (int slot = doomed; slot < kBankSlots - 1; ++slot) {
    banks.slots[static_cast<std::size_t>(slot)] =
        std::move(banks.slots[static_cast<std::size_t>(slot + 1)]);
  }
  banks.slots[kBankSlots - 1] = BankSlot{};
  // The clicked button may have been one of the deleted bank or of one that moved down.
  context.state.currentButton = nullptr;
  context.buttons.currentBank = 0;
  ShowBank(context, BankStep::ByName, banks.slots[0].name);
}

void RenameBankCommand(CommandContext& context) {
  BankTable& banks = context.buttons.banks;
  const int renamed = SelectBankDialog(context.dialogs, banks, context.buttons.currentBank,
                                       "Alter Name der Bank");
  if (renamed < 0) return;
  BankSlot& slot = banks.slots[static_cast<std::size_t>(renamed)];
  // Editing happens on a shortened copy, so a longer name stays whole when the dialog is
  // cancelled.
  std::string name = FirstCharacters(slot.name, kBankNameLimit);
  if (InputDialog(context.dialogs, "Neuer Name der Bank", name, kBankNameLimit, false) &&
      !name.empty()) {
    slot.name = name;
  }
}

}  // namespace fenrik
