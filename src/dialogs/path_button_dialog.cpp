/*
 * Binds the button's two strings to length-limited text fields; the result of Run is dropped, so
 * callers learn nothing about OK or Cancel.
 */
#include "dialogs/path_button_dialog.h"

#include "dialogs/binding_dialog.h"

namespace fenrik {

void PathButtonDialog(DialogContext& context, PathButton& button) {
  BindingDialog dialog(context, "ConfigPfad");
  dialog.AddTextString(kPathCaptionField, button.caption, kPathCaptionLimit);
  dialog.AddTextString(kPathDirectoryField, button.directory, kPathDirectoryLimit);
  dialog.Run();
}

}  // namespace fenrik
