// The button-bank actions: find, create, next, previous, delete, rename.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

void FindBankCommand(CommandContext& context);      // 28 "Bank Suchen"
void CreateBankCommand(CommandContext& context);    // 29 "Bank erstellen"
void NextBankCommand(CommandContext& context);      // 30 "Bank Nächste"
void PreviousBankCommand(CommandContext& context);  // 31 "Bank Vorgänger"
void DeleteBankCommand(CommandContext& context);    // 32 "Bank löschen"
void RenameBankCommand(CommandContext& context);    // 33 "Bank umbenennen"

}  // namespace fenrik
