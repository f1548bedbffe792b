// A process service that starts nothing: it records every start and answers as the test says.
// Each "started" program runs for a set number of IsRunning questions, or until the test ends
// it, so a wait can be observed without a real program.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "platform/process.h"

namespace fenrik {

class RecordingProcessService final : public ProcessService {
 public:
  StartedProgram Start(const ProgramStart& start) override {
    starts.push_back(start);
    if (onStart) onStart(start);
    if (answer != StartStatus::Started) return {answer, kNoProcess};
    const ProcessId id = nextId_++;
    remaining_[id] = runningPolls;
    return {StartStatus::Started, id};
  }

  bool IsRunning(ProcessId id) override {
    ++questions;
    if (whileRunning) whileRunning();
    const auto found = remaining_.find(id);
    if (found == remaining_.end() || found->second == 0) return false;
    if (found->second > 0) --found->second;
    return true;
  }

  std::optional<int> ExitCode(ProcessId id) override {
    const auto found = remaining_.find(id);
    if (found == remaining_.end() || found->second != 0) return std::nullopt;
    const auto own = exitCodes_.find(id);
    return own != exitCodes_.end() ? own->second : exitCode;
  }

  int EndNoticeDescriptor() override { return noticeDescriptor; }
  void TakeEndNotice() override { ++noticesTaken; }

  // Ends a program started with runningPolls below 0, with its own exit code.
  void Finish(ProcessId id, std::optional<int> code) {
    remaining_[id] = 0;
    exitCodes_[id] = code;
  }

  std::vector<ProgramStart> starts;
  std::optional<int> exitCode = 0;  // what every program that has ended answers
  StartStatus answer = StartStatus::Started;  // what every start answers
  // A started program answers "running" this many times, then ends; below 0: until Finish.
  int runningPolls = 0;
  int questions = 0;     // IsRunning calls so far
  std::function<void(const ProgramStart&)> onStart;  // what the "program" does when it starts
  std::function<void()> whileRunning;  // called at every IsRunning, to look at the program
  int noticeDescriptor = -1;  // what EndNoticeDescriptor answers (never a real descriptor)
  int noticesTaken = 0;       // TakeEndNotice calls so far

 private:
  ProcessId nextId_ = 1;
  std::map<ProcessId, int> remaining_;
  std::map<ProcessId, std::optional<int>> exitCodes_;
};

}  // namespace fenrik
