// The dialogs that set how the panes and the main window look.
#include <vector>

#include "templates/dialog_templates_build.h"

namespace fenrik {
namespace {

using Kind = DialogItemKind;

// A narrow dialog: the switches and buttons use nearly the whole width.
DialogTemplate SortKrit() {
  // The box width and the button positions are derived from these two constants, but the row
  // positions are fixed: the sixth box starts at y 60 and has to stay above the button row.
  constexpr int kWidth = 83;
  constexpr int kHeight = 93;
  DialogTemplate t{"SortKrit", "Sortierkriterien", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  const char* const texts[] = {"Verzeichnisse zuerst", "Dateien zuerst",  "Nach Dateiname",
                               "Nach Extension",       "Nach Dateigröße", "Nach Erstelldatum"};
  int y = 5;
  int id = 100;
  // Ids follow the list order from 100, so "Nach Dateiname" gets 102 and the last text 105;
  // inserting or reordering a text renumbers those after it. The first box opens the key group and
  // the other five continue it, so all six belong together.
  for (const char* text : texts) {
    t.items.push_back(CheckBox(id, text, {4, y, kWidth - 5, kBoxHeight},
                               id == 100 ? KeyGroup::Starts : KeyGroup::Continues));
    y += 11;
    ++id;
  }
  // Two buttons of the usual width do not fit side by side here.
  constexpr int kNarrowButton = 36;
  const int buttonY = BottomRowY(kHeight);
  // Cancel covers x 4 to 40 and OK starts at 83 - 4 - 36 = 43, which leaves 3 units between them
  // and 4 at either side.
  t.items.push_back(PushButton(kIdCancel, "Abbruch", {4, buttonY, kNarrowButton, kButtonHeight}));
  t.items.push_back(PushButton(kIdOk, "OK",
                               {kWidth - 4 - kNarrowButton, buttonY, kNarrowButton, kButtonHeight},
                               kStyleDefault));
  return t;
}

DialogTemplate Display() {
  constexpr int kWidth = 142;
  constexpr int kHeight = 108;
  DialogTemplate t{
      "Display", "Fenrik - Anzeigereihenfolge", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  constexpr int kLetterHeight = 13;
  constexpr int kColumnWidth = 62;
  // Mirrors the left column: the right one ends kMargin before the dialog's right edge.
  constexpr int kRightX = kWidth - kMargin - kColumnWidth;
  // The ids do not follow the screen order: the left column holds 101, 103, 104 and the right one
  // 102, 106, 105. Renumbering them by position would give captions the ids of other buttons.
  t.items = {
      Label("Anzeigereihenfolge festlegen", {4, 4, kWidth - 8, kLabelHeight}, Kind::StaticCenter),
      PushButton(101, " N - Dateiname", {kMargin, 15, kColumnWidth, kLetterHeight}),
      PushButton(103, "G - Dateigröße", {kMargin, 30, kColumnWidth, kLetterHeight}),
      PushButton(104, "D - Erstelldatum", {kMargin, 45, kColumnWidth, kLetterHeight}),
      PushButton(102, "E - Extension", {kRightX, 15, kColumnWidth, kLetterHeight}),
      PushButton(106, "A - Attribute", {kRightX, 30, kColumnWidth, kLetterHeight}),
      PushButton(105, "Z - Erstellzeit", {kRightX, 45, kColumnWidth, kLetterHeight}),
      PushButton(107, "Reihenfolge löschen", {kMargin, 61, kWidth - 2 * kMargin, kButtonHeight}),
      Label("Reihenfolge: ", {kMargin, 79, 44, kLabelHeight}),
      BoundText(108, Kind::StaticLeft, {52, 79, kWidth - kMargin - 52, kLabelHeight}),
  };
  // Has to come after the assignment to t.items, which replaces the whole list and would drop
  // buttons appended earlier.
  AppendCancelOk(t.items, kWidth, kHeight);
  return t;
}

// The tallest view dialog: a switch row, a framed date block, a framed attribute grid and the
// pattern, stacked with 3 units between the blocks.
DialogTemplate SetFilter() {
  constexpr int kWidth = 194;
  constexpr int kHeight = 155;
  constexpr int kInnerWidth = kWidth - 2 * kMargin;
  DialogTemplate t{"SetFilter", "Filter setzen", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  // A reference, not a copy: what is pushed here lands in the template that is returned.
  std::vector<DialogItemTemplate>& items = t.items;

  // "Filtern" forms a key group of its own; "Dateien" opens a second one that "Verzeichnisse"
  // continues.
  items.push_back(CheckBox(124, "Filtern", {kMargin, 4, 38, kBoxHeight}, KeyGroup::Starts));
  items.push_back(Label("Filter für", {52, 5, 32, kLabelHeight}));
  items.push_back(CheckBox(100, "Dateien", {88, 4, 40, kBoxHeight}, KeyGroup::Starts));
  items.push_back(CheckBox(101, "Verzeichnisse", {131, 4, 56, kBoxHeight}, KeyGroup::Continues));

  // Dates: two-digit day and month, four-digit year.
  items.push_back(GroupBox("", {kMargin, 16, kInnerWidth, 40}));
  // Each heading is centred over its column of fields: "Tag" spans 56 to 82 and the day field 60
  // to 78, both with their middle at 69. Moving a field means moving its heading too.
  items.push_back(Label("Tag", {56, 19, 26, kLabelHeight}, Kind::StaticCenter));
  items.push_back(Label("Monat", {82, 19, 26, kLabelHeight}, Kind::StaticCenter));
  items.push_back(Label("Jahr", {112, 19, 26, kLabelHeight}, Kind::StaticCenter));
  struct DateRow {
    const char* label;
    int y;
    int ids[3];
  };
  // Ids are listed as day, month, year, the order in which the loop places the fields from left to
  // right.
  const DateRow dateRows[] = {{"Datum von", 28, {103, 104, 105}},
                              {"Datum bis", 42, {106, 107, 108}}};
  for (const DateRow& row : dateRows) {
    // The label sits 2 units lower than its field so that the text lines up with the text inside
    // the frame of the field.
    items.push_back(Label(row.label, {12, row.y + 2, 40, kLabelHeight}));
    items.push_back(Field(row.ids[0], {60, row.y, 18, kFieldHeight}, kStyleNumber));
    items.push_back(Field(row.ids[1], {86, row.y, 18, kFieldHeight}, kStyleNumber));
    items.push_back(Field(row.ids[2], {112, row.y, 26, kFieldHeight}, kStyleNumber));
  }

  // The date frame ends at 16 + 40 = 56, so this one starts at 59; it ends at 118 and the pattern
  // field follows at 121.
  items.push_back(GroupBox("", {kMargin, 59, kInnerWidth, 59}));
  items.push_back(Label("Attribut", {12, 62, 44, kLabelHeight}));
  items.push_back(Label("Gesetzt", {60, 62, 40, kLabelHeight}, Kind::StaticCenter));
  items.push_back(Label("Gelöscht", {102, 62, 40, kLabelHeight}, Kind::StaticCenter));
  items.push_back(Label("Ignorieren", {144, 62, 40, kLabelHeight}, Kind::StaticCenter));
  // 12 and 44 repeat the x and width of the "Attribut" heading, and 80, 122 and 164 are the
  // middles of the three column headings, such as 60 + 40 / 2 = 80. The ids run on as 109 + 3 *
  // row + column, counted from 0: row 2 ("Versteckt"), column 1 is 116.
  AppendRadioGrid(items, {12, 44, {80, 122, 164}, 71, 9, 9},
                  {{"Archiv", {109, 110, 111}},
                   {"System", {112, 113, 114}},
                   {"Versteckt", {115, 116, 117}},
                   {"Nur Lesen", {118, 119, 120}},
                   {"Verzeichnis", {121, 122, 123}}});

  items.push_back(Label("Muster", {kMargin, 123, 28, kLabelHeight}));
  // Starting at 38, this width makes the field end level with the right edge of the two frames.
  items.push_back(Field(102, {38, 121, kWidth - kMargin - 38, kFieldHeight}, kStyleAutoHScroll));

  AppendCancelOk(items, kWidth, kHeight);
  return t;
}

DialogTemplate Layout() {
  constexpr int kWidth = 142;
  constexpr int kHeight = 148;
  constexpr int kBoxWidth = kWidth - 2 * kMargin;
  constexpr int kNumberWidth = 18;
  DialogTemplate t{"Layout", "Fenrik Layout", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  std::vector<DialogItemTemplate>& items = t.items;

  // Two blocks of a pair of gaps each: "Horizontal" on the left, "Vertikal" on the right.
  struct GapBlock {
    const char* title;
    int y;
    int horizontalId;
    int verticalId;
  };
  // Within a block the horizontal gap has the higher id, although it stands on the left: 101
  // before 100, then 103 before 102.
  const GapBlock gapBlocks[] = {{"Abstände zwischen den Buttons", 5, 101, 100},
                                {"Abstände zwischen den Gruppen", 37, 103, 102}};
  for (const GapBlock& block : gapBlocks) {
    // Positions inside a block hang on its y, so a block moves as a whole: y 37 puts its fields at
    // 48 and its labels at 50.
    const int fieldY = block.y + 11;
    items.push_back(GroupBox(block.title, {kMargin, block.y, kBoxWidth, 28}));
    items.push_back(Label("Horizontal", {12, fieldY + 2, 36, kLabelHeight}));
    items.push_back(
        Field(block.horizontalId, {50, fieldY, kNumberWidth, kFieldHeight}, kStyleNumber));
    items.push_back(Label("Vertikal", {74, fieldY + 2, 34, kLabelHeight}));
    items.push_back(
        Field(block.verticalId, {110, fieldY, kNumberWidth, kFieldHeight}, kStyleNumber));
  }

  items.push_back(GroupBox("Höhenangaben (ohne Texthöhe)", {kMargin, 69, kBoxWidth, 55}));
  struct HeightRow {
    const char* label;
    int id;
  };
  const HeightRow heightRows[] = {
      {"Pfad- und Aktionsbuttons", 104}, {"Eingabefelder", 105}, {"Anzeigefelder", 106}};
  int fieldY = 80;
  for (const HeightRow& row : heightRows) {
    // Right-aligned labels end at 11 + 95 = 106, 4 units before the fields, which share x 110 with
    // the "Vertikal" fields above.
    items.push_back(Label(row.label, {11, fieldY + 2, 95, kLabelHeight}, Kind::StaticRight));
    items.push_back(Field(row.id, {110, fieldY, kNumberWidth, kFieldHeight}, kStyleNumber));
    fieldY += 14;
  }

  // Escape is the only way to leave without taking the values.
  AppendCentredOk(items, kWidth, kHeight);
  return t;
}

DialogTemplate Fonts() {
  constexpr int kWidth = 142;
  constexpr int kHeight = 126;
  constexpr int kSlotButtonWidth = 100;
  constexpr int kSlotButtonHeight = 12;
  DialogTemplate t{"Fonts", "Fenrik Zeichensatz", {kTemplateX, kTemplateY, kWidth, kHeight}, {}};
  t.items.push_back(
      Label("Zeichensatz bestimmen für", {4, 4, kWidth - 8, kLabelHeight}, Kind::StaticCenter));
  struct Slot {
    int id;
    const char* text;
  };
  // Listed in screen order, which differs from id order; the id written beside each text ties a
  // button to its slot, so rows can be moved without renumbering.
  const Slot slots[] = {
      {100, "Oberste Buttonzeile"}, {106, "Pfad-Eingabefelder"}, {104, "Linkes Listenfeld"},
      {105, "Rechtes Listenfeld"},  {101, "Pfad-Buttons"},       {102, "Aktions-Buttons"},
      {103, "Informationsfelder"},
  };
  // Seven buttons at a step of 13 start at y 15 to 93, so the last one ends at 105 of the dialog's
  // 126 units. A further slot needs a taller dialog.
  int y = 15;
  for (const Slot& slot : slots) {
    t.items.push_back(
        PushButton(slot.id, slot.text,
                   {(kWidth - kSlotButtonWidth) / 2, y, kSlotButtonWidth, kSlotButtonHeight}));
    y += kSlotButtonHeight + 1;
  }
  AppendCentredOk(t.items, kWidth, kHeight);
  return t;
}

}  // namespace

// Adds the five templates behind whatever out already holds; nothing is cleared, so a second call
// on the same vector would add them all again.
void AppendViewTemplates(std::vector<DialogTemplate>& out) {
  out.push_back(SortKrit());
  out.push_back(Display());
  out.push_back(SetFilter());
  out.push_back(Layout());
  out.push_back(Fonts());
}

}  // namespace fenrik
