// "Umbenennen nach Muster": the marked entries of the active pane get names made by a pattern,
// shown before anything happens and refused as a whole when two would collide.
#pragma once

#include <string>
#include <vector>

#include "commands/command_context.h"
#include "commands/rename_plan.h"

namespace fenrik {

void PatternRenameCommand(CommandContext& context);  // 60 "Umbenennen nach Muster"

// The renames that mask and target make of names (the marked entries in list order): one
// request per name the mask takes, the counter counting those from 1. error holds the
// pattern's fault, or "" when it parsed.
std::vector<RenameRequest> PatternRequests(const std::vector<std::string>& names,
                                           const std::string& mask, const std::string& target,
                                           std::string& error);

}  // namespace fenrik
