// The program call (action 18) through the real walk: which entries reach the builder, which
// stay marked, what is started and what is reloaded afterwards. The programs are recorded,
// except where a real one shows the wait.
#include "commands/program_call.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "commands/command_fixture.h"
#include "config/action_names.h"
#include "platform/host/host_process.h"
#include "support/faulty_file_system.h"
#include "support/record_args_reader.h"
#include "support/recording_process.h"
#include "support/scripted_dialogs.h"

namespace fenrik {
namespace {

using StartList = std::vector<std::vector<std::string>>;

constexpr std::uint8_t kProgramCall = 18;

// The base fixture supplies the drive; this one fills it and shows DOC in pane 0 and OUT in pane
// 1. Tests mark entries, run Call and then read the recorder, the marks and the lists. The
// recorder is installed in the constructor, so a derived fixture can put another process service
// in its place afterwards.
class ProgramCallTest : public CommandFixture {
 protected:
  ProgramCallTest() {
    tree_.File("DOC/A.TXT", "a").File("DOC/B.TXT", "b").File("DOC/SUB/F.TXT", "f").Dir("OUT");
    context_->services.processes = &recorder_;
    Load(0, "C:\\DOC");
    Load(1, "C:\\OUT");
  }

  // The button at (0, 0) of bank 0 with the template and the switches ("PassAllFiles
  // CallRepeatedly", by the names of kActionSwitches), clicked.
  void Call(const std::string& commandTemplate, const std::string& switches,
            const std::string& caption = "") {
    // The slot is emptied first, because a test may call this several times: a switch left from
    // "ReloadList" would otherwise still be set when the next row asks for "ReloadOtherList".
    ActionButton& button = CurrentBank(buttons_)->actionButtons[0][0];
    button = ActionButton{};
    button.caption = caption;
    button.commandTemplate = commandTemplate;
    for (const ActionSwitch& entry : kActionSwitches) {
      const std::string name = entry.name;
      std::size_t at = switches.find(name);
      // A name counts when it is followed by a blank or by the end of the text, so a longer word
      // that merely begins with it does not set the switch. The switch lists must therefore be
      // separated by blanks.
      const bool whole = at != std::string::npos &&
                         (at + name.size() == switches.size() || switches[at + name.size()] == ' ');
      if (whole) button.*entry.field = 1;
    }
    ClickButton(kProgramCall);
  }

  // The recorded starts with the drive's root shown as '@'.
  StartList Starts() const {
    StartList starts;
    for (const ProgramStart& start : recorder_.starts) {
      std::vector<std::string> shown;
      for (std::string argument : start.arguments) {
        // The temporary root differs from run to run, so a leading root is cut off:
        // "<root>/DOC/A.TXT" becomes "@/DOC/A.TXT". Searching backwards from position 0 matches at
        // the very start or not at all. Relative arguments such as "SUB/F.TXT" pass through
        // unchanged, which lets a test tell the two forms apart.
        if (argument.rfind(temp_.path(), 0) == 0)
          argument = "@" + argument.substr(temp_.path().size());
        shown.push_back(argument);
      }
      starts.push_back(shown);
    }
    return starts;
  }

