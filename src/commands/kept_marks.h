// The marks a command that removes entries leaves standing: the names of the marked lines
// before the list is filled again, and their marks put back on their new lines after.
#pragma once

#include <string>
#include <unordered_set>

#include "commands/command_context.h"

namespace fenrik {

using NameSet = std::unordered_set<std::string>;

NameSet MarkedLineNames(CommandContext& context, int pane);

void MarkNamedLines(CommandContext& context, int pane, const NameSet& names);

}  // namespace fenrik
