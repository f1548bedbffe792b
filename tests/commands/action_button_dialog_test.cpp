// "Button konfigurieren" on the program's template: what it shows of a button, what OK and
// Cancel leave in the record, the exclusive pairs and the browse button. Opened directly and
// through the dispatcher (right button, configuration mode).
#include "dialogs/action_button_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "commands/dispatcher.h"
#include "config/action_names.h"

namespace fenrik {
namespace {

// Runs the button dialog by script: a test fills a button record, queues the user's actions, opens
// the dialog, then compares the controls as first shown and the record as left. The last test
// reaches the same dialog through the dispatcher. Scripts and view lookups both address controls
// by these ids, so they must agree with the dialog template.
constexpr int kCaption = 100, kType = 101, kCommand = 102, kPrompt = 103, kAnd = 104, kTest = 105,
              kExtensions = 106, kBrowse = 121;
// The switches. 107 with 108, 113 with 114 and 118 with 119 are the pairs in which a click on one
// clears the other.
constexpr int kPassAllFiles = 107, kPassOneFile = 108, kInputOnce = 113, kInputPerFile = 114,
              kProgramDir = 118, kFileDir = 119, kPassFiles = 122, kWaitForEnd = 120;

class ActionButtonDialogTest : public CommandFixture {
 protected:
  // The script has to be queued first, because the dialog plays it before the call returns. Each
  // script ends in Ok or Cancel, and the result tells which: true for Ok, false for Cancel.
  bool Edit(std::vector<DialogAction> script) {
    windows_.queueDialog("ConfigButton", std::move(script));
    return ActionButtonDialog(*dialogs_, *host_, button_);
  }
  // Call it only after a dialog has been opened; the pointer is dereferenced unchecked.
  const DialogRecord& Record() const { return *windows_.lastDialog("ConfigButton"); }

