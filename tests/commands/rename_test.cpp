// "Neuer Name" on a real temporary drive: typed names keep their case, stay in their
// directory and never replace an entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_fixture.h"
#include "support/faulty_file_system.h"

namespace fenrik {
namespace {

constexpr int kPromptField = 101;

// The answers are queued before RunAction(13) and used up in order, one for each name prompt,
// including a prompt that returns after a refusal. A test must therefore queue them in the order
// of the walk.
class RenameTest : public CommandFixture {
 protected:
  void Type(const std::string& name) {
    windows_.queueDialog("Input", {DialogAction::Type(kPromptField, name), DialogAction::Ok()});
  }
  void Cancel() { windows_.queueDialog("Input", {DialogAction::Cancel()}); }
  // What each name prompt opened with.
  std::vector<std::string> Offered() const {
    std::vector<std::string> texts;
    for (const DialogRecord& record : windows_.dialogs()) {
      // The text is taken from the state at opening, so it is the name the program offered and not
      // the one typed afterwards.
      if (record.name == "Input") texts.push_back(record.opened.text(kPromptField));
    }
    return texts;
  }
  std::vector<std::string> OnDisk() const {
    std::vector<std::string> names;
    // The paths are relative to the drive's root and come in byte order, capitals before small
    // letters; the expected lists below are written that way.
    for (const auto& [path, node] : SnapshotTree(temp_.path())) names.push_back(path);
    return names;
  }
};

TEST_F(RenameTest, TypedNamesKeepTheirCaseAndTheListIsSortedAgain) {
  tree_.File("alpha.txt", "1").File("beta.txt", "2").Dir("Ordner");
  Load(0, "C:\\");
  MarkNames(0, {"alpha.txt", "beta.txt", "Ordner"});
  Type("Zweig");     // Ordner
  Type("zeta.TXT");  // alpha.txt
  Type("Aaa.txt");   // beta.txt
  RunAction(13);
  EXPECT_EQ(Offered(), (std::vector<std::string>{"Ordner", "alpha.txt", "beta.txt"}));
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"Aaa.txt", "Zweig", "zeta.TXT"}));
  // The pane puts directories before files, so Zweig leads here although Aaa.txt comes first on
  // the disk listing.
  EXPECT_EQ(Names(0), (std::vector<std::string>{"Zweig", "Aaa.txt", "zeta.TXT"}));
  // The content "1" belonged to alpha.txt, which shows that the second answer reached the right
  // file.
  EXPECT_EQ(ReadWholeFile(tree_.Path("zeta.TXT")), "1");
  EXPECT_TRUE(MarkedNames(0).empty());
  EXPECT_EQ(windows_.lastDialog("Input")->opened.text(100), "Neuer Dateiname");
}

TEST_F(RenameTest, TheSameNameChangesNothingAndTheWalkGoesOn) {
  tree_.File("brief.txt").File("notiz.txt");
  Load(0, "C:\\");
  MarkNames(0, {"brief.txt", "notiz.txt"});
  Type("brief.txt");
  // This differs from the old name only in case. It is carried out and not mistaken for a name
  // already taken, and no message appears.
  Type("Notiz.txt");
  RunAction(13);
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"Notiz.txt", "brief.txt"}));
  EXPECT_TRUE(BoxTexts().empty());
}

TEST_F(RenameTest, AnExistingNameIsReportedAndAskedAgainCancelKeepsTheRestMarked) {
  tree_.File("a.txt", "a").File("b.txt", "b").Dir("sub").File("c.txt");
  Load(0, "C:\\");
  MarkNames(0, {"a.txt", "c.txt"});
  // The name is taken by a directory and the next one by a file, which gives the two different
  // messages. Each refused name fills the following prompt, hence the offers a.txt, sub, b.txt.
  // The cancel ends the whole walk, so c.txt is never asked about.
  Type("sub");
  Type("b.txt");
  Cancel();
  RunAction(13);
  EXPECT_EQ(BoxTexts(),
            (std::vector<std::string>{"Ein Verzeichnis dieses Namens existiert bereits!",
                                      "Eine Datei dieses Namens existiert bereits!"}));
  EXPECT_EQ(Offered(), (std::vector<std::string>{"a.txt", "sub", "b.txt"}));
  EXPECT_EQ(ReadWholeFile(tree_.Path("b.txt")), "b");
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"a.txt", "c.txt"}));
}

