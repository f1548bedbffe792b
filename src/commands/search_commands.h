// The six searches: by pattern in the marked entries or over the whole drive.
#pragma once

#include "commands/command_context.h"

namespace fenrik {

struct SearchKinds {
  bool files = false;
  bool dirs = false;
  bool wholeDrive = false;
};
void SearchCommand(CommandContext& context, SearchKinds kinds);  // 27, 41, 52-55

}  // namespace fenrik
