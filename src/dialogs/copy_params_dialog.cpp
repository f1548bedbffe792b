/*
 * Edits a cleaned copy of the copy rules, with a NoneOf button standing for each group that has no
 * switch on.
 */
#include "dialogs/copy_params_dialog.h"

#include <string>

#include "dialogs/binding_dialog.h"

namespace fenrik {

namespace {

// The set as the copy reads it: of each group only the switch that wins stays on.
CopyParamSet Effective(CopyParamSet set) {
  if (set.archiveKeep != 0) set.archiveClear = 0;
  if (set.skipSame != 0) set.newerOnly = 0;
  // Tests both stronger switches, since newerOnly may just have been cleared: with all three on,
  // only skipSame remains.
  if (set.skipSame != 0 || set.newerOnly != 0) set.askSame = 0;
  return set;
}

}  // namespace

void CopyParamsDialog(DialogContext& context, std::string_view title, CopyParamSet& set) {
  // The bindings point into this copy, so even the clearing done by Effective reaches the caller
  // only on OK.
  CopyParamSet shown = Effective(set);
  BindingDialog dialog(context, "CopyPara");
  dialog.AddStaticText(kCopyTitleText, std::string(title));
  dialog.AddCheckFlag(kCopyKeepDate, shown.keepDate);
  dialog.AddCheckFlag(kCopyArchiveKeep, shown.archiveKeep);
  dialog.AddCheckFlag(kCopyArchiveClear, shown.archiveClear);
  dialog.AddCheckFlag(kCopyAskSame, shown.askSame);
  dialog.AddCheckFlag(kCopySkipSame, shown.skipSame);
  dialog.AddCheckFlag(kCopyNewerOnly, shown.newerOnly);
  dialog.AddNoneOf(kCopyArchiveSet, {kCopyArchiveKeep, kCopyArchiveClear});
  dialog.AddNoneOf(kCopyReplaceSame, {kCopyAskSame, kCopySkipSame, kCopyNewerOnly});
  if (dialog.Run()) set = shown;
}

}  // namespace fenrik