// A rename never moves an entry: a name holding a separator, or naming a directory that is
// there anyway, is explained and offered again.
TEST_F(RenameTest, NamesThatAreNoSingleNameAreRefusedAndOfferedAgain) {
  const std::string longest(255, 'x');
  std::string wideName;
  // Each umlaut takes two bytes in UTF-8, so 128 characters make 256 bytes, one more than the 255
  // that are accepted below. The length is thus counted in bytes, not in characters.
  for (int i = 0; i < 128; ++i) wideName += "ä";  // 256 bytes on the host
  struct Row {
    const char* label;
    std::string typed;
    const char* message;
  };
  const std::vector<Row> rows = {
      {"backslash", "sub\\a.txt", "Ein Name darf weder \\ noch / enthalten"},
      {"slash", "../a.txt", "Ein Name darf weder \\ noch / enthalten"},
      {"dot", ".", "Die Namen . und .. sind vergeben."},
      {"dot dot", "..", "Die Namen . und .. sind vergeben."},
      {"empty", "", "Bitte einen Namen eingeben."},
      {"128 umlauts", wideName, "Der Name ist zu lang"},
  };
  tree_.Dir("sub").File("a.txt", "a");
  Load(0, "C:\\");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    MarkNames(0, {"a.txt"});
    // Boxes and prompts pile up over the rows, so each row counts from its own starting point: one
    // new message, and two new prompts, the first and the one offered again.
    const std::size_t boxes = BoxTexts().size();
    const std::size_t prompts = Offered().size();
    Type(row.typed);
    Cancel();
    RunAction(13);
    ASSERT_EQ(BoxTexts().size(), boxes + 1);
    EXPECT_NE(BoxTexts().back().find(row.message), std::string::npos) << BoxTexts().back();
    EXPECT_EQ(windows_.messageBoxes().back().caption, "Fenrik Fehlermeldung");
    ASSERT_EQ(Offered().size(), prompts + 2);
    EXPECT_EQ(Offered().back(), row.typed) << "the refused name is offered again";
    EXPECT_EQ(OnDisk(), (std::vector<std::string>{"a.txt", "sub"}));
  }
  // The longest name the host takes is fine; the prompt takes no 256th character.
  Type(longest);
  MarkNames(0, {"a.txt"});
  RunAction(13);
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"sub", longest}));
}

// A colon, star or question mark is part of a host name, never a drive or a wildcard.
TEST_F(RenameTest, HostCharactersStayInTheName) {
  tree_.File("a.txt", "a");
  Load(0, "C:\\");
  MarkNames(0, {"a.txt"});
  Type("c:x*?.txt");
  RunAction(13);
  // The whole text became one file in the root: "c:" selected no drive, and star and question mark
  // matched nothing.
  EXPECT_EQ(OnDisk(), std::vector<std::string>{"c:x*?.txt"});
  EXPECT_EQ(ReadWholeFile(tree_.Path("c:x*?.txt")), "a");
  // The prompt shows such a name as it is.
  MarkNames(0, {Names(0).front()});
  // The prompt is opened just to record what it offers; cancelling leaves the file as it is.
  Cancel();
  RunAction(13);
  EXPECT_EQ(Offered().back(), "c:x*?.txt");
}

class RenameFaultTest : public RenameTest {
 protected:
  // Members are constructed before this body runs, so faulty_ already exists when it is handed
  // over. It wraps the host file system and passes calls on except where a test orders a failure.
  RenameFaultTest() { UseFileSystem(faulty_); }
  FaultyFileSystem faulty_{*host_};
};

TEST_F(RenameFaultTest, AFailedRenameIsReportedWithOkOnlyAndStopsTheWalk) {
  tree_.File("a.txt").File("b.txt");
  Load(0, "C:\\");
  MarkNames(0, {"a.txt", "b.txt"});
  // The first rename fails. One typed name is enough, because the walk must stop before it asks
  // about b.txt.
  faulty_.FailCall(FsOperation::kRename, 1, dos::kAccessDenied);
  Type("neu.txt");
  RunAction(13);
  EXPECT_EQ(BoxTexts(),
            std::vector<std::string>{
                "Fehler bei der Bearbeitung von\r\n\r\na.txt\r\n\r\nZugriff verweigert"});
  EXPECT_EQ(windows_.messageBoxes().back().buttons, MessageButtons::Ok);
  EXPECT_EQ(Offered().size(), 1u) << "the walk stopped at the failure";
  EXPECT_EQ(OnDisk(), (std::vector<std::string>{"a.txt", "b.txt"}));
  // The entry that failed keeps its mark just like the one not reached, so the user can repeat the
  // action.
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"a.txt", "b.txt"}));
}

}  // namespace
}  // namespace fenrik
