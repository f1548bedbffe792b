// The path buttons below the lists: opening a directory, configuring a button, and the
// function-key slots for path buttons.
#pragma once

#include "platform/window_system.h"

namespace fenrik {

struct Program;

// Handles a click on one of the 20 path-button windows and answers true; false (and nothing
// done) for any other window.
bool PathButtonClicked(Program& program, Handle window, const InputState& input);

}  // namespace fenrik
