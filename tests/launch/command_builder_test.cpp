// The command line builder over templates, placeholders and switches, through the recording
// process service: what would have been started, argument by argument, in host form ('@' is
// the drive's root).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/command_line.h"
#include "launch/launch_fixture.h"
#include "support/scripted_dialogs.h"

namespace fenrik {
namespace {

using StartList = std::vector<std::vector<std::string>>;

// Puts button templates and entries through the builder and compares the starts that recorder_
// collected with the expected arguments, results and working directory. A test makes a button with
// MakeButton, queues the answers for the input dialog before Run where the test needs them, hands
// DOS paths to Run and then reads recorder_.starts, or Starts() for the shown form. The fixture is
// shared within a test, so a test that runs several buttons empties the recorder between them when
// it compares the whole list. The tests at the end work with lines that exactly fill or pass
// kCommandLineLimit.
const std::string kA = "C:\\DOC\\A.TXT";
const std::string kB = "C:\\DOC\\B.TXT";

class BuilderTest : public LaunchFixture {
 protected:
  // DOC, TOOLS and MY DIR are expected as working directories by some rows, and DOC/SUB holds the
  // entries that lie below the first directory.
  BuilderTest() {
    for (const char* directory : {"DOC/SUB", "OUT", "TOOLS", "MY DIR"}) {
      temp_.MakeDirectory(directory);
    }
  }
  // Looks at the last start only. "(none)" matches no row, since the expected directories begin
  // with '@' or '/', so a row that started nothing fails here instead of reading back() of an
  // empty list.
  std::string WorkingDirectory() const {
    return recorder_.starts.empty() ? "(none)" : Shown(recorder_.starts.back().workingDirectory);
  }
};

// One run of Run with one button. The last member may be left out of a row, as it has a default.
struct BuilderRow {
  const char* name;
  const char* commandTemplate;
  const char* switches;
  std::vector<std::string> entries;
  // What Run returns, one value for each entry it got to. In the rows 0 goes on to the next entry
  // and 1 ends the run: two entries without CallRepeatedly give {1}, because the second is not
  // reached.
  std::vector<int> results;
  StartList starts;
  const char* workingDirectory = "@";
};

// Several rows differ from a neighbour in one switch, so the difference in their starts is what
// that switch does. A '-' matters only at the front of a relative argument: -SUB\F becomes
// ./-SUB/F, while SUB\-x stays SUB/-x.
TEST_F(BuilderTest, TemplatesAndSwitches) {
  const BuilderRow rows[] = {
      {"entries at the #D place",
       "EDIT.EXE #D",
       "PassFiles PassAllFiles CallRepeatedly",
       {kA, kB},
       {0, 0},
       {{"EDIT.EXE", "@/DOC/A.TXT", "@/DOC/B.TXT"}}},
      {"relative to the first entry's directory",
       "EDIT.EXE #D",
       "PassFiles PassAllFiles CallRepeatedly WorkDirIsFileDir",
       {kA, kB},
       {0, 0},
       {{"EDIT.EXE", "A.TXT", "B.TXT"}},
       "@/DOC"},
      {"only the first entry without CallRepeatedly",
       "EDIT.EXE #D",
       "PassFiles PassAllFiles",
       {kA, kB},
       {1},
       {{"EDIT.EXE", "@/DOC/A.TXT"}}},
      {"one start per entry, #2 the other pane",
       "TOOL.EXE #D #2",
       "PassFiles PassOneFile CallRepeatedly",
       {kA, kB},
       {0, 0},
       {{"TOOL.EXE", "@/DOC/A.TXT", "@/OUT"}, {"TOOL.EXE", "@/DOC/B.TXT", "@/OUT"}}},
      {"without #D appended at the end",
       "VIEW -r",
       "PassAllFiles CallRepeatedly",
       {kA, kB},
       {0, 0},
       {{"VIEW", "-r", "@/DOC/A.TXT", "@/DOC/B.TXT"}}},
      {"#D between arguments keeps the tail",
       "CP -v #D #2",
       "PassAllFiles CallRepeatedly",
       {kA, kB},
       {0, 0},
       {{"CP", "-v", "@/DOC/A.TXT", "@/DOC/B.TXT", "@/OUT"}}},
      {"placeholders without regard to case",
       "ED #d -C #p",
       "PassAllFiles",
       {kA},
       {1},
       {{"ED", "@/DOC/A.TXT", "-C", "@/DOC"}}},
      {"## gives #", "ZIP ##1", "", {kA}, {1}, {{"ZIP", "#1"}}},
      {"#P of an entry in a subdirectory",
       "LS #P",
       "",
       {"C:\\DOC\\SUB\\F.TXT"},
       {1},
       {{"LS", "@/DOC/SUB"}}},
      {"a trailing # produces nothing", "RUN -x#", "", {kA}, {1}, {{"RUN", "-x"}}},
      {"another character after # is itself", "RUN #Q#;", "", {kA}, {1}, {{"RUN", "Q;"}}},
      {"no pass switch passes no entry",
       "RUN #D",
       "PassFiles CallRepeatedly",
       {kA, kB},
       {0, 0},
       {{"RUN"}}},
      {"a name with spaces stays one argument",
       "OPEN #D",
       "PassOneFile",
       {"C:\\DOC\\my file.txt"},
       {1},
       {{"OPEN", "@/DOC/my file.txt"}}},
      {"#D inside the template's quotes",
       "OPEN \"#D\"",
       "PassOneFile",
       {"C:\\DOC\\my file.txt"},
       {1},
       {{"OPEN", "@/DOC/my file.txt"}}},
      {"shell characters are plain characters",
       "OPEN #D",
       "PassAllFiles CallRepeatedly",
       {"C:\\DOC\\a;rm -rf ~", "C:\\DOC\\$(reboot)", "C:\\DOC\\`id`", "C:\\DOC\\x\ny"},
       {0, 0, 0, 0},
       {{"OPEN", "@/DOC/a;rm -rf ~", "@/DOC/$(reboot)", "@/DOC/`id`", "@/DOC/x\ny"}}},
      {"host characters come back as themselves",
       "OPEN #D",
       "PassAllFiles CallRepeatedly",
       {"C:\\DOC\\a\uF022b\uF03F.txt", "C:\\DOC\\c\uF05Cd"},
       {0, 0},
       {{"OPEN", "@/DOC/a\"b?.txt", "@/DOC/c\\d"}}},
      {"relative names with host characters and subdirectories",
       "OPEN #D",
       "PassAllFiles CallRepeatedly WorkDirIsFileDir",
       {"C:\\DOC\\a\uF022b\uF03F.txt", "C:\\DOC\\SUB\\F.TXT"},
       {0, 0},
       {{"OPEN", "a\"b?.txt", "SUB/F.TXT"}},
       "@/DOC"},
      {"a relative name that begins with '-' is no option",
       "RM #D",
       "PassAllFiles CallRepeatedly WorkDirIsFileDir",
       {"C:\\DOC\\-rf", "C:\\DOC\\-SUB\\F", "C:\\DOC\\SUB\\-x"},
       {0, 0, 0},
       {{"RM", "./-rf", "./-SUB/F", "SUB/-x"}},
       "@/DOC"},
      {"a first entry in a subdirectory still counts from the pane", "OPEN #D",
       "PassAllFiles CallRepeatedly WorkDirIsFileDir", {"C:\\DOC\\SUB\\F.TXT", kA}, {0, 0},
       {{"OPEN", "SUB/F.TXT", "A.TXT"}}, "@/DOC"},
      {"a quoted program with a space",
       "\"C:\\MY DIR\\VIEW.EXE\" #D",
       "PassOneFile",
       {kA},
       {1},
       {{"@/MY DIR/VIEW.EXE", "@/DOC/A.TXT"}}},
      {"program directory becomes the working directory",
       "C:\\TOOLS\\VIEW.EXE #D",
       "PassAllFiles CallRepeatedly WorkDirIsProgramDir",
       {kA, kB},
       {0, 0},
       {{"VIEW.EXE", "@/DOC/A.TXT", "@/DOC/B.TXT"}},
       "@/TOOLS"},
      {"a program in the root",
       "C:\\VIEW.EXE #D",
       "PassOneFile WorkDirIsProgramDir",
       {kA},
       {1},
       {{"VIEW.EXE", "@/DOC/A.TXT"}},
       "@"},
      {"a quoted program in its directory",
       "\"C:\\MY DIR\\MY VIEW\" -a #D",
       "PassOneFile WorkDirIsProgramDir",
       {kA},
       {1},
       {{"MY VIEW", "-a", "@/DOC/A.TXT"}},
       "@/MY DIR"},
      {"a bare program name changes nothing",
       "VIEW.EXE #D",
       "PassOneFile WorkDirIsProgramDir",
       {kA},
       {1},
       {{"VIEW.EXE", "@/DOC/A.TXT"}},
       "@"},
  };
  for (const BuilderRow& row : rows) {
    // The recorder lives as long as the test; without this, Starts() would still hold the starts
    // of the rows before.
    recorder_.starts.clear();
    // Gives each row the same starting directory, whatever the previous one left. It is an ASSERT
    // because the expected directories mean nothing if the change fails.
    ASSERT_EQ(files_->ChangeDirectory("C:\\"), dos::kOk);
    const ActionButton button = MakeButton(row.commandTemplate, row.switches);
    // EXPECT with the row's name lets the table run to its end and tells which row failed.
    EXPECT_EQ(Run(button, row.entries), row.results) << row.name;
    EXPECT_EQ(Starts(), row.starts) << row.name;
    EXPECT_EQ(WorkingDirectory(), row.workingDirectory) << row.name;
    // back() of an empty vector is undefined; a row without a start has already failed above.
    if (!recorder_.starts.empty()) {
      // A program started in its own directory is given by its bare name, VIEW.EXE in @/TOOLS, so
      // the process service must be told to look there too. The flag follows the switch alone: it
      // is also expected for a bare name that leaves the directory unchanged.
      EXPECT_EQ(recorder_.starts.back().searchWorkingDirectory, button.workDirIsProgramDir != 0)
          << row.name;
    }
  }
}

// "Arbeitsverz. ist Progr.verz." holds for a program named by its host path too ('@' in the
// template stands for the drive's host root): on a drive it is entered there like a DOS path;
// on no drive the program keeps its whole path and starts in its own directory.
TEST_F(BuilderTest, AProgramNamedByItsHostPathStartsInItsDirectory) {
  // On the drive the program shrinks to its bare name and its directory is entered; on no drive
  // argument zero stays the whole path, and only the working directory changes with the switch.
  const BuilderRow rows[] = {
      {"on the drive", "@/TOOLS/VIEW.EXE #D", "PassAllFiles CallRepeatedly WorkDirIsProgramDir",
       {kA, kB}, {0, 0}, {{"VIEW.EXE", "@/DOC/A.TXT", "@/DOC/B.TXT"}}, "@/TOOLS"},
      {"quoted, with a space", "\"@/MY DIR/MY VIEW\" -a #D", "PassOneFile WorkDirIsProgramDir",
       {kA}, {1}, {{"MY VIEW", "-a", "@/DOC/A.TXT"}}, "@/MY DIR"},
      {"in the drive's root", "@/VIEW.EXE #D", "PassOneFile WorkDirIsProgramDir", {kA}, {1},
       {{"VIEW.EXE", "@/DOC/A.TXT"}}, "@"},
      {"on no drive", "/usr/bin/env #D", "PassOneFile WorkDirIsProgramDir", {kA}, {1},
       {{"/usr/bin/env", "@/DOC/A.TXT"}}, "/usr/bin"},
      {"on no drive, without the switch", "/usr/bin/env #D", "PassOneFile", {kA}, {1},
       {{"/usr/bin/env", "@/DOC/A.TXT"}}, "@"},
  };
  for (const BuilderRow& row : rows) {
    recorder_.starts.clear();
    ASSERT_EQ(files_->ChangeDirectory("C:\\"), dos::kOk);
    std::string commandTemplate = row.commandTemplate;
    // The host root is known only at run time, so it is put in here. Replacing the first '@' is
    // enough, as no template holds two, and "/usr/bin/env #D" passes through as it is. Outside
    // quotes the root must hold no space, which would end the program's name early.
    if (const std::size_t at = commandTemplate.find('@'); at != std::string::npos) {
      commandTemplate.replace(at, 1, temp_.path());
    }
    const ActionButton button = MakeButton(commandTemplate, row.switches);
    EXPECT_EQ(Run(button, row.entries), row.results) << row.name;
    EXPECT_EQ(Starts(), row.starts) << row.name;
    // A directory outside the drive is shown in full, which is why two rows can expect "/usr/bin"
    // and "@" from the same program.
    EXPECT_EQ(WorkingDirectory(), row.workingDirectory) << row.name;
  }
}

// The template has no quotes around #2, so the space that comes in with the directory must not
// separate arguments.
TEST_F(BuilderTest, OtherPaneDirectoryWithSpacesStaysOneArgument) {
  SetPath(1, "C:\\MY DIR");
  Run(MakeButton("CP #D #2", "PassOneFile"), {kA});
  EXPECT_EQ(Starts(), (StartList{{"CP", "@/DOC/A.TXT", "@/MY DIR"}}));
  // The second comparison is with the whole list, so the first start has to go.
  recorder_.starts.clear();
  SetPath(1, "C:\\");  // a root keeps its one backslash
  Run(MakeButton("CP #D #2", "PassOneFile"), {kA});
  EXPECT_EQ(Starts(), (StartList{{"CP", "@/DOC/A.TXT", "@"}}));
}

// ---- The input prompt ----

TEST_F(BuilderTest, InputOnceIsTypedOnceAndGoesInAsTyped) {
  // Control 101 takes the typed text. It goes into the line without quoting, so its space
  // separates: "-v -x" arrives as two arguments, whereas an entry's name with a space stays one.
  windows_.queueDialog("Input", {DialogAction::Type(101, "-v -x"), DialogAction::Ok()});
  ActionButton button = MakeButton("X #I #D", "PassAllFiles CallRepeatedly InputOnce");
  button.promptTitle = "Optionen:";
  EXPECT_EQ(Run(button, {kA, kB}), (std::vector<int>{0, 0}));
  EXPECT_EQ(Starts(), (StartList{{"X", "-v", "-x", "@/DOC/A.TXT", "@/DOC/B.TXT"}}));
  // One dialog for two entries. The ASSERT also guards the index in the next line.
  ASSERT_EQ(windows_.dialogs().size(), 1u);
  EXPECT_EQ(windows_.dialogs()[0].opened.text(100), "Optionen:");
}

// The queued dialogs are used up in order. PassOneFile makes a line of its own for each entry, so
// "eins" goes with A.TXT and "zwei" with B.TXT.
TEST_F(BuilderTest, InputPerFilePromptsBeforeEveryEntry) {
  windows_.queueDialog("Input", {DialogAction::Type(101, "eins"), DialogAction::Ok()});
  windows_.queueDialog("Input", {DialogAction::Type(101, "zwei"), DialogAction::Ok()});
  Run(MakeButton("X #I #D", "PassOneFile CallRepeatedly InputPerFile"), {kA, kB});
  EXPECT_EQ(Starts(), (StartList{{"X", "eins", "@/DOC/A.TXT"}, {"X", "zwei", "@/DOC/B.TXT"}}));
}

// InputOnce asks one time and InputPerFile one time for each of the two entries: 1 + 2 = 3
// dialogs.
TEST_F(BuilderTest, InputOnceAndPerFilePromptTheFirstEntryTwice) {
  Run(MakeButton("X #I", "PassAllFiles CallRepeatedly InputOnce InputPerFile"), {kA, kB});
  EXPECT_EQ(windows_.dialogs().size(), 3u);
}

TEST_F(BuilderTest, CancelledPromptLeavesTheInputEmpty) {
  windows_.queueDialog("Input", {DialogAction::Type(101, "verworfen"), DialogAction::Cancel()});
  Run(MakeButton("X #I", "InputOnce"), {kA});
  EXPECT_EQ(Starts(), (StartList{{"X"}}));
}

TEST_F(BuilderTest, EmptyInputAborts) {
  // Once: the first entry answers 2 and nothing starts.
  EXPECT_EQ(
      Run(MakeButton("X #I", "PassAllFiles CallRepeatedly InputOnce AbortOnEmptyInput"), {kA, kB}),
      (std::vector<int>{2}));
  // The result 2 also ends the run: two entries went in and only one value came back.
  EXPECT_TRUE(recorder_.starts.empty());
  // Per file: what the earlier entries collected is dropped.
  windows_.queueDialog("Input", {DialogAction::Type(101, "a"), DialogAction::Ok()});
  // The queued "a" serves the first entry, which answers 0 and is only collected because of
  // PassAllFiles. The second entry finds no queued text, its input is empty, and its 2 ends the
  // run before the collected line starts.
  EXPECT_EQ(Run(MakeButton("X #I", "PassAllFiles CallRepeatedly InputPerFile AbortOnEmptyInput"),
                {kA, kB}),
            (std::vector<int>{0, 2}));
  EXPECT_TRUE(recorder_.starts.empty());
}

// ---- The length of a command line ----

// Entries that make "T" plus its arguments exactly limit bytes long.
std::vector<std::string> EntriesFilling(std::size_t limit) {
  std::vector<std::string> entries;
  // Counts the "T" itself.
  std::size_t length = 1;
  while (length < limit) {
    const std::size_t room = limit - length - 1;  // the space before the argument
    // With room above 500 an entry of 300 uses 301 bytes and leaves at least 200, so the last
    // entry can fill the remainder exactly and never meets a gap too small for a path.
    const std::size_t size = room > 500 ? 300 : room;
    std::string entry = "C:\\DOC\\" + std::string(size > 7 ? size - 7 : 0, 'n');
    // Too small for the prefix: a bare name of that size takes its place.
    if (size <= 7) entry = std::string(size, 'n');
    entries.push_back(entry);
    // One for the space. No quotes need counting, since the names hold nothing that QuoteArgument
    // would quote.
    length += 1 + entry.size();
  }
  // The loop also stops once length has passed limit, so only this shows that the line is exactly
  // full.
  EXPECT_EQ(length, limit);
  return entries;
}

TEST_F(BuilderTest, ACommandLineFullToTheLimitStartsOnce) {
  const std::vector<std::string> entries = EntriesFilling(kCommandLineLimit);
  Run(MakeButton("T", "PassAllFiles CallRepeatedly"), entries);
  ASSERT_EQ(recorder_.starts.size(), 1u);
  // The entries plus the program's name.
  EXPECT_EQ(recorder_.starts[0].arguments.size(), entries.size() + 1);
}

TEST_F(BuilderTest, OneArgumentPastTheLimitStartsTwice) {
  std::vector<std::string> entries = EntriesFilling(kCommandLineLimit);
  entries.push_back(kB);
  Run(MakeButton("T", "PassAllFiles CallRepeatedly"), entries);
  ASSERT_EQ(recorder_.starts.size(), 2u);
  // entries now includes kB, which moved to the second line: the program plus all entries but one
  // is again entries.size().
  EXPECT_EQ(recorder_.starts[0].arguments.size(), entries.size());
  EXPECT_EQ(Starts()[1], (std::vector<std::string>{"T", "@/DOC/B.TXT"}));
}

// A line cannot be split inside an argument, so one that is too long by itself still starts, whole
// and once.
TEST_F(BuilderTest, AnArgumentLongerThanTheLimitIsNeverCut) {
  const std::string longName(kCommandLineLimit + 100, 'x');
  Run(MakeButton("T #D", "PassAllFiles"), {longName});
  ASSERT_EQ(recorder_.starts.size(), 1u);
  EXPECT_EQ(recorder_.starts[0].arguments, (std::vector<std::string>{"T", longName}));
}

TEST_F(BuilderTest, TheSecondLineOfASplitKeepsTheInput) {
  windows_.queueDialog("Input", {DialogAction::Type(101, "-q"), DialogAction::Ok()});
  // The typed "-q" with its space takes 3 bytes, so "T", "-q" and these entries fill the line
  // exactly and kB has to open a second one.
  std::vector<std::string> entries = EntriesFilling(kCommandLineLimit - 3);
  entries.push_back(kB);
  Run(MakeButton("T #I", "PassAllFiles CallRepeatedly InputOnce"), entries);
  ASSERT_EQ(recorder_.starts.size(), 2u);
  // The second line begins again with the program and the input typed once, although only one
  // answer was queued.
  EXPECT_EQ(Starts()[1], (std::vector<std::string>{"T", "-q", "@/DOC/B.TXT"}));
}

}  // namespace
}  // namespace fenrik
