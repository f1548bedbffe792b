// The dialog of one set of copy rules ("CopyPara"): the file date, the archive bit and what
// happens to an entry of the same name at the target.
#pragma once

#include <string_view>

#include "config/config_file.h"
#include "dialogs/dialog_context.h"

namespace fenrik {

inline constexpr int kCopyTitleText = 100;
inline constexpr int kCopyKeepDate = 101;
inline constexpr int kCopyArchiveKeep = 102;
inline constexpr int kCopyAskSame = 103;
inline constexpr int kCopySkipSame = 104;
inline constexpr int kCopyNewerOnly = 105;
inline constexpr int kCopyReplaceSame = 106;  // "Kopieren": none of 103 to 105
inline constexpr int kCopyArchiveClear = 107;
inline constexpr int kCopyArchiveSet = 108;   // "Archiv-Bit setzen": neither 102 nor 107

// Shows set under title; set changes only when the user confirms with OK. A set that holds
// more than one switch of a group (a configuration file can) opens showing the switch that
// takes effect (archiveKeep before archiveClear, skipSame before newerOnly before askSame),
// and OK stores exactly what the dialog showed.
void CopyParamsDialog(DialogContext& context, std::string_view title, CopyParamSet& set);

}  // namespace fenrik
