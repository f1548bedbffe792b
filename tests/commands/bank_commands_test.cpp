// The button-bank actions on the bank table: stepping, finding by name, creating, deleting and
// renaming, with the dialogs scripted.
#include "commands/bank_commands.h"

#include <gtest/gtest.h>

#include "commands/command_fixture.h"
#include "config/fkey_slots.h"

namespace fenrik {
namespace {

using Action = DialogAction;

// Only the 26 ASCII letters fold, so "Grün" equals "GRüN" because its ü is the same on both sides,
// while Ä against ä differs. Nothing is trimmed either: a trailing space makes another name, and
// two empty names are equal.
TEST(BankNames, CompareWithoutCaseForAToZOnly) {
  struct Case {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"Werkzeuge", "WERKZEUGE", true},
      {"mail 2", "MAIL 2", true},
      {"", "", true},
      {"Ärger", "ärger", false},  // umlauts must match exactly
      {"Straße", "STRASSE", false},
      {"Grün", "GRüN", true},
      {"Bank", "Bank ", false},
      {"[x]", "{X}", false},  // '[' and '{' are 32 apart like letters but are no letters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SameBankName(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

class BankCommandsTest : public CommandFixture {
 protected:
  // Every test starts with banks in slots 0 to 2 and with slots 3 to 7 empty, unless it calls
  // SetBanks again.
  BankCommandsTest() { SetBanks({"Eins", "Zwei", "Drei"}); }

  // Fills the slots from 0 without a gap, one per name, and leaves currentBank alone. A test that
  // shortens the table must set currentBank to a filled slot itself if it depends on it.
  void SetBanks(const std::vector<std::string>& names) {
    // Starting from a fresh table empties the slots of an earlier call. Without this, two names
    // set after the constructor's three would leave "Drei" in slot 2.
    buttons_.banks = BankTable{};
    for (std::size_t i = 0; i < names.size(); ++i) {
      buttons_.banks.slots[i].bank.emplace();
      buttons_.banks.slots[i].name = names[i];
      // A caption that tells the banks apart after they moved.
      buttons_.banks.slots[i].bank->actionButtons[2][9].caption = "Knopf " + names[i];
    }
  }
  // Gives one string per slot, so the position of each bank can be compared. A slot without a bank
  // yields "-", which keeps it apart from a bank whose name is empty.
  std::vector<std::string> BankNames() const {
    std::vector<std::string> names;
    for (const BankSlot& slot : buttons_.banks.slots) {
      names.push_back(slot.bank ? slot.name : "-");
    }
    return names;
  }
  // The name lies in the slot but the buttons lie in the bank inside it. Checking this caption as
  // well as the name shows whether both moved together.
  std::string MarkerOf(int slot) const {
    const auto& bank = buttons_.banks.slots[static_cast<std::size_t>(slot)].bank;
    return bank ? bank->actionButtons[2][9].caption : "-";
  }
};

// Codes 30 and 31 step forward and back over the filled slots only. With three banks, next from 2
// meets the empty slot 3 and goes to 0, and previous from 0 lands on 2, the last filled one.
TEST_F(BankCommandsTest, NextAndPreviousGoRound) {
  struct Case {
    const char* name;
    int from;
    std::uint8_t code;
    int to;
  } cases[] = {
      {"next from the last", 2, 30, 0},
      {"next", 0, 30, 1},
      {"previous from the first", 0, 31, 2},
      {"previous", 2, 31, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    buttons_.currentBank = c.from;
    // The hooks keep recording across rows, so the list is emptied to show that each step redraws
    // the captions exactly once.
    shell_->calls.clear();
    RunAction(c.code);
    EXPECT_EQ(buttons_.currentBank, c.to);
    EXPECT_EQ(shell_->calls, std::vector<std::string>{"ShowButtonCaptions"});
  }
  // With all eight slots filled, next from 7 and previous from 0 meet at the ends.
  SetBanks({"1", "2", "3", "4", "5", "6", "7", "8"});
  // Here no empty slot marks the end: 7 is the last index of the table, so the step must turn
  // round at the table's own bounds.
  EXPECT_EQ(NextBankSlot(buttons_.banks, 7), 0);
  EXPECT_EQ(PreviousBankSlot(buttons_.banks, 0), 7);
}

TEST_F(BankCommandsTest, ShowingABankLeavesModeSlotsAndPanesAlone) {
  buttons_.configMode = true;
  // The first number is the bank the slot names, the only part checked below. It must survive the
  // change of the shown bank.
  buttons_.fkeySlots.actionSlots[4] = {2, 1, 3};
  Load(0, "C:\\");
  RunAction(30);
  EXPECT_TRUE(buttons_.configMode);
  EXPECT_EQ(buttons_.fkeySlots.actionSlots[4].bank, 2);
  EXPECT_EQ(PathText(0), "C:\\");
}

// Code 28 takes the caption of the clicked button as the name to look for, ignoring case, and
// falls back to slot 0 when no bank matches.
TEST_F(BankCommandsTest, FindShowsTheBankNamedByTheClickedCaption) {
  struct Case {
    const char* caption;
    std::vector<std::string> banks;
    int shown;
  } cases[] = {
      {"zwei", {"Eins", "ZWEI", "Drei"}, 1},
      {"Vier", {"Eins", "Zwei", "Drei"}, 0},  // no such bank: the first
      {"", {"Eins", "", "Drei"}, 1},          // an absent caption finds an unnamed bank
      {"", {"Eins", "Zwei"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption);
    SetBanks(c.banks);
    // Keeps the start on a filled slot, as the next line writes into the current bank: 2 % 3 is 2,
    // while 2 % 2 is 0 for the row with two banks.
    buttons_.currentBank = 2 % static_cast<int>(c.banks.size());
    // ClickButton presses button (0, 0) of the current bank and sets only its action code, so the
    // caption has to be placed in the same bank beforehand.
    CurrentBank(buttons_)->actionButtons[0][0].caption = c.caption;
    ClickButton(28);
    EXPECT_EQ(buttons_.currentBank, c.shown);
  }
}

// The constructor leaves slot 3 empty, so a bank in slot 4 lies behind a gap. The search ends at
// the gap and returns 0, the same answer as for an unknown name; filled slots must therefore stay
// contiguous.
TEST_F(BankCommandsTest, FindStopsAtTheFirstEmptySlot) {
  buttons_.banks.slots[4].bank.emplace();
  buttons_.banks.slots[4].name = "Fünf";
  EXPECT_EQ(BankSlotNamed(buttons_.banks, "Fünf"), 0);
}

TEST_F(BankCommandsTest, CreateAsksForANameAndTakesTheFirstFreeSlot) {
  buttons_.currentBank = 1;
  // The answers are queued before the action runs, because the dialog opens and closes inside
  // RunAction. Control 101 is the input field and 100 the text above it.
  windows_.queueDialog("Input", {Action::Type(101, "Vier"), Action::Ok()});
  RunAction(29);
  EXPECT_EQ(BankNames(), (std::vector<std::string>{"Eins", "Zwei", "Drei", "Vier", "-", "-", "-",
                                                   "-"}));
  EXPECT_EQ(buttons_.currentBank, 3);
  // The new bank starts with default buttons and takes nothing over from bank 1, which was
  // current.
  EXPECT_EQ(*buttons_.banks.slots[3].bank, ButtonBank{});
  const DialogRecord& prompt = *windows_.lastDialog("Input");
  EXPECT_EQ(prompt.opened.text(100), "Name der neuen Bank");
  EXPECT_EQ(prompt.opened.text(101), "");
  EXPECT_EQ(prompt.opened.item(101)->limit, 30u);
  // At the dialog's own place, not at the active pane.
  EXPECT_NE(prompt.opened.rect.x, windows_.screenRect(panes_->panes[0].list).x);
  EXPECT_EQ(shell_->calls, std::vector<std::string>{"ShowButtonCaptions"});
}

// After creating, the bank to show is looked up by name, and the first match wins. "zWEI" goes
// into slot 3, but "Zwei" in slot 1 is found first, so 1 is shown.
TEST_F(BankCommandsTest, CreateWithANameTakenShowsTheEarlierBank) {
  buttons_.currentBank = 2;
  windows_.queueDialog("Input", {Action::Type(101, "zWEI"), Action::Ok()});
  RunAction(29);
  EXPECT_EQ(buttons_.banks.slots[3].name, "zWEI");
  EXPECT_EQ(buttons_.currentBank, 1);
  // Two steps lead from slot 1 over 2 to 3.
  RunAction(30);
  RunAction(30);
  EXPECT_EQ(buttons_.currentBank, 3);  // the new bank is reached by stepping
}

// Two ways to give no name: Cancel after typing one, and Ok with the field still empty. Neither
// may touch the table or redraw the captions.
TEST_F(BankCommandsTest, CreateCancelledOrEmptyChangesNothing) {
  const BankTable before = buttons_.banks;
  for (std::vector<Action> script : {std::vector<Action>{Action::Type(101, "Neu"), Action::Cancel()},
                                     std::vector<Action>{Action::Ok()}}) {
    windows_.queueDialog("Input", script);
    RunAction(29);
  }
  EXPECT_EQ(buttons_.banks, before);
  EXPECT_TRUE(shell_->calls.empty());
}

// Slot 7 is still free here, yet creating stops at seven banks. A table can hold eight all the
// same, as other tests set up directly.
TEST_F(BankCommandsTest, CreateRefusesAnEighthBank) {
  SetBanks({"1", "2", "3", "4", "5", "6", "7"});
  const BankTable before = buttons_.banks;
  RunAction(29);
  ASSERT_EQ(windows_.messageBoxes().size(), 1u);
  const MessageBoxRecord& box = windows_.messageBoxes()[0];
  EXPECT_EQ(box.text, "Keine Bank mehr frei!");
  EXPECT_EQ(box.caption, "Fenrik Fehlermeldung");
  EXPECT_EQ(box.icon, MessageIcon::Stop);
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  // The refusal comes before the prompt, so the user is not asked for a name that cannot be used.
  EXPECT_EQ(windows_.lastDialog("Input"), nullptr);
  EXPECT_EQ(buttons_.banks, before);
}

// Deleting slot 1 of four moves slot 2 to 1 and slot 3 to 2 and then empties slot 3, which keeps
// the filled slots contiguous. The first bank is shown afterwards, whichever was current.
TEST_F(BankCommandsTest, DeleteMovesTheLaterBanksDownAndShowsTheFirst) {
  SetBanks({"Eins", "Zwei", "Drei", "Vier"});
  buttons_.currentBank = 2;
  // An F-key slot names a position: it keeps naming bank 2, whatever now lies there.
  buttons_.fkeySlots.actionSlots[0] = {2, 2, 9};
  // Bank 3 becomes an empty slot through the delete, and the path slot still keeps its number.
  buttons_.fkeySlots.pathSlots[1] = {3, 4};
  windows_.queueDialog("SelBank", {Action::Select(101, 1), Action::Ok()});
  RunAction(32);
  EXPECT_EQ(BankNames(), (std::vector<std::string>{"Eins", "Drei", "Vier", "-", "-", "-", "-",
                                                   "-"}));
  EXPECT_EQ(MarkerOf(1), "Knopf Drei");
  EXPECT_EQ(MarkerOf(2), "Knopf Vier");
  EXPECT_EQ(buttons_.currentBank, 0);
  EXPECT_EQ(buttons_.fkeySlots.actionSlots[0].bank, 2);
  EXPECT_EQ(buttons_.fkeySlots.pathSlots[1].bank, 3);
  // Bank 2's button (2, 9) is what the slot now reaches: the one that was bank 3's.
  EXPECT_EQ(SlotBank(buttons_.banks, 2)->actionButtons[2][9].caption, "Knopf Vier");
  // The buttons have shifted between slots, so no button may remain the current one.
  EXPECT_EQ(state_.currentButton, nullptr);
  EXPECT_EQ(shell_->calls, std::vector<std::string>{"ShowButtonCaptions"});
  const DialogView& opened = windows_.lastDialog("SelBank")->opened;
  EXPECT_EQ(opened.text(100), "Name der zu löschenden Bank");
  EXPECT_EQ(opened.item(101)->selectedData, 2);  // starts on the current bank
}

// Slot 7 has no successor to move down: it is only emptied, and nothing may be read from beyond
// the table.
TEST_F(BankCommandsTest, DeleteTheLastOfEightEmptiesOnlyThatSlot) {
  SetBanks({"1", "2", "3", "4", "5", "6", "7", "8"});
  windows_.queueDialog("SelBank", {Action::Select(101, 7), Action::Ok()});
  RunAction(32);
  EXPECT_EQ(BankNames(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "-"}));
}

// At least one bank must remain, so with a single bank the action shows its message before any
// selection dialog opens.
TEST_F(BankCommandsTest, DeleteRefusesTheOnlyBankAndCancelKeepsAll) {
  SetBanks({"Eins"});
  RunAction(32);
  EXPECT_EQ(BankCommandsTest::BoxTexts(),
            std::vector<std::string>{"Letzte Bank kann nicht gelöscht werden!"});
  EXPECT_EQ(windows_.lastDialog("SelBank"), nullptr);

  SetBanks({"Eins", "Zwei"});
  buttons_.currentBank = 1;
  const BankTable before = buttons_.banks;
  // The selection made before Cancel must have no effect.
  windows_.queueDialog("SelBank", {Action::Select(101, 0), Action::Cancel()});
  RunAction(32);
  EXPECT_EQ(buttons_.banks, before);
  EXPECT_EQ(buttons_.currentBank, 1);
}

TEST_F(BankCommandsTest, RenameChangesOnlyTheName) {
  // The name is 33 characters long, with a multi-byte one at the end, to exceed the 30 the prompt
  // takes.
  buttons_.banks.slots[2].name = std::string(32, 'x') + "ä";
  buttons_.currentBank = 1;
  // Renaming runs two dialogs in turn, first the choice of the bank and then the prompt for its
  // new name, so both need their answers ready.
  windows_.queueDialog("SelBank", {Action::Select(101, 2), Action::Ok()});
  windows_.queueDialog("Input", {Action::Type(101, "Dritte"), Action::Ok()});
  RunAction(33);
  EXPECT_EQ(buttons_.banks.slots[2].name, "Dritte");
  EXPECT_EQ(MarkerOf(2), "Knopf Drei");
  // Slot 2 was renamed while slot 1 was shown: the shown bank stays, and its captions need no
  // redraw.
  EXPECT_EQ(buttons_.currentBank, 1);
  EXPECT_TRUE(shell_->calls.empty());
  EXPECT_EQ(windows_.lastDialog("SelBank")->opened.text(100), "Alter Name der Bank");
  const DialogView& prompt = windows_.lastDialog("Input")->opened;
  EXPECT_EQ(prompt.text(100), "Neuer Name der Bank");
  EXPECT_EQ(prompt.text(101), std::string(30, 'x'));  // the present name's first 30 characters
}

// A name is kept both when the prompt is cancelled and when it is confirmed empty, so renaming
// cannot make a bank nameless.
TEST_F(BankCommandsTest, RenameCancelledOrEmptiedKeepsTheName) {
  const std::vector<std::vector<Action>> prompts = {
      {Action::Type(101, "Neu"), Action::Cancel()}, {Action::Type(101, ""), Action::Ok()}};
  for (const std::vector<Action>& prompt : prompts) {
    windows_.queueDialog("SelBank", {Action::Select(101, 0), Action::Ok()});
    windows_.queueDialog("Input", prompt);
    RunAction(33);
    EXPECT_EQ(buttons_.banks.slots[0].name, "Eins");
  }
  windows_.queueDialog("SelBank", {Action::Cancel()});
  RunAction(33);
  // The rows above have already opened Input dialogs, so lastDialog("Input") could not prove their
  // absence here. The most recent dialog of all is checked instead.
  EXPECT_EQ(windows_.dialogs().back().name, "SelBank");  // no prompt after Cancel
}

}  // namespace
}  // namespace fenrik
