// "Neuer Diskname": the prompt with the old label in dot form, the new label stored in
// Fenrik.INI, removal on an empty text, and the one error message.
#include "commands/volume_label.h"

#include <gtest/gtest.h>

#include <string>

#include "commands/command_fixture.h"
#include "host/dos_code_assert.h"
#include "support/faulty_file_system.h"
#include "support/scripted_dialogs.h"

namespace fenrik {
namespace {

constexpr std::uint8_t kNewLabel = 45;
// Control id of the text field in the "Input" dialog.
constexpr int kInputText = 101;

// Gives drive C: its own directory and keeps Fenrik.INI beside it, outside the drive. Commands run
// through a wrapper that can fail calls, while the tests set and read labels on the file system
// below it.
class VolumeLabelTest : public CommandFixture {
 protected:
  VolumeLabelTest() {
    tree_.Dir("drive");
    DriveTable table;
    table.roots[DriveIndex('C')] = tree_.Path("drive");
    labelled_ = std::make_unique<HostFileSystem>(table, tree_.Path("Fenrik.INI"),
                                                 tree_.Path("drive"));
    // Preparing and checking go through labelled_ directly, so they neither use up an injected
    // failure nor count as calls of the wrapper.
    faulty_ = std::make_unique<FaultyFileSystem>(*labelled_);
    UseFileSystem(*faulty_);
    Load(0, "C:\\");
  }

  // Runs the command with the user typing text and pressing OK (or Cancel).
  void Rename(const std::string& text, bool ok = true) {
    // The text is typed in both cases. With Cancel this shows that typed text is dropped, not
    // merely that an untouched prompt changes nothing.
    windows_.queueDialog("Input", {DialogAction::Type(kInputText, text),
                                   ok ? DialogAction::Ok() : DialogAction::Cancel()});
    RunAction(kNewLabel);
  }

  // Reads the field as it was when the prompt opened, before the script typed. A missing prompt
  // gives a text of its own, so it cannot be mistaken for an empty field.
  std::string Offered() const {
    const DialogRecord* prompt = windows_.lastDialog("Input");
    return prompt != nullptr ? prompt->opened.text(kInputText) : "(no prompt)";
  }

  // Drives are numbered from 1 here, so 3 is C:. Any code but kOk reads as "(none)", which keeps a
  // missing label apart from an empty one.
  std::string Label() {
    std::string label;
    const DosCode code = labelled_->GetVolumeLabel(3, label);
    return code == dos::kOk ? label : "(none)";
  }

  // The wrapper works on the object held here, so the order matters: members are destroyed in
  // reverse, and faulty_ goes first.
  std::unique_ptr<HostFileSystem> labelled_;
  std::unique_ptr<FaultyFileSystem> faulty_;
};

TEST_F(VolumeLabelTest, TheOldLabelIsOfferedAndConfirmingItKeepsIt) {
  ASSERT_DOS(dos::kOk, labelled_->SetVolumeLabel(3, "DATEN.123"));
  Rename("DATEN.123");
  EXPECT_EQ(Offered(), "DATEN.123");
  const DialogRecord* prompt = windows_.lastDialog("Input");
  ASSERT_NE(prompt, nullptr);
  EXPECT_EQ(prompt->opened.text(100), "Neuer Diskettenname");
  EXPECT_EQ(Label(), "DATEN.123");
  // The label is stored under its drive letter in a section of its own, followed directly by the
  // line end.
  EXPECT_NE(temp_.ReadFile("Fenrik.INI").find("[Laufwerksnamen]\nC=DATEN.123\n"),
            std::string::npos)
      << temp_.ReadFile("Fenrik.INI");
  EXPECT_TRUE(windows_.messageBoxes().empty());
}

TEST_F(VolumeLabelTest, TheTypedLabelAsDosStoresIt) {
  struct Row {
    const char* typed;
    const char* stored;
  };
  // The length limit counts characters, not UTF-8 bytes. "Grüße.äöü" takes 14 bytes but has five
  // characters before the dot and three after it, so it stays whole.
  const Row rows[] = {
      {"ARCHIV", "ARCHIV"},
      {"Daten", "Daten"},                // case kept
      {"ABCDEFGHIJKL", "ABCDEFGH.IJK"},  // 12 characters without a dot: the first 11
      {"A.B", "A.B"},
      {"Grüße.äöü", "Grüße.äöü"},
  };
  // The label of one row is still there when the next starts, so from the second row on an
  // existing label is replaced.
  for (const Row& row : rows) {
    Rename(row.typed);
    EXPECT_EQ(Label(), row.stored) << row.typed;
  }
}

TEST_F(VolumeLabelTest, AnEmptyTextRemovesTheLabelAndCancelChangesNothing) {
  Rename("ARCHIV", false);
  EXPECT_EQ(Offered(), "") << "no label: the prompt starts empty";
  EXPECT_EQ(Label(), "(none)");

  ASSERT_DOS(dos::kOk, labelled_->SetVolumeLabel(3, "ALT"));
  Rename("NEU", false);
  EXPECT_EQ(Label(), "ALT");

  Rename("");
  EXPECT_EQ(Label(), "(none)");
  // With its last entry gone the whole section disappears from the file, not just the line for C.
  EXPECT_EQ(temp_.ReadFile("Fenrik.INI").find("Laufwerksnamen"), std::string::npos);

  Rename("");  // nothing to remove: no error either
  EXPECT_TRUE(windows_.messageBoxes().empty());
}

TEST_F(VolumeLabelTest, AFailureKeepsTheOldLabelAndSaysSoOnce) {
  ASSERT_DOS(dos::kOk, labelled_->SetVolumeLabel(3, "ALT"));
  // The typed text decides the operation: a non-empty one sets the label, an empty one removes it.
  // Each row fails the call that its text leads to.
  const struct {
    FsOperation operation;
    const char* typed;
  } rows[] = {{FsOperation::kSetVolumeLabel, "NEU"}, {FsOperation::kRemoveVolumeLabel, ""}};
  std::size_t boxes = 0;
  for (const auto& row : rows) {
    // The first call of the operation through the wrapper fails. The label set above bypassed the
    // wrapper and is not counted.
    faulty_->FailCall(row.operation, 1, dos::kAccessDenied);
    Rename(row.typed);
    EXPECT_EQ(Label(), "ALT") << row.typed;
    // Exactly one box more per row: one after the first and two after the second. The assertion
    // also guards the call to back() below.
    ASSERT_EQ(windows_.messageBoxes().size(), ++boxes);
    const MessageBoxRecord& box = windows_.messageBoxes().back();
    EXPECT_EQ(box.text, "Fehler beim Umbenennen der Diskette");
    EXPECT_EQ(box.caption, "Fenrik Fehlermeldung");
    EXPECT_EQ(box.icon, MessageIcon::Stop);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
  }
}

TEST_F(VolumeLabelTest, WithoutADriveLetterNothingHappens) {
  // A path of a lone backslash names no drive, so the command ends before it opens the prompt.
  SetPathText(*panes_, 0, "\\");
  Rename("NEU");
  EXPECT_EQ(windows_.lastDialog("Input"), nullptr);
  EXPECT_EQ(Label(), "(none)");
}

}  // namespace
}  // namespace fenrik
