#include "commands/bank_commands.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void FindBankCommand(CommandContext&) {}
void CreateBankCommand(CommandContext&) {}
void NextBankCommand(CommandContext&) {}
void PreviousBankCommand(CommandContext&) {}
void DeleteBankCommand(CommandContext&) {}
void RenameBankCommand(CommandContext&) {}

}  // namespace fenrik
