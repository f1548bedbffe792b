// Reporting a failed file-system operation: the DOS code as a German text, and the choice to
// retry or give up.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "dialogs/dialog_context.h"

namespace fenrik {

// The code of the last file-system operation, 0 for success: DOS codes 1 to 18, the file
// read/write result codes 100 to 106, dos::kSourceKept (a move copied but kept its source),
// dos::kSourceChanged (a move copied but its source changed meanwhile and stays), or a code the platform had no DOS code for.
struct FileErrorState {
  std::uint16_t fileErrorCode = 0;
};

struct DosErrorEntry {
  std::uint16_t code;
  const char* text;
};

// The codes that have a text of their own, ascending.
std::span<const DosErrorEntry> DosErrorTexts();

// The text of a nonzero code: its own, or "Fehler-Nummer: " and the number.
std::string DosErrorText(std::uint16_t code);

enum class FileErrorAnswer {
  NoError,    // the code was 0: nothing was shown
  Retry,      // the user wants the failed step repeated
  Cancelled,  // Cancel or OK (or a box that could not be shown): the error stands
  Skip,       // the entry is left as it is, the walk goes on
  SkipAll,    // the same, and so for every later failure of the walk
};

enum class RetryOffer { No, Yes };
// Whether the walk can go on past the failed entry: the box then offers "Überspringen" and
// "Alle überspringen" beside Retry and Cancel.
enum class SkipOffer { No, Yes };

// Shows nothing when the code is 0. Otherwise a box over the main window names the file and
// the error; with a retry offer it has Retry and Cancel (and with a skip offer the two skips
// between them), else only OK.
FileErrorAnswer ReportFileError(DialogContext& context, const FileErrorState& state,
                                std::string_view name, RetryOffer retry,
                                SkipOffer skip = SkipOffer::No);

}  // namespace fenrik
