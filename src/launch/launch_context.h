// What the program calls need of the program: the panes (paths, the file system, the window
// system), the dialogs (the input prompt, the "not found" message), the process service, and
// which pane is active. The commands build one from their own context for each call.
#pragma once

#include "dialogs/dialog_context.h"
#include "panes/panes_context.h"
#include "platform/process.h"

namespace fenrik {

struct LaunchContext {
  PanesContext& panes;
  DialogContext& dialogs;
  ProcessService& processes;
  int activePane = 0;
};

}  // namespace fenrik
