// The start of a pending command line: the working directory as the button's switches make
// it, the arguments in host form, the program started without a shell, and the wait for its
// end with "Warte auf Programmende".
#pragma once

#include <string>
#include <string_view>

#include "config/button_bank.h"
#include "launch/command_builder.h"
#include "launch/launch_context.h"
#include "platform/file_system.h"
#include "platform/process.h"

namespace fenrik {

// With "Arbeitsverz. ist Dateiverz." makes the active pane's directory current (also when
// nothing is pending; a failure is ignored). Then starts the pending command line, if any, in
// the current directory, waits when the button says so, and empties the command line, also
// when the start failed. A program that cannot be found is reported ("Programm nicht
// gefunden:"), once per run; other failures are not.
void StartPendingCommand(LaunchContext& context, const ActionButton& button, ProgramCallRun& run);

// One argument of a split command line as the program gets it. An argument that begins with
// a mapped drive letter and ':' becomes its host path; one that holds a '\' or a host
// character's stand-in (and no other ':') is a path relative to the current directory and
// becomes the host form of that, relative when it stays below hostDirectory (the current
// directory's host path; one written ".\-name" keeps its "./"). Everything else, and whatever
// cannot be mapped, stays as it is.
std::string HostArgument(FileSystem& files, std::string_view argument,
                         std::string_view hostDirectory);

// Returns when the program has ended. Meanwhile the window is repainted but takes no input,
// and a request to close it is ignored.
void WaitForProgramEnd(LaunchContext& context, ProcessId program);

}  // namespace fenrik
