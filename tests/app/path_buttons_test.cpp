/*
 * Clicks path buttons in the scripted window and checks what the modifier keys make of the click.
 * A plain click opens the button's directory, Shift with a function key stores the button in that
 * key's slot, the key alone copies the slot to the clicked button, and Ctrl exchanges the two. A
 * right click or config mode opens the dialog instead. SetUp fills banks 0 and 1 with different
 * texts, so a result shows which bank it came from.
 */
#include <gtest/gtest.h>

#include "dialogs/path_button_dialog.h"
#include "program_fixture.h"

namespace fenrik {
namespace {

class PathButtonsTest : public ProgramTest {
 protected:
  void SetUp() override {
    temp_.MakeDirectory("ALPHA");
    temp_.WriteFile("ALPHA/brief.txt", "x");
    ConfigFile record = MinimalConfig();
    ButtonBank& zero = *record.banks.slots[0].bank;
    zero.pathButtons[2] = {"Quelle", "C:\\ALPHA"};
    zero.pathButtons[4] = {"Leer", ""};
    ButtonBank& one = record.banks.slots[1].bank.emplace();
    one.pathButtons[2] = {"Zwei", "C:\\ZWEI"};
    one.pathButtons[5] = {"Ziel", "C:\\ZIEL"};
    WriteConfig(record);
    // The storage has to be in place before Start, which hands it to the program. Tests then watch
    // it through memory_, whose replaceCount tells how often the configuration was written.
    memoryStorage_ = std::make_unique<MemoryConfigStorage>();
    memoryStorage_->bytes = temp_.ReadFile("Fenrik.CFG");
    Start();
  }

