// The host process service with real programs: the helper record_args writes down how it was
// started, so a test sees the arguments and the working directory the child really got.
#include "platform/host/host_process.h"

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>

#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "launch/launch_fixture.h"
#include "launch/program_start.h"
#include "platform/host/dos_names.h"
#include "support/record_args_reader.h"

namespace fenrik {
namespace {

// Tests steer the helper through environment variables, which have to be set before Start because
// the child takes them over as it is made.
const std::string kHelper = FENRIK_RECORD_ARGS;

// The children of this test process, running or not yet reaped, and how many are zombies.
struct Children {
  // Includes the zombies, so that 0 means every child has ended and has been reaped.
  int all = 0;
  int zombies = 0;
};

// Walks /proc and keeps the processes whose parent is this one. It sees every child of the test
// process, whichever service started it, so a test that expects an exact number relies on earlier
// tests having left none. Both counts stay 0 when /proc cannot be opened.
Children CountChildren() {
  Children children;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return children;
  const std::string self = std::to_string(getpid());
  while (const dirent* entry = readdir(proc)) {
    // Entries that are no process have no such line to read, and a process may vanish between
    // readdir and here; both are passed over by the failed getline.
    std::ifstream stat(std::string("/proc/") + entry->d_name + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: comm may hold spaces, so read from the last ')'.
    const std::size_t close = line.rfind(')');
    // In "42 (a b) S 7" the last ')' is at 7, the state at 9 and the parent's id at 11, hence
    // close + 2 and close + 4. A line too short for these offsets is skipped before it is indexed.
    if (close == std::string::npos || close + 4 > line.size()) continue;
    const char state = line[close + 2];
    const std::size_t ppidStart = close + 4;
    const std::string ppid = line.substr(ppidStart, line.find(' ', ppidStart) - ppidStart);
    if (ppid != self) continue;
    ++children.all;
    // Z is the state of a process that has ended but has not been waited for by its parent.
    if (state == 'Z') ++children.zombies;
  }
  closedir(proc);
  return children;
}

// Polls until done() or ten seconds have passed.
template <typename Done>
bool Within10s(Done done) {
  // The steady clock keeps the limit at ten seconds even if the system time is set meanwhile. The
  // condition is tried before the clock, so one that already holds returns without sleeping.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class HostProcessTest : public ::testing::Test {
 protected:
  std::string Record() const { return temp_.Path("record"); }
  // Waits only until the service says the program no longer runs; the process may still be
  // unreaped then, which CountChildren tells.
  bool Ended(ProcessId id) {
    return Within10s([&] { return !processes_.IsRunning(id); });
  }

  TempDir temp_;
  // Declared after temp_ and therefore destroyed before it, so the directory outlasts the service.
  HostProcessService processes_;
};

// A name with a slash is resolved against the working directory and not searched for, which is why
// sub/tool3 is found with an empty search path. A bare name goes through the working directory, if
// asked, and then the elements of the path; "shadowed" lies in both places and shows the order.
TEST_F(HostProcessTest, FindProgramFollowsTheSearchRules) {
  const std::string bin = temp_.MakeDirectory("bin");
  const std::string work = temp_.MakeDirectory("work");
  temp_.MakeDirectory("work/sub/dir");
  for (const char* file :
       {"bin/tool", "work/local", "work/sub/tool3", "bin/shadowed", "work/shadowed"}) {
    // The execute permission is what makes these files programs to FindProgram; bin/plain below
    // goes without it and must not be found.
    chmod(temp_.WriteFile(file, "#!/bin/sh\n").c_str(), 0755);
  }
  chmod(temp_.WriteFile("bin/plain", "text").c_str(), 0644);
  // An empty found means no program. The directory rows matter because directories usually carry
  // execute permission too, so that permission alone does not tell a program.
  const struct {
    const char* name;
    std::string program;
    bool searchWorkingDirectory;
    std::string searchPath;
    std::string found;
  } rows[] = {
      {"on the search path", "tool", false, bin, bin + "/tool"},
      {"a file without execute permission is skipped", "plain", false, bin, ""},
      {"the working directory only when asked", "local", false, bin, ""},
      {"the working directory when asked", "local", true, bin, work + "/local"},
      {"the working directory comes first", "shadowed", true, bin, work + "/shadowed"},
      {"the search path without the switch", "shadowed", false, bin, bin + "/shadowed"},
      {"an empty element is the working directory", "local", false, bin + ":", work + "/local"},
      {"a relative element counts from the working directory", "tool3", false, "sub",
       work + "/sub/tool3"},
      {"a path relative to the working directory", "sub/tool3", false, "", work + "/sub/tool3"},
      {"an absolute path", bin + "/tool", false, "", bin + "/tool"},
      {"a missing path", bin + "/missing", false, bin, ""},
      {"a directory is no program", "dir", false, work + "/sub", ""},
      {"a directory named by its path is no program", "sub/dir", false, "", ""},
      {"a directory named by its absolute path is no program", work + "/sub", false, "", ""},
      {"nothing to find", "fenrik-no-such-program", false, bin, ""},
      {"an empty name", "", true, bin, ""},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(FindProgram(row.program, work, row.searchWorkingDirectory, row.searchPath), row.found)
        << row.name;
  }
}

// The arguments are ones a shell would split, expand or run. They arrive byte for byte only if no
// shell stands between Start and the program, and the empty one must not be dropped.
TEST_F(HostProcessTest, ArgumentsAndWorkingDirectoryArriveUnchanged) {
  const ScopedEnvironment record("FENRIK_RECORD_FILE", Record());
  const std::string work = temp_.MakeDirectory("a dir; $(x)");
  const std::vector<std::string> arguments = {
      kHelper,     "two words", "\"quoted\"", "a;rm -rf ~", "$(reboot)",          "`id`",
      "new\nline", "",          "*",          "~",          "\xff\xfe not UTF-8",
  };
  const StartedProgram started = processes_.Start({arguments, work, false});
  ASSERT_EQ(started.status, StartStatus::Started);
  // The record is read only after the end, when the helper has surely finished writing it.
  ASSERT_TRUE(Ended(started.id));
  const std::vector<RecordedStart> recorded = ReadRecordedStarts(Record());
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].arguments, arguments);
  EXPECT_EQ(recorded[0].directory, work);
}

// The start still succeeds: the program gets the directory the test process itself is in, not the
// missing one.
TEST_F(HostProcessTest, AWorkingDirectoryThatCannotBeEnteredIsNotHandedOver) {
  const ScopedEnvironment record("FENRIK_RECORD_FILE", Record());
  // An earlier test's file system may have left the process in a directory that is gone.
  ASSERT_EQ(chdir(temp_.path().c_str()), 0);
  char here[4096];
  // getcwd fails in a directory that has been removed, so the process has to stand in an existing
  // one before the comparison value is taken.
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  const StartedProgram started = processes_.Start({{kHelper}, temp_.Path("missing"), false});
  ASSERT_EQ(started.status, StartStatus::Started);
  ASSERT_TRUE(Ended(started.id));
  const std::vector<RecordedStart> recorded = ReadRecordedStarts(Record());
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].directory, here);
}

