/*
 * Runs the mask and target dialog on top of two handlers supplied by the caller. The fields
 * themselves hold the working state: each edit reads both and hands them to the preview handler,
 * and OK reads them again and asks the refusal handler. The caller's texts are written only once
 * nothing is refused, just before the dialog ends.
 */
#include "dialogs/pattern_rename_dialog.h"

namespace fenrik {

namespace {

constexpr int kMaskField = 101;
constexpr int kTargetField = 102;
constexpr int kPreview = 103;
constexpr std::size_t kPatternLimit = 255;

class PatternRenameProcedure final : public DialogProcedure {
 public:
  PatternRenameProcedure(DialogContext& context, PatternRenameTexts& texts,
                         const PatternRenameHandlers& handlers)
      : context_(context), texts_(texts), handlers_(handlers) {}

  void onInit(DialogItems& items) override {
    items.limitItemText(kMaskField, kPatternLimit);
    items.limitItemText(kTargetField, kPatternLimit);
    items.setItemText(kMaskField, texts_.mask);
    items.setItemText(kTargetField, texts_.target);
    // Must follow both setItemText calls, since the preview is worked out from what the fields
    // hold.
    ShowPreview(items);
    items.focusAndSelectAll(kTargetField);
  }

  void onEditChange(DialogItems& items, int id) override {
    // kPreview is left out of this test, so writing the preview cannot set off another one.
    if (id == kMaskField || id == kTargetField) ShowPreview(items);
  }

  void onCommand(DialogItems& items, int id) override {
    if (id == kIdCancel) {
      items.endDialog(kIdCancel);
      return;
    }
    if (id != kIdOk) return;
    const PatternRenameTexts typed = Read(items);
    // Without a refusal handler the reason stays empty and any texts are accepted.
    const std::string reason = handlers_.refusal ? handlers_.refusal(typed) : std::string();
    if (!reason.empty()) {
      context_.windows.messageBox(items.dialogHandle(), reason, "Fenrik Fehlermeldung",
                                  MessageButtons::Ok, MessageIcon::Stop);
      // Returning without endDialog keeps the typed texts in the fields for correction.
      return;
    }
    texts_ = typed;
    items.endDialog(kIdOk);
  }

 private:
  static PatternRenameTexts Read(DialogItems& items) {
    return {items.itemText(kMaskField, kPatternLimit), items.itemText(kTargetField, kPatternLimit)};
  }

  void ShowPreview(DialogItems& items) {
    if (handlers_.preview) items.setItemText(kPreview, handlers_.preview(Read(items)));
  }

  DialogContext& context_;
  PatternRenameTexts& texts_;
  const PatternRenameHandlers& handlers_;
};

}  // namespace

bool PatternRenameDialog(DialogContext& context, PatternRenameTexts& texts,
                         const PatternRenameHandlers& handlers) {
  const DialogTemplate* dialog = LookUpTemplate(context, "RenMuster");
  // Ends like a Cancel: false, with texts untouched.
  if (dialog == nullptr) return false;
  PatternRenameProcedure procedure(context, texts, handlers);
  return context.windows.runModal(dialog, context.owner, procedure) == kIdOk;
}

}  // namespace fenrik
