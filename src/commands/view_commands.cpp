#include "commands/view_commands.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void SortKeysCommand(CommandContext&) {}
void FilterCommand(CommandContext&) {}
void FontsCommand(CommandContext&) {}
void LayoutCommand(CommandContext&) {}
void DisplayOrderCommand(CommandContext&) {}

}  // namespace fenrik
