#include "commands/search_commands.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void SearchCommand(CommandContext&, SearchKinds) {}

}  // namespace fenrik
