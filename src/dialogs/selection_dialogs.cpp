/*
 * Each function binds the caller's variables to the items of a dialog template, runs it and
 * returns whether it was confirmed. Choices are held as flags or mask bits. A choice that means
 * none of the others, such as "Ignorieren", has no variable of its own and is described to the
 * dialog by the items that must be off.
 */
#include "dialogs/selection_dialogs.h"

#include <array>

#include "dialogs/binding_dialog.h"

namespace fenrik {
namespace {

// One row of the "ByAttr" grid: "Gesetzt", "Gelöscht", "Ignorieren" and the bit.
struct AttributeRow {
  int set;
  int clear;
  int ignore;
  int bit;
};
// The bits are those of the DOS attribute byte; bit 3, the volume label, has no row.
constexpr std::array<AttributeRow, 5> kSelectionRows = {{
    {100, 102, 101, 5},  // Archiv
    {103, 104, 105, 2},  // System
    {106, 107, 108, 1},  // Versteckt
    {109, 110, 111, 0},  // Nur Lesen
    {112, 113, 114, 4},  // Directory
}};

}  // namespace

bool SelectKindsDialog(DialogContext& context, std::uint8_t& selectFiles,
                       std::uint8_t& selectDirs, std::uint8_t& deselectFiles,
                       std::uint8_t& deselectDirs) {
  BindingDialog dialog(context, "Selektiere");
  dialog.AddCheckFlag(101, selectFiles);
  dialog.AddCheckFlag(102, deselectFiles);
  dialog.AddCheckFlag(103, selectDirs);
  dialog.AddCheckFlag(104, deselectDirs);
  dialog.AddNoneOf(105, {103, 104});
  dialog.AddNoneOf(100, {101, 102});
  return dialog.Run();
}

bool AttributeSelectionDialog(DialogContext& context, std::uint8_t& select,
                              std::uint16_t& allowed, std::uint16_t& required) {
  BindingDialog dialog(context, "ByAttr");
  dialog.PlaceAtActivePane();
  // The "Gelöscht" column shows the bits that must be clear, so it works on the complement.
  allowed = static_cast<std::uint16_t>(~allowed);
  for (const AttributeRow& row : kSelectionRows) dialog.AddCheckBit(row.clear, allowed, row.bit);
  for (const AttributeRow& row : kSelectionRows) dialog.AddCheckBit(row.set, required, row.bit);
  for (const AttributeRow& row : kSelectionRows) dialog.AddNoneOf(row.ignore, {row.set, row.clear});
  dialog.AddCheckFlag(115, select);
  dialog.AddNoneOf(116, {115});
  const bool confirmed = dialog.Run();
  // This runs after Cancel too, because the first complement has already changed the caller's
  // word. Flipping twice restores each bit the dialog left alone. Example: 0xFFDF becomes 0x0020
  // for the dialog, so only Archiv shows "Gelöscht", and an unchanged grid gives 0xFFDF back.
  allowed = static_cast<std::uint16_t>(~allowed);
  return confirmed;
}

bool NameSelectionDialog(DialogContext& context, std::string& pattern, std::size_t capacity,
                         std::uint8_t& select) {
  BindingDialog dialog(context, "ByName");
  dialog.PlaceAtActivePane();
  dialog.AddTextBuffer(100, pattern, capacity);
  dialog.AddCheckFlag(101, select);
  dialog.AddNoneOf(102, {101});
  return dialog.Run();
}

bool DateSelectionDialog(DialogContext& context, std::uint8_t& select, DialogDate& from,
                         DialogDate& to) {
  BindingDialog dialog(context, "ByDate");
  dialog.PlaceAtActivePane();
  dialog.AddCheckFlag(100, select);
  // One flag serves both buttons: 1 is "Selektiere", and 0 shows as item 101, "De-Selektiere".
  dialog.AddNoneOf(101, {100});
  AddDialogDate(dialog, 102, 103, 104, from);
  AddDialogDate(dialog, 105, 106, 107, to);
  return dialog.Run();
}

}  // namespace fenrik
