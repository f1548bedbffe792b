// The dialogs that ask for the parameters of selection, attribute and copy commands.
#include <vector>

#include "templates/dialog_templates_build.h"

namespace fenrik {
namespace {

using Kind = DialogItemKind;

// Two group boxes side by side, each with one radio group of three choices, built from a small
// table. The boxes span 7 to 70 and 72 to 135, which ends exactly at the right margin.
DialogTemplate Selektiere() {
  constexpr int kWidth = 142;
  constexpr int kHeight = 76;
  DialogTemplate t{"Selektiere", "Selektiere", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  // One group box: its title, its left edge and the ids of its buttons from top to bottom.
  struct Column {
    const char* title;
    int x;
    int ids[3];
  };
  // The ids follow the order of the texts, not their numeric order: in the "Dateien" column
  // "Ignorieren" is 100, below 101 and 102.
  const Column columns[] = {{"Dateien", kMargin, {101, 102, 100}},
                            {"Verzeichnisse", 72, {103, 104, 105}}};
  const char* const texts[] = {"Selektieren", "De-Selektieren", "Ignorieren"};
  for (const Column& column : columns) {
    t.items.push_back(GroupBox(column.title, {column.x, 4, 63, 48}));
    for (int i = 0; i < 3; ++i) {
      // The buttons stand at 15, 26 and 37, so the last ends at 47, inside the box that ends at
      // 52. The group box itself starts no keyboard group; the first radio button of each column
      // does.
      t.items.push_back(Radio(column.ids[i], texts[i], {column.x + 3, 15 + 11 * i, 59, kBoxHeight},
                              i == 0 ? KeyGroup::Starts : KeyGroup::Continues));
    }
  }
  // The first push button starts a new group and thereby ends the second column's radio group, so
  // it has to follow the radio buttons directly.
  AppendCancelOk(t.items, kWidth, kHeight);
  return t;
}

DialogTemplate SelBank() {
  constexpr int kWidth = 142;
  constexpr int kHeight = 57;
  DialogTemplate t{
      "SelBank", "Buttonbank auswählen", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  // The drop-down list ends at 30, and the button row starts at 57 - 19 = 38.
  t.items = {
      BoundText(100, Kind::StaticCenter, {4, 6, kWidth - 8, kLabelHeight}),
      DropDown(101, {kMargin, 18, kWidth - 2 * kMargin, kFieldHeight}, kStyleSorted),
  };
  AppendCancelOk(t.items, kWidth, kHeight);
  return t;
}

// Three blocks under their labels, the choices indented below each label.
DialogTemplate CopyPara() {
  constexpr int kWidth = 142;
  constexpr int kHeight = 158;
  constexpr int kChoiceX = 14;
  constexpr int kChoiceWidth = kWidth - kMargin - kChoiceX;
  constexpr int kLabelWidth = kWidth - 2 * kMargin;
  DialogTemplate t{
      "CopyPara", "Parameter einstellen", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  // Choices differ only in their top edge; choice(30) gives {14, 30, 121, 10}, ending at the right
  // margin.
  auto choice = [&](int y) { return DialogRect{kChoiceX, y, kChoiceWidth, kBoxHeight}; };
  // Ids do not run in order within a group: the archive choices are 102, 107 and 108, and 103 to
  // 106 belong to the equal-name choices. The labels between the blocks start no group, so the
  // KeyGroup::Starts on 103 is what separates the two radio groups. The last choice ends at 136,
  // three units above the button row at 139.
  t.items = {
      BoundText(100, Kind::StaticCenter, {kMargin, 5, kLabelWidth, kFieldHeight}, kStyleBorder),
      Label("Datei-Datum", {kMargin, 21, kLabelWidth, kLabelHeight}),
      CheckBox(101, "Datum erhalten", choice(30), KeyGroup::Starts),
      Label("Archiv-Attribut", {kMargin, 44, kLabelWidth, kLabelHeight}),
      Radio(102, "Archiv-Bit erhalten", choice(53), KeyGroup::Starts),
      Radio(107, "Archiv-Bit löschen", choice(63), KeyGroup::Continues),
      Radio(108, "Archiv-Bit setzen", choice(73), KeyGroup::Continues),
      Label("Behandlung gleicher Dateinamen", {kMargin, 87, kLabelWidth, kLabelHeight}),
      Radio(103, "Fragen", choice(96), KeyGroup::Starts),
      Radio(104, "Überspringen", choice(106), KeyGroup::Continues),
      Radio(105, "Neuere Dateien kopieren", choice(116), KeyGroup::Continues),
      Radio(106, "Kopieren", choice(126), KeyGroup::Continues),
  };
  AppendCancelOk(t.items, kWidth, kHeight);
  return t;
}

// The attribute grids of "SetAttr" and "ByAttr" share their columns: a row label column of
// 36 units and three button columns of 34.
constexpr int kGridWidth = 152;
// The centres must agree with the column labels of AppendGridHeader: a label at 43 that is 34 wide
// has its centre at 43 + 17 = 60, and the next two give 94 and 128. The last column ends at 145,
// the right margin of a dialog 152 wide.
constexpr RadioGridGeometry kAttributeGrid{kMargin, 36, {60, 94, 128}, 16, 11, kBoxHeight};

// Takes the captions of the first two columns, since the dialogs word them differently; the third
// is "Ignorieren" in both.
void AppendGridHeader(std::vector<DialogItemTemplate>& items, const char* set, const char* clear) {
  items.push_back(Label("Attribut", {kMargin, 5, 36, kLabelHeight}));
  items.push_back(Label(set, {43, 5, 34, kLabelHeight}, Kind::StaticCenter));
  items.push_back(Label(clear, {77, 5, 34, kLabelHeight}, Kind::StaticCenter));
  items.push_back(Label("Ignorieren", {111, 5, 34, kLabelHeight}, Kind::StaticCenter));
}

// The ids stand in column order: set, clear, ignore. The "Archiv" row breaks the numeric sequence
// with 102 for clear and 101 for ignore, so an id cannot be calculated from row and column. The
// rows are returned by value, which lets ByAttr add one of its own.
std::vector<RadioGridRow> FileAttributeRows() {
  return {{"Archiv", {100, 102, 101}},
          {"System", {103, 104, 105}},
          {"Versteckt", {106, 107, 108}},
          {"Nur Lesen", {109, 110, 111}}};
}

// Four rows at 16, 27, 38 and 49; the last ends at 59, and the button row starts at 83 - 19 = 64.
DialogTemplate SetAttr() {
  constexpr int kHeight = 83;
  DialogTemplate t{
      "SetAttr", "Attribute Setzen", {kTemplateX, kTemplateY, kGridWidth, kHeight}, {}};
  AppendGridHeader(t.items, "Setzen", "Löschen");
  AppendRadioGrid(t.items, kAttributeGrid, FileAttributeRows());
  AppendCancelOk(t.items, kGridWidth, kHeight);
  return t;
}

DialogTemplate ByAttr() {
  constexpr int kHeight = 111;
  DialogTemplate t{
      "ByAttr", "Selektiere nach Attribut", {kTemplateX, kTemplateY, kGridWidth, kHeight}, {}};
  AppendGridHeader(t.items, "Gesetzt", "Gelöscht");
  std::vector<RadioGridRow> rows = FileAttributeRows();
  // The fifth row lands at 16 + 4 * 11 = 60 and ends at 70, just above the two radio buttons at
  // 76. A further row would need those buttons moved and the dialog made higher.
  rows.push_back({"Directory", {112, 113, 114}});
  AppendRadioGrid(t.items, kAttributeGrid, rows);
  // Starting a new group here also ends the group of the "Directory" row; otherwise these two
  // buttons would join its three.
  t.items.push_back(Radio(115, "Selektieren", {kMargin, 76, 60, kBoxHeight}, KeyGroup::Starts));
  t.items.push_back(Radio(116, "De-Selektieren", {75, 76, kGridWidth - kMargin - 75, kBoxHeight},
                          KeyGroup::Continues));
  AppendCancelOk(t.items, kGridWidth, kHeight);
  return t;
}

// The buttons stand in a column on the right, "OK" at the bottom.
DialogTemplate Attr() {
  constexpr int kWidth = 142;
  constexpr int kHeight = 71;
  constexpr int kButtonX = 79;
  constexpr int kWideButton = kWidth - kMargin - kButtonX;
  // The column is laid out upwards from "OK" at 52 in steps of 17, a button height plus a gap of
  // 3: "Abbruch" at 35 and "Zurücksetzen" at 18, level with the first check box.
  constexpr int kOkY = BottomRowY(kHeight);
  DialogTemplate t{"Attr", "Attribute Einstellen", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  t.items = {
      BoundText(105, Kind::StaticCenter, {4, 5, kWidth - 8, kLabelHeight}),
      CheckBox(101, "Archiv", {kMargin, 18, 68, kBoxHeight}, KeyGroup::Starts),
      CheckBox(102, "System", {kMargin, 30, 68, kBoxHeight}, KeyGroup::Continues),
      CheckBox(103, "Versteckt", {kMargin, 42, 68, kBoxHeight}, KeyGroup::Continues),
      CheckBox(104, "Nur Lesen", {kMargin, 54, 68, kBoxHeight}, KeyGroup::Continues),
      PushButton(106, "Zurücksetzen", {kButtonX, kOkY - 34, kWideButton, kButtonHeight}),
      PushButton(kIdCancel, "Abbruch", {kButtonX, kOkY - 17, kWideButton, kButtonHeight}),
      PushButton(kIdOk, "OK", {kButtonX, kOkY, kWideButton, kButtonHeight}, kStyleDefault),
  };
  return t;
}

DialogTemplate ByName() {
  constexpr int kWidth = 142;
  constexpr int kHeight = 80;
  DialogTemplate t{
      "ByName", "Selektiere nach Namen", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  // The field starts a group of its own, and the two radio buttons form the next one, which
  // "Abbruch" ends. The second button is 142 - 7 - 71 = 64 wide, so it reaches the right margin.
  t.items = {
      Label("Namensschablone", {4, 6, kWidth - 8, kLabelHeight}, Kind::StaticCenter),
      Field(100, {kMargin, 16, kWidth - 2 * kMargin, kFieldHeight}, kStyleAutoHScroll),
      Radio(101, "Selektieren", {kMargin, 36, 60, kBoxHeight}, KeyGroup::Starts),
      Radio(102, "De-Selektieren", {71, 36, kWidth - kMargin - 71, kBoxHeight},
            KeyGroup::Continues),
  };
  AppendCancelOk(t.items, kWidth, kHeight);
  return t;
}

// Each date is a row of labelled fields: two-digit day and month, four-digit year.
DialogTemplate ByDate() {
  constexpr int kWidth = 142;
  constexpr int kHeight = 92;
  DialogTemplate t{
      "ByDate", "Selektiere nach Datum", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  std::vector<DialogItemTemplate>& items = t.items;
  // This radio group ends at the first day field, the next item that starts a group; the labels in
  // between do not.
  items.push_back(Radio(100, "Selektiere", {kMargin, 5, 60, kBoxHeight}, KeyGroup::Starts));
  items.push_back(
      Radio(101, "De-Selektiere", {71, 5, kWidth - kMargin - 71, kBoxHeight}, KeyGroup::Continues));
  // One date: its heading, the top of the block and the ids of day, month and year in that order.
  struct DateBlock {
    const char* title;
    int y;
    int ids[3];
  };
  const DateBlock blocks[] = {{"---------- Von Datum ----------", 19, {102, 103, 104}},
                              {"---------- Bis Datum ----------", 46, {105, 106, 107}}};
  for (const DateBlock& block : blocks) {
    // The fields sit 10 below the heading: at 29 for the first block and 56 for the second. The
    // second row ends at 68, above the button row at 73, and the labels go 2 lower than their
    // fields to line up with the text.
    const int fieldY = block.y + 10;
    items.push_back(Label(block.title, {4, block.y, kWidth - 8, kLabelHeight}, Kind::StaticCenter));
    items.push_back(Label("Tag", {kMargin, fieldY + 2, 14, kLabelHeight}));
    items.push_back(Field(block.ids[0], {22, fieldY, 18, kFieldHeight}, kStyleNumber));
    items.push_back(Label("Monat", {45, fieldY + 2, 22, kLabelHeight}));
    items.push_back(Field(block.ids[1], {68, fieldY, 18, kFieldHeight}, kStyleNumber));
    items.push_back(Label("Jahr", {92, fieldY + 2, 17, kLabelHeight}));
    items.push_back(
        Field(block.ids[2], {110, fieldY, kWidth - kMargin - 110, kFieldHeight}, kStyleNumber));
  }
  AppendCancelOk(items, kWidth, kHeight);
  return t;
}

}  // namespace

// The order here is the order of these dialogs in the finished table.
void AppendSelectionTemplates(std::vector<DialogTemplate>& out) {
  out.push_back(Selektiere());
  out.push_back(SelBank());
  out.push_back(CopyPara());
  out.push_back(SetAttr());
  out.push_back(ByAttr());
  out.push_back(Attr());
  out.push_back(ByName());
  out.push_back(ByDate());
}

}  // namespace fenrik
