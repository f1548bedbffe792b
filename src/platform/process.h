// The process service: starts the programs of the program calls and tells whether they still
// run. A program is started directly from its argument list, never through a shell, so no
// character of an argument has a meaning of its own. src/platform/host/ implements it with
// posix_spawn; tests record what would have been started.
//
// Every started program is reaped by the service when it ends, whether anyone asks about it
// or not: no program call leaves a zombie behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fenrik {

// Names one started program for IsRunning. Ids are never reused while the service lives, so
// a question about an old program cannot be answered for a newer one that got its process id.
using ProcessId = std::uint64_t;
constexpr ProcessId kNoProcess = 0;

struct ProgramStart {
  // arguments[0] is the program: a path (absolute, or relative to workingDirectory) when it
  // holds a '/', otherwise a name looked up as searchWorkingDirectory says. Host form.
  std::vector<std::string> arguments;
  // The host directory the program starts in; empty: the directory this process is in.
  std::string workingDirectory;
  // True: a bare program name is looked up in workingDirectory first, then on PATH.
  // False: on PATH only.
  bool searchWorkingDirectory = false;
};

enum class StartStatus : std::uint8_t {
  Started,
  NotFound,  // no such program: the path does not exist, or the name is on no search path
  Failed,    // found but not started (not executable, no memory, no arguments, ...)
};

struct StartedProgram {
  StartStatus status = StartStatus::Failed;
  ProcessId id = kNoProcess;  // kNoProcess unless status is Started
};

class ProcessService {
 public:
  virtual ~ProcessService() = default;

  // Starts the program with the arguments, in the working directory, with this process's
  // environment; returns at once.
  virtual StartedProgram Start(const ProgramStart& start) = 0;

  // True while the program runs; false once it has ended (and been reaped), and for
  // kNoProcess or an id this service never gave out. Never blocks.
  virtual bool IsRunning(ProcessId id) = 0;

  // The exit code of a program that has ended by calling exit, once IsRunning said false, as
  // long as the program is among the last few that ended; nothing while it runs, when a
  // signal ended it, or for an id the service does not know (any more). Never blocks.
  virtual std::optional<int> ExitCode(ProcessId) { return std::nullopt; }

  // A host file descriptor for the message loop to watch: it becomes readable when a program
  // this service started has ended, and stays readable until TakeEndNotice. -1 (the default):
  // the service tells nobody, so its programs' ends are seen only by asking IsRunning. The
  // descriptor lives as long as the service.
  virtual int EndNoticeDescriptor() { return -1; }

  // Makes EndNoticeDescriptor unreadable again until the next program ends. Take the notice
  // before asking about the programs: one that ends meanwhile gives a new one.
  virtual void TakeEndNotice() {}
};

}  // namespace fenrik
