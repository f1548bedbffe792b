// The view settings of the active pane and of the window: sort keys, filter, display order,
// fonts, spacing.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

void SortKeysCommand(CommandContext& context);      // 2 "Sortierkriterien"
void FilterCommand(CommandContext& context);        // 34 "Filter setzen"
void FontsCommand(CommandContext& context);         // 39 "Zeichensatz"
void LayoutCommand(CommandContext& context);        // 40 "Abstände"
void DisplayOrderCommand(CommandContext& context);  // 56 "Anzeigereihenfolge"

}  // namespace fenrik
