/*
 * Checks the dialog template table in two ways: against a hand-written copy of what each dialog
 * should contain, and against general rules that hold for whatever is in the table.
 * ExpectedTemplates supplies the copy, with Join, GridHeadings and GridRows assembling the larger
 * dialogs, and the first test compares it item by item with what FindDialogTemplate returns. The
 * rule tests walk AllDialogTemplates directly and use small helpers for rectangles, item kinds and
 * radio groups. The last two tests cover the lookup by name. The tests share no mutable state, so
 * they can run in any order.
 */
#include "templates/dialog_templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "platform/dialog_template.h"
#include "util/text.h"

namespace fenrik {
namespace {

using K = DialogItemKind;
constexpr int N = kIdNone;

// The style bits whose presence and absence the table states for every item. Group starts
// and tab stops follow from the kind and the radio groups and are checked by rule below.
constexpr std::uint32_t kStatedStyles =
    kStyleDefault | kStyleAutoHScroll | kStyleSorted | kStyleBorder | kStyleVScroll | kStyleNumber;
// Short names keep each table row on one line. All three bits are part of kStatedStyles, which
// they must be for a row that uses them to match.
constexpr std::uint32_t D = kStyleDefault;
constexpr std::uint32_t H = kStyleAutoHScroll;
constexpr std::uint32_t Num = kStyleNumber;

// One expected item. The style is compared after masking the real item with kStatedStyles, so
// leaving it out asserts that none of those bits is set. A bit from outside the mask, such as a
// tab stop, would make the row fail whatever the template holds.
struct ItemRow {
  int id;
  K kind;
  const char* text;
  std::uint32_t style = kStyleNone;
};

// One expected dialog. The name is both the lookup key and a value to compare, so it needs the
// exact spelling of the template. The dialog's position is not stated here, only its size.
struct TemplateRow {
  const char* name;
  const char* caption;
  int width;
  int height;
  std::vector<ItemRow> items;                 // in tab order
  // Order counts here and follows the item list, not the numbers: Selektiere expects {101, 102,
  // 100}. It stays empty for a dialog without radio buttons.
  std::vector<std::vector<int>> radioGroups;  // each group's radio ids, in order
};

// Dialogs whose buttons carry other captions write the row out in full, as Ask does with "Nein"
// and "Ja".
const ItemRow kCancel{kIdCancel, K::PushButton, "Abbruch"};
// Carries the default style because KeyboardGroupsAndDefaultButton demands exactly one default
// button wherever an OK button exists.
const ItemRow kOk{kIdOk, K::PushButton, "OK", D};

// The items of a dialog pieced together from runs, in tab order.
std::vector<ItemRow> Join(std::initializer_list<std::vector<ItemRow>> runs) {
  // The runs are copied one after the other. Their order matters, because the result is compared
  // with the template position by position.
  std::vector<ItemRow> items;
  for (const std::vector<ItemRow>& run : runs) items.insert(items.end(), run.begin(), run.end());
  return items;
}

// A grid of attributes with a radio button for each choice: the headings, the attribute's and
// those of the columns for set, cleared and ignored...
std::vector<ItemRow> GridHeadings(const char* set, const char* cleared) {
  // Only the pointers are stored, so the two arguments must outlive the table; the string literals
  // passed below do.
  return {{N, K::StaticLeft, "Attribut"},
          {N, K::StaticCenter, set},
          {N, K::StaticCenter, cleared},
          {N, K::StaticCenter, "Ignorieren"}};
}

// One line of the grid, with ids given by column rather than by number. In SetAttr, Archiv is
// {100, 102, 101}: 102 is the button for clearing and 101 the one for ignoring.
struct GridRow {
  const char* label;
  int set;
  int cleared;
  int ignored;
};

// ...then each attribute's label and its three buttons, left to right.
std::vector<ItemRow> GridRows(std::initializer_list<GridRow> rows) {
  // Each row yields four items, so the five rows of SetFilter give 20. With the 17 items before
  // the grid, 4 headings and 4 closing items, the template must hold 45.
  std::vector<ItemRow> items;
  for (const GridRow& row : rows) {
    items.push_back({N, K::StaticLeft, row.label});
    for (const int id : {row.set, row.cleared, row.ignored}) {
      // The buttons have no text of their own, since the column heading and the row label already
      // say what they mean. An empty text is also skipped by the check for text width.
      items.push_back({id, K::RadioButton, ""});
    }
  }
  return items;
}

// Rows are found by name, so their order is free, but the order of items inside a row is not. A
// template added to the table needs a row here, or the comparison of the two sizes fails.
std::vector<TemplateRow> ExpectedTemplates() {
  return {
      {"BusyInfo",
       "Fenrik - Information",
       142,
       101,
       {{100, K::StaticCenter, ""},
        {101, K::StaticCenter, ""},
        {102, K::StaticCenter, ""},
        {N, K::Frame, ""},
        {107, K::Bar, ""},
        {103, K::StaticCenter, ""},
        {104, K::StaticCenter, ""},
        {N, K::Frame, ""},
        {108, K::Bar, ""},
        {105, K::PushButton, "Pause"},
        {106, K::PushButton, "Abbruch"}},
       {}},
      {"Ask",
       "Fenrik Systemmeldung",
       132,
       71,
       {{100, K::StaticLeft, ""},
        {101, K::StaticCenter, ""},
        {102, K::StaticLeft, ""},
        {kIdCancel, K::PushButton, "Nein"},
        {kIdOk, K::PushButton, "Ja", D}},
       {}},
      {"AskAll",
       "Fenrik Systemmeldung",
       200,
       71,
       {{100, K::StaticLeft, ""},
        {101, K::StaticCenter, ""},
        {102, K::StaticLeft, ""},
        {kIdCancel, K::PushButton, "Nein"},
        {kIdOk, K::PushButton, "Ja", D},
        {104, K::PushButton, "Nein, alle"},
        {103, K::PushButton, "Ja, alle"}},
       {}},
      {"Input",
       "Fenrik Eingabeaufforderung",
       142,
       65,
       {{100, K::StaticCenter, ""}, {101, K::Edit, "", H}, kCancel, kOk},
       {}},
      {"Info",
       "Fenrik-Information",
       120,
       68,
       {{N, K::Icon, "FenrikIcon"}, {104, K::StaticCenter, ""}, kOk},
       {}},
      {"ConfigButton",
       "Button konfigurieren",
       219,
       180,
       {{N, K::StaticLeft, "Name"},
        {100, K::Edit, "", H},
        {N, K::StaticLeft, "Typ"},
        {101, K::DropDownList, "", kStyleSorted | kStyleVScroll},
        {122, K::CheckBox, "Dateien übergeben"},
        {107, K::CheckBox, "Alle Dateien übergeben"},
        {108, K::CheckBox, "Eine Datei übergeben"},
        {110, K::CheckBox, "Verz. übergeben"},
        {111, K::CheckBox, "Verz. durchlaufen"},
        {112, K::CheckBox, "Zweiten Pfad ausschließen"},
        {109, K::CheckBox, "Fortgesetzt aufrufen"},
        {113, K::CheckBox, "Einmalige Eingabe"},
        {114, K::CheckBox, "Eingabe für jede Datei"},
        {117, K::CheckBox, "Abbruch bei leerer Eingabe"},
        {118, K::CheckBox, "Arbeitsverz. ist Progr.verz."},
        {119, K::CheckBox, "Arbeitsverz. ist Dateiverz."},
        {120, K::CheckBox, "Warte auf Programmende"},
        {115, K::CheckBox, "Listenfeld neu laden"},
        {116, K::CheckBox, "2. Listenfeld neu laden"},
        {N, K::StaticLeft, "Befehlszeile"},
        {102, K::Edit, "", H},
        {121, K::PushButton, "?"},
        {N, K::StaticLeft, "Überschrift"},
        {103, K::Edit, ""},
        {N, K::StaticLeft, "Und/Test-String"},
        {104, K::Edit, ""},
        {105, K::Edit, ""},
        {N, K::StaticLeft, "Extension"},
        {106, K::Edit, ""},
        kCancel,
        kOk},
       {}},
      {"ConfigPfad",
       "Pfad konfigurieren",
       142,
       95,
       {{N, K::StaticCenter, "Name des Buttons"},
        {100, K::Edit, ""},
        {N, K::StaticCenter, "Zugeordneter Verzeichnissname"},
        {101, K::Edit, ""},
        kCancel,
        kOk},
       {}},
      {"SortKrit",
       "Sortierkriterien",
       83,
       93,
       {{100, K::CheckBox, "Verzeichnisse zuerst"},
        {101, K::CheckBox, "Dateien zuerst"},
        {102, K::CheckBox, "Nach Dateiname"},
        {103, K::CheckBox, "Nach Extension"},
        {104, K::CheckBox, "Nach Dateigröße"},
        {105, K::CheckBox, "Nach Erstelldatum"},
        kCancel,
        kOk},
       {}},
      {"Display",
       "Fenrik - Anzeigereihenfolge",
       142,
       108,
       {{N, K::StaticCenter, "Anzeigereihenfolge festlegen"},
        {101, K::PushButton, " N - Dateiname"},
        {103, K::PushButton, "G - Dateigröße"},
        {104, K::PushButton, "D - Erstelldatum"},
        {102, K::PushButton, "E - Extension"},
        {106, K::PushButton, "A - Attribute"},
        {105, K::PushButton, "Z - Erstellzeit"},
        {107, K::PushButton, "Reihenfolge löschen"},
        {N, K::StaticLeft, "Reihenfolge: "},
        {108, K::StaticLeft, ""},
        kCancel,
        kOk},
       {}},
      {"SetFilter",
       "Filter setzen",
       194,
       155,
       Join({{{124, K::CheckBox, "Filtern"},
              {N, K::StaticLeft, "Filter für"},
              {100, K::CheckBox, "Dateien"},
              {101, K::CheckBox, "Verzeichnisse"},
              {N, K::GroupBox, ""},
              {N, K::StaticCenter, "Tag"},
              {N, K::StaticCenter, "Monat"},
              {N, K::StaticCenter, "Jahr"},
              {N, K::StaticLeft, "Datum von"},
              {103, K::Edit, "", Num},
              {104, K::Edit, "", Num},
              {105, K::Edit, "", Num},
              {N, K::StaticLeft, "Datum bis"},
              {106, K::Edit, "", Num},
              {107, K::Edit, "", Num},
              {108, K::Edit, "", Num},
              {N, K::GroupBox, ""}},
             GridHeadings("Gesetzt", "Gelöscht"),
             GridRows({{"Archiv", 109, 110, 111},
                       {"System", 112, 113, 114},
                       {"Versteckt", 115, 116, 117},
                       {"Nur Lesen", 118, 119, 120},
                       {"Verzeichnis", 121, 122, 123}}),
             {{N, K::StaticLeft, "Muster"}, {102, K::Edit, "", H}, kCancel, kOk}}),
       {{109, 110, 111}, {112, 113, 114}, {115, 116, 117}, {118, 119, 120}, {121, 122, 123}}},
      {"Layout",
       "Fenrik Layout",
       142,
       148,
       {{N, K::GroupBox, "Abstände zwischen den Buttons"},
        {N, K::StaticLeft, "Horizontal"},
        {101, K::Edit, "", Num},
        {N, K::StaticLeft, "Vertikal"},
        {100, K::Edit, "", Num},
        {N, K::GroupBox, "Abstände zwischen den Gruppen"},
        {N, K::StaticLeft, "Horizontal"},
        {103, K::Edit, "", Num},
        {N, K::StaticLeft, "Vertikal"},
        {102, K::Edit, "", Num},
        {N, K::GroupBox, "Höhenangaben (ohne Texthöhe)"},
        {N, K::StaticRight, "Pfad- und Aktionsbuttons"},
        {104, K::Edit, "", Num},
        {N, K::StaticRight, "Eingabefelder"},
        {105, K::Edit, "", Num},
        {N, K::StaticRight, "Anzeigefelder"},
        {106, K::Edit, "", Num},
        kOk},
       {}},
      {"Fonts",
       "Fenrik Zeichensatz",
       142,
       126,
       {{N, K::StaticCenter, "Zeichensatz bestimmen für"},
        {100, K::PushButton, "Oberste Buttonzeile"},
        {106, K::PushButton, "Pfad-Eingabefelder"},
        {104, K::PushButton, "Linkes Listenfeld"},
        {105, K::PushButton, "Rechtes Listenfeld"},
        {101, K::PushButton, "Pfad-Buttons"},
        {102, K::PushButton, "Aktions-Buttons"},
        {103, K::PushButton, "Informationsfelder"},
        kOk},
       {}},
      {"Selektiere",
       "Selektiere",
       142,
       76,
       {{N, K::GroupBox, "Dateien"},
        {101, K::RadioButton, "Selektieren"},
        {102, K::RadioButton, "De-Selektieren"},
        {100, K::RadioButton, "Ignorieren"},
        {N, K::GroupBox, "Verzeichnisse"},
        {103, K::RadioButton, "Selektieren"},
        {104, K::RadioButton, "De-Selektieren"},
        {105, K::RadioButton, "Ignorieren"},
        kCancel,
        kOk},
       {{101, 102, 100}, {103, 104, 105}}},
      {"SelBank",
       "Buttonbank auswählen",
       142,
       57,
       {{100, K::StaticCenter, ""}, {101, K::DropDownList, "", kStyleSorted}, kCancel, kOk},
       {}},
      {"CopyPara",
       "Parameter einstellen",
       142,
       158,
       {{100, K::StaticCenter, "", kStyleBorder},
        {N, K::StaticLeft, "Datei-Datum"},
        {101, K::CheckBox, "Datum erhalten"},
        {N, K::StaticLeft, "Archiv-Attribut"},
        {102, K::RadioButton, "Archiv-Bit erhalten"},
        {107, K::RadioButton, "Archiv-Bit löschen"},
        {108, K::RadioButton, "Archiv-Bit setzen"},
        {N, K::StaticLeft, "Behandlung gleicher Dateinamen"},
        {103, K::RadioButton, "Fragen"},
        {104, K::RadioButton, "Überspringen"},
        {105, K::RadioButton, "Neuere Dateien kopieren"},
        {106, K::RadioButton, "Kopieren"},
        kCancel,
        kOk},
       {{102, 107, 108}, {103, 104, 105, 106}}},
      {"SetAttr",
       "Attribute Setzen",
       152,
       83,
       Join({GridHeadings("Setzen", "Löschen"),
             GridRows({{"Archiv", 100, 102, 101},
                       {"System", 103, 104, 105},
                       {"Versteckt", 106, 107, 108},
                       {"Nur Lesen", 109, 110, 111}}),
             {kCancel, kOk}}),
       {{100, 102, 101}, {103, 104, 105}, {106, 107, 108}, {109, 110, 111}}},
      {"ByAttr",
       "Selektiere nach Attribut",
       152,
       111,
       Join({GridHeadings("Gesetzt", "Gelöscht"),
             GridRows({{"Archiv", 100, 102, 101},
                       {"System", 103, 104, 105},
                       {"Versteckt", 106, 107, 108},
                       {"Nur Lesen", 109, 110, 111},
                       {"Directory", 112, 113, 114}}),
             {{115, K::RadioButton, "Selektieren"},
              {116, K::RadioButton, "De-Selektieren"},
              kCancel,
              kOk}}),
       {{100, 102, 101},
        {103, 104, 105},
        {106, 107, 108},
        {109, 110, 111},
        {112, 113, 114},
        {115, 116}}},
      {"Attr",
       "Attribute Einstellen",
       142,
       71,
       {{105, K::StaticCenter, ""},
        {101, K::CheckBox, "Archiv"},
        {102, K::CheckBox, "System"},
        {103, K::CheckBox, "Versteckt"},
        {104, K::CheckBox, "Nur Lesen"},
        {106, K::PushButton, "Zurücksetzen"},
        kCancel,
        kOk},
       {}},
      {"ByName",
       "Selektiere nach Namen",
       142,
       80,
       {{N, K::StaticCenter, "Namensschablone"},
        {100, K::Edit, "", H},
        {101, K::RadioButton, "Selektieren"},
        {102, K::RadioButton, "De-Selektieren"},
        kCancel,
        kOk},
       {{101, 102}}},
      {"ByDate",
       "Selektiere nach Datum",
       142,
       92,
       {{100, K::RadioButton, "Selektiere"},
        {101, K::RadioButton, "De-Selektiere"},
        {N, K::StaticCenter, "---------- Von Datum ----------"},
        {N, K::StaticLeft, "Tag"},
        {102, K::Edit, "", Num},
        {N, K::StaticLeft, "Monat"},
        {103, K::Edit, "", Num},
        {N, K::StaticLeft, "Jahr"},
        {104, K::Edit, "", Num},
        {N, K::StaticCenter, "---------- Bis Datum ----------"},
        {N, K::StaticLeft, "Tag"},
        {105, K::Edit, "", Num},
        {N, K::StaticLeft, "Monat"},
        {106, K::Edit, "", Num},
        {N, K::StaticLeft, "Jahr"},
        {107, K::Edit, "", Num},
        kCancel,
        kOk},
       {{100, 101}}},
      {"RenMuster",
       "Umbenennen nach Muster",
       290,
       206,
       {{N, K::StaticLeft, "Quellmaske:"},
        {101, K::Edit, "", H},
        {N, K::StaticLeft, "Zielmuster:"},
        {102, K::Edit, "", H},
        {N, K::StaticLeft,
         "* und ? wie in der Maske; [N] [N3] Zähler; [A] Name, [B] Basisname, [E] Extension"},
        {N, K::StaticLeft, "[G] groß, [K] klein, [U] unverändert ab hier; [[ für ["},
        {N, K::StaticLeft, "Vorschau:"},
        {103, K::StaticLeft, "", kStyleBorder},
        kCancel,
        {kIdOk, K::PushButton, "Umbenennen", D}},
       {}},
      {"Vergleich",
       "Vergleiche",
       240,
       66,
       {{N, K::StaticLeft, "Markiert, was im anderen Fenster fehlt oder anders ist:"},
        {N, K::StaticLeft, "Dateien nach Größe und Datum, Verzeichnisse nach dem Namen."},
        {101, K::CheckBox, "Inhalt vergleichen (statt Datum)"},
        kCancel,
        kOk},
       {}},
  };
}

// Tells which kinds the user can operate. The tests require an id for these, and a tab stop for
// all of them except radio buttons, which follow the group rules. A kind not listed falls to the
// default and escapes both demands, so a new control has to be added here.
bool IsInteractive(K kind) {
  switch (kind) {
    case K::PushButton:
    case K::CheckBox:
    case K::RadioButton:
    case K::Edit:
    case K::DropDownList:
      return true;
    default:
      return false;
  }
}

// The kinds that may have other items lying inside them. A bar is not one of them: in BusyInfo it
// is the content of a frame.
bool IsContainer(K kind) { return kind == K::GroupBox || kind == K::Frame; }

// Strict comparisons mean that rectangles which only touch do not intersect. In BusyInfo, item 101
// covers y from 16 to 24 and item 102 starts at 24; 24 < 24 is false, so the two lines may sit
// directly below each other.
bool Intersect(const DialogRect& a, const DialogRect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Shared edges count as inside, so an item may fill its container completely. For bar 107 in its
// frame, the right edges are 5 + 132 = 137 against 4 + 134 = 138, and the lower edges 35 + 8 = 43
// against 34 + 10 = 44.
bool Contains(const DialogRect& outer, const DialogRect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y &&
         inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

// Gives both id and text because items without an id all show the same number, while many items
// with an id have no text.
std::string Describe(const DialogItemTemplate& item) {
  return "item " + std::to_string(item.id) + " \"" + item.text + "\"";
}

// Radio groups as a window system forms them: a run of items from one group start to the next.
std::vector<std::vector<const DialogItemTemplate*>> RadioRuns(const DialogTemplate& dialog) {
  // The runs hold pointers into dialog.items, so they are valid only while the dialog exists and
  // its item list is unchanged.
  std::vector<std::vector<const DialogItemTemplate*>> runs;
  for (const DialogItemTemplate& item : dialog.items) {
    // The first item opens a run even when it lacks the group start bit; otherwise runs.back()
    // would be called on an empty vector.
    if (runs.empty() || (item.style & kStyleGroupStart) != 0) {
      runs.emplace_back();
    }
    runs.back().push_back(&item);
  }
  // Drops the runs without a radio button but leaves the remaining ones whole, labels and other
  // items included. KeyboardGroupsAndDefaultButton relies on that to find items that do not belong
  // in a radio group.
  std::erase_if(runs, [](const auto& run) {
    return std::none_of(run.begin(), run.end(), [](const DialogItemTemplate* item) {
      return item->kind == K::RadioButton;
    });
  });
  return runs;
}

TEST(DialogTemplates, EveryTemplateHoldsWhatItsDialogShows) {
  const std::vector<TemplateRow> expected = ExpectedTemplates();
  // With equal sizes and a successful lookup for each row, a surplus template cannot go unnoticed,
  // provided no name is listed twice in the expected table.
  ASSERT_EQ(AllDialogTemplates().size(), expected.size());
  for (const TemplateRow& row : expected) {
    SCOPED_TRACE(row.name);
    const DialogTemplate* dialog = FindDialogTemplate(row.name);
    // The lines below dereference the pointer, so a missing template has to end the test here.
    ASSERT_NE(dialog, nullptr);
    // The lookup ignores case, so finding the template does not prove its spelling; this
    // comparison does.
    EXPECT_EQ(dialog->name, row.name);
    EXPECT_EQ(dialog->caption, row.caption);
    EXPECT_EQ(dialog->rect.width, row.width);
    EXPECT_EQ(dialog->rect.height, row.height);
    // Both lists are indexed together below, so a difference in length must stop the test before
    // the loop reads past the shorter one.
    ASSERT_EQ(dialog->items.size(), row.items.size());
    for (std::size_t i = 0; i < row.items.size(); ++i) {
      const ItemRow& want = row.items[i];
      const DialogItemTemplate& got = dialog->items[i];
      SCOPED_TRACE("position " + std::to_string(i) + ", expected id " + std::to_string(want.id) +
                   " \"" + want.text + "\"");
      EXPECT_EQ(got.id, want.id);
      EXPECT_EQ(got.kind, want.kind);
      EXPECT_EQ(got.text, want.text);
      // Checks presence and absence at once. An edit field with auto scrolling and a tab stop
      // matches a row with H, because the mask removes the tab stop; a border on the same field
      // would remain and fail.
      EXPECT_EQ(got.style & kStatedStyles, want.style);
    }
    // Rebuilds the groups from the style bits and keeps only the radio ids. If item 103 of
    // Selektiere lost its group start, the result would be one group {101, 102, 100, 103, 104,
    // 105} instead of the two expected.
    std::vector<std::vector<int>> groups;
    for (const auto& run : RadioRuns(*dialog)) {
      std::vector<int>& ids = groups.emplace_back();
      for (const DialogItemTemplate* item : run) {
        if (item->kind == K::RadioButton) {
          ids.push_back(item->id);
        }
      }
    }
    EXPECT_EQ(groups, row.radioGroups);
  }
}

// Pins each rectangle, where the other tests only demand a sensible layout. Both bars lie one unit
// inside their frames on every side: the frame {4, 67, 134, 10} gives the bar {5, 68, 132, 8}.
// Moving a frame therefore means moving its bar and changing both rows.
TEST(DialogTemplates, ProgressWindowKeepsItsExactGeometry) {
  struct Row {
    int id;
    DialogRect rect;
  };
  // The frames have no id; they are checked by position in the item list.
  const Row rows[] = {
      {100, {4, 3, 134, 8}},  {101, {4, 16, 134, 8}},  {102, {4, 24, 134, 8}},
      {N, {4, 34, 134, 10}},  {107, {5, 35, 132, 8}},  {103, {4, 49, 134, 8}},
      {104, {4, 57, 134, 8}}, {N, {4, 67, 134, 10}},   {108, {5, 68, 132, 8}},
      {105, {4, 82, 58, 14}}, {106, {80, 82, 58, 14}},
  };
  const DialogTemplate* busy = FindDialogTemplate("BusyInfo");
  ASSERT_NE(busy, nullptr);
  // The parentheses are needed because the preprocessor would otherwise take the commas inside the
  // braces as separators between macro arguments.
  EXPECT_EQ(busy->rect, (DialogRect{18, 18, 142, 101}));
  ASSERT_EQ(busy->items.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    EXPECT_EQ(busy->items[i].id, rows[i].id) << "position " << i;
    EXPECT_EQ(busy->items[i].rect, rows[i].rect) << "position " << i;
  }
}

TEST(DialogTemplates, IdsAreUniqueAndOnlyUnaddressedItemsGoWithout) {
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    SCOPED_TRACE(dialog.name);
    // Created anew for each dialog: ids must be unique within one dialog, but the same number may
    // return in another, as 100 does in many.
    std::set<int> seen;
    for (const DialogItemTemplate& item : dialog.items) {
      if (item.id == kIdNone) {
        EXPECT_FALSE(IsInteractive(item.kind)) << Describe(item);
        // A bar is not interactive, so the line above would let it go without an id. It is named
        // separately because it must have one.
        EXPECT_NE(item.kind, K::Bar) << Describe(item);
        continue;
      }
      EXPECT_GT(item.id, 0) << Describe(item);
      // insert reports false in second when the id is already in the set, so one call both records
      // the id and detects a duplicate.
      EXPECT_TRUE(seen.insert(item.id).second) << "duplicate " << Describe(item);
    }
  }
}

TEST(DialogTemplates, ItemsLieInsideTheDialogAndDoNotOverlap) {
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    SCOPED_TRACE(dialog.name);
    // Item rectangles are measured from the dialog's own corner, so the area starts at 0, 0 and
    // uses only the dialog's size. In BusyInfo, button 106 ends at 80 + 58 = 138, within the width
    // of 142.
    const DialogRect client{0, 0, dialog.rect.width, dialog.rect.height};
    EXPECT_GE(dialog.rect.x, 0);
    EXPECT_GE(dialog.rect.y, 0);
    for (std::size_t i = 0; i < dialog.items.size(); ++i) {
      const DialogItemTemplate& a = dialog.items[i];
      EXPECT_GT(a.rect.width, 0) << Describe(a);
      EXPECT_GT(a.rect.height, 0) << Describe(a);
      EXPECT_TRUE(Contains(client, a.rect)) << Describe(a) << " leaves the dialog";
      // Starting at i + 1 visits each pair once and avoids comparing an item with itself. That is
      // enough because Intersect gives the same answer in either order.
      for (std::size_t j = i + 1; j < dialog.items.size(); ++j) {
        const DialogItemTemplate& b = dialog.items[j];
        if (!Intersect(a.rect, b.rect)) {
          continue;
        }
        // A frame may hold items, but an item never straddles a frame's edge.
        if (IsContainer(a.kind) != IsContainer(b.kind)) {
          // Exactly one of the two is a container at this point. Sorting them out by kind makes
          // the check independent of which comes first in tab order.
          const DialogItemTemplate& frame = IsContainer(a.kind) ? a : b;
          const DialogItemTemplate& inner = IsContainer(a.kind) ? b : a;
          EXPECT_TRUE(Contains(frame.rect, inner.rect))
              << Describe(inner) << " crosses the edge of " << Describe(frame);
        } else {
          // Reached when both items are containers or neither is. Any overlap is then an error, so
          // a group box nested completely inside another fails as well.
          ADD_FAILURE() << Describe(a) << " overlaps " << Describe(b);
        }
      }
    }
  }
}

TEST(DialogTemplates, KeyboardGroupsAndDefaultButton) {
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    SCOPED_TRACE(dialog.name);
    ASSERT_FALSE(dialog.items.empty());
    for (const auto& run : RadioRuns(dialog)) {
      // Safe to dereference, because RadioRuns creates a run only to put an item into it at once.
      const DialogItemTemplate& first = *run.front();
      EXPECT_EQ(first.kind, K::RadioButton) << "a radio group starts with " << Describe(first);
      EXPECT_NE(first.style & kStyleTabStop, 0u) << Describe(first);
      // Labels may follow inside a run, but other controls may not. The control after the last
      // radio button must therefore open a group of its own: in ByName, the Cancel button after
      // item 102 would otherwise count as part of the radio group.
      for (std::size_t i = 1; i < run.size(); ++i) {
        EXPECT_FALSE(IsInteractive(run[i]->kind) && run[i]->kind != K::RadioButton)
            << Describe(*run[i]) << " sits inside a radio group";
        // Only the first button of a group is a tab stop, so Tab enters the group once. A label
        // within the run may not have the bit either.
        EXPECT_EQ(run[i]->style & kStyleTabStop, 0u) << Describe(*run[i]);
      }
    }
    int defaults = 0;
    bool hasOk = false;
    for (const DialogItemTemplate& item : dialog.items) {
      // Radio buttons are left out because the loop over the runs has already checked them, and
      // the later ones in a group must not have a tab stop.
      if (IsInteractive(item.kind) && item.kind != K::RadioButton) {
        EXPECT_NE(item.style & kStyleTabStop, 0u) << Describe(item) << " cannot be reached by Tab";
      }
      if ((item.style & kStyleDefault) != 0) {
        ++defaults;
        EXPECT_EQ(item.id, kIdOk) << Describe(item);
        EXPECT_EQ(item.kind, K::PushButton) << Describe(item);
      }
      if (item.id == kIdOk || item.id == kIdCancel) {
        EXPECT_EQ(item.kind, K::PushButton) << Describe(item);
      }
      hasOk = hasOk || item.id == kIdOk;
    }
    // A dialog with an OK button needs exactly one default button, and the check on the id above
    // makes it that button. BusyInfo has only 105 and 106 as buttons, so there the count must be
    // 0.
    EXPECT_EQ(defaults, hasOk ? 1 : 0);
  }
}

// A coarse check that no text is plainly cut off: 3 units per character is below what any
// common dialog font needs, so a failure here is a real truncation.
TEST(DialogTemplates, TextsHaveRoomInTheirItems) {
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    SCOPED_TRACE(dialog.name);
    for (const DialogItemTemplate& item : dialog.items) {
      // The text of an icon is a name such as FenrikIcon, not lettering that needs room in the
      // item.
      if (item.text.empty() || item.kind == K::Icon) {
        continue;
      }
      int characters = 0;
      // Counts characters rather than bytes: "Zurücksetzen" has 12 characters but 13 bytes in
      // UTF-8. The loop header does not move position, so its end depends on DecodeUtf8 advancing
      // it.
      for (std::size_t position = 0; position < item.text.size(); ++characters) {
        DecodeUtf8(item.text, position);
      }
      // Width taken up besides the text, by the mark of a check box or radio button or by the
      // border of a button or group box. The check box "Nach Erstelldatum" has 17 characters and
      // so needs 3 * 17 + 10 = 61 units.
      int decoration = 0;
      if (item.kind == K::CheckBox || item.kind == K::RadioButton) {
        decoration = 10;
      } else if (item.kind == K::PushButton || item.kind == K::GroupBox) {
        decoration = 4;
      }
      EXPECT_LE(3 * characters + decoration, item.rect.width) << Describe(item);
      if (item.kind == K::StaticLeft || item.kind == K::StaticCenter ||
          item.kind == K::StaticRight) {
        EXPECT_GE(item.rect.height, 8) << Describe(item);
      }
    }
  }
}