  // The dialog edits this record in place, so a second Edit in the same test starts from what the
  // first one saved.
  ActionButton button_;
};

// A button chosen a Typ while it has no name is named after the action, so that no configured
// button stays blank; a name the user gave stays, and a name the last choice gave follows the
// next choice.
TEST_F(ActionButtonDialogTest, ChoosingATypNamesAButtonWithoutName) {
  // In the third row 11 names the button, typing "Kopie" makes the name the user's own, and 12
  // then changes only the code. In the last row 0 takes back the name that 11 gave.
  const struct {
    const char* label;
    const char* caption;
    std::vector<DialogAction> script;
    const char* saved;
    std::uint8_t code;
  } kRows[] = {
      {"empty name", "", {DialogAction::Select(kType, 14), DialogAction::Ok()}, "Lösche", 14},
      {"a name of the user's", "Weg damit", {DialogAction::Select(kType, 14), DialogAction::Ok()},
       "Weg damit", 14},
      {"name typed after the choice", "",
       {DialogAction::Select(kType, 11), DialogAction::Type(kCaption, "Kopie"),
        DialogAction::Select(kType, 12), DialogAction::Ok()},
       "Kopie", 12},
      {"second choice replaces the first one's name", "",
       {DialogAction::Select(kType, 11), DialogAction::Select(kType, 12), DialogAction::Ok()},
       "Verschiebe", 12},
      {"no action gives no name", "",
       {DialogAction::Select(kType, 11), DialogAction::Select(kType, 0), DialogAction::Ok()}, "", 0},
  };
  for (const auto& row : kRows) {
    // A fresh record for each row, or the caption and code saved by the row before would leak into
    // this one.
    button_ = ActionButton{};
    button_.caption = row.caption;
    EXPECT_TRUE(Edit(row.script)) << row.label;
    EXPECT_EQ(button_.caption, row.saved) << row.label;
    EXPECT_EQ(button_.actionCode, row.code) << row.label;
  }
  // Cancel keeps the button as it was, name included.
  button_ = ActionButton{};
  EXPECT_FALSE(Edit({DialogAction::Select(kType, 14), DialogAction::Cancel()}));
  EXPECT_EQ(button_.caption, "");
}

TEST_F(ActionButtonDialogTest, ShowsEveryFieldAndSwitchOfTheButton) {
  button_.caption = "Packen";
  button_.actionCode = 18;
  button_.commandTemplate = "C:\\bin\\zip -r %2 @";
  button_.promptTitle = "Archivname";
  button_.andText = "'AB";
  button_.testText = "'PK";
  button_.extensions = "ZIP JAR";
  button_.passFiles = 1;
  button_.workDirIsProgramDir = 1;
  button_.waitForEnd = 1;
  // The result is of no interest here: the checks read the view as it opened, and Cancel leaves
  // the record alone.
  Edit({DialogAction::Cancel()});
  const DialogView& view = Record().opened;
  EXPECT_EQ(view.text(kCaption), "Packen");
  EXPECT_EQ(view.text(kCommand), "C:\\bin\\zip -r %2 @");
  EXPECT_EQ(view.text(kPrompt), "Archivname");
  EXPECT_EQ(view.text(kAnd), "'AB");
  EXPECT_EQ(view.text(kTest), "'PK");
  EXPECT_EQ(view.text(kExtensions), "ZIP JAR");
  for (const int on : {kPassFiles, kProgramDir, kWaitForEnd}) EXPECT_TRUE(view.checked(on)) << on;
  for (const int off : {kPassAllFiles, kPassOneFile, kFileDir, kInputOnce}) {
    EXPECT_FALSE(view.checked(off)) << off;
  }
  // The type list: every name, sorted, each standing for its code.
  const ItemView& list = *view.item(kType);
  ASSERT_EQ(list.entries.size(), kActionNames.size());
  // The selection is compared by the entry's data, the action code, and not by its position, since
  // sorting separates the two.
  EXPECT_EQ(list.selectedData, 18);
  for (const DropDownEntry& entry : list.entries) {
    EXPECT_EQ(kActionNames[static_cast<std::size_t>(entry.data)], entry.text);
  }
  // The leading '-' sorts before letters, which keeps the entry for no action at the top.
  EXPECT_EQ(list.entries.front().text, "- Keine Aktion -");
  // The same limit of 30 cuts an overlong caption from the file on OK.
  EXPECT_EQ(view.item(kCaption)->limit, 30u);
  EXPECT_EQ(view.item(kCommand)->limit, 255u);
  EXPECT_EQ(view.item(kExtensions)->limit, 255u);
}

TEST_F(ActionButtonDialogTest, OkStoresTheEditsAndDerivesThePatternsAnew) {
  button_.caption = "Alt";
  button_.testText = "'MZ";
  button_.andText = "'xx";
  DeriveBytePatterns(button_);
  // Without this guard the later check for a missing array would pass even if there had never been
  // one.
  ASSERT_TRUE(button_.testBytes.has_value());
  EXPECT_TRUE(Edit({DialogAction::Type(kCaption, "Neu"), DialogAction::Select(kType, 18),
                    DialogAction::Type(kCommand, "edit @"), DialogAction::Type(kTest, ""),
                    DialogAction::Type(kAnd, "'PK"), DialogAction::Click(kInputPerFile),
                    DialogAction::Ok()}));
  EXPECT_EQ(button_.caption, "Neu");
  EXPECT_EQ(button_.actionCode, 18);
  EXPECT_EQ(button_.commandTemplate, "edit @");
  EXPECT_EQ(button_.inputPerFile, 1);
  EXPECT_TRUE(button_.testText.empty());
  EXPECT_FALSE(button_.testBytes.has_value()) << "a cleared text leaves no array";
  ASSERT_TRUE(button_.andMask.has_value());
  // The expected mask comes from the same derivation on a fresh record, so the test proves that OK
  // derives anew without fixing the mask's bytes.
  ActionButton expected;
  expected.andText = "'PK";
  DeriveBytePatterns(expected);
  EXPECT_EQ(button_.andMask, expected.andMask);

  // Starts from "Neu" and 18. An empty caption survives OK here because code 0 supplies no name.
  EXPECT_TRUE(
      Edit({DialogAction::Type(kCaption, ""), DialogAction::Select(kType, 0), DialogAction::Ok()}));
  EXPECT_TRUE(button_.caption.empty());
  EXPECT_EQ(button_.actionCode, 0);
}

TEST_F(ActionButtonDialogTest, CancelChangesNothing) {
  button_.caption = "Bleibt";
  button_.actionCode = 14;
  button_.passOneFile = 2;  // a switch byte as the file held it
  // A copy of the whole record, so that the comparison also catches a switch byte of 2 rewritten
  // as 1.
  const ActionButton before = button_;
  EXPECT_FALSE(Edit({DialogAction::Type(kCaption, "Anders"), DialogAction::Select(kType, 3),
                     DialogAction::Click(kPassAllFiles), DialogAction::Cancel()}));
  EXPECT_EQ(button_, before);
}

TEST_F(ActionButtonDialogTest, LongTextsFromTheFileAreCutToTheirLimitsOnOk) {
  // 40 characters are cut to 30 though nothing is typed; the prompt has exactly 255 and must come
  // through whole.
  button_.caption = std::string(40, 'c');
  button_.promptTitle = std::string(255, 'p');
  EXPECT_TRUE(Edit({DialogAction::Ok()}));
  EXPECT_EQ(button_.caption, std::string(30, 'c'));
  EXPECT_EQ(button_.promptTitle, std::string(255, 'p'));
}

TEST_F(ActionButtonDialogTest, CodesWithoutANameSurviveOk) {
  // 127 and 128 lie on either side of the signed byte's limit. 255 read as a signed byte would be
  // -1, the value that stands for no selection.
  for (const int code : {kActionCount, 127, 128, 200, 255}) {
    button_.actionCode = static_cast<std::uint8_t>(code);
    EXPECT_TRUE(Edit({DialogAction::Ok()}));
    // No list entry carries such a code, so nothing is selected. OK must then keep the old code:
    // -1 stored in the byte would turn 200 into 255.
    EXPECT_EQ(Record().opened.item(kType)->selectedData, -1) << code;
    EXPECT_EQ(button_.actionCode, code);
  }
}

TEST_F(ActionButtonDialogTest, ThePairsExcludeEachOther) {
  button_.passOneFile = 1;
  button_.inputOnce = 1;
  button_.inputPerFile = 1;  // both on as the file held them: shown so until a click
  // Passing all files clears passing one; the file's directory goes on and is cleared again by the
  // program's. The input pair is not clicked, so both its bytes stay 1.
  EXPECT_TRUE(Edit({DialogAction::Click(kPassAllFiles), DialogAction::Click(kFileDir),
                    DialogAction::Click(kProgramDir), DialogAction::Ok()}));
  EXPECT_TRUE(Record().opened.checked(kInputOnce));
  EXPECT_TRUE(Record().opened.checked(kInputPerFile));
  EXPECT_EQ(button_.passAllFiles, 1);
  EXPECT_EQ(button_.passOneFile, 0);
  EXPECT_EQ(button_.workDirIsProgramDir, 1);
  EXPECT_EQ(button_.workDirIsFileDir, 0);
  EXPECT_EQ(button_.inputOnce, 1);
  EXPECT_EQ(button_.inputPerFile, 1);

  // Relies on both input switches still being 1 from the dialog before.
  EXPECT_TRUE(Edit({DialogAction::Click(kInputOnce), DialogAction::Ok()}));
  EXPECT_EQ(button_.inputOnce, 0) << "a click on the checked box leaves the pair off";
  EXPECT_EQ(button_.inputPerFile, 0);
}

TEST_F(ActionButtonDialogTest, BrowsePutsTheChosenProgramIntoTheCommandLine) {
  tree_.File("bin/werkzeug").File("Meine Programme/los.sh").File("C#/prog");
  const struct {
    const char* label;
    std::string field;
    std::optional<std::string> chosen;
    // Only the program's name, without arguments or doubled '#'. A name on a drive becomes its
    // host path, while a bare "alt" stays as typed.
    std::string initial;  // what the file dialog started with
    // A chosen program replaces the whole line, arguments included: "alt -x %1" becomes
    // "C:\\bin\\werkzeug".
    std::string after;
  } rows[] = {
      {"empty field, cancelled", "", std::nullopt, "", ""},
      {"on the drive", "alt -x %1", tree_.Path("bin/werkzeug"), "alt", "C:\\bin\\werkzeug"},
      {"a space is quoted", "C:\\bin\\werkzeug @", tree_.Path("Meine Programme/los.sh"),
       tree_.Path("bin/werkzeug"), "\"C:\\Meine Programme\\los.sh\""},
      {"outside every drive", "", std::string("/usr/bin/env"), "", "/usr/bin/env"},
      {"cancel keeps the field", "bleibt %1", std::nullopt, "bleibt", "bleibt %1"},
      // The command line reads "#/" as "/" and "#P" as a placeholder; "##" is a '#'.
      {"a # is doubled", "", tree_.Path("C#/prog"), "", "C:\\C##\\prog"},
      {"a doubled # names the program", "C:\\C##\\prog #P", std::nullopt, tree_.Path("C#/prog"),
       "C:\\C##\\prog #P"},
  };
  // The record is not reset between rows; typing replaces the whole field, even with an empty
  // text, so no row sees the one before.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.label);
    // The answer must be waiting before the script clicks the browse button.
    windows_.queueFileChoice(row.chosen);
    Edit({DialogAction::Type(kCommand, row.field), DialogAction::Click(kBrowse),
          DialogAction::Ok()});
    const FileDialogRecord& opened = windows_.fileDialogs().back();
    EXPECT_EQ(opened.title, "Programm auswählen");
    EXPECT_EQ(opened.initialName, row.initial);
    EXPECT_EQ(button_.commandTemplate, row.after);
  }
  const std::vector<FileFilter>& filters = windows_.fileDialogs().back().filters;
  ASSERT_EQ(filters.size(), 3u);
  EXPECT_EQ(filters[0].description, "Programme");
  // Programs are told by being executable, not by a name pattern as the scripts in the next filter
  // are.
  EXPECT_TRUE(filters[0].executablesOnly);
  EXPECT_EQ(filters[1].patterns, "*.sh");
  EXPECT_EQ(filters[2].description, "Alle Dateien");
  EXPECT_FALSE(filters[2].executablesOnly);
}

TEST_F(ActionButtonDialogTest, APathTooLongForTheFieldIsRefusedNotCut) {
  // 1 + 250 + 5 = 256 characters, one more than the field's limit of 255. Cut to fit, the path
  // would name a different file.
  const std::string deep = "/" + std::string(250, 'v') + "/prog";
  windows_.queueFileChoice(deep);  // outside the drive: its host path, 256 characters
  // The refusal does not close the dialog: the script's OK still follows and saves the text typed
  // before.
  EXPECT_TRUE(Edit(
      {DialogAction::Type(kCommand, "vorher"), DialogAction::Click(kBrowse), DialogAction::Ok()}));
  EXPECT_EQ(button_.commandTemplate, "vorher");
  ASSERT_EQ(BoxTexts().size(), 1u);
  EXPECT_NE(BoxTexts()[0].find("Der Pfad ist zu lang"), std::string::npos);
}

// The dispatcher opens the dialog on the clicked button, shows its caption afterwards and
// saves, whether the dialog was confirmed or not.
TEST_F(ActionButtonDialogTest, TheRightButtonConfiguresTheClickedButton) {
  // Row 1, column 4 must match the indexes handed to RunActionButton below.
  ActionButton& clicked = CurrentBank(buttons_)->actionButtons[1][4];
  // Differs from the 14 chosen in the dialog, so the check afterwards shows that the code was
  // stored.
  clicked.actionCode = 9;
  windows_.queueDialog("ConfigButton", {DialogAction::Type(kCaption, "Löschen"),
                                        DialogAction::Select(kType, 14), DialogAction::Ok()});
  InputState right;
  right.rightButton = true;
  RunActionButton(*context_, 1, 4, right);
  EXPECT_EQ(clicked.caption, "Löschen");
  EXPECT_EQ(clicked.actionCode, 14);
  // The order counts as well: the caption is shown before the configuration is saved.
  EXPECT_EQ(shell_->calls,
            (std::vector<std::string>{"ShowActionCaption 1,4", "SaveConfiguration"}));
  EXPECT_TRUE(windows_.dialogs().size() == 1) << "nothing ran";
}

}  // namespace
}  // namespace fenrik
