/*
 * Plays scripted clicks and typing through the view dialogs, built from the program's own
 * templates, and checks both the settings they hand back and what they showed. A test queues its
 * script first, then calls the dialog function, which consumes it, and afterwards reads the
 * recorded views: opened is the state before the first action, afterAction[i] the state after
 * action i. Sort keys, display order, filter and layout change the caller's value on OK and leave
 * it alone otherwise. The font dialog differs: a chosen font takes effect at once and outlives
 * Escape.
 */
#include "dialogs/view_dialogs.h"

#include <gtest/gtest.h>

#include "dialogs/dialog_test_support.h"
#include "util/dos_date.h"

namespace fenrik {
namespace {

using testing::ProgramDialogBench;
using Action = DialogAction;

class ViewDialogsTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so queued scripts and recorded dialogs
  // never carry over between tests. Within one test they do accumulate over the loop's cases.
  ProgramDialogBench bench;
};

// ---- "SortKrit" ----

TEST_F(ViewDialogsTest, SortKeysKeepTheKindSwitchesExclusive) {
  // An empty before means the default keys: directories first on, files first off, the four others
  // on. The initialisers follow the order dirsFirst, filesFirst, byName, byExt, bySize, byDate. In
  // the fourth case the first click on 100 turns it off and leaves 101 on; the second turns it on
  // again and thereby takes 101 off.
  struct Case {
    const char* name;
    SortKeys before;
    std::vector<Action> clicks;
    SortKeys after;
  } cases[] = {
      {"Dateien zuerst switches Verzeichnisse zuerst off",
       {},
       {Action::Click(101)},
       {false, true, true, true, true, true}},
      {"both may end up off", {}, {Action::Click(100)}, {false, false, true, true, true, true}},
      {"both on from the file stay on untouched",
       {true, true, false, false, false, false},
       {Action::Click(104)},
       {true, true, false, false, true, false}},
      {"a click on one of both on takes the other off",
       {true, true, false, false, false, false},
       {Action::Click(100), Action::Click(100)},
       {true, false, false, false, false, false}},
      {"the other switches are plain boxes",
       {},
       {Action::Click(102), Action::Click(103), Action::Click(105)},
       {true, false, false, false, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Action> script = c.clicks;
    // Every case ends with OK, because the keys are written back only on confirmation.
    script.push_back(Action::Ok());
    bench.windows.queueDialog("SortKrit", script);
    SortKeys keys = c.before;
    EXPECT_TRUE(SortKeysDialog(bench.context, keys, bench.list));
    const SortKeys& e = c.after;
    // Compared as arrays so that one check covers all six switches and a failure prints them side
    // by side.
    EXPECT_EQ((std::array{keys.dirsFirst, keys.filesFirst, keys.byName, keys.byExt, keys.bySize,
                          keys.byDate}),
              (std::array{e.dirsFirst, e.filesFirst, e.byName, e.byExt, e.bySize, e.byDate}));
  }
}

// Starting with both kind switches on shows that opening the dialog does not enforce their
// exclusion; only a click does.
TEST_F(ViewDialogsTest, SortKeysOpenAtTheListAndCancelKeepsThem) {
  SortKeys keys{true, true, false, true, false, true};
  bench.windows.queueDialog("SortKrit", {Action::Click(101), Action::Click(102), Action::Cancel()});
  EXPECT_FALSE(SortKeysDialog(bench.context, keys, bench.list));
  const DialogView& opened = bench.Record("SortKrit").opened;
  // The list's client position plus the origin of the main window's client area, 14,33 on the
  // screen: the dialog opens at 312,93.
  EXPECT_EQ(opened.rect.x, 14 + 298);
  EXPECT_EQ(opened.rect.y, 33 + 60);
  EXPECT_TRUE(opened.checked(100));
  // Still checked although the script clicks 101, because this view was taken before any action.
  EXPECT_TRUE(opened.checked(101));
  EXPECT_FALSE(opened.checked(102));
  EXPECT_TRUE(keys.dirsFirst && keys.filesFirst && !keys.byName && keys.byExt && !keys.bySize &&
              keys.byDate);
}

// ---- "Display" ----

TEST_F(ViewDialogsTest, DisplayOrderButtonsAppendEachLetterOnce) {
  // Button 107 clears the order and the letter buttons append. In the third case 106 adds A to
  // "NE", 102 finds its E already there, and 105 adds Z, giving "NEAZ". An empty order is a valid
  // result and is confirmed like any other.
  struct Case {
    const char* name;
    std::string before;
    std::vector<Action> script;
    bool confirmed;
    std::string after;
  } cases[] = {
      {"a letter already there changes nothing", "NEGDZA", {Action::Click(101), Action::Ok()},
       true, "NEGDZA"},
      {"cleared, then D and N", "NEGDZA",
       {Action::Click(107), Action::Click(104), Action::Click(101), Action::Ok()}, true, "DN"},
      {"letters go behind what was there", "NE",
       {Action::Click(106), Action::Click(102), Action::Click(105), Action::Ok()}, true, "NEAZ"},
      {"cancel keeps the order", "NEGDZA",
       {Action::Click(107), Action::Click(104), Action::Cancel()}, false, "NEGDZA"},
      {"cleared and confirmed empty", "NEGDZA", {Action::Click(107), Action::Ok()}, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bench.windows.queueDialog("Display", c.script);
    std::string order = c.before;
    EXPECT_EQ(DisplayOrderDialog(bench.context, order), c.confirmed);
    EXPECT_EQ(order, c.after);
  }
}

TEST_F(ViewDialogsTest, DisplayOrderTextFollowsTheClicks) {
  bench.windows.queueDialog("Display", {Action::Click(101), Action::Click(107),
                                        Action::Click(104), Action::Click(104), Action::Cancel()});
  std::string order = "NEGDZA";
  DisplayOrderDialog(bench.context, order);
  const DialogRecord& shown = bench.Record("Display");
  EXPECT_EQ(shown.opened.text(108), "NEGDZA");
  EXPECT_EQ(shown.opened.rect.x, 14 + 298);
  // One text for each of the four clicks: N is already there, 107 clears, D is added, and the
  // second D changes nothing. The closing Cancel is not compared.
  const std::vector<std::string> texts = {"NEGDZA", "", "D", "D"};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_EQ(shown.afterAction[i].text(108), texts[i]) << "after click " << i;
  }

  // An empty order must open with an empty text as well, not with some default.
  std::string empty;
  bench.windows.queueDialog("Display", {Action::Cancel()});
  DisplayOrderDialog(bench.context, empty);
  EXPECT_EQ(bench.Record("Display").opened.text(108), "");
}

// ---- "SetFilter" ----

std::uint32_t At(int year, int month, int day, int hour, int minute, int second) {
  // The DOS format keeps seconds in steps of two, so an odd second is rounded down when packed: 59
  // comes back as 58.
  return PackDosDateTime({year, month, day, hour, minute, second});
}

// A filter with a fixed end date, so that the expected texts do not depend on the day the test
// runs.
FilterSpec DefaultFilter() {
  FilterSpec filter;
  filter.dateTo = At(2026, 3, 14, 23, 59, 59);
  return filter;
}

// OK without any edit must return the same dates. The fields show only day, month and year, so the
// times of day have to be carried over from the old values.
TEST_F(ViewDialogsTest, FilterShowsFourDigitYearsAndKeepsTheTimesOfDay) {
  FilterSpec filter = DefaultFilter();
  filter.dateFrom = At(1999, 12, 31, 8, 30, 10);
  bench.windows.queueDialog("SetFilter", {Action::Ok()});
  ASSERT_TRUE(FilterDialog(bench.context, filter));
  const DialogView& opened = bench.Record("SetFilter").opened;
  EXPECT_EQ(opened.text(103), "31");
  EXPECT_EQ(opened.text(104), "12");
  EXPECT_EQ(opened.text(105), "1999");
  EXPECT_EQ(opened.text(106), "14");
  EXPECT_EQ(opened.text(107), "3");
  EXPECT_EQ(opened.text(108), "2026");
  // Today's end, 23:59:59, is stored as 23:59:58 and accepted as it stands.
  EXPECT_EQ(filter.dateTo, At(2026, 3, 14, 23, 59, 58));
  EXPECT_EQ(filter.dateFrom, At(1999, 12, 31, 8, 30, 10));
  EXPECT_EQ(opened.rect.x, 14 + 298);
}

TEST_F(ViewDialogsTest, FilterTakesEveryFieldOnOk) {
  FilterSpec filter = DefaultFilter();
  // These bits, like 0x0040 below, have no button in the grid. They are set here to show that OK
  // changes only the bits of the grid's rows and preserves the rest.
  filter.mustBeClear = 0xFF08;  // bits no row covers
  filter.mustBeSet = 0x0040;
  filter.pattern = "*.TXT";
  bench.windows.queueDialog(
      "SetFilter", {Action::Click(124), Action::Click(101), Action::Click(100),
                    Action::Type(103, "29"), Action::Type(104, "2"), Action::Type(105, "2107"),
                    Action::Type(106, "31"), Action::Type(107, "2"), Action::Type(108, "2024"),
                    Action::Click(121),    // Verzeichnis: Gesetzt
                    Action::Click(110),    // Archiv: Gelöscht
                    Action::Click(115),    // Versteckt: Gesetzt
                    Action::Click(117),    // Versteckt: Ignorieren again
                    Action::Type(102, "*.C"), Action::Ok()});
  ASSERT_TRUE(FilterDialog(bench.context, filter));
  EXPECT_TRUE(filter.dateOn);
  EXPECT_TRUE(filter.forDirs);
  EXPECT_FALSE(filter.forFiles);
  // 2107 is the last year a DOS date can hold, 1980 + 127. It is not a leap year, so this day does
  // not exist either: each field is checked against its own range, not against the calendar.
  EXPECT_EQ(filter.dateFrom, At(2107, 2, 29, 0, 0, 0));
  // 31 February is no real day; it is taken as typed and orders after the 29th.
  const DosDateTime to = UnpackDosDateTime(filter.dateTo);
  EXPECT_EQ((std::array{to.year, to.month, to.day, to.hour, to.minute, to.second}),
            (std::array{2024, 2, 31, 23, 59, 58}));
  // 121 adds the directory bit 0x10 to the old 0x40. The hidden bit is absent because 117 took
  // back the click on 115.
  EXPECT_EQ(filter.mustBeSet, 0x0040 | 0x10);
  // 110 adds the archive bit 0x20 to the bits that were there.
  EXPECT_EQ(filter.mustBeClear, 0xFF08 | 0x20);
  EXPECT_EQ(filter.pattern, "*.C");
}

// Each attribute has three buttons in a row for two mask bits: set, clear, or neither. Switching
// directories from 121 to 122 must therefore move 0x10 from one mask to the other, since a bit
// left in both could never match.
TEST_F(ViewDialogsTest, FilterGridShowsTheMasksAndIgnorierenClearsBoth) {
  FilterSpec filter = DefaultFilter();
  filter.mustBeSet = 0x10;    // Verzeichnis: Gesetzt
  filter.mustBeClear = 0x01;  // Nur Lesen: Gelöscht
  bench.windows.queueDialog("SetFilter", {Action::Click(120), Action::Click(122), Action::Ok()});
  ASSERT_TRUE(FilterDialog(bench.context, filter));
  const DialogView& opened = bench.Record("SetFilter").opened;
  EXPECT_TRUE(opened.checked(121));
  EXPECT_FALSE(opened.checked(123));
  EXPECT_TRUE(opened.checked(119));
  // The rows whose bit is in neither mask open on Ignorieren.
  for (int ignore : {111, 114, 117}) EXPECT_TRUE(opened.checked(ignore)) << ignore;
  // Nur Lesen back to Ignorieren; Verzeichnis from Gesetzt to Gelöscht.
  EXPECT_EQ(filter.mustBeClear, 0x10);
  EXPECT_EQ(filter.mustBeSet, 0);
}

// A refused OK shows the message and leaves the dialog open, which is why each script needs a
// Cancel to end it. Two-digit years are not completed: 26 is simply below 1980.
TEST_F(ViewDialogsTest, FilterRefusesFieldsOutOfRange) {
  struct Case {
    int id;
    const char* text;
    const char* message;
  } cases[] = {
      {105, "1979", "Unzulässige Eingabe: 1979\r\nMinimum: 1980\r\nMaximum: 2107"},
      {108, "2108", "Unzulässige Eingabe: 2108\r\nMinimum: 1980\r\nMaximum: 2107"},
      {108, "26", "Unzulässige Eingabe: 26\r\nMinimum: 1980\r\nMaximum: 2107"},
      {103, "0", "Unzulässige Eingabe: 0\r\nMinimum: 1\r\nMaximum: 31"},
      {107, "13", "Unzulässige Eingabe: 13\r\nMinimum: 1\r\nMaximum: 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const FilterSpec before = DefaultFilter();
    FilterSpec filter = before;
    bench.windows.queueDialog("SetFilter", {Action::Click(124), Action::Type(c.id, c.text),
                                            Action::Ok(), Action::Cancel()});
    EXPECT_FALSE(FilterDialog(bench.context, filter));
    // Guards the back() calls below, which are undefined on an empty list.
    ASSERT_FALSE(bench.windows.messageBoxes().empty());
    EXPECT_EQ(bench.windows.messageBoxes().back().text, c.message);
    EXPECT_EQ(bench.windows.messageBoxes().back().caption, "Fehler");
    // Index 2 is the refused OK, after the click (0) and the typing (1). The focus must have
    // returned to the field at fault.
    EXPECT_EQ(bench.Record("SetFilter").afterAction[2].focusId, c.id);
    // The click on 124 had already switched the date on in the dialog, yet nothing of it may reach
    // the caller's filter after Cancel.
    EXPECT_FALSE(filter.dateOn);
    EXPECT_EQ(filter.dateTo, before.dateTo);
  }
}

// ---- "Layout" ----

TEST_F(ViewDialogsTest, LayoutShowsWholePartsAndStoresWholeNumbers) {
  LayoutMetrics metrics;
  // The metrics are fixed-point numbers, and this one has a fraction so that the loss on OK can be
  // seen.
  metrics.buttonGapV = 5 * kFixedOne + kFixedOne / 2;  // 5.5
  metrics.infoExtraHeight = 20 * kFixedOne;
  bench.windows.queueDialog("Layout", {Action::Type(103, "0"), Action::Ok()});
  ASSERT_TRUE(LayoutDialog(bench.context, metrics));
  const DialogView& opened = bench.Record("Layout").opened;
  // The 5.5 shows as 5, its fraction cut off rather than rounded. The values between the first and
  // the last are the defaults.
  const char* const shown[] = {"5", "1", "5", "5", "5", "8", "20"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(opened.text(100 + i), shown[i]) << 100 + i;
  LayoutMetrics expected;
  // The fraction is gone although nobody touched this field: OK stores every field as it is shown.
  expected.buttonGapV = 5 * kFixedOne;
  expected.groupGapH = 0;
  expected.infoExtraHeight = 20 * kFixedOne;
  EXPECT_EQ(metrics, expected);
}

// Both values lie just outside the range, whose ends belong to it: the test above confirms 0 and
// 20. The Escape is needed because the refused OK keeps the dialog open.
TEST_F(ViewDialogsTest, LayoutRefusesValuesOutsideZeroToTwentyAndEscapeKeepsAll) {
  for (const char* text : {"21", "-1"}) {
    SCOPED_TRACE(text);
    LayoutMetrics metrics;
    bench.windows.queueDialog("Layout", {Action::Type(104, text), Action::Ok(), Action::Escape()});
    EXPECT_FALSE(LayoutDialog(bench.context, metrics));
    EXPECT_EQ(bench.windows.messageBoxes().back().text,
              std::string("Unzulässige Eingabe: ") + text + "\r\nMinimum: 0\r\nMaximum: 20");
    EXPECT_EQ(metrics, LayoutMetrics{});
  }
}

// ---- "Fonts" ----

LogFont Face(const char* name, std::int16_t height) {
  // Copies the name byte by byte without a length check, so it must fit into faceName. The bytes
  // behind it keep LogFont's default.
  LogFont font;
  font.height = height;
  for (std::size_t i = 0; name[i] != '\0'; ++i) {
    font.faceName[i] = static_cast<std::uint8_t>(name[i]);
  }
  return font;
}

TEST_F(ViewDialogsTest, FontsReplaceOnlyTheChosenSlotAndSurviveEscape) {
  FontSlots fonts{};
  // Gives the slots real font handles, so that the release of the replaced one can be observed.
  CreateSlotFonts(fonts, bench.windows);
  // Copies descriptions and handles for comparison only; the fonts themselves still belong to the
  // slots.
  const FontSlots before = fonts;
  const int liveBefore = bench.windows.liveFonts();
  const FontHandle oldList = fonts[kFontLeftList].font;
  ASSERT_NE(oldList, kSystemFont);  // a list always gets a fixed pitch

  // The choice is queued before the dialog runs, because the click on 104 opens the font dialog
  // from within FontsDialog.
  bench.windows.queueFontChoice(Face("DejaVu Sans Mono", -15));
  bench.windows.queueDialog("Fonts", {Action::Click(104), Action::Escape()});
  FontsDialog(bench.context, fonts);

  ASSERT_EQ(bench.windows.fontDialogs().size(), 1u);
  // The font dialog belongs to the "Fonts" dialog it was opened from, not to the main window.
  EXPECT_EQ(bench.windows.fontDialogs()[0].owner, bench.Record("Fonts").handle);
  // The slot's description is still the default here, so the fixed-pitch font has to be derived
  // from it in the same way as for the list itself.
  EXPECT_EQ(bench.windows.fontDialogs()[0].initial, FontToCreate(kFontLeftList, LogFont{}))
      << "the dialog starts on the fixed-pitch font the list shows";
  EXPECT_EQ(fonts[kFontLeftList].description, Face("DejaVu Sans Mono", -15));
  EXPECT_EQ(bench.windows.fontDescription(oldList), nullptr);  // released
  ASSERT_NE(bench.windows.fontDescription(fonts[kFontLeftList].font), nullptr);
  EXPECT_EQ(*bench.windows.fontDescription(fonts[kFontLeftList].font),
            Face("DejaVu Sans Mono", -15));
  // One font created and one released: an unchanged count shows that the replacement leaks
  // nothing.
  EXPECT_EQ(bench.windows.liveFonts(), liveBefore);
  for (int slot = 0; slot < kFontSlots; ++slot) {
    if (slot == kFontLeftList) continue;
    EXPECT_EQ(fonts[slot].description, before[slot].description) << slot;
    EXPECT_EQ(fonts[slot].font, before[slot].font) << slot;
  }
}

// The first click on a button takes "Neu", the second meets a cancelled font dialog. The button
// ids do not follow the slot order, so the table spells out each pair.
TEST_F(ViewDialogsTest, FontButtonsNameTheirSlotsAndACancelledChoiceChangesNothing) {
  const struct {
    int id;
    int slot;
  } buttons[] = {{100, 0}, {106, 1}, {104, 2}, {105, 3}, {101, 4}, {102, 5}, {103, 6}};
  for (const auto& button : buttons) {
    SCOPED_TRACE(button.id);
    FontSlots fonts{};
    // A description unlike both the default and the choice, so a button that writes to the wrong
    // slot leaves "Alt" behind and is noticed.
    fonts[button.slot].description = Face("Alt", -11);
    bench.windows.queueFontChoice(Face("Neu", -13));
    bench.windows.queueFontChoice(std::nullopt);
    bench.windows.queueDialog("Fonts", {Action::Click(button.id), Action::Click(button.id),
                                        Action::Ok()});
    FontsDialog(bench.context, fonts);
    // The second font dialog must start from what the first one stored.
    EXPECT_EQ(bench.windows.fontDialogs().back().initial, Face("Neu", -13));
    for (int slot = 0; slot < kFontSlots; ++slot) {
      // Checks every slot: the button's own keeps "Neu" after the cancelled choice, the others
      // stay at their defaults.
      EXPECT_EQ(fonts[slot].description, slot == button.slot ? Face("Neu", -13) : LogFont{});
    }
  }
}

}  // namespace
}  // namespace fenrik
