// The retry loop around one failed file-system step: the step runs, a failure is reported
// for the entry's name with Retry and Cancel, and Retry runs the step again.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "commands/command_context.h"
#include "commands/walk_answers.h"
#include "panes/batch_walk.h"

namespace fenrik {

// Runs step until it succeeds or the user gives up. Returns 0, or the code that stands after
// Cancel; the code is also left in the context's error record.
DosCode RetryFileStep(CommandContext& context, std::string_view name,
                      const std::function<DosCode()>& step);

// The same within a walk that can go on past the entry: the report also offers
// "Überspringen" and "Alle überspringen", whose answers stay in answers for the rest of the
// walk (after "Alle überspringen" a failure is passed by without a report). skipped says
// whether the entry was passed by that way.
DosCode RetryWalkStep(CommandContext& context, std::string_view name, WalkAnswers& answers,
                      bool& skipped, const std::function<DosCode()>& step);

// RetryFileStep and RetryWalkStep for the entry at path (a DOS path): the name a report shows
// is made from the path only when there is a report to make, so that a walk over many files
// that all succeed makes none.
DosCode RetryFileStepOn(CommandContext& context, std::string_view path,
                        const std::function<DosCode()>& step);
DosCode RetryWalkStepOn(CommandContext& context, std::string_view path, WalkAnswers& answers,
                        bool& skipped, const std::function<DosCode()>& step);

// The walk's answer for an entry whose steps ended with code: WalkContinue for 0,
// WalkPassKeepMark when the user skipped it, WalkStopKeepMark after Cancel.
std::uint8_t WalkAnswerAfter(DosCode code, bool skipped);

// Reports code for name with only an OK button (no retry); nothing for 0. Returns code.
DosCode ReportFileFailure(CommandContext& context, std::string_view name, DosCode code);

// What the commands' walks do with a directory they cannot read (WalkOptions::unreadable): it
// is reported under its name with Retry and Cancel.
std::function<UnreadableStep(const std::string& path, DosCode code)> ReportUnreadable(
    CommandContext& context);

// The same for a walk that can go on past the directory: the report also offers
// "Überspringen" and "Alle überspringen", taken into answers as for a failed file, so that
// one "Alle überspringen" passes by every later failure of the walk, file or directory,
// without a report. answers must outlive the walk.
std::function<UnreadableStep(const std::string& path, DosCode code)> ReportUnreadable(
    CommandContext& context, WalkAnswers& answers);

}  // namespace fenrik