// Edit fields have no text in the template, so the test above skips them and their width is
// checked here.
TEST(DialogTemplates, DateFieldsHaveRoomForTheirDigits) {
  struct Row {
    const char* dialog;
    int id;
    int digits;
  };
  // The digits follow the field's column or label: two for day and month, four for the year. The
  // dialog is named in each row because ids such as 103 occur in both dialogs with different
  // meanings.
  const Row rows[] = {
      {"SetFilter", 103, 2}, {"SetFilter", 104, 2}, {"SetFilter", 105, 4}, {"SetFilter", 106, 2},
      {"SetFilter", 107, 2}, {"SetFilter", 108, 4}, {"ByDate", 102, 2},    {"ByDate", 103, 2},
      {"ByDate", 104, 4},    {"ByDate", 105, 2},    {"ByDate", 106, 2},    {"ByDate", 107, 4},
  };
  for (const Row& row : rows) {
    const DialogTemplate* dialog = FindDialogTemplate(row.dialog);
    ASSERT_NE(dialog, nullptr) << row.dialog;
    const auto item = std::find_if(dialog->items.begin(), dialog->items.end(),
                                   [&](const DialogItemTemplate& i) { return i.id == row.id; });
    // The iterator is dereferenced below, which is not allowed for end(), so an id that is not
    // found ends the test here.
    ASSERT_NE(item, dialog->items.end()) << row.dialog << " " << row.id;
    // A digit is about as wide as the average character (4 units), plus the field's border.
    EXPECT_GE(item->rect.width, 4 * row.digits + 6) << row.dialog << " " << row.id;
  }
}

