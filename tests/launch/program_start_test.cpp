// The start of a pending command: arguments in host form, the working directory, the report
// of a program that is not there, and the wait for the end of the started program.
#include "launch/program_start.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launch/launch_fixture.h"

namespace fenrik {
namespace {

// Starts a given line without the command builder. All lines of a test go through the same run_,
// so what StartPendingCommand remembers there carries over from one start to the next.
class StartTest : public LaunchFixture {
 protected:
  StartTest() {
    temp_.MakeDirectory("DOC/SUB");
    temp_.MakeDirectory("TOOLS");
  }
  void StartLine(const ActionButton& button, const std::string& line) {
    run_.commandLine = line;
    StartPendingCommand(*context_, button, run_);
  }
  ProgramCallRun run_;
};

TEST_F(StartTest, ArgumentsInHostForm) {
  // The relative rows depend on this: with C:\DOC current, "C:" alone gives Host("DOC") and "..\X"
  // gives Host("X"). The directory passed as here is the same one in host form.
  ASSERT_EQ(files_->ChangeDirectory("C:\\DOC"), dos::kOk);
  const std::string here = Host("DOC");
  // Each row gives an argument and its expected host form. The './' before a leading '-' has to
  // survive, or a program would read the file name -rf as an option.
  const struct {
    const char* name;
    std::string argument;
    std::string host;
  } rows[] = {
      {"a drive path", "C:\\DOC\\A.TXT", Host("DOC/A.TXT")},
      {"the drive letter without regard to case", "c:\\DOC", Host("DOC")},
      {"a drive alone is its current directory", "C:", Host("DOC")},
      {"an unmapped drive stays", "Z:\\X", "Z:\\X"},
      {"an option stays", "-o", "-o"},
      {"a host path stays", "/usr/bin/env", "/usr/bin/env"},
      {"a relative path stays relative", "SUB\\F.TXT", "SUB/F.TXT"},
      {"a name that begins with '-' keeps its ./", ".\\-rf", "./-rf"},
      {"a directory that begins with '-' keeps its ./", ".\\-SUB\\F", "./-SUB/F"},
      {"an option with a relative path stays an option", "-ISUB\\X", "-ISUB/X"},
      {"a relative name with a stand-in", "a\uF03F", "a?"},
      {"a path from the drive's root", "\\TOOLS\\X", Host("TOOLS/X")},
      {"a path that leaves the directory becomes absolute", "..\\X", Host("X")},
      {"a ':' inside keeps it as it is", "--out=C:\\x", "--out=C:\\x"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(HostArgument(*files_, row.argument, here), row.host) << row.name;
  }
}

TEST_F(StartTest, WorkingDirectoryIsTheCurrentDirectory) {
  // Without WorkDirIsFileDir the program runs in the current directory, still the drive's root.
  // The line is emptied by the start, so a second call would have nothing to start.
  StartLine(MakeButton("", ""), "X");
  ASSERT_EQ(recorder_.starts.size(), 1u);
  EXPECT_EQ(recorder_.starts[0].workingDirectory, temp_.path());
  EXPECT_FALSE(recorder_.starts[0].searchWorkingDirectory);
  EXPECT_TRUE(run_.commandLine.empty());
}

TEST_F(StartTest, FileDirectoryIsEnteredEvenWithNothingPending) {
  // The switch changes to the path of pane 0, C:\DOC, although the empty line leaves nothing to
  // start.
  StartLine(MakeButton("", "WorkDirIsFileDir"), "");
  EXPECT_TRUE(recorder_.starts.empty());
  EXPECT_EQ(files_->CurrentDirectory(), "C:\\DOC");
}

TEST_F(StartTest, AFailedChangeOfDirectoryIsIgnored) {
  // This directory is not created, so the change fails and the program starts in the root, which
  // is still current.
  SetPath(0, "C:\\FEHLT");
  StartLine(MakeButton("", "WorkDirIsFileDir"), "X");
  ASSERT_EQ(recorder_.starts.size(), 1u);
  EXPECT_EQ(recorder_.starts[0].workingDirectory, temp_.path());
}

TEST_F(StartTest, AMissingProgramIsReportedOncePerCall) {
  // Both lines fail on the same program, but the second finds the report already made in run_ and
  // shows no box. The quotes keep the name with its space together and are left out of the
  // message.
  recorder_.answer = StartStatus::NotFound;
  StartLine(MakeButton("", ""), "\"C:\\TOOLS\\NO SUCH\" A");
  StartLine(MakeButton("", ""), "\"C:\\TOOLS\\NO SUCH\" B");
  ASSERT_EQ(windows_.messageBoxes().size(), 1u);
  const MessageBoxRecord& box = windows_.messageBoxes()[0];
  EXPECT_EQ(box.text, "Programm nicht gefunden:\r\nC:\\TOOLS\\NO SUCH");
  EXPECT_EQ(box.caption, "Fenrik Fehlermeldung");
  EXPECT_EQ(box.icon, MessageIcon::Stop);
  EXPECT_EQ(recorder_.starts.size(), 2u);  // the call goes on with the next entry
  EXPECT_TRUE(run_.commandLine.empty());
}

// A program named by an entry (a #D template, a double click) shows as list lines show it: a
// control character in its name neither breaks the message nor acts on anything.
TEST_F(StartTest, AMissingProgramsControlCharactersAreShownEscaped) {
  recorder_.answer = StartStatus::NotFound;
  // The line feed and the escape character must arrive in the message as the visible texts \n and
  // \x1B.
  StartLine(MakeButton("", ""), "\"C:\\DOC\\zwei\nzeilen\x1B\"");
  ASSERT_EQ(windows_.messageBoxes().size(), 1u);
  EXPECT_EQ(windows_.messageBoxes()[0].text,
            "Programm nicht gefunden:\r\nC:\\DOC\\zwei\\nzeilen\\x1B");
}

TEST_F(StartTest, OtherFailuresAreNotReported) {
  // Only NotFound brings a message. After Failed no program runs, so WaitForEnd must not ask for
  // its end either, and the line is emptied all the same.
  recorder_.answer = StartStatus::Failed;
  StartLine(MakeButton("", "WaitForEnd"), "X");
  EXPECT_TRUE(windows_.messageBoxes().empty());
  EXPECT_EQ(recorder_.questions, 0);
  EXPECT_TRUE(run_.commandLine.empty());
}

TEST_F(StartTest, WaitForEndHoldsTheWindowUntilTheProgramEnds) {
  // Three answers of "running" and a fourth of "ended" make four questions, with one pump after
  // each of the first three.
  recorder_.runningPolls = 3;
  std::vector<bool> held;
  // Samples walkRunning while the wait is on; the flag has to be set at all four questions and
  // cleared once the wait is over.
  recorder_.whileRunning = [&] { held.push_back(panes_->walkRunning); };
  StartLine(MakeButton("", "WaitForEnd"), "X");
  EXPECT_EQ(recorder_.questions, 4);  // running three times, then ended
  EXPECT_EQ(windows_.pumps(), 3);     // the window was served between the questions
  EXPECT_EQ(held, (std::vector<bool>{true, true, true, true}));
  EXPECT_FALSE(panes_->walkRunning);
}

TEST_F(StartTest, WithoutWaitForEndTheCallReturnsAtOnce) {
  // The recorder would report a running program three times, so zero questions prove that no wait
  // was begun.
  recorder_.runningPolls = 3;
  StartLine(MakeButton("", ""), "X");
  EXPECT_EQ(recorder_.questions, 0);
  EXPECT_EQ(windows_.pumps(), 0);
}

TEST_F(StartTest, ALineOfSpacesStartsNothing) {
  // The line is not empty but holds no program name; it must be cleared without a start.
  StartLine(MakeButton("", ""), "   ");
  EXPECT_TRUE(recorder_.starts.empty());
  EXPECT_TRUE(run_.commandLine.empty());
}

}  // namespace
}  // namespace fenrik
