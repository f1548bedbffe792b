/*
 * Two loops run a file-system step until it succeeds or the user's answer ends it: one offers
 * Retry and Cancel, the other adds the skips for walks. The four public retry functions only
 * choose the loop and how the report's name is made. Each result goes into the shared error record
 * before a report reads it. Both ReportUnreadable callbacks do the same for directories but leave
 * the repeat to the walk, by returning ReadAgain.
 */
#include "commands/file_step.h"

#include <string>

#include "panes/batch_walk.h"
#include "panes/shown_names.h"
#include "util/path.h"

namespace fenrik {

namespace {

// The name a failure report shows: the one given, or the name part of an entry's path as
// shown, made at the first report.
class ReportName {
 public:
  static ReportName Given(std::string_view name) { return ReportName(name, false); }
  static ReportName OfPath(std::string_view path) { return ReportName(path, true); }
  std::string_view Get() {
    if (!fromPath_) return text_;
    if (!made_) {
      // Kept in shown_, so that repeated reports after Retry don't make the name again and the
      // returned view stays valid as long as this object.
      shown_ = ShownName(PathSplit(text_).name);
      made_ = true;
    }
    return shown_;
  }

 private:
  ReportName(std::string_view text, bool fromPath) : text_(text), fromPath_(fromPath) {}
  // Only a view: the caller's name or path must live until the loop returns.
  std::string_view text_;
  bool fromPath_;
  bool made_ = false;
  std::string shown_;
};

DosCode RetryFileLoop(CommandContext& context, ReportName name,
                      const std::function<DosCode()>& step) {
  for (;;) {
    const DosCode code = step();
    // Written on success too, so a retry that works replaces the code of the failure before it.
    context.state.fileError.fileErrorCode = code;
    if (code == dos::kOk) return code;
    if (ReportFileError(context.dialogs, context.state.fileError, name.Get(), RetryOffer::Yes) !=
        FileErrorAnswer::Retry) {
      return code;
    }
  }
}

DosCode RetryWalkLoop(CommandContext& context, ReportName name, WalkAnswers& answers,
                      bool& skipped, const std::function<DosCode()>& step) {
  skipped = false;
  for (;;) {
    const DosCode code = step();
    context.state.fileError.fileErrorCode = code;
    if (code == dos::kOk) return code;
    // The step has still run for this entry; only the report is left out. The failure code is
    // returned along with skipped, so a step ending in code 5 becomes WalkPassKeepMark in
    // WalkAnswerAfter, not a stop.
    if (answers.skipFailures) {
      skipped = true;
      return code;
    }
    const FileErrorAnswer answer = ReportFileError(context.dialogs, context.state.fileError,
                                                   name.Get(), RetryOffer::Yes, SkipOffer::Yes);
    switch (TakeFailureAnswer(answers, answer)) {
      // This continues the for loop, as a switch has no continue of its own; the step runs again.
      case FailureStep::Retry: continue;
      case FailureStep::Pass: skipped = true; return code;
      case FailureStep::StopWalk: return code;
    }
  }
}

}  // namespace

DosCode RetryFileStep(CommandContext& context, std::string_view name,
                      const std::function<DosCode()>& step) {
  return RetryFileLoop(context, ReportName::Given(name), step);
}

DosCode RetryFileStepOn(CommandContext& context, std::string_view path,
                        const std::function<DosCode()>& step) {
  return RetryFileLoop(context, ReportName::OfPath(path), step);
}

DosCode RetryWalkStep(CommandContext& context, std::string_view name, WalkAnswers& answers,
                      bool& skipped, const std::function<DosCode()>& step) {
  return RetryWalkLoop(context, ReportName::Given(name), answers, skipped, step);
}

DosCode RetryWalkStepOn(CommandContext& context, std::string_view path, WalkAnswers& answers,
                        bool& skipped, const std::function<DosCode()>& step) {
  return RetryWalkLoop(context, ReportName::OfPath(path), answers, skipped, step);
}

std::uint8_t WalkAnswerAfter(DosCode code, bool skipped) {
  // Success is tested first, so skipped counts only for a failure.
  if (code == dos::kOk) return WalkContinue;
  return skipped ? WalkPassKeepMark : WalkStopKeepMark;
}

DosCode ReportFileFailure(CommandContext& context, std::string_view name, DosCode code) {
  context.state.fileError.fileErrorCode = code;
  ReportFileError(context.dialogs, context.state.fileError, name, RetryOffer::No);
  return code;
}

std::function<UnreadableStep(const std::string& path, DosCode code)> ReportUnreadable(
    CommandContext& context) {
  // The callback holds a reference to context, which must outlive it.
  return [&context](const std::string& path, DosCode code) {
    context.state.fileError.fileErrorCode = code;
    return ReportFileError(context.dialogs, context.state.fileError, ShownName(path),
                           RetryOffer::Yes) == FileErrorAnswer::Retry
               ? UnreadableStep::ReadAgain
               : UnreadableStep::StopWalk;
  };
}

std::function<UnreadableStep(const std::string& path, DosCode code)> ReportUnreadable(
    CommandContext& context, WalkAnswers& answers) {
  return [&context, &answers](const std::string& path, DosCode code) {
    context.state.fileError.fileErrorCode = code;
    // Shares skipFailures with RetryWalkLoop, so the choice made at a failed file also silences
    // directories, and the other way round. The code is recorded even then.
    if (answers.skipFailures) return UnreadableStep::Pass;
    const FileErrorAnswer answer = ReportFileError(
        context.dialogs, context.state.fileError, ShownName(path), RetryOffer::Yes, SkipOffer::Yes);
    switch (TakeFailureAnswer(answers, answer)) {
      case FailureStep::Retry: return UnreadableStep::ReadAgain;
      case FailureStep::Pass: return UnreadableStep::Pass;
      case FailureStep::StopWalk: break;
    }
    return UnreadableStep::StopWalk;
  };
}

}  // namespace fenrik
