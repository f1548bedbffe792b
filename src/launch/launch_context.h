// What the program calls need of the program: the panes (the active pane, the paths, the file
// system, the window system), the dialogs (the input prompt, the "not found" message) and the
// process service. The commands build one from their own context for each call.
#pragma once

#include "dialogs/dialog_context.h"
#include "panes/panes_context.h"
#include "platform/process.h"

namespace fenrik {

struct LaunchContext {
  PanesContext& panes;
  DialogContext& dialogs;
  ProcessService& processes;
};

}  // namespace fenrik
