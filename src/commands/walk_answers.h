// The answers a user gives for the rest of one walk ("Ja, alle", "Nein, alle", "Alle
// überspringen"): what they turn a question into, and how an answer changes them. Plain data
// and pure functions, so that a walk of any length can be played through in a table.
#pragma once

#include "commands/same_name.h"
#include "dialogs/file_error.h"
#include "dialogs/message_dialogs.h"

namespace fenrik {

struct WalkAnswers {
  // The answer standing for every later question "existiert bereits. Überschreiben?".
  enum class Overwrite { Ask, All, None };
  Overwrite overwrite = Overwrite::Ask;
  // Every later failed entry is passed by without a report (it stays marked).
  bool skipFailures = false;
};

// What the same-name rule decided becomes under the standing answers: a question is answered
// by "Ja, alle" (Proceed) or "Nein, alle" (Skip) without being shown; the rules' own
// Proceed and Skip stay.
SameNameDecision StandingDecision(const WalkAnswers& answers, SameNameDecision decided);

// Takes the user's answer to the overwrite question into the standing answers; true when the
// entry is to be replaced.
bool TakeOverwriteAnswer(WalkAnswers& answers, OverwriteAnswer answer);

// What a failed entry of a walk comes to.
enum class FailureStep {
  Retry,     // the failed step once more
  Pass,      // the entry stays marked, the walk goes on with the next
  StopWalk,  // the entry stays marked, the walk ends
};

// Takes the answer to the file error report into the standing answers.
FailureStep TakeFailureAnswer(WalkAnswers& answers, FileErrorAnswer answer);

// Which entry a failed copy of a file is to be reported under: the one the failing step
// concerned. code is the copy's; sourceOpens whether the source can be opened for reading
// now. A missing directory (3) can only be the target's (a source that is not there is 2); a
// refusal (5) is the target's when the source can be read (a directory in the way, a target
// directory or disk that takes nothing); a missing source, a source that could not be
// deleted or closed, and a read or write fault (101, one code for both) stay the source's.
enum class ReportedEntry { Source, Target };
ReportedEntry EntryOfCopyFailure(DosCode code, bool sourceOpens);

}  // namespace fenrik