  PathButton& Button(int bank, int i) {
    return program().buttons.banks.slots[bank].bank->pathButtons[i];
  }
  void ShowBank(int bank) {
    // Sets the bank directly and redraws the captions; without the redraw the windows would still
    // show the previous bank.
    program().buttons.currentBank = bank;
    ShowButtonCaptions(program());
  }
  void Click(int button, InputState input, int pane = 0) {
    windows_.clickButton(PathButtonWindow(pane, button), input);
  }
  static InputState Key(int key) {
    InputState input;
    input.functionKeys = FunctionKeyBit(key);
    return input;
  }
  static InputState Store(int key) {
    InputState input = Key(key);
    input.shift = true;
    return input;
  }
  static InputState Exchange(int key) {
    InputState input = Key(key);
    input.ctrl = true;
    return input;
  }
  // The two panes show the same bank, so a changed caption has to reach the button windows of
  // both.
  void ExpectCaptions(int button, const std::string& caption) {
    EXPECT_EQ(Text(PathButtonWindow(0, button)), caption) << "button " << button;
    EXPECT_EQ(Text(PathButtonWindow(1, button)), caption) << "button " << button;
  }
};

TEST_F(PathButtonsTest, ClickOpensTheDirectoryInTheButtonsPane) {
  Click(2, {}, 1);
  EXPECT_EQ(PathText(1), "C:\\ALPHA");
  EXPECT_GE(LineOf(1, "brief"), 0);
  EXPECT_EQ(program().panes.activePane, 1);
  EXPECT_EQ(PathText(0), "C:\\");
}

TEST_F(PathButtonsTest, ButtonWithoutDirectoryOnlyReloadsItsPane) {
  // Written after Start, so the file shows up just in a pane that has been read again since.
  temp_.WriteFile("neu.txt", "x");
  Click(4, {}, 1);
  EXPECT_EQ(program().panes.activePane, 0);
  EXPECT_EQ(PathText(1), "C:\\");
  EXPECT_GE(LineOf(1, "neu"), 0);
  EXPECT_LT(LineOf(0, "neu"), 0);
}

TEST_F(PathButtonsTest, StoredSlotCopiesIntoAnotherBankWithSeparateStrings) {
  Click(2, Store(3));
  EXPECT_EQ(PathText(0), "C:\\");  // storing opens nothing
  ShowBank(1);
  Click(5, Key(3));
  EXPECT_EQ(Button(1, 5), (PathButton{"Quelle", "C:\\ALPHA"}));
  ExpectCaptions(5, "Quelle");
  // Changes the source after the copy; the target keeps "Quelle" because it holds strings of its
  // own.
  Button(0, 2).caption = "Anders";
  EXPECT_EQ(Button(1, 5).caption, "Quelle");
  EXPECT_EQ(PathText(0), "C:\\");
}

TEST_F(PathButtonsTest, CtrlExchangesAndShowsOnlyTheCurrentBanksCaptions) {
  Click(2, Store(3));
  ShowBank(1);
  Click(5, Exchange(3));
  EXPECT_EQ(Button(1, 5), (PathButton{"Quelle", "C:\\ALPHA"}));
  // The exchange writes back to bank 0 although bank 1 is shown, so the slot stands for a place,
  // bank and button, and not just for a copy of the texts.
  EXPECT_EQ(Button(0, 2), (PathButton{"Ziel", "C:\\ZIEL"}));
  ExpectCaptions(5, "Quelle");
  ExpectCaptions(2, "Zwei");  // bank 1's own button 2
}

TEST_F(PathButtonsTest, ExchangeWithinTheCurrentBankShowsBothButtons) {
  Click(2, Store(7));
  Click(4, Exchange(7));
  ExpectCaptions(2, "Leer");
  ExpectCaptions(4, "Quelle");
}

TEST_F(PathButtonsTest, FirstFunctionKeyWinsAndCapsLockStores) {
  Click(2, Store(1));
  Click(4, Store(2));
  // F1 holds button 2 and F2 holds button 4, so the caption tells which key was used: "Quelle" for
  // F1, "Leer" for F2.
  InputState both = Key(1);
  both.functionKeys |= FunctionKeyBit(2);
  Click(7, both);
  EXPECT_EQ(Button(0, 7).caption, "Quelle");

  InputState caps = Key(2);
  caps.capsLockToggled = true;
  Click(8, caps);  // stores button 8 into F2 instead of copying button 4
  EXPECT_EQ(Button(0, 8), PathButton{});
  // Had the Caps Lock click not replaced the contents of F2, button 9 would now be a copy of
  // button 4 with the caption "Leer".
  Click(9, Key(2));
  EXPECT_EQ(Button(0, 9), PathButton{});  // a copy of the empty button 8
}

TEST_F(PathButtonsTest, EmptySlotDoesNothing) {
  const BankTable before = program().buttons.banks;
  // Nothing was stored under F12 or F11. The click is still taken as a slot click and does not
  // fall back to opening C:\ALPHA.
  Click(2, Key(12));
  Click(2, Exchange(11));
  EXPECT_EQ(program().buttons.banks, before);
  EXPECT_EQ(PathText(0), "C:\\");
  ExpectCaptions(2, "Quelle");
}

TEST_F(PathButtonsTest, RightButtonOpensTheDialogAndCancelStillEndsConfigMode) {
  // Set beforehand to show that Cancel ends the mode as well. The configuration is written once
  // even though the button keeps its old texts.
  program().buttons.configMode = true;
  windows_.queueDialog("ConfigPfad", {DialogAction::Type(kPathCaptionField, "Neu"),
                                      DialogAction::Cancel()});
  InputState right;
  right.rightButton = true;
  Click(2, right, 1);
  ASSERT_NE(windows_.lastDialog("ConfigPfad"), nullptr);
  EXPECT_EQ(windows_.lastDialog("ConfigPfad")->opened.text(kPathDirectoryField), "C:\\ALPHA");
  EXPECT_EQ(Button(0, 2).caption, "Quelle");
  EXPECT_FALSE(program().buttons.configMode);
  EXPECT_EQ(memory_->replaceCount, 1);
  EXPECT_EQ(PathText(1), "C:\\");  // configuring opens nothing
}

TEST_F(PathButtonsTest, ConfigModeDialogChangesTheButtonOnOk) {
  program().buttons.configMode = true;
  windows_.queueDialog("ConfigPfad", {DialogAction::Type(kPathCaptionField, ""),
                                      DialogAction::Type(kPathDirectoryField, "C:\\BETA"),
                                      DialogAction::Ok()});
  Click(2, {});
  EXPECT_EQ(Button(0, 2), (PathButton{"", "C:\\BETA"}));
  ExpectCaptions(2, "");
  EXPECT_FALSE(program().buttons.configMode);
  EXPECT_EQ(memory_->replaceCount, 1);
  // The mode is over: the next click opens the directory.
  Click(2, {});
  // The path field takes the new directory although SetUp creates no BETA on the drive.
  EXPECT_EQ(PathText(0), "C:\\BETA");
}

TEST_F(PathButtonsTest, LongTextsAreCutToTheirLimitsOnOk) {
  // The overlong texts, 40 and 303 characters, are put straight into the button. The dialog is
  // closed with Ok and nothing typed, so the cut happens on the way through the dialog.
  Button(0, 3) = {std::string(40, 'N'), "C:\\" + std::string(300, 'D')};
  program().buttons.configMode = true;
  windows_.queueDialog("ConfigPfad", {DialogAction::Ok()});
  Click(3, {});
  EXPECT_EQ(Button(0, 3).caption, std::string(30, 'N'));
  EXPECT_EQ(Button(0, 3).directory.size(), kPathDirectoryLimit);
}

}  // namespace
}  // namespace fenrik