// NotFound is for a program that does not exist, whether searched for by name or given by path. A
// file that is there but cannot be started, and an empty argument list, which names no program at
// all, are Failed.
TEST_F(HostProcessTest, FailuresTellNotFoundFromNotStartable) {
  EXPECT_EQ(processes_.Start({{"fenrik-no-such-program"}, temp_.path(), false}).status,
            StartStatus::NotFound);
  EXPECT_EQ(processes_.Start({{temp_.Path("missing")}, "", false}).status, StartStatus::NotFound);
  const std::string plain = temp_.WriteFile("plain", "no program");
  EXPECT_EQ(processes_.Start({{plain}, "", false}).status, StartStatus::Failed);
  EXPECT_EQ(processes_.Start({{}, "", false}).status, StartStatus::Failed);
  EXPECT_FALSE(processes_.IsRunning(kNoProcess));
}

TEST_F(HostProcessTest, RunsUntilItEndsAndLeavesNoZombie) {
  // The 300 ms keep the program alive while the checks right after the start look at it.
  const ScopedEnvironment sleep("FENRIK_HELPER_SLEEP_MS", "300");
  const ScopedEnvironment create("FENRIK_HELPER_CREATE", temp_.Path("done"));
  const StartedProgram started = processes_.Start({{kHelper}, "", false});
  ASSERT_EQ(started.status, StartStatus::Started);
  EXPECT_TRUE(processes_.IsRunning(started.id));
  // Exactly one child: the program itself, with no helper process beside it.
  EXPECT_EQ(CountChildren().all, 1);
  // Nobody asks about it again: its waiting thread reaps it.
  ASSERT_TRUE(Within10s([&] { return temp_.Exists("done"); }));
  EXPECT_TRUE(Within10s([] { return CountChildren().all == 0; }))
      << CountChildren().zombies << " zombie(s) left";
  // Asked only once the child is gone from /proc, so the service has to answer for an id whose
  // process is already reaped.
  EXPECT_FALSE(processes_.IsRunning(started.id));
}

