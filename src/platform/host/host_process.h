// ProcessService on Linux: posix_spawn of the program file itself (never a shell), the
// working directory handed to the child, and one small thread per started program that waits
// for exactly that child, so every child is reaped the moment it ends, and then posts the
// end notice (an eventfd). Other children of this process (QProcess, a test's system()) are
// never waited for here.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/process.h"

namespace fenrik {

// The file a start would run: a program holding a '/' is that path (relative to
// workingDirectory, or to this process's directory when that is empty) unless it names a
// directory; a bare name is the first executable regular file of that name in
// workingDirectory (when searchWorkingDirectory is set) and then in the directories of
// searchPath (empty and relative elements count from workingDirectory, as execvp in the child
// would take them). "" when there is none.
std::string FindProgram(std::string_view program, const std::string& workingDirectory,
                        bool searchWorkingDirectory, std::string_view searchPath);

class HostProcessService final : public ProcessService {
 public:
  HostProcessService();
  // Children still running keep running; their waiting threads reap them later.
  ~HostProcessService() override = default;
  HostProcessService(const HostProcessService&) = delete;
  HostProcessService& operator=(const HostProcessService&) = delete;

  StartedProgram Start(const ProgramStart& start) override;
  bool IsRunning(ProcessId id) override;
  std::optional<int> ExitCode(ProcessId id) override;
  int EndNoticeDescriptor() override;
  void TakeEndNotice() override;

  struct Child;
  struct EndNotice;

 private:
  // Reaps the children whose waiting thread could not be made, and forgets ended children.
  void Tidy();

  std::mutex mutex_;  // guards the maps below; the waiting threads touch only their Child
  ProcessId nextId_ = 1;
  std::map<ProcessId, std::shared_ptr<Child>> children_;
  // The exit codes of the children that ended last (-1: not by exit), oldest first.
  std::deque<std::pair<ProcessId, int>> ended_;
  std::vector<std::shared_ptr<Child>> unwatched_;  // no thread waits for these: polled
  // Posted by every waiting thread once its child is reaped; shared with them, since a child
  // may outlive the service.
  std::shared_ptr<EndNotice> notice_;
};

}  // namespace fenrik
