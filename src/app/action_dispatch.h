// Where the main window hands over what it does not handle itself: clicks on action buttons
// and double clicks on files. Both do nothing yet; the command dispatcher and the launch by
// association take their place.
#pragma once

#include <functional>

#include "platform/window_system.h"

namespace fenrik {

struct Program;

// A click on a button that is no fixed control and no path button. configSaveHook is called
// after an action button's configuration dialog was shown.
void RunActionButton(Program& program, Handle button, const InputState& input,
                     const std::function<void()>& configSaveHook);

// A double click on a file (or on no entry) of the active pane.
void LaunchSelectedEntry(Program& program);

}  // namespace fenrik
