// The dialog that edits one path button's caption and directory.
#pragma once

#include "config/button_bank.h"
#include "dialogs/dialog_context.h"

namespace fenrik {

inline constexpr int kPathCaptionField = 100;
inline constexpr int kPathDirectoryField = 101;
inline constexpr std::size_t kPathCaptionLimit = 30;
// The longest text the configuration file stores. Host directories are often longer than a
// DOS path, and a directory cut short would name another one.
inline constexpr std::size_t kPathDirectoryLimit = 255;

// Shows "ConfigPfad" on button; the button changes only when the user confirms with OK. An
// emptied field leaves its string absent (empty).
void PathButtonDialog(DialogContext& context, PathButton& button);

}  // namespace fenrik