TEST(FindDialogTemplate, MatchesNamesWithoutRegardToCase) {
  struct Row {
    const char* asked;
    const char* found;  // nullptr: no such template
  };
  // The first rows vary only the case, the others must find nothing. The empty name is among them,
  // so a lookup that compared only as many characters as were asked for would fail here.
  const Row rows[] = {
      {"ConfigButton", "ConfigButton"},
      {"configbutton", "ConfigButton"},
      {"CONFIGPFAD", "ConfigPfad"},
      {"sElBaNk", "SelBank"},
      {"busyinfo", "BusyInfo"},
      {"ASK", "Ask"},
      {"", nullptr},
      {"Ask ", nullptr},         // no trimming
      {"Selektier", nullptr},    // no prefix match
      {"SelektiereX", nullptr},  // no longer names either
      {"Unknown", nullptr},
  };
  for (const Row& row : rows) {
    const DialogTemplate* dialog = FindDialogTemplate(row.asked);
    if (row.found == nullptr) {
      EXPECT_EQ(dialog, nullptr) << '"' << row.asked << '"';
    } else {
      // Asserts, unlike the branch above, because the name is read through the pointer next.
      ASSERT_NE(dialog, nullptr) << row.asked;
      EXPECT_EQ(dialog->name, row.found);
    }
  }
}

TEST(FindDialogTemplate, NamesAreDistinctWithoutCaseAndStable) {
  // Holds the names folded to upper case, so that two which differ only in case collide, just as
  // they would in the lookup.
  std::set<std::string> folded;
  for (const DialogTemplate& dialog : AllDialogTemplates()) {
    std::string key;
    for (const char c : dialog.name) {
      // The cast to unsigned char comes first because plain char may be signed, and a byte above
      // 0x7F would then reach AsciiUpper as a negative value.
      key.push_back(static_cast<char>(AsciiUpper(static_cast<unsigned char>(c))));
    }
    EXPECT_TRUE(folded.insert(key).second) << dialog.name;
    // Compares addresses, not contents: the lookup must return the element of the table itself and
    // not an equal copy.
    EXPECT_EQ(FindDialogTemplate(dialog.name), &dialog);
  }
  // Both calls must yield the same storage. A table built anew on each call would fail here, and
  // pointers obtained from one call could not be compared with those from another.
  EXPECT_EQ(AllDialogTemplates().data(), AllDialogTemplates().data());
}

}  // namespace
}  // namespace fenrik
