// The dialogs that configure an action button and a path button.
#include <vector>

#include "templates/dialog_templates_build.h"

namespace fenrik {
namespace {

using Kind = DialogItemKind;

DialogTemplate ConfigButton() {
  constexpr int kWidth = 219;
  constexpr int kHeight = 180;
  DialogTemplate t{
      "ConfigButton", "Button konfigurieren", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  std::vector<DialogItemTemplate>& items = t.items;

  items.push_back(Label("Name", {kMargin, 7, 20, kLabelHeight}));
  items.push_back(Field(100, {28, 5, 80, kFieldHeight}, kStyleAutoHScroll));
  items.push_back(Label("Typ", {114, 7, 14, kLabelHeight}));
  items.push_back(DropDown(101, {130, 5, 82, kFieldHeight}, kStyleSorted | kStyleVScroll));

  // Two columns of switches; each column is one keyboard group.
  struct Switch {
    int id;
    const char* text;
  };
  const Switch left[] = {
      {122, "Dateien übergeben"},    {107, "Alle Dateien übergeben"},
      {108, "Eine Datei übergeben"}, {110, "Verz. übergeben"},
      {111, "Verz. durchlaufen"},    {112, "Zweiten Pfad ausschließen"},
      {109, "Fortgesetzt aufrufen"},
  };
  const Switch right[] = {
      {113, "Einmalige Eingabe"},           {114, "Eingabe für jede Datei"},
      {117, "Abbruch bei leerer Eingabe"},  {118, "Arbeitsverz. ist Progr.verz."},
      {119, "Arbeitsverz. ist Dateiverz."}, {120, "Warte auf Programmende"},
      {115, "Listenfeld neu laden"},        {116, "2. Listenfeld neu laden"},
  };
  // The longest captions ("Zweiten Pfad ausschließen", "Abbruch bei leerer Eingabe") need
  // about 101 and 103 units in a common desktop font, so the columns use the whole width with
  // a narrow edge.
  constexpr int kSwitchTop = 21;
  constexpr int kSwitchPitch = 10;
  constexpr int kColumnEdge = 4;
  constexpr int kRightColumn = 109;
  int y = kSwitchTop;
  for (const Switch& s : left) {
    items.push_back(CheckBox(s.id, s.text,
                             {kColumnEdge, y, kRightColumn - 1 - kColumnEdge, kBoxHeight},
                             y == kSwitchTop ? KeyGroup::Starts : KeyGroup::Continues));
    y += kSwitchPitch;
  }
  y = kSwitchTop;
  for (const Switch& s : right) {
    items.push_back(CheckBox(s.id, s.text,
                             {kRightColumn, y, kWidth - kColumnEdge - kRightColumn, kBoxHeight},
                             y == kSwitchTop ? KeyGroup::Starts : KeyGroup::Continues));
    y += kSwitchPitch;
  }

  // The text rows: labels in a column, fields up to the right margin.
  constexpr int kFieldX = 66;
  constexpr int kFieldRight = kWidth - kMargin;
  constexpr int kRowPitch = 13;
  constexpr int kRowLabelWidth = 56;
  int row = 105;
  items.push_back(Label("Befehlszeile", {kMargin, row + 2, kRowLabelWidth, kLabelHeight}));
  items.push_back(Field(102, {kFieldX, row, 128, kFieldHeight}, kStyleAutoHScroll));
  items.push_back(PushButton(121, "?", {kFieldRight - 15, row, 15, kFieldHeight}));
  row += kRowPitch;
  items.push_back(Label("Überschrift", {kMargin, row + 2, kRowLabelWidth, kLabelHeight}));
  items.push_back(Field(103, {kFieldX, row, kFieldRight - kFieldX, kFieldHeight}));
  row += kRowPitch;
  items.push_back(Label("Und/Test-String", {kMargin, row + 2, kRowLabelWidth, kLabelHeight}));
  items.push_back(Field(104, {kFieldX, row, 71, kFieldHeight}));
  items.push_back(Field(105, {kFieldRight - 71, row, 71, kFieldHeight}));
  row += kRowPitch;
  items.push_back(Label("Extension", {kMargin, row + 2, kRowLabelWidth, kLabelHeight}));
  items.push_back(Field(106, {kFieldX, row, kFieldRight - kFieldX, kFieldHeight}));

  AppendCancelOk(items, kWidth, kHeight);
  return t;
}

DialogTemplate ConfigPfad() {
  constexpr int kWidth = 142;
  constexpr int kHeight = 95;
  DialogTemplate t{
      "ConfigPfad", "Pfad konfigurieren", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  // Centred labels span the whole width: the directory label is nearly as wide as the dialog.
  t.items = {
      Label("Name des Buttons", {4, 7, kWidth - 8, kLabelHeight}, Kind::StaticCenter),
      Field(100, {kMargin, 17, kWidth - 2 * kMargin, kFieldHeight}),
      Label("Zugeordneter Verzeichnissname", {4, 36, kWidth - 8, kLabelHeight}, Kind::StaticCenter),
      Field(101, {kMargin, 46, kWidth - 2 * kMargin, kFieldHeight}),
  };
  AppendCancelOk(t.items, kWidth, kHeight);
  return t;
}

}  // namespace

void AppendButtonTemplates(std::vector<DialogTemplate>& out) {
  out.push_back(ConfigButton());
  out.push_back(ConfigPfad());
}

}  // namespace fenrik
