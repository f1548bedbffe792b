#include "commands/program_call.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void ProgramCallCommand(CommandContext&) {}

}  // namespace fenrik
