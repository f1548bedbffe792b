// The button-bank actions: find, create, next, previous, delete, rename. The banks fill the
// slots from 0 on without a gap; the bank on screen is always a filled slot. None of these
// saves the configuration: that happens when the window closes.
#pragma once

#include <string_view>

#include "commands/command_context.h"

namespace fenrik {

// Bank names are the same when they differ at most in the case of A to Z; every other
// character (umlauts included) must match exactly.
bool SameBankName(std::string_view a, std::string_view b);

// The slot the next or previous bank is in, counting round; and the first filled slot, up to
// the first empty one, with that name (slot 0 when none has it).
int NextBankSlot(const BankTable& banks, int current);
int PreviousBankSlot(const BankTable& banks, int current);
int BankSlotNamed(const BankTable& banks, std::string_view name);

enum class BankStep { ByName, Next, Previous };

// Makes the bank found that way the current one and shows its captions on all button
// windows. The panes, the configuration mode and the function-key slots stay.
void ShowBank(CommandContext& context, BankStep step, std::string_view name = {});

void FindBankCommand(CommandContext& context);      // 28 "Bank Suchen"
void CreateBankCommand(CommandContext& context);    // 29 "Bank erstellen"
void NextBankCommand(CommandContext& context);      // 30 "Bank Nächste"
void PreviousBankCommand(CommandContext& context);  // 31 "Bank Vorgänger"
void DeleteBankCommand(CommandContext& context);    // 32 "Bank löschen"
void RenameBankCommand(CommandContext& context);    // 33 "Bank umbenennen"

}  // namespace fenrik
