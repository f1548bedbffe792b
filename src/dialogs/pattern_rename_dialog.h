// The dialog of "Umbenennen nach Muster": a source mask and a target pattern, with a preview
// of what they would do that follows every keystroke.
#pragma once

#include <functional>
#include <string>

#include "dialogs/dialog_context.h"

namespace fenrik {

struct PatternRenameTexts {
  std::string mask = "*";
  std::string target = "*";
};

struct PatternRenameHandlers {
  // The preview's text (lines separated by CR LF) for the texts as they stand.
  std::function<std::string(const PatternRenameTexts&)> preview;
  // Why the texts cannot be carried out (a malformed pattern, a collision), or "" when they
  // can: a reason is shown in a box and the dialog stays open.
  std::function<std::string(const PatternRenameTexts&)> refusal;
};

// True when the user chose "Umbenennen" with texts that handlers accept; texts then hold
// them. On Cancel texts are unchanged.
bool PatternRenameDialog(DialogContext& context, PatternRenameTexts& texts,
                         const PatternRenameHandlers& handlers);

}  // namespace fenrik
