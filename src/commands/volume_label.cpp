#include "commands/volume_label.h"

namespace fenrik {

// Not built yet: the actions do nothing.
void VolumeLabelCommand(CommandContext&) {}

}  // namespace fenrik