// The exit code is told once the program has ended, whether its waiting thread has reaped
// it yet or not; an end by a signal has none.
TEST_F(HostProcessTest, TheExitCodeIsToldAfterTheEnd) {
  // In the last row $$ is the shell's own process id, so the shell ends by signal 9 and never
  // reaches an exit code.
  const struct {
    const char* label;
    const char* script;
    std::optional<int> code;
  } kRows[] = {
      {"success", "exit 0", 0},
      {"failure", "exit 3", 3},
      {"a signal", "kill -9 $$", std::nullopt},
  };
  for (const auto& row : kRows) {
    const StartedProgram started =
        processes_.Start({{"/bin/sh", "-c", row.script}, temp_.path(), false});
    ASSERT_EQ(started.status, StartStatus::Started) << row.label;
    ASSERT_TRUE(Ended(started.id)) << row.label;
    // The first question comes as soon as the service calls the program ended, when it may be a
    // zombie or already reaped; the answer must be the same in both cases.
    EXPECT_EQ(processes_.ExitCode(started.id), row.code) << row.label;
    // Later, reaped and forgotten by the running set, the answer stays.
    ASSERT_TRUE(Within10s([] { return CountChildren().all == 0; })) << row.label;
    EXPECT_FALSE(processes_.IsRunning(started.id)) << row.label;
    EXPECT_EQ(processes_.ExitCode(started.id), row.code) << row.label;
  }
  const ScopedEnvironment sleep("FENRIK_HELPER_SLEEP_MS", "300");
  const StartedProgram running = processes_.Start({{kHelper}, "", false});
  // No code is also the answer for a running program and for kNoProcess, so nullopt alone does not
  // say that a signal ended it.
  EXPECT_EQ(processes_.ExitCode(running.id), std::nullopt) << "still running";
  EXPECT_EQ(processes_.ExitCode(kNoProcess), std::nullopt);
  // Waits the sleeping helper out, so that it does not run on into the next test.
  ASSERT_TRUE(Ended(running.id));
}

