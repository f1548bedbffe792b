// The dialogs of the tools beyond the panes' own commands: rename by pattern and compare.
#include <vector>

#include "templates/dialog_templates_build.h"

namespace fenrik {
namespace {

using Kind = DialogItemKind;

// Two fields, a reminder of the placeholders and a preview of the first renames.
DialogTemplate RenMuster() {
  constexpr int kWidth = 290;
  // BottomRowY puts the buttons at 206 - 5 - 14 = 187 and the preview ends at 72 + 110 = 182, so 5
  // units stay free between them; a smaller height needs a shorter preview.
  constexpr int kHeight = 206;
  // Clear of the labels, which end at 7 + 46 = 53; both fields run from here to the right margin,
  // 290 - 7 - 56 = 227 units.
  constexpr int kFieldX = 56;
  DialogTemplate t{
      "RenMuster", "Umbenennen nach Muster", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  t.items = {
      Label("Quellmaske:", {kMargin, 8, 46, kLabelHeight}),
      Field(101, {kFieldX, 6, kWidth - kMargin - kFieldX, kFieldHeight}, kStyleAutoHScroll),
      Label("Zielmuster:", {kMargin, 24, 46, kLabelHeight}),
      Field(102, {kFieldX, 22, kWidth - kMargin - kFieldX, kFieldHeight}, kStyleAutoHScroll),
      Label("* und ? wie in der Maske; [N] [N3] Zähler; [A] Name, [B] Basisname, [E] Extension",
            {kMargin, 38, kWidth - 2 * kMargin, kLabelHeight}),
      Label("[G] groß, [K] klein, [U] unverändert ab hier; [[ für [",
            {kMargin, 48, kWidth - 2 * kMargin, kLabelHeight}),
      Label("Vorschau:", {kMargin, 62, 60, kLabelHeight}),
      BoundText(103, Kind::StaticLeft, {kMargin, 72, kWidth - 2 * kMargin, 110}, kStyleBorder),
  };
  // Has to follow the assignment to items, which would discard buttons appended earlier; coming
  // last also puts them after both fields in tab order.
  AppendCancelOk(t.items, kWidth, kHeight, "Abbruch", "Umbenennen");
  return t;
}

DialogTemplate Vergleich() {
  constexpr int kWidth = 240;
  // The button row starts at 66 - 5 - 14 = 47, below the check box, which ends at 30 + 10 = 40.
  constexpr int kHeight = 66;
  DialogTemplate t{"Vergleich", "Vergleiche", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  t.items = {
      Label("Markiert, was im anderen Fenster fehlt oder anders ist:",
            {kMargin, 6, kWidth - 2 * kMargin, kLabelHeight}),
      Label("Dateien nach Größe und Datum, Verzeichnisse nach dem Namen.",
            {kMargin, 16, kWidth - 2 * kMargin, kLabelHeight}),
      CheckBox(101, "Inhalt vergleichen (statt Datum)",
               {kMargin, 30, kWidth - 2 * kMargin, kBoxHeight}, KeyGroup::Starts),
  };
  AppendCancelOk(t.items, kWidth, kHeight);
  return t;
}

}  // namespace

// Adds to the end of out, so the place of these templates in the table depends on when this is
// called.
void AppendToolTemplates(std::vector<DialogTemplate>& out) {
  out.push_back(RenMuster());
  out.push_back(Vergleich());
}

}  // namespace fenrik
