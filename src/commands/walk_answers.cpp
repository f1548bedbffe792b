/*
 * Carries a user's "all" answers through one walk: the Take functions record them in the caller's
 * WalkAnswers, and StandingDecision applies the overwrite one to later undecided entries. Nothing
 * is kept here, so the same record must be passed throughout.
 */
#include "commands/walk_answers.h"

namespace fenrik {

SameNameDecision StandingDecision(const WalkAnswers& answers, SameNameDecision decided) {
  if (decided != SameNameDecision::Ask) return decided;
  switch (answers.overwrite) {
    case WalkAnswers::Overwrite::All: return SameNameDecision::Proceed;
    case WalkAnswers::Overwrite::None: return SameNameDecision::Skip;
    case WalkAnswers::Overwrite::Ask: break;
  }
  return SameNameDecision::Ask;
}

bool TakeOverwriteAnswer(WalkAnswers& answers, OverwriteAnswer answer) {
  switch (answer) {
    case OverwriteAnswer::YesAll: answers.overwrite = WalkAnswers::Overwrite::All; return true;
    case OverwriteAnswer::NoAll: answers.overwrite = WalkAnswers::Overwrite::None; return false;
    case OverwriteAnswer::Yes: return true;
    // Leaves the standing answer as it was, so a later clash can still be asked about.
    case OverwriteAnswer::No: break;
  }
  return false;
}

FailureStep TakeFailureAnswer(WalkAnswers& answers, FileErrorAnswer answer) {
  switch (answer) {
    case FileErrorAnswer::Retry: return FailureStep::Retry;
    // The flag is only set here, not tested; honouring it before the next report is the caller's
    // part.
    case FileErrorAnswer::SkipAll: answers.skipFailures = true; return FailureStep::Pass;
    case FileErrorAnswer::Skip: return FailureStep::Pass;
    case FileErrorAnswer::NoError: return FailureStep::Pass;
    case FileErrorAnswer::Cancelled: break;
  }
  return FailureStep::StopWalk;
}

ReportedEntry EntryOfCopyFailure(DosCode code, bool sourceOpens) {
  if (code == dos::kPathNotFound) return ReportedEntry::Target;
  // Code 5 with a source that does not open falls through to Source.
  if (code == dos::kAccessDenied && sourceOpens) return ReportedEntry::Target;
  return ReportedEntry::Source;
}

}  // namespace fenrik
