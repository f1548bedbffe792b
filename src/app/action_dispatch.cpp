#include "app/action_dispatch.h"

namespace fenrik {

void RunActionButton(Program&, Handle, const InputState&, const std::function<void()>&) {}

void LaunchSelectedEntry(Program&) {}

}  // namespace fenrik
