/*
 * Plays scripted users against the dialogs that narrow a selection by kind, attribute, name or
 * date, and against the one that picks a bank. A test queues a script of actions under the
 * dialog's name and then calls the dialog function, which plays it; the script has to be there
 * before the call. The answer comes back through reference arguments or, for banks, as a slot
 * number. The view recorded at opening shows how the arguments were turned into checked buttons
 * and texts.
 */
#include "dialogs/selection_dialogs.h"

#include <gtest/gtest.h>

#include "dialogs/bank_dialogs.h"
#include "dialogs/dialog_test_support.h"

namespace fenrik {
namespace {

using testing::ProgramDialogBench;
using Action = DialogAction;

class SelectionDialogsTest : public ::testing::Test {
 protected:
  ProgramDialogBench bench;
};

// ---- "Selektiere" ----

struct Kinds {
  // The member order is that of the braces in the tables and of the arguments to
  // SelectKindsDialog: {0, 0, 1, 0} deselects files and leaves directories alone.
  std::uint8_t selectFiles = 0;
  std::uint8_t selectDirs = 0;
  std::uint8_t deselectFiles = 0;
  std::uint8_t deselectDirs = 0;

  bool operator==(const Kinds&) const = default;
};

// For files, 100 ignores, 101 selects and 102 deselects; for directories, 103 selects, 104
// deselects and 105 ignores, so the ignoring button changes its place. Choosing one must clear the
// opposite switch: from {1, 1, 0, 0}, clicks on 102 and 105 leave {0, 0, 1, 0}.
TEST_F(SelectionDialogsTest, SelectKindsOpensOnTheSwitchesAndTakesOneChoicePerKind) {
  struct Case {
    const char* name;
    Kinds before;
    std::vector<Action> clicks;
    std::vector<int> openedOn;
    Kinds after;
  } cases[] = {
      {"files selected, directories ignored", {1, 0, 0, 0}, {}, {101, 105}, {1, 0, 0, 0}},
      {"deselect files, ignore directories",
       {1, 1, 0, 0},
       {Action::Click(102), Action::Click(105)},
       {101, 103},
       {0, 0, 1, 0}},
      {"both ignored", {0, 0, 1, 1}, {Action::Click(100), Action::Click(105)}, {102, 104}, {}},
      {"select directories", {}, {Action::Click(103)}, {100, 105}, {0, 1, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Action> script = c.clicks;
    script.push_back(Action::Ok());
    bench.windows.queueDialog("Selektiere", script);
    Kinds k = c.before;
    EXPECT_TRUE(SelectKindsDialog(bench.context, k.selectFiles, k.selectDirs, k.deselectFiles,
                                  k.deselectDirs));
    EXPECT_EQ(k, c.after);
    const DialogView& opened = bench.Record("Selektiere").opened;
    // Checks the unlisted buttons too, so a group that opened with two buttons on would fail.
    for (int id = 100; id <= 105; ++id) {
      const bool on = std::find(c.openedOn.begin(), c.openedOn.end(), id) != c.openedOn.end();
      EXPECT_EQ(opened.checked(id), on) << id;
    }
  }
}

TEST_F(SelectionDialogsTest, SelectKindsCancelKeepsTheSwitches) {
  Kinds k{1, 0, 0, 1};
  // On OK these clicks would give {0, 1, 0, 0}, so unchanged switches show that Cancel discards
  // them.
  bench.windows.queueDialog("Selektiere", {Action::Click(100), Action::Click(103), Action::Cancel()});
  EXPECT_FALSE(SelectKindsDialog(bench.context, k.selectFiles, k.selectDirs, k.deselectFiles,
                                 k.deselectDirs));
  EXPECT_EQ(k, (Kinds{1, 0, 0, 1}));
}

// ---- "ByAttr" ----

TEST_F(SelectionDialogsTest, AttributeSelectionWorksOnTheComplementOfAllowed) {
  // The two words have opposite polarity: Gesetzt adds the attribute's bit to required, Gelöscht
  // takes it out of allowed, and Ignorieren undoes either. For the directory bit, Gelöscht gives
  // 0xFFFF & ~0x10 = 0xFFEF; Archiv Gelöscht followed by Ignorieren puts 0x20 back, giving 0xFFFF
  // again.
  struct Case {
    const char* name;
    std::vector<Action> clicks;
    std::uint16_t allowed;
    std::uint16_t required;
  } cases[] = {
      {"nothing chosen", {}, 0xFFFF, 0x0000},
      {"Directory Gesetzt", {Action::Click(112)}, 0xFFFF, 0x0010},
      {"Directory Gelöscht", {Action::Click(113)}, 0xFFEF, 0x0000},
      {"Versteckt Gesetzt, Nur Lesen Gelöscht",
       {Action::Click(106), Action::Click(110)},
       0xFFFE,
       0x0002},
      {"Archiv Gelöscht, then Ignorieren", {Action::Click(102), Action::Click(101)}, 0xFFFF, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Action> script = c.clicks;
    script.push_back(Action::Ok());
    bench.windows.queueDialog("ByAttr", script);
    std::uint8_t select = 1;
    std::uint16_t allowed = 0xFFFF;
    std::uint16_t required = 0;
    EXPECT_TRUE(AttributeSelectionDialog(bench.context, select, allowed, required));
    EXPECT_EQ(allowed, c.allowed);
    EXPECT_EQ(required, c.required);
  }
}

TEST_F(SelectionDialogsTest, AttributeSelectionShowsTheWordsAndCancelRestoresThemExactly) {
  std::uint8_t select = 0;
  std::uint16_t allowed = 0x7FEE;   // read-only and directory must be clear; 15 is no row's
  std::uint16_t required = 0x8022;  // hidden and archive must be set; 15 is no row's
  bench.windows.queueDialog("ByAttr", {Action::Click(114), Action::Click(100), Action::Click(115),
                                       Action::Cancel()});
  EXPECT_FALSE(AttributeSelectionDialog(bench.context, select, allowed, required));
  EXPECT_EQ(allowed, 0x7FEE);
  EXPECT_EQ(required, 0x8022);
  EXPECT_EQ(select, 0);
  const DialogView& opened = bench.Record("ByAttr").opened;
  for (int id : {100, 106, 110, 113, 105, 116}) EXPECT_TRUE(opened.checked(id)) << id;
  for (int id : {101, 102, 108, 111, 114, 115}) EXPECT_FALSE(opened.checked(id)) << id;
  EXPECT_EQ(opened.rect.x, 14 + 298);

  // Starts from the words the cancelled run left alone. Ignorieren in the directory row returns
  // just 0x10 to allowed: 0x7FEE | 0x10 = 0x7FFE.
  bench.windows.queueDialog("ByAttr", {Action::Click(114), Action::Click(115), Action::Ok()});
  EXPECT_TRUE(AttributeSelectionDialog(bench.context, select, allowed, required));
  EXPECT_EQ(allowed, 0x7FFE);  // directory freed; bit 15 untouched
  EXPECT_EQ(required, 0x8022);
  EXPECT_EQ(select, 1);
}

// ---- "ByName" ----

TEST_F(SelectionDialogsTest, NameSelectionTakesThePatternOnlyOnOk) {
  std::string pattern;
  std::uint8_t select = 1;
  bench.windows.queueDialog("ByName", {Action::Type(100, "*.TXT"), Action::Click(102),
                                       Action::Cancel()});
  EXPECT_FALSE(NameSelectionDialog(bench.context, pattern, 255, select));
  EXPECT_EQ(pattern, "");
  EXPECT_EQ(select, 1);
  const DialogView& opened = bench.Record("ByName").opened;
  EXPECT_EQ(opened.focusId, 100);
  EXPECT_EQ(opened.item(100)->limit, 255u);
  EXPECT_TRUE(opened.checked(101));

  bench.windows.queueDialog("ByName", {Action::Type(100, "b*.?"), Action::Click(102),
                                       Action::Ok()});
  EXPECT_TRUE(NameSelectionDialog(bench.context, pattern, 255, select));
  EXPECT_EQ(pattern, "b*.?");
  EXPECT_EQ(select, 0);
  EXPECT_TRUE(bench.Record("ByName").opened.checked(101));  // the cancelled choice is not kept
}

// ---- "ByDate" ----

TEST_F(SelectionDialogsTest, DateSelectionTakesWholeYearsAndRefusesBadFields) {
  // Fields 102 and 104 are day and year of the start, 106 and 107 month and year of the end. Years
  // are taken literally: 99 is refused as below 1980 rather than read as 1999, and 2107 is still
  // accepted.
  struct Case {
    int id;
    const char* text;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {104, "2026", nullptr},
      {107, "2107", nullptr},
      {102, "0", "Unzulässige Eingabe: 0\r\nMinimum: 1\r\nMaximum: 31"},
      {106, "13", "Unzulässige Eingabe: 13\r\nMinimum: 1\r\nMaximum: 12"},
      {104, "99", "Unzulässige Eingabe: 99\r\nMinimum: 1980\r\nMaximum: 2107"},
      {107, "2108", "Unzulässige Eingabe: 2108\r\nMinimum: 1980\r\nMaximum: 2107"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Message boxes pile up over the cases, so this count is the base for telling whether the
    // current case added one.
    const std::size_t boxes = bench.windows.messageBoxes().size();
    std::uint8_t select = 1;
    DialogDate from{1, 1, 1980};
    DialogDate to{14, 3, 2026};
    // One script serves both outcomes: an accepted OK ends the dialog before Cancel is reached,
    // while a refused OK leaves it open, so Cancel is needed to close it.
    bench.windows.queueDialog("ByDate", {Action::Type(c.id, c.text), Action::Click(101),
                                         Action::Ok(), Action::Cancel()});
    const bool confirmed = DateSelectionDialog(bench.context, select, from, to);
    EXPECT_EQ(confirmed, c.message == nullptr);
    if (c.message != nullptr) {
      ASSERT_EQ(bench.windows.messageBoxes().size(), boxes + 1);
      EXPECT_EQ(bench.windows.messageBoxes().back().text, c.message);
      EXPECT_EQ(select, 1);
      EXPECT_EQ(from, (DialogDate{1, 1, 1980}));
      EXPECT_EQ(to, (DialogDate{14, 3, 2026}));
    } else {
      EXPECT_EQ(bench.windows.messageBoxes().size(), boxes);
      EXPECT_EQ(select, 0);
      EXPECT_EQ(c.id == 104 ? from.year : to.year, std::stoi(c.text));
    }
  }
  const DialogView& opened = bench.Record("ByDate").opened;
  EXPECT_EQ(opened.text(104), "1980");
  EXPECT_EQ(opened.text(107), "2026");
  EXPECT_TRUE(opened.checked(100));
}

// ---- "SelBank" ----

BankTable Banks(std::vector<const char*> names) {
  // A name's index becomes its slot number, and a nullptr leaves that slot without a bank, which
  // makes a gap.
  BankTable table;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == nullptr) continue;
    table.slots[i].bank.emplace();
    table.slots[i].name = names[i];
  }
  return table;
}

TEST_F(SelectionDialogsTest, SelectBankListsTheNamesAlphabeticallyAndAnswersTheSlot) {
  const BankTable banks = Banks({"Werkzeuge", "Archiv", "Mail"});
  // Select takes the entry's data, here the slot, not its row: row 0 is Archiv with slot 1, yet
  // the answer 0 is Werkzeuge.
  bench.windows.queueDialog("SelBank", {Action::Select(101, 0), Action::Ok()});
  EXPECT_EQ(SelectBankDialog(bench.context, banks, 2, "Name der zu löschenden Bank"), 0);
  const DialogView& opened = bench.Record("SelBank").opened;
  EXPECT_EQ(opened.text(100), "Name der zu löschenden Bank");
  const std::vector<DropDownEntry> listed = {{"Archiv", 1}, {"Mail", 2}, {"Werkzeuge", 0}};
  EXPECT_EQ(opened.item(101)->entries, listed);
  EXPECT_EQ(opened.item(101)->selectedData, 2);

  // Without a selection the current bank, slot 1, is the answer. Cancel gives -1 even after
  // another entry was picked, since 0 is a valid slot.
  bench.windows.queueDialog("SelBank", {Action::Ok()});
  EXPECT_EQ(SelectBankDialog(bench.context, banks, 1, "Alter Name der Bank"), 1);
  bench.windows.queueDialog("SelBank", {Action::Select(101, 2), Action::Cancel()});
  EXPECT_EQ(SelectBankDialog(bench.context, banks, 1, "Alter Name der Bank"), -1);
}

TEST_F(SelectionDialogsTest, SelectBankStopsAtTheFirstEmptySlot) {
  // A file may leave a gap; the banks behind it are not offered, and a current bank behind it
  // does not get chosen by an OK the user did not aim at it.
  const BankTable banks = Banks({"Eins", "Zwei", nullptr, "Vier"});
  // Slot 2 is empty, so the list holds just slots 0 and 1. Current bank 3 is not among them, the
  // preselection falls back to slot 0, and a plain OK answers 0.
  bench.windows.queueDialog("SelBank", {Action::Ok()});
  EXPECT_EQ(SelectBankDialog(bench.context, banks, 3, "Alter Name der Bank"), 0);
  EXPECT_EQ(bench.Record("SelBank").opened.item(101)->entries.size(), 2u);
  EXPECT_EQ(bench.Record("SelBank").opened.item(101)->selectedData, 0);
}

}  // namespace
}  // namespace fenrik
