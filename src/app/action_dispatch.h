// Where the main window hands over what it does not handle itself: clicks on action buttons
// and double clicks on files. The window knows its buttons by handle; the commands know them
// by position in the bank.
#pragma once

#include "platform/window_system.h"

namespace fenrik {

struct Program;

// A click on a button that is no fixed control and no path button. A handle that is none of
// the 30 action buttons is ignored.
void ActionButtonClicked(Program& program, Handle button, const InputState& input);

// A double click (or Enter) on a file, or on no entry, of the active pane.
void LaunchSelectedEntry(Program& program);

}  // namespace fenrik
