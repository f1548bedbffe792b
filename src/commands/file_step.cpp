/*
 * Each outcome, success included, goes into the context's error record before ReportFileError
 * reads it, so no older code is left standing there.
 */
#include "commands/file_step.h"

namespace fenrik {

DosCode RetryFileStep(CommandContext& context, std::string_view name,
                      const std::function<DosCode()>& step) {
  for (;;) {
    const DosCode code = step();
    context.state.fileError.fileErrorCode = code;
    // A success passes here too: code 0 shows nothing and is not answered with Retry, which ends
    // the loop.
    if (ReportFileError(context.dialogs, context.state.fileError, name, RetryOffer::Yes) !=
        FileErrorAnswer::Retry) {
      return code;
    }
  }
}

DosCode ReportFileFailure(CommandContext& context, std::string_view name, DosCode code) {
  context.state.fileError.fileErrorCode = code;
  ReportFileError(context.dialogs, context.state.fileError, name, RetryOffer::No);
  return code;
}

}  // namespace fenrik