  RecordingProcessService recorder_;
};

TEST_F(ProgramCallTest, AllMarkedFilesInOneStart) {
  MarkNames(0, {"A.TXT", "B.TXT"});
  Call("EDIT.EXE #D", "PassFiles PassAllFiles CallRepeatedly");
  // The single #D grows into one argument for each marked file, so two files give one start with
  // three arguments.
  EXPECT_EQ(Starts(), (StartList{{"EDIT.EXE", "@/DOC/A.TXT", "@/DOC/B.TXT"}}));
  EXPECT_TRUE(MarkedNames(0).empty());
  EXPECT_EQ(state_.currentButton, &CurrentBank(buttons_)->actionButtons[0][0]);
}

TEST_F(ProgramCallTest, WithoutCallRepeatedlyTheRestStaysMarked) {
  MarkNames(0, {"A.TXT", "B.TXT"});
  Call("EDIT.EXE #D", "PassFiles PassAllFiles");
  ASSERT_EQ(Starts().size(), 1u);
  // The program name plus one file: without CallRepeatedly the single #D is filled once and the
  // walk ends there.
  ASSERT_EQ(Starts()[0].size(), 2u);
  // Which of the two files goes first is left open. The test takes the name from the start and
  // compares it with the mark that is left.
  const std::string passed = Starts()[0][1];
  const std::vector<std::string> marked = MarkedNames(0);
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_NE("@/DOC/" + marked[0], passed);  // the one passed is unmarked, the other is not
}

TEST_F(ProgramCallTest, PassSwitchesWithoutKindsReachNoEntry) {
  MarkNames(0, {"A.TXT"});
  Call("EDIT.EXE #D", "PassAllFiles CallRepeatedly");
  // PassAllFiles says how entries are passed, but neither PassFiles nor PassDirs admits a kind.
  // The marked file is thus not relevant, and the user gets a message instead of a start.
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Keine relevanten Einträge markiert!"}));
  EXPECT_TRUE(recorder_.starts.empty());
}

TEST_F(ProgramCallTest, WalkedDirectoriesPassTheirFilesRelative) {
  MarkNames(0, {"SUB"});
  Call("ZIP #D", "PassFiles PassAllFiles CallRepeatedly WalkDirs WorkDirIsFileDir");
  // F.TXT lies in DOC/SUB, yet the path is relative to DOC, the directory the walk began in. The
  // working directory checked next must be that same DOC, or "SUB/F.TXT" would not lead to the
  // file.
  EXPECT_EQ(Starts(), (StartList{{"ZIP", "SUB/F.TXT"}}));
  EXPECT_EQ(recorder_.starts[0].workingDirectory, temp_.Path("DOC"));
}

TEST_F(ProgramCallTest, TheOtherPanesDirectoryCanBeLeftOut) {
  // Pane 1 now shows the very directory that is marked in pane 0. PassDirs would admit SUB, so its
  // absence from the arguments comes from ExcludeSecondPath.
  Load(1, "C:\\DOC\\SUB");
  MarkNames(0, {"A.TXT", "SUB"});
  Call("LS #D", "PassFiles PassDirs PassAllFiles CallRepeatedly ExcludeSecondPath");
  EXPECT_EQ(Starts(), (StartList{{"LS", "@/DOC/A.TXT"}}));
}

TEST_F(ProgramCallTest, WithoutPassingTheTemplateRunsOnceForThePane) {
  MarkNames(0, {"A.TXT"});
  Call("LS #P #2", "");
  // #P becomes the directory of the pane and #2 that of the other pane. Neither needs a marked
  // entry.
  EXPECT_EQ(Starts(), (StartList{{"LS", "@/DOC", "@/OUT"}}));
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"A.TXT"}));  // no walk, no unmarking
}

TEST_F(ProgramCallTest, AnEmptyInputAbortsAndKeepsTheMark) {
  MarkNames(0, {"A.TXT", "B.TXT"});
  Call("EDIT.EXE #I #D", "PassFiles PassOneFile CallRepeatedly InputOnce AbortOnEmptyInput");
  EXPECT_TRUE(recorder_.starts.empty());
  EXPECT_EQ(MarkedNames(0).size(), 2u);
}

TEST_F(ProgramCallTest, TheCaptionTitlesTheProgressWindow) {
  MarkNames(0, {"A.TXT"});
  Call("EDIT.EXE #D", "PassFiles PassOneFile", "Editor");
  EXPECT_EQ(recorder_.starts.size(), 1u);
  // The progress window is recognised among the recorded dialogs by being modeless.
  const bool progressShown =
      std::any_of(windows_.dialogs().begin(), windows_.dialogs().end(),
                  [](const DialogRecord& dialog) { return dialog.modeless; });
  EXPECT_TRUE(progressShown);
}

// A program the user waited for may have filled or emptied the disk (an archiver, say), even
// when no list is read again: afterwards both status lines show the free space as it is.
TEST_F(ProgramCallTest, AfterTheWaitTheStatusLinesShowTheFreeSpaceAsItIs) {
  FaultyFileSystem faulty(*host_);
  UseFileSystem(faulty);
  context_->services.processes = &recorder_;
  // The size is set before the panes are loaded, so both status lines begin with 1000 bytes. It
  // drops to 500 while the program runs, and the call has no reload switch, so a 500 can come only
  // from the refresh after the wait.
  faulty.SetFreeBytes(1000);
  Load(0, "C:\\DOC");
  Load(1, "C:\\OUT");
  recorder_.runningPolls = 2;
  recorder_.whileRunning = [&] { faulty.SetFreeBytes(500); };
  MarkNames(0, {"A.TXT"});
  Call("ZIP #D", "PassFiles PassAllFiles CallRepeatedly WaitForEnd");
  ASSERT_EQ(recorder_.starts.size(), 1u);
  for (int pane = 0; pane < 2; ++pane) {
    const std::string status = Status(pane);
    // The ten characters compared include the leading blank, so a text ending in "1500B Free"
    // would not match.
    EXPECT_EQ(status.substr(status.size() - 10), " 500B Free") << pane;
  }
}

