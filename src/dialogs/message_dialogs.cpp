/*
 * Each function opens a BindingDialog on a named template, sets its place and item texts, and only
 * then runs it. The item numbers used here have to agree with that template.
 */
#include "dialogs/message_dialogs.h"

#include "dialogs/binding_dialog.h"

namespace fenrik {

bool AskDialog(DialogContext& context, std::string_view first, std::string_view middle,
               std::string_view last, bool placeAtActivePane) {
  BindingDialog dialog(context, "Ask");
  if (placeAtActivePane) dialog.PlaceAtActivePane();
  dialog.AddStaticText(100, std::string(first));
  dialog.AddStaticText(101, std::string(middle));
  dialog.AddStaticText(102, std::string(last));
  return dialog.Run();
}

bool InputDialog(DialogContext& context, std::string_view prompt, std::string& buffer,
                 std::size_t capacity, bool placeAtActivePane) {
  BindingDialog dialog(context, "Input");
  if (placeAtActivePane) dialog.PlaceAtActivePane();
  dialog.AddStaticText(100, std::string(prompt));
  dialog.AddTextBuffer(101, buffer, capacity);
  return dialog.Run();
}

void InfoDialog(DialogContext& context) {
  BindingDialog dialog(context, "Info");
  dialog.AddStaticText(104, "Fenrik");
  // There is nothing to confirm, so the result is dropped: every way of closing the dialog means
  // the same.
  dialog.Run();
}

}  // namespace fenrik
