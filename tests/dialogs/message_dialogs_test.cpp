/*
 * Tests the ready-made question, input and information dialogs and the box that reports file
 * errors. Scripted actions or queued box answers stand in for the user, and the tests then compare
 * the return value, the caller's buffer and the recorded views. Most tests use small templates
 * built here, while one switches to the program's own to check that the ids agree. Answers must be
 * queued before the routine is called, since it returns only once its dialog or box has ended.
 */
#include "dialogs/message_dialogs.h"

#include <gtest/gtest.h>

#include "templates/dialog_templates.h"
#include "dialogs/dialog_test_support.h"
#include "dialogs/file_error.h"

namespace fenrik {
namespace {

using testing::IgnoredEvents;
using testing::Item;
using Kind = DialogItemKind;

// The ids are what the routines address: 100 to 102 for the lines of the question, 100 and 101 for
// the prompt and its edit field, and 104 for the program name. The edit field is not the first
// item, so focus on it shows that the routine found it by id.
std::vector<DialogTemplate> Templates() {
  DialogItemTemplate ok = Item(kIdOk, Kind::PushButton, kStyleDefault | kStyleTabStop);
  return {
      {"Ask",
       "Fenrik Systemmeldung",
       {40, 40, 132, 71},
       {Item(100, Kind::StaticLeft), Item(101, Kind::StaticCenter), Item(102, Kind::StaticLeft),
        Item(kIdCancel, Kind::PushButton), ok}},
      {"Input",
       "Fenrik Eingabeaufforderung",
       {40, 40, 142, 65},
       {Item(100, Kind::StaticCenter), Item(101, Kind::Edit, kStyleAutoHScroll),
        Item(kIdCancel, Kind::PushButton), ok}},
      {"Info", "Fenrik-Information", {40, 40, 100, 60}, {Item(104, Kind::StaticCenter), ok}},
  };
}

class MessageDialogsTest : public ::testing::Test {
 protected:
  MessageDialogsTest() {
    context.owner = windows.createMainWindow("Fenrik", {10, 10, 600, 400}, events);
    list = windows.createControl(context.owner, ControlClass::ListBox, "", kControlBorder,
                                 {5, 60, 288, 192});
    // Returns pointers into the fixture's own vector, so that vector must not be changed while a
    // dialog uses one of its templates. An unknown name gives null.
    context.findTemplate = [this](std::string_view name) -> const DialogTemplate* {
      for (const DialogTemplate& t : templates) {
        if (t.name == name) return &t;
      }
      return nullptr;
    };
    // Reads the handle when called, not when installed, so a test may replace the list later.
    context.activePaneList = [this] { return list; };
  }

