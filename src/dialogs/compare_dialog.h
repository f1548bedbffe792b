// The dialog of "Vergleiche": what the comparison looks at.
#pragma once

#include "dialogs/dialog_context.h"

namespace fenrik {

// True on OK; byContent then holds the switch "Inhalt vergleichen". On Cancel it is unchanged.
bool CompareDialog(DialogContext& context, bool& byContent);

}  // namespace fenrik
