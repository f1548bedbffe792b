#include "templates/dialog_templates.h"

#include <cstddef>
#include <vector>

#include "templates/dialog_templates_build.h"
#include "util/text.h"

namespace fenrik {
namespace {

std::vector<DialogTemplate> BuildAllTemplates() {
  std::vector<DialogTemplate> all;
  AppendMessageTemplates(all);
  AppendButtonTemplates(all);
  AppendViewTemplates(all);
  AppendSelectionTemplates(all);
  AppendToolTemplates(all);
  return all;
}

// Equal only when the lengths match too, so a prefix is no match and the loop can index b with a's
// positions.
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiUpper(static_cast<unsigned char>(a[i])) !=
        AsciiUpper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::span<const DialogTemplate> AllDialogTemplates() {
  // Read-only data, built on first use like a resource section; nothing ever writes to it.
  static const std::vector<DialogTemplate> templates = BuildAllTemplates();
  return templates;
}

const DialogTemplate* FindDialogTemplate(std::string_view name) {
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    if (EqualIgnoringAsciiCase(dialog.name, name)) {
      return &dialog;
    }
  }
  return nullptr;
}

void AppendCancelOk(std::vector<DialogItemTemplate>& items, int dialogWidth, int dialogHeight,
                    const char* cancelText, const char* okText, int buttonWidth) {
  // A dialog 71 high gets its buttons at 71 - 5 - 14 = 52.
  const int y = BottomRowY(dialogHeight);
  items.push_back(PushButton(kIdCancel, cancelText, {kMargin, y, buttonWidth, kButtonHeight}));
  items.push_back(PushButton(kIdOk, okText,
                             {dialogWidth - kMargin - buttonWidth, y, buttonWidth, kButtonHeight},
                             kStyleDefault));
}

void AppendCentredOk(std::vector<DialogItemTemplate>& items, int dialogWidth, int dialogHeight) {
  items.push_back(PushButton(
      kIdOk, "OK",
      {(dialogWidth - kButtonWidth) / 2, BottomRowY(dialogHeight), kButtonWidth, kButtonHeight},
      kStyleDefault));
}

void AppendRadioGrid(std::vector<DialogItemTemplate>& items, const RadioGridGeometry& geometry,
                     const std::vector<RadioGridRow>& rows) {
  constexpr int kGridButtonWidth = 10;
  int y = geometry.firstRowY;
  for (const RadioGridRow& row : rows) {
    items.push_back(Label(row.label, {geometry.labelX, y, geometry.labelWidth, kLabelHeight}));
    // Only column 0 starts a keyboard group, so each row is a separate choice of one button out of
    // three.
    for (int column = 0; column < 3; ++column) {
      // Centres become left edges here: centre 60 gives a button from 55 to 65.
      const DialogRect rect{geometry.columnCentres[column] - kGridButtonWidth / 2, y,
                            kGridButtonWidth, geometry.buttonHeight};
      items.push_back(
          Radio(row.ids[column], "", rect, column == 0 ? KeyGroup::Starts : KeyGroup::Continues));
    }
    y += geometry.rowPitch;
  }
}

}  // namespace fenrik
