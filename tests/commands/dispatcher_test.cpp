// The dispatcher: which click configures, which works with a function-key slot, which runs.
#include "commands/dispatcher.h"

#include <gtest/gtest.h>

#include "commands/command_fixture.h"
#include "config/action_names.h"

namespace fenrik {
namespace {

// Loads two files into pane 0 and gives slot 1 an empty bank beside the one in slot 0. Tests write
// codes and captions straight into buttons_, send clicks through Click, and read the outcome from
// state_, the recorded shell calls and the marks in pane 0.
class DispatcherTest : public CommandFixture {
 protected:
  DispatcherTest() {
    // RanSelectAll reads marks as proof that an action ran, so the pane must hold files that can
    // be marked.
    tree_.File("a.txt").File("b.txt");
    Load(0, "C:\\");
    buttons_.banks.slots[1].bank.emplace();
    buttons_.banks.slots[1].name = "Zwei";
  }

  // Hands out the live button, past the dispatcher. The slot must already hold a bank, and the
  // casts turn a negative index into a huge one, so clicks outside the grid go through Click
  // instead.
  ActionButton& Button(int bank, int row, int column) {
    return buttons_.banks.slots[static_cast<std::size_t>(bank)]
        .bank->actionButtons[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  }
  void Click(int row, int column, const InputState& input = {}) {
    RunActionButton(*context_, row, column, input);
  }
  // Keys count from 1 while the slots count from 0: Keys(5) works with actionSlots[4].
  static InputState Keys(int key, bool shift = false, bool ctrl = false) {
    InputState input;
    input.functionKeys = FunctionKeyBit(key);
    input.shift = shift;
    input.ctrl = ctrl;
    return input;
  }
  // Action 9 marks every file: a visible sign that a click ran its action.
  bool RanSelectAll() const { return !MarkedNames(0).empty(); }
};

TEST_F(DispatcherTest, CodesWithoutAnActionDoNothing) {
  // 57 has a name in the action table and still must run nothing here; 255 is the largest code a
  // std::uint8_t can hold.
  for (const int code : {0, 57, 200, 255}) {
    SCOPED_TRACE(code);
    Button(0, 1, 2).actionCode = static_cast<std::uint8_t>(code);
    Click(1, 2);
    // The click is recorded even though no action follows. Comparing addresses proves it is this
    // very button and not an equal one.
    EXPECT_EQ(state_.currentButton, &Button(0, 1, 2));
    EXPECT_TRUE(windows_.messageBoxes().empty());
    EXPECT_TRUE(shell_->calls.empty());
  }
}

TEST_F(DispatcherTest, ClicksOutsideTheGridOrOnAnEmptyBankAreIgnored) {
  // Action 9 sits on the first button so that an index clamped to 0, or a fallback to bank 0,
  // would show up as marked files.
  Button(0, 0, 0).actionCode = 9;
  Click(3, 0);
  Click(0, 10);
  Click(-1, 0);
  buttons_.currentBank = 2;  // a slot without a bank
  Click(0, 0);
  EXPECT_EQ(state_.currentButton, nullptr);
  EXPECT_FALSE(RanSelectAll());
}

TEST_F(DispatcherTest, ConfigurationModeConfiguresOneClickThenRunsAgain) {
  Button(0, 0, 0).actionCode = 1;
  Button(0, 2, 4).actionCode = 9;
  Click(0, 0);
  EXPECT_TRUE(buttons_.configMode);
  Click(2, 4);  // configures (the dialog is cancelled: nothing scripted), runs nothing
  EXPECT_FALSE(buttons_.configMode);
  EXPECT_FALSE(RanSelectAll());
  // The whole list is compared, so the first click, which turned the mode on, must have made no
  // shell call. The caption is shown and the configuration saved even after a cancelled dialog.
  EXPECT_EQ(shell_->calls,
            (std::vector<std::string>{"ShowActionCaption 2,4", "SaveConfiguration"}));
  Click(2, 4);
  EXPECT_TRUE(RanSelectAll());
}

TEST_F(DispatcherTest, RightButtonConfiguresWithoutConfigurationMode) {
  Button(0, 1, 1).actionCode = 9;
  InputState right;
  right.rightButton = true;
  Click(1, 1, right);
  EXPECT_FALSE(RanSelectAll());
  EXPECT_EQ(shell_->calls.back(), "SaveConfiguration");
}

TEST_F(DispatcherTest, FunctionKeyStoresThenCopiesIntoAnotherBank) {
  // The reference stays on bank 0 when currentBank changes, so the later comparisons read the
  // original.
  ActionButton& source = Button(0, 0, 3);
  source.caption = "Suche";
  source.actionCode = 9;
  source.testText = "'MZ";
  // testBytes is derived from testText, so this comes after the text is set and before the copy is
  // made.
  DeriveBytePatterns(source);
  // Shift stores where the button is, not what it holds: F5 puts bank 0 into slot index 4.
  Click(0, 3, Keys(5, /*shift=*/true));
  EXPECT_FALSE(RanSelectAll());
  EXPECT_EQ(buttons_.fkeySlots.actionSlots[4].bank, 0);

  buttons_.currentBank = 1;
  // The same key without Shift turns the direction round: the clicked button receives the stored
  // one.
  Click(2, 9, Keys(5));
  const ActionButton& copy = Button(1, 2, 9);
  EXPECT_EQ(copy.caption, "Suche");
  EXPECT_EQ(copy.actionCode, 9);
  ASSERT_TRUE(copy.testBytes.has_value());
  EXPECT_EQ(copy.testBytes, source.testBytes);
  EXPECT_NE(copy.caption.data(), source.caption.data());  // its own text
  EXPECT_FALSE(RanSelectAll());
  EXPECT_EQ(shell_->calls, (std::vector<std::string>{"ShowActionCaption 0,3",
                                                     "ShowActionCaption 2,9"}));
}

TEST_F(DispatcherTest, CtrlExchangesAndShowsBothCaptionsInTheBankOnScreen) {
  Button(0, 0, 1).caption = "Eins";
  Button(0, 1, 7).caption = "Sieben";
  Click(0, 1, Keys(2, /*shift=*/true));
  // Storing has already shown a caption; clearing leaves just the calls of the exchange to
  // compare.
  shell_->calls.clear();
  Click(1, 7, Keys(2, false, /*ctrl=*/true));
  EXPECT_EQ(Button(0, 0, 1).caption, "Sieben");
  EXPECT_EQ(Button(0, 1, 7).caption, "Eins");
  EXPECT_EQ(shell_->calls, (std::vector<std::string>{"ShowActionCaption 0,1",
                                                     "ShowActionCaption 1,7"}));
}

TEST_F(DispatcherTest, EmptyOrStaleSlotChangesNothingAndRunsNothing) {
  Button(0, 0, 0).actionCode = 9;
  Button(0, 0, 0).caption = "Alles";
  Click(0, 0, Keys(7));  // empty slot
  // F8 reads index 7, so the next click meets this entry.
  buttons_.fkeySlots.actionSlots[7] = {5, 0, 0};  // a bank that does not exist
  Click(0, 0, Keys(8));
  EXPECT_EQ(Button(0, 0, 0).caption, "Alles");
  EXPECT_FALSE(RanSelectAll());
}

TEST_F(DispatcherTest, CapsLockAlwaysStores) {
  Button(0, 0, 0).caption = "Erster";
  Button(0, 0, 1).caption = "Zweiter";
  InputState caps = Keys(3);
  caps.capsLockToggled = true;
  Click(0, 0, caps);
  Click(0, 1, caps);
  // Had the second click copied instead of stored, this caption would now be "Erster".
  EXPECT_EQ(Button(0, 0, 1).caption, "Zweiter");
  EXPECT_EQ(buttons_.fkeySlots.actionSlots[2].column, 1);
  // capsLockToggled is still set, so this also shows that the held key wins over the toggled
  // state.
  caps.capsLockHeld = true;  // the key itself held: no store, the slot's button is copied
  Click(0, 0, caps);
  EXPECT_EQ(Button(0, 0, 0).caption, "Zweiter");
}

TEST(ActionNames, TheTableNamesEveryCode) {
  EXPECT_EQ(ActionName(0), "- Keine Aktion -");
  EXPECT_EQ(ActionName(14), "Lösche");
  EXPECT_EQ(ActionName(56), "Anzeigereihenfolge");
  EXPECT_EQ(ActionName(57), "Papierkorb");
  EXPECT_EQ(ActionName(58), "Anzeigen");
  EXPECT_EQ(ActionName(59), "Vergleiche");
  EXPECT_EQ(ActionName(60), "Umbenennen nach Muster");
  EXPECT_EQ(ActionName(kActionCount), "");
  // A code left out of the table would show up here as an empty name.
  for (std::size_t code = 0; code < kActionNames.size(); ++code) {
    EXPECT_FALSE(kActionNames[code].empty()) << code;
  }
}

}  // namespace
}  // namespace fenrik
