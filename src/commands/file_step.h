// The retry loop around one failed file-system step: the step runs, a failure is reported
// for the entry's name with Retry and Cancel, and Retry runs the step again.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "commands/command_context.h"

namespace fenrik {

// Runs step until it succeeds or the user gives up. Returns 0, or the code that stands after
// Cancel; the code is also left in the context's error record.
DosCode RetryFileStep(CommandContext& context, std::string_view name,
                      const std::function<DosCode()>& step);

// Reports code for name with only an OK button (no retry); nothing for 0. Returns code.
DosCode ReportFileFailure(CommandContext& context, std::string_view name, DosCode code);

// What the commands' walks do with a directory they cannot read (WalkOptions::unreadable): it
// is reported under its name with Retry and Cancel; true for Retry.
std::function<bool(const std::string& path, DosCode code)> ReportUnreadable(
    CommandContext& context);

}  // namespace fenrik
