/*
 * Ties the check items of two dialogs to single bits of the caller's 16-bit words through
 * BindingDialog. The grid dialog works on two words at once and holds one of them inverted while
 * it runs; the other dialog binds its word directly. Both are placed before Run, because the
 * position is read when the dialog opens.
 */
#include "dialogs/attribute_dialogs.h"

#include <array>

#include "dialogs/binding_dialog.h"
#include "panes/shown_names.h"

namespace fenrik {

namespace {

// One row of the "SetAttr" grid: its bit and its three radio buttons.
struct AttributeRow {
  // Counted from 0 and used as a shift: 5 stands for the mask 0x0020.
  int bit;
  int setId;
  int clearId;
  int ignoreId;
};

constexpr std::array<AttributeRow, 4> kSetAttrRows = {{
    {5, 100, 102, 101},  // "Archiv"
    {2, 103, 104, 105},  // "System"
    {1, 106, 107, 108},  // "Versteckt"
    {0, 109, 110, 111},  // "Nur Lesen"
}};

struct AttributeBox {
  int id;
  int bit;
};

constexpr std::array<AttributeBox, 4> kAttrBoxes = {{{101, 5}, {102, 2}, {103, 1}, {104, 0}}};
constexpr int kAttrNameText = 105;
constexpr int kAttrResetButton = 106;

}  // namespace

bool SetAttributesDialog(DialogContext& context, std::uint16_t& keepMask, std::uint16_t& setMask) {
  BindingDialog dialog(context, "SetAttr");
  dialog.PlaceAtActivePane();
  // The grid shows the bits to clear as set bits; the word goes back whatever the answer.
  keepMask = static_cast<std::uint16_t>(~keepMask);
  // With keepMask 0xFFDF the inverted word is 0x0020, so only bit 5 is set and the clear button of
  // the first row starts on.
  for (const AttributeRow& row : kSetAttrRows) dialog.AddCheckBit(row.clearId, keepMask, row.bit);
  for (const AttributeRow& row : kSetAttrRows) dialog.AddCheckBit(row.setId, setMask, row.bit);
  // Added last because a NoneOf item reads the buttons it lists while the dialog fills, so their
  // state must already be there.
  for (const AttributeRow& row : kSetAttrRows) {
    dialog.AddNoneOf(row.ignoreId, {row.setId, row.clearId});
  }
  const bool confirmed = dialog.Run();
  keepMask = static_cast<std::uint16_t>(~keepMask);
  return confirmed;
}

std::string AttributeDialogName(std::string_view path) {
  // "C:\DOS\A.TXT" gives "A.TXT" and "C:A.TXT" gives the same, while "\A.TXT" stays whole.
  const std::size_t separator = path.find_last_of("\\:");
  if (separator == std::string_view::npos || separator == 0) return std::string(path);
  return std::string(path.substr(separator + 1));
}

bool FileAttributesDialog(DialogContext& context, std::string_view path,
                          std::uint16_t& attributes) {
  BindingDialog dialog(context, "Attr");
  dialog.PlaceAtActivePane();
  dialog.AddStaticText(kAttrNameText, ShownName(AttributeDialogName(path)));
  for (const AttributeBox& box : kAttrBoxes) dialog.AddCheckBit(box.id, attributes, box.bit);
  dialog.AddResetButton(kAttrResetButton);
  return dialog.Run();
}

}  // namespace fenrik