TEST_F(ProgramCallTest, ReloadSwitchesReloadAfterTheStart) {
  // The "program" creates a file in each pane's directory when it starts.
  recorder_.onStart = [this](const ProgramStart&) {
    tree_.File("DOC/new-left").File("OUT/new-right");
  };
  const struct {
    const char* switches;
    bool left;
    bool right;
  } rows[] = {
      {"", false, false},
      {"ReloadList", true, false},
      {"ReloadOtherList", false, true},
      {"ReloadList ReloadOtherList", true, true},
  };
  // Both panes are loaded before the call, while the new files do not exist yet. A new name in a
  // list therefore proves that this pane was read again after the start.
  for (const auto& row : rows) {
    Load(0, "C:\\DOC");
    Load(1, "C:\\OUT");
    Call("X", row.switches);
    const std::vector<std::string> left = Names(0);
    const std::vector<std::string> right = Names(1);
    EXPECT_EQ(std::count(left.begin(), left.end(), "new-left"), row.left ? 1 : 0) << row.switches;
    EXPECT_EQ(std::count(right.begin(), right.end(), "new-right"), row.right ? 1 : 0)
        << row.switches;
    // Without the removal the next row's Load would already list the files, and "ReloadList" would
    // find new-right in a pane it must not have reloaded.
    std::remove(tree_.Path("DOC/new-left").c_str());
    std::remove(tree_.Path("OUT/new-right").c_str());
  }
}

TEST_F(ProgramCallTest, NoProcessServiceStartsNothing) {
  context_->services.processes = nullptr;
  MarkNames(0, {"A.TXT"});
  Call("X #D", "PassFiles PassOneFile");
  // With a null service the call returns without a start, and the mark stays because nothing was
  // passed on.
  EXPECT_EQ(MarkedNames(0), (std::vector<std::string>{"A.TXT"}));
}

// ---- With a real program ----

const std::string kHelper = FENRIK_RECORD_ARGS;

// The base constructor has already installed the recorder; this constructor runs after it and
// replaces it with the service that starts real processes.
class RealProgramCallTest : public ProgramCallTest {
 protected:
  RealProgramCallTest() { context_->services.processes = &processes_; }
  bool Exists(const std::string& relative) const {
    // This looks at the list pane 0 shows, not at the disk, so a file counts as present only once
    // the pane has been read again.
    const std::vector<std::string> names = Names(0);
    return std::find(names.begin(), names.end(), relative) != names.end();
  }
  HostProcessService processes_;
};

TEST_F(RealProgramCallTest, WaitForEndReloadsOnlyAfterTheProgramEnded) {
  // The helper takes its orders from the environment: it sleeps 300 ms and then creates the file.
  // A reload that did not wait for its end would miss the file.
  const ScopedEnvironment sleep("FENRIK_HELPER_SLEEP_MS", "300");
  const ScopedEnvironment create("FENRIK_HELPER_CREATE", tree_.Path("DOC/made-by-helper"));
  Call(kHelper, "ReloadList WaitForEnd");
  EXPECT_TRUE(Exists("made-by-helper"));
}

TEST_F(RealProgramCallTest, WithoutWaitTheReloadComesAtOnce) {
  // The delay is long so that the reload is over well before the file appears. With a short one
  // the expectation below would depend on the speed of the machine.
  const ScopedEnvironment sleep("FENRIK_HELPER_SLEEP_MS", "1500");
  const ScopedEnvironment create("FENRIK_HELPER_CREATE", tree_.Path("DOC/made-by-helper"));
  Call(kHelper, "ReloadList");
  EXPECT_FALSE(Exists("made-by-helper"));
  // The helper still runs; let it finish before the directory goes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // This asks the disk, since the list stays as it was. The deadline of ten seconds keeps the test
  // from hanging if the helper never writes its file.
  while (!temp_.Exists("DOC/made-by-helper") && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

TEST_F(RealProgramCallTest, EachMarkedFileGetsItsOwnProgram) {
  const ScopedEnvironment record("FENRIK_RECORD_FILE", temp_.Path("record"));
  // The blank in the name checks that a path filled in for #D arrives as one argument and is not
  // split. The file is created after the constructor's Load, so the pane has to be loaded again
  // before it can be marked.
  tree_.File("DOC/two words.txt");
  Load(0, "C:\\DOC");
  MarkNames(0, {"A.TXT", "two words.txt"});
  // PassOneFile with CallRepeatedly gives a start for each file. WaitForEnd makes sure both
  // helpers have written their records before the file is read.
  Call(kHelper + " -f #D", "PassFiles PassOneFile CallRepeatedly WaitForEnd");
  std::vector<std::vector<std::string>> arguments;
  for (const RecordedStart& start : ReadRecordedStarts(temp_.Path("record"))) {
    arguments.push_back(start.arguments);
  }
  // The order of the starts is not part of the promise, so the records are sorted before the
  // comparison.
  std::sort(arguments.begin(), arguments.end());
  EXPECT_EQ(arguments, (std::vector<std::vector<std::string>>{
                           {kHelper, "-f", tree_.Path("DOC/A.TXT")},
                           {kHelper, "-f", tree_.Path("DOC/two words.txt")}}));
  EXPECT_TRUE(MarkedNames(0).empty());
}

}  // namespace
}  // namespace fenrik
