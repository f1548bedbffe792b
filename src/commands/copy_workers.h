// Whole-file copies on a few threads while the walk goes on. The walk still does everything
// that decides or asks (the same-name rule, the names typed, the directories made) and hands
// over only the copies themselves, whose work is the kernel's: creating the file, moving the
// bytes, linking it in. Failures are told afterwards, in the order the copies were handed over.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/file_system.h"

namespace fenrik {

class CopyWorkers {
 public:
  struct Failure {
    std::uint64_t order = 0;  // of its handing over
    FileCopyJob job;
    DosCode code = dos::kOk;
  };

  // threads copies at once through files (which must allow that: CopiesConcurrently), at most
  // waitingLimit handed over and not begun.
  CopyWorkers(FileSystem& files, unsigned threads, std::size_t waitingLimit);
  ~CopyWorkers();  // finishes what was handed over
  CopyWorkers(const CopyWorkers&) = delete;
  CopyWorkers& operator=(const CopyWorkers&) = delete;

  // While Submit or Finish waits for the copies, hook is called every kWaitSliceMs, on the
  // caller's thread (the walk's window is looked at). Once it answers false the copies stop:
  // those not begun are dropped, those running end at their next piece (kCancelled, nothing
  // left of them), and what is handed over later is dropped at once.
  void SetWaitHook(std::function<bool()> hook) { waitHook_ = std::move(hook); }
  static constexpr int kWaitSliceMs = 40;

  // Hands a copy over. When waitingLimit copies wait already, it waits until no more than half
  // of them are left.
  void Submit(FileCopyJob job);
  // Waits until every copy handed over has ended (while held, until the hold ends).
  void Finish();
  // Stops the copies as a wait hook answering false does (after the user gave up in a report
  // of a failed copy): those not begun are dropped, those running end at their next piece.
  void Stop();
  // Holds the copies where they are (the walk's window paused) or lets them go on: while
  // held, no copy not begun is begun, and one running waits before its next piece. A stop
  // ends the hold.
  void Hold(bool held);
  // The failures since the last call, oldest first.
  std::vector<Failure> TakeFailures();
  // Whether the copies were stopped: copies handed over may have been dropped unmade.
  bool Stopped() const { return stopped_.load(); }

  // The threads a machine with this many processors gives the copies; 0: none are worth it.
  static unsigned ThreadsFor(unsigned processors);

 private:
  void Work();
  // Before the next piece of a copy: waits while held and not stopped.
  void WaitWhileHeld();
  // Waits, lock held, until done holds, looking at the wait hook between slices.
  void WaitUntil(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done);

  FileSystem& files_;
  const std::size_t waitingLimit_;
  const std::size_t resumeAt_;  // a full queue takes copies again once it is down to this
  std::mutex mutex_;
  // The threads wait for copies (work_); the caller waits for room or for the end of the
  // copies (progress_). Apart, neither side is woken for what only the other one waits for.
  std::condition_variable work_;
  std::condition_variable progress_;
  std::condition_variable resume_;  // the copies held between two pieces wait for the end of it
  unsigned idle_ = 0;  // threads waiting for a copy
  std::deque<Failure> waiting_;  // code unused while waiting
  std::vector<Failure> failures_;
  std::uint64_t handedOver_ = 0;
  unsigned running_ = 0;
  bool ending_ = false;
  std::atomic<bool> held_{false};  // written with mutex_ held; read alone between two pieces
  std::function<bool()> waitHook_;
  std::atomic<bool> stopped_{false};  // the hook or Stop said stop
  std::vector<std::thread> threads_;
};

}  // namespace fenrik
