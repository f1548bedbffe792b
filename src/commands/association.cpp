#include "commands/association.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void LaunchByAssociation(CommandContext&) {}

}  // namespace fenrik