// The end notice is readable once a program has ended, not while it runs, and unreadable
// again once taken; a program that outlives its service is still reaped, and its notice
// reaches no descriptor that is gone.
TEST_F(HostProcessTest, TheEndNoticeIsReadableOnceAProgramHasEnded) {
  const int notice = processes_.EndNoticeDescriptor();
  ASSERT_GE(notice, 0);
  // A timeout of 0 makes poll answer at once, so this can be asked while the program runs and also
  // be handed to Within10s.
  const auto readable = [notice] {
    pollfd ready{notice, POLLIN, 0};
    return poll(&ready, 1, 0) == 1;
  };
  // The programs run until the test opens their FIFO for writing.
  const std::string fifo = temp_.Path("halt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for writing blocks until a reader has it open, so the release cannot come too
  // early for a shell that is still starting. Closing at once gives its read the end of the file.
  const auto release = [&fifo] {
    const int end = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    if (end >= 0) close(end);
  };
  // The argument after the script becomes $0, which hands the FIFO's path over without quoting it
  // into the script. The read fails at the end of the file, but the semicolon lets exit 3 follow
  // all the same.
  const ProgramStart waiting{{"/bin/sh", "-c", "read line < \"$0\"; exit 3", fifo}, "", false};

  const StartedProgram started = processes_.Start(waiting);
  ASSERT_EQ(started.status, StartStatus::Started);
  EXPECT_FALSE(readable()) << "it runs";
  release();
  // The notice comes no earlier than the end, so the state and the exit code are checked right
  // after it without another wait.
  ASSERT_TRUE(Within10s(readable));
  EXPECT_FALSE(processes_.IsRunning(started.id));
  EXPECT_EQ(processes_.ExitCode(started.id), 3);
  processes_.TakeEndNotice();
  EXPECT_FALSE(readable()) << "taken";

  {
    // This service is destroyed while its program still waits at the FIFO; release comes only
    // after the block, so the program surely ends without its service.
    HostProcessService gone;
    ASSERT_EQ(gone.Start(waiting).status, StartStatus::Started);
  }
  release();
  EXPECT_TRUE(Within10s([] { return CountChildren().all == 0; }))
      << CountChildren().zombies << " zombie(s) left";
  // Each service has its own notice: the end of the other one's program must not show up on this
  // descriptor.
  EXPECT_FALSE(readable()) << "another service's program";
}

// The programs overlap and nobody asks about them until all are reaped. The ids are kept to check
// afterwards that not one is still taken for running.
TEST_F(HostProcessTest, ManyProgramsWithoutWaitingAreAllReaped) {
  std::vector<ProcessId> ids;
  for (int i = 0; i < 50; ++i) {
    const StartedProgram started = processes_.Start({{kHelper}, "", false});
    ASSERT_EQ(started.status, StartStatus::Started);
    ids.push_back(started.id);
  }
  EXPECT_TRUE(Within10s([] { return CountChildren().all == 0; }))
      << CountChildren().zombies << " zombie(s) left";
  for (const ProcessId id : ids) EXPECT_FALSE(processes_.IsRunning(id));
}

// ---- Through the builder, as a program call starts them ----

class RealStartTest : public LaunchFixture {
 protected:
  // Hands the fixture the real service, so that Run starts true processes. The member is already
  // constructed when this body runs.
  RealStartTest() {
    temp_.MakeDirectory("DOC");
    UseProcesses(processes_);
  }
  std::string Record() const { return temp_.Path("record"); }
  // The DOS path of a file made in DOC with the host name.
  std::string MakeEntry(const std::string& hostName) {
    // The entries are DOS paths, in which a host name such as back\slash cannot stand as it is;
    // HostNameToDos gives it a form that can. The program is still expected to receive the host
    // name.
    temp_.WriteFile("DOC/" + hostName, "x");
    return "C:\\DOC\\" + HostNameToDos(hostName);
  }
  HostProcessService processes_;
};

// Takes the names the whole way from entry list to process: the DOS form has to be turned back
// into the host name, and each name has to stay one argument although #D stands for all of them.
TEST_F(RealStartTest, NamesArriveAsSingleUnchangedArguments) {
  const ScopedEnvironment record("FENRIK_RECORD_FILE", Record());
  const std::vector<std::string> names = {
      "two words.txt", "say \"hi\".txt", "a;rm -rf ~",  "$(reboot)", "`id`",
      "new\nline",     "what?*.txt",     "back\\slash", "pipe|<>:",
  };
  std::vector<std::string> entries;
  std::vector<std::string> expected = {kHelper};
  for (const std::string& name : names) {
    entries.push_back(MakeEntry(name));
    expected.push_back(Host("DOC/" + name));
  }
  // WaitForEnd makes Run return after the program's end, so the record can be read without
  // polling.
  Run(MakeButton(kHelper + " #D", "PassAllFiles CallRepeatedly WaitForEnd"), entries);
  std::vector<RecordedStart> recorded = ReadRecordedStarts(Record());
  // A single start is expected although CallRepeatedly is given: all the names fit into one call.
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(recorded[0].arguments, expected);
  EXPECT_EQ(recorded[0].directory, temp_.path());

  // Relative to the pane's directory, which the program gets as its working directory.
  std::remove(Record().c_str());
  Run(MakeButton(kHelper + " #D", "PassAllFiles CallRepeatedly WorkDirIsFileDir WaitForEnd"),
      entries);
  recorded = ReadRecordedStarts(Record());
  // The old record was removed before this Run, so the one start counted here is the new one.
  ASSERT_EQ(recorded.size(), 1u);
  expected = {kHelper};
  expected.insert(expected.end(), names.begin(), names.end());
  EXPECT_EQ(recorded[0].arguments, expected);
  EXPECT_EQ(recorded[0].directory, Host("DOC"));
}

// The helper sleeps before it ends, so the file it creates can be there right after Run only if
// Run waited. The pump count shows that the windows were served during the wait.
TEST_F(RealStartTest, WaitForEndReturnsOnlyAfterTheProgramEnded) {
  const ScopedEnvironment sleep("FENRIK_HELPER_SLEEP_MS", "300");
  const ScopedEnvironment create("FENRIK_HELPER_CREATE", Host("DOC/created"));
  Run(MakeButton(kHelper, "WaitForEnd"), {"C:\\DOC\\x"});
  EXPECT_TRUE(temp_.Exists("DOC/created"));
  EXPECT_GT(windows_.pumps(), 0);
  EXPECT_FALSE(panes_->walkRunning);
}

// Named by its DOS path, by its host path on the drive or by a host path on no drive, the
// program starts in its own directory; on a drive it is found there by its bare name.
TEST_F(RealStartTest, AProgramInItsOwnDirectoryIsFoundThere) {
  const ScopedEnvironment record("FENRIK_RECORD_FILE", Record());
  temp_.MakeDirectory("TOOLS");
  // The helper itself lies on no drive, so a copy below the drive's root is needed for the first
  // two rows; the third uses the original.
  std::filesystem::copy_file(kHelper, temp_.Path("TOOLS/helper"));
  const std::string entry = MakeEntry("a b");
  const std::string offDrive = std::filesystem::path(kHelper).parent_path().string();
  struct Row {
    std::string program;
    std::string started;
    std::string directory;
  };
  // The first two rows name the same file, once by DOS path and once by host path, and must give
  // the same start. The third keeps its full path as the first argument.
  const Row rows[] = {
      {"C:\\TOOLS\\helper", "helper", Host("TOOLS")},
      {Host("TOOLS/helper"), "helper", Host("TOOLS")},
      {kHelper, kHelper, offDrive},
  };
  for (const Row& row : rows) {
    // The record is cleared for each row, or the count of one start below would not hold from the
    // second row on.
    std::remove(Record().c_str());
    Run(MakeButton(row.program + " #D", "PassOneFile WorkDirIsProgramDir WaitForEnd"), {entry});
    const std::vector<RecordedStart> recorded = ReadRecordedStarts(Record());
    ASSERT_EQ(recorded.size(), 1u) << row.program;
    // The entry keeps its full host path, since the working directory is the program's and not the
    // entry's.
    EXPECT_EQ(recorded[0].arguments, (std::vector<std::string>{row.started, Host("DOC/a b")}))
        << row.program;
    EXPECT_EQ(recorded[0].directory, row.directory) << row.program;
  }
}

// The message names the program as the button gives it, as a DOS path and without the #D argument.
TEST_F(RealStartTest, AMissingProgramIsReported) {
  Run(MakeButton("C:\\TOOLS\\fehlt.exe #D", "PassOneFile"), {MakeEntry("a")});
  ASSERT_EQ(windows_.messageBoxes().size(), 1u);
  EXPECT_EQ(windows_.messageBoxes()[0].text, "Programm nicht gefunden:\r\nC:\\TOOLS\\fehlt.exe");
}

// C:\DOC exists, made by the fixture's constructor, yet the text is the one for a missing program.
TEST_F(RealStartTest, ADirectoryAsProgramIsReportedAsNotFound) {
  Run(MakeButton("C:\\DOC #D", "PassOneFile"), {MakeEntry("a")});
  ASSERT_EQ(windows_.messageBoxes().size(), 1u);
  EXPECT_EQ(windows_.messageBoxes()[0].text, "Programm nicht gefunden:\r\nC:\\DOC");
}

}  // namespace
}  // namespace fenrik