  IgnoredEvents events;
  ScriptedWindowSystem windows;
  std::vector<DialogTemplate> templates = Templates();
  DialogContext context{windows};
  Handle list = kNoHandle;
};

// Only OK counts as yes; closing the dialog with Escape answers no, just like the Nein button. The
// three texts go to items 100, 101 and 102 in argument order.
TEST_F(MessageDialogsTest, AskDialogAnswers) {
  struct Case {
    const char* name;
    std::vector<DialogAction> script;
    bool answer;
  } cases[] = {
      {"Ja", {DialogAction::Ok()}, true},
      {"Nein", {DialogAction::Cancel()}, false},
      {"Escape", {DialogAction::Escape()}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    windows.queueDialog("Ask", c.script);
    EXPECT_EQ(AskDialog(context, "\r\nDie Datei", "BRIEF.TXT", "existiert bereits. Überschreiben?",
                        false),
              c.answer);
  }
  const DialogView& shown = windows.lastDialog("Ask")->opened;
  EXPECT_EQ(shown.text(100), "\r\nDie Datei");
  EXPECT_EQ(shown.text(101), "BRIEF.TXT");
  EXPECT_EQ(shown.text(102), "existiert bereits. Überschreiben?");
}

// No script is queued, because only the opening position matters and the answers are ignored. The
// list at client 5,60 lies at screen 19,93, and the dialog must open at that corner when the last
// argument is true. With false it is enough that the vertical position differs.
TEST_F(MessageDialogsTest, AskDialogOpensAtTheActivePaneOnlyWhenAsked) {
  PixelRect listRect = windows.screenRect(list);
  AskDialog(context, "", "Markierte Dateien löschen?", "", true);
  EXPECT_EQ(windows.lastDialog("Ask")->opened.rect.x, listRect.x);
  EXPECT_EQ(windows.lastDialog("Ask")->opened.rect.y, listRect.y);
  AskDialog(context, "", "Markierte Dateien löschen?", "", false);
  EXPECT_NE(windows.lastDialog("Ask")->opened.rect.y, listRect.y);
}

// The dialog is not scripted here: the view recorded on opening already holds the texts, the focus
// and the limit. The selected text means that the first key typed replaces the old name.
TEST_F(MessageDialogsTest, InputDialogOpensWithItsTextSelected) {
  std::string buffer = "NEU";
  InputDialog(context, "Neuer Name:", buffer, 30, false);
  const DialogView& shown = windows.lastDialog("Input")->opened;
  EXPECT_EQ(shown.text(100), "Neuer Name:");
  EXPECT_EQ(shown.text(101), "NEU");
  EXPECT_EQ(shown.focusId, 101);
  EXPECT_TRUE(shown.focusTextSelected);
  EXPECT_EQ(shown.item(101)->limit, 30u);
}

// The result and the buffer are separate answers. OK on an emptied field returns true with an
// empty buffer, while Cancel or Escape returns false and leaves "NEU" in place even though the
// field was changed.
TEST_F(MessageDialogsTest, InputDialogResults) {
  struct Case {
    const char* name;
    std::vector<DialogAction> script;
    bool result;
    std::string buffer;
  } cases[] = {
      {"Cancel keeps the buffer",
       {DialogAction::Type(101, "ANDERS"), DialogAction::Cancel()},
       false,
       "NEU"},
      {"Escape keeps the buffer",
       {DialogAction::Type(101, ""), DialogAction::Escape()},
       false,
       "NEU"},
      {"OK on an emptied field", {DialogAction::Type(101, ""), DialogAction::Ok()}, true, ""},
      {"OK takes the new text",
       {DialogAction::Type(101, "ANDERS.TXT"), DialogAction::Ok()},
       true,
       "ANDERS.TXT"},
      {"no 31st character",
       {DialogAction::Type(101, std::string(31, 'x')), DialogAction::Ok()},
       true,
       std::string(30, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh buffer for each row, since the rows ending in OK overwrite it.
    std::string buffer = "NEU";
    windows.queueDialog("Input", c.script);
    // The limit of 30 acts while typing: of 31 typed characters the field takes 30, and OK stores
    // just those.
    EXPECT_EQ(InputDialog(context, "Neuer Name:", buffer, 30, true), c.result);
    EXPECT_EQ(buffer, c.buffer);
  }
}

TEST_F(MessageDialogsTest, InfoDialogShowsTheProgramName) {
  windows.queueDialog("Info", {DialogAction::Ok()});
  InfoDialog(context);
  const DialogRecord* shown = windows.lastDialog("Info");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->opened.text(104), "Fenrik");
  EXPECT_EQ(shown->owner, context.owner);
  // The script was not used up, so it was OK that closed the dialog.
  EXPECT_FALSE(shown->scriptRanOut);
}

// Code 0 means no error, and offering a retry must not change that: neither call may open a box.
TEST_F(MessageDialogsTest, ReportFileErrorWithoutAnErrorShowsNothing) {
  for (RetryOffer retry : {RetryOffer::Yes, RetryOffer::No}) {
    EXPECT_EQ(ReportFileError(context, FileErrorState{0}, "C:\\TEXTE\\BRIEF.TXT", retry),
              FileErrorAnswer::NoError);
  }
  EXPECT_TRUE(windows.messageBoxes().empty());
}

// Codes 5, 104 and 17 have a text of their own, while 7 and 150 fall back to their number. The box
// sets the path between blank lines, with the error on the last line. Without a retry offer it has
// only an OK button, and the answer is Cancelled.
TEST_F(MessageDialogsTest, ReportFileErrorNamesTheFileAndTheError) {
  struct Case {
    std::uint16_t code;
    const char* lastLine;
  } cases[] = {{5, "Zugriff verweigert"},
               {7, "Fehler-Nummer: 7"},
               {150, "Fehler-Nummer: 150"},
               {104, "Datei nicht zum Lesen geöffnet"},
               {17, "Unbenennen zwischen Laufwerken"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ReportFileError(context, FileErrorState{c.code}, "C:\\TEXTE\\BRIEF.TXT",
                              RetryOffer::No),
              FileErrorAnswer::Cancelled);
    // Boxes pile up over the loop, so the last one belongs to this row.
    const MessageBoxRecord& box = windows.messageBoxes().back();
    EXPECT_EQ(box.text, std::string("Fehler bei der Bearbeitung von\r\n\r\nC:\\TEXTE\\BRIEF.TXT"
                                    "\r\n\r\n") +
                            c.lastLine);
    EXPECT_EQ(box.caption, "Fehler");
    EXPECT_EQ(box.icon, MessageIcon::Stop);
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    EXPECT_EQ(box.owner, context.owner);
  }
}

// Only an explicit Retry repeats the operation. A box that could not be shown returns Failed and
// must count as Cancelled, or a caller that loops on Retry could go round without the user ever
// being asked.
TEST_F(MessageDialogsTest, ReportFileErrorRetryMeansRepeat) {
  struct Case {
    MessageResult answer;
    FileErrorAnswer expected;
  } cases[] = {{MessageResult::Retry, FileErrorAnswer::Retry},
               {MessageResult::Cancel, FileErrorAnswer::Cancelled},
               {MessageResult::Failed, FileErrorAnswer::Cancelled}};
  for (const Case& c : cases) {
    windows.queueMessageBoxAnswer(c.answer);
    EXPECT_EQ(ReportFileError(context, FileErrorState{2}, "A:\\X", RetryOffer::Yes), c.expected);
    EXPECT_EQ(windows.messageBoxes().back().buttons, MessageButtons::RetryCancel);
  }
}

// The program's own templates carry the ids these routines bind.
TEST_F(MessageDialogsTest, RoutinesFitTheProgramsTemplates) {
  // Replaces the fixture's lookup for this test only, so the same routines now run on the real
  // layouts.
  context.findTemplate = FindDialogTemplate;
  windows.queueDialog("Ask", {DialogAction::Ok()});
  EXPECT_TRUE(AskDialog(context, "\r\nDie Datei", "A.TXT", "existiert bereits.", true));
  EXPECT_EQ(windows.lastDialog("Ask")->opened.text(101), "A.TXT");

  std::string buffer = "NEU";
  windows.queueDialog("Input", {DialogAction::Type(101, "ALT"), DialogAction::Ok()});
  EXPECT_TRUE(InputDialog(context, "Name:", buffer, 12, false));
  EXPECT_EQ(buffer, "ALT");
  EXPECT_EQ(windows.lastDialog("Input")->opened.focusId, 101);

  windows.queueDialog("Info", {DialogAction::Ok()});
  InfoDialog(context);
  EXPECT_EQ(windows.lastDialog("Info")->opened.text(104), "Fenrik");
  // Covers the three dialogs shown above. An empty error list means that the scripted actions
  // fitted the items, and a script that did not run out means that OK closed the dialog.
  for (const DialogRecord& shown : windows.dialogs()) {
    EXPECT_TRUE(shown.scriptErrors.empty()) << shown.name;
    EXPECT_FALSE(shown.scriptRanOut) << shown.name;
  }
}

// Checks both sides of the lookup: codes without an entry, up to the largest 16-bit value, give
// the numbered text, and each table entry gives exactly its own text. A table text containing the
// fallback wording would fail, as it could not be told from a missing entry.
TEST(DosErrorTextsTest, EveryCodeWithoutItsOwnTextGetsItsNumber) {
  for (std::uint16_t code : {7, 9, 13, 14, 19, 99, 107, 65535}) {
    EXPECT_EQ(DosErrorText(code), "Fehler-Nummer: " + std::to_string(code));
  }
  for (const DosErrorEntry& entry : DosErrorTexts()) {
    EXPECT_EQ(DosErrorText(entry.code), entry.text);
    EXPECT_EQ(DosErrorText(entry.code).find("Fehler-Nummer"), std::string::npos);
  }
}

}  // namespace
}  // namespace fenrik
