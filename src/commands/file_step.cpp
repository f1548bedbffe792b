#include "commands/file_step.h"

#include "panes/batch_walk.h"
#include "panes/shown_names.h"

namespace fenrik {

DosCode RetryFileStep(CommandContext& context, std::string_view name,
                      const std::function<DosCode()>& step) {
  for (;;) {
    const DosCode code = step();
    context.state.fileError.fileErrorCode = code;
    if (ReportFileError(context.dialogs, context.state.fileError, name, RetryOffer::Yes) !=
        FileErrorAnswer::Retry) {
      return code;
    }
  }
}

DosCode RetryWalkStep(CommandContext& context, std::string_view name, WalkAnswers& answers,
                      bool& skipped, const std::function<DosCode()>& step) {
  skipped = false;
  for (;;) {
    const DosCode code = step();
    context.state.fileError.fileErrorCode = code;
    if (code == dos::kOk) return code;
    if (answers.skipFailures) {
      skipped = true;
      return code;
    }
    const FileErrorAnswer answer = ReportFileError(context.dialogs, context.state.fileError,
                                                   name, RetryOffer::Yes, SkipOffer::Yes);
    switch (TakeFailureAnswer(answers, answer)) {
      case FailureStep::Retry: continue;
      case FailureStep::Pass: skipped = true; return code;
      case FailureStep::StopWalk: return code;
    }
  }
}

std::uint8_t WalkAnswerAfter(DosCode code, bool skipped) {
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
