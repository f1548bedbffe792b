/*
 * Puts up the small shared dialogs, each built on the stack for a single call. The question, the
 * prompt and the information box bind their texts to a BindingDialog and take their outcome from
 * its Run. The overwrite question has four answers, more than a bool can carry, so it runs a
 * DialogProcedure of its own and maps the id that closed the box to an OverwriteAnswer.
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

namespace {

constexpr int kIdYesAll = 103;
constexpr int kIdNoAll = 104;

class OverwriteQuestion final : public DialogProcedure {
 public:
  explicit OverwriteQuestion(std::string_view name) : name_(name) {}
  void onInit(DialogItems& items) override {
    items.setItemText(100, "\r\nDie Datei");
    items.setItemText(101, name_);
    items.setItemText(102, "existiert bereits. Überschreiben?");
  }
  // Each of these four ids closes the box and reaches AskOverwrite as the result of runModal; any
  // other id leaves it open.
  void onCommand(DialogItems& items, int id) override {
    if (id == kIdOk || id == kIdCancel || id == kIdYesAll || id == kIdNoAll) items.endDialog(id);
  }

 private:
  // A copy, because onInit reads it only later, inside runModal.
  std::string name_;
};

}  // namespace

OverwriteAnswer AskOverwrite(DialogContext& context, std::string_view name) {
  OverwriteQuestion question(name);
  const DialogTemplate* dialog = LookUpTemplate(context, "AskAll");
  switch (context.windows.runModal(dialog, context.owner, question)) {
    case kIdOk: return OverwriteAnswer::Yes;
    case kIdYesAll: return OverwriteAnswer::YesAll;
    case kIdNoAll: return OverwriteAnswer::NoAll;
    // Takes in kIdCancel and every result not listed above, so whatever is not a clear yes counts
    // as No.
    default: return OverwriteAnswer::No;
  }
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
  dialog.Run();
}

}  // namespace fenrik
